#include "config/units.h"

namespace config {
namespace {

// Out-of-line copies of the conversions, under their own names, for callers
// that reach them by address (the tests call them by their symbols).
[[gnu::used]] float (*const kOutOfLine[])(float) = {&ScaledUnits, &UnitsToPixels};

}  // namespace
}  // namespace config
