// The game's HUD colour table writer, and what the statistics box reads
// besides the common routines, in the double.
#pragma once

#include <cstdint>

namespace testbed {

// The game's day of the week (a byte), for the key "DAY_<n>".
constexpr std::uint32_t kCurrentWeekDay = 0xB7014E;

// The conditional short branch before the game's own statistics display,
// and the two bytes the double holds there (a JNZ and its displacement).
constexpr std::uint32_t kStatsDisplayBranch = 0x58FC2C;
constexpr std::uint8_t kStatsDisplayBranchOpcode = 0x75;
constexpr std::uint8_t kStatsDisplayBranchDisplacement = 0x3A;

}  // namespace testbed
