// Expectations of the HUD tests, computed from the layout rule in single
// precision with the tests' own model (hud_test_support.h): layout units on
// the double's current screen, the double's own HUD colours, snapped
// rectangles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/hud/hud_test_support.h"
#include "testbed/call_log.h"
#include "testbed/game_double.h"
#include "testbed/routines_core.h"

namespace testbed {

// The double's current screen.
inline Screen CurrentScreen() {
  return {Game().Read<std::int32_t>(kScreenWidth), Game().Read<std::int32_t>(kScreenHeight)};
}
inline float ScreenW() { return CurrentScreen().W(); }
inline float ScreenH() { return CurrentScreen().H(); }

// S(v) = v × min(W, H) / 900; P(v) the same truncated toward zero.
inline float S(float v) { return CurrentScreen().S(v); }
inline float P(float v) { return CurrentScreen().P(v); }

// HUD colour n of the double's table (10n, 10n + 1, 10n + 2) with an alpha.
inline RgbaArg HudColour(int n, int alpha) { return RgbaArg{10 * n, 10 * n + 1, 10 * n + 2, alpha}; }

// A rectangle with each edge snapped to the pixel grid.
inline RectArg SnappedRect(float x1, float y1, float x2, float y2) {
  return RectArg{Snap(x1), Snap(y1), Snap(x2), Snap(y2)};
}

// Appends expected calls.
inline void Add(std::vector<std::string>& calls, const std::vector<std::string>& more) {
  calls.insert(calls.end(), more.begin(), more.end());
}

}  // namespace testbed
