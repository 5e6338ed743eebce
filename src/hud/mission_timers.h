// The mission timers: the mission clock and up to four counters as a column
// of translucent rows, centred at the top of the screen or at its right edge,
// each row fading in when it is first shown.
#pragma once

#include "host/binding.h"

namespace hud {

// Replaces the game's timer drawing, once a frame: no arguments, no result.
// Bar counters go through the game's bar routine (restyled when the progress
// bars are on). Leaves the render states as it found them.
void __cdecl MissionTimersDraw();

void MissionTimersInstall();

}  // namespace hud
