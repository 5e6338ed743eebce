// The radar: its place, ring, aircraft ring, plane radar and altitude gauge.
#pragma once

#include <cstdint>

namespace hud {

// 1 while the statistics box is on screen: a radar at the bottom moves aside.
// Written by the statistics box each frame, read by the radar.
extern std::uint8_t StatsBoxShown;

}  // namespace hud
