// The game's sprint control queries on a pad record, as the sprint plug-in
// uses them. Both are methods without stack arguments; the answer is a bool
// in AL.
#pragma once

#include "core/host.h"

namespace host {

// True while that pad's sprint control is held.
inline constexpr Method<0x5407A0, bool(Pad*)> PadSprintHeld{};
// The game's own answer to the sprint query made at 0x60A68D: true when the
// control has just been pressed.
inline constexpr Method<0x5407F0, bool(Pad*)> PadSprintTap{};

}  // namespace host
