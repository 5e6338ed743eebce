// The game's sprint control in the double.
#pragma once

#include <cstdint>

namespace testbed {

// Where the game asks PadSprintTap whether the sprint control was just pressed.
constexpr std::uint32_t kSprintQuerySite = 0x60A68D;
constexpr std::uint32_t kPadSprintHeld = 0x5407A0;
constexpr std::uint32_t kPadSprintTap = 0x5407F0;

// What PadSprintHeld and PadSprintTap answer for a pad record until the next
// reset; false for every pad at first.
void SetSprintHeld(std::uint32_t pad, bool held);
void SetSprintTapAnswer(std::uint32_t pad, bool answer);

}  // namespace testbed
