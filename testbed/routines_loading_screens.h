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

constexpr std::uint32_t kSplashNumber = 0x8D093C;  // 32-bit

// The loading screen's state bytes: up (set by the game's start of a loading
// screen, cleared at its end: 1 at every drawing of a splash), fading (set
// only during the fade transitions between splashes, 0 while a splash
// stands) and ready to delete (its end: the game's own drawing then draws
// nothing).
constexpr std::uint32_t kLoadingScreenActive = 0xBAB318;
constexpr std::uint32_t kLoadingScreenFading = 0xBAB31C;
constexpr std::uint32_t kLoadingScreenReadyToDelete = 0xBAB33D;

enum class SplashPhase : std::uint8_t { Standing, Fading, Ending };
// The loading screen up with `splash` in that phase.
void ShowSplash(std::int32_t splash, SplashPhase phase = SplashPhase::Standing);

}  // namespace testbed
