// The game's loading screens: its current splash and whether the screen is
// ending.
#pragma once

#include <cstdint>

#include "host/binding.h"

namespace host {

// The splash the game shows, 0 to 6.
inline constexpr Global<std::int32_t, 0x8D093C> SplashNumber{};
// Non-zero once the loading screen is ready to be removed: the game's own
// splash drawing then draws nothing. (The byte at 0xBAB31C is set only while
// the screen fades from one splash to the next.)
inline constexpr Global<std::uint8_t, 0xBAB33D> LoadingScreenReadyToDelete{};

}  // namespace host
