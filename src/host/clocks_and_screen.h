// The game's clocks, frame counters and screen.
#pragma once

#include <cstdint>

#include "host/binding.h"

namespace host {

inline constexpr Global<std::int32_t, 0xC17044> ScreenWidth{};
inline constexpr Global<std::int32_t, 0xC17048> ScreenHeight{};
// Non-zero while the widescreen (cut-scene) borders are shown.
inline constexpr Global<std::uint8_t, 0xB6F065> WidescreenActive{};

inline constexpr Global<std::uint32_t, 0xB7CB80> MillisecondCounter{};
inline constexpr Global<std::uint32_t, 0xB7CB84> GameTimeMs{};
inline constexpr Global<std::uint32_t, 0xB7CB4C> FrameCounter{};
// Last frame length in 1/50 s.
inline constexpr Global<float, 0xB7CB5C> FrameTimeStep{};

}  // namespace host
