#include "config/units.h"

#include "host/clocks_and_screen.h"

namespace config {

float ScaledUnits(float v) {
  return ScaledUnitsOn(v, host::ScreenWidth(), host::ScreenHeight(), LayoutDivisor);
}

float UnitsToPixels(float v) { return core::Truncate(ScaledUnits(v)); }

}  // namespace config
