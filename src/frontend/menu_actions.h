// What the menu does when the player chooses or changes its selected entry.
#pragma once

#include <cstdint>

namespace frontend {

// Replaces the game's two calls of its menu action routine. The direction is
// the low byte of the first argument, signed (negative: left, positive:
// right); accept is non-zero when the choice is confirmed. It removes its
// three arguments itself.
void __stdcall MenuActionProcess(std::uint32_t direction, std::uint8_t* goBack, std::uint32_t accept);

}  // namespace frontend
