// What the menu does when the player chooses or changes its selected entry.
#pragma once

#include <cstdint>

#include "host/binding.h"

namespace frontend {

// Replaces the game's two calls of its menu action routine and carries out
// the action of the selected entry of the current page. The direction is the
// low byte of the first argument, signed (negative: left, positive: right);
// the low byte of accept is non-zero when the choice is confirmed; goBack is
// the game's go-back flag. It removes its three arguments itself and reads
// the menu manager at its fixed address (ECX as the game passes it is not
// used).
void __stdcall MenuActionProcess(std::uint32_t direction, std::uint8_t* goBack, std::uint32_t accept);

}  // namespace frontend
