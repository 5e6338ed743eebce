// The game's loading screens: its current splash and whether it is up.
#pragma once

#include <cstdint>

#include "host/binding.h"

namespace host {

// The splash the game shows, 0 to 6.
inline constexpr Global<std::int32_t, 0x8D093C> SplashNumber{};
// Non-zero while the game's loading screen is up.
inline constexpr Global<std::uint8_t, 0xBAB31C> LoadingScreenActive{};

}  // namespace host
