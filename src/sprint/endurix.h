// Endurix: holding the sprint control keeps the character sprinting.
//
// The game asks PadSprintTap at 0x60A68D whether the sprint control has just
// been pressed, and sprints on as long as that keeps happening. At load the
// module redirects that one call to SprintPulseQuery, which answers yes and
// no on alternate calls while the control is held, as if it were pressed
// again and again; each player's control alternates on its own. With DisableForBikes=1 in [Settings] of Endurix.ini
// (beside the module), the game's own answer is kept while the character
// sits in a vehicle.
#pragma once

#include "host/players.h"

namespace sprint {

// From Endurix.ini: the value of DisableForBikes is exactly 1. False until
// the file has been read, and when it is missing.
extern bool DisableForBikes;
// The alternating answers, one per player: [0] for the first pad (the one
// PadGet(0) returns), [1] for any other; false at load.
constexpr int kPulseCount = 2;
extern bool SprintPulse[kPulseCount];

// Installed at the game's call of PadSprintTap at 0x60A68D, with the same
// convention: the pad record in ECX, no stack arguments, a bool in AL.
bool __thiscall SprintPulseQuery(host::Pad* pad);

}  // namespace sprint
