// The notice screens, the title screen, the loading pictures and the
// loading bar in place of the game's.
#pragma once

#include <cstdint>

#include "host/binding.h"

namespace frontend {

// The notice screen's state, set by SplashesPrepare.
extern const char* NoticeTextFirst;   // never null
extern const char* NoticeTextSecond;  // never null; empty on the screen of paragraph A
extern float NoticeOffsetY;           // layout units
extern std::uint8_t NoticeBackgroundAlpha;
extern std::uint8_t NoticeLogoAlpha;
// How far right of its place, in pixels, splash 0 still is: 3000 at first,
// 200 less on each drawing down to 0, never reset.
extern float SplashSlide;

// In place of the game's routine that prepares the splash images: a plain
// call with two bytes (in 32-bit slots) the game removes. With `notices`
// non-zero the notice screens are prepared (`variant` 1: paragraph A alone),
// otherwise the loading screens with random pictures.
void __cdecl SplashesPrepare(std::uint8_t notices, std::uint8_t variant);
// In place of the game's routine that draws the current splash.
void __cdecl SplashRender();
// At the loading screen's call of the bar routine: the bar along the bottom
// edge; the arguments after the first four are passed on as they came.
void __cdecl LoadingBarDraw(float x, float y, std::uint16_t width, std::uint8_t height, float progress,
                            std::int8_t change, std::uint8_t showPercent, std::uint8_t border, host::Rgba colour,
                            host::Rgba changeColour);

void LoadingScreensInstall();

}  // namespace frontend
