// The game's loading-screen routines, call site and globals in the double.
#pragma once

#include <cstdint>

namespace testbed {

// The game's routines that prepare the splash images (two byte arguments,
// removed by the caller) and draw the current splash (no arguments).
constexpr std::uint32_t kSplashesPrepare = 0x5900B0;
constexpr std::uint32_t kSplashRender = 0x58FF60;
// The loading screen's call of the bar routine (0x728640), ten arguments
// removed by the caller.
constexpr std::uint32_t kLoadingBarSite = 0x590480;
// Two operands of the game's loading-screen and start-up code.
constexpr std::uint32_t kSplashOperandSite = 0x590BA9;
constexpr std::uint32_t kStartupOperandSite = 0x748B0E;

constexpr std::uint32_t kSplashNumber = 0x8D093C;        // 32-bit
constexpr std::uint32_t kLoadingScreenActive = 0xBAB31C;  // byte

}  // namespace testbed
