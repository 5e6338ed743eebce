#include "hud/radar.h"

namespace hud {

std::uint8_t StatsBoxShown = 0;

}  // namespace hud
