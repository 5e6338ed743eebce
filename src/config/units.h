// Layout units: layout values are in units of 1/LayoutDivisor (900) of the
// smaller screen side.
#pragma once

#include <cstdint>

#include "core/numeric.h"
#include "host/clocks_and_screen.h"

namespace config {

// Layout values are in 1/900 of the smaller screen side.
constexpr float LayoutDivisor = 900.0f;

// v × min(width, height) / divisor, in single precision and in that order.
inline float ScaledUnitsOn(float v, std::int32_t width, std::int32_t height, float divisor) {
  const float smaller = static_cast<float>(width <= height ? width : height);
  return v * smaller / divisor;
}

// On the game's current screen (read afresh at each call), inline, so that a
// routine's conversions share their reads of the screen size:
// S(v), the layout value in pixels, untruncated (text scales, sizes);
inline float ScaledUnits(float v) {
  return ScaledUnitsOn(v, host::ScreenWidth(), host::ScreenHeight(), LayoutDivisor);
}
// P(v), the same truncated toward zero (positions and sizes).
inline float UnitsToPixels(float v) { return core::Truncate(ScaledUnits(v)); }

// The same conversions with the screen size read once, for a routine that
// converts many values while nothing changes the screen: S(v) and P(v) with
// exactly the operations above.
class Units {
 public:
  Units() {
    const std::int32_t width = host::ScreenWidth();
    const std::int32_t height = host::ScreenHeight();
    smaller_ = static_cast<float>(width <= height ? width : height);
  }
  float Scaled(float v) const { return v * smaller_ / LayoutDivisor; }
  float Pixels(float v) const { return core::Truncate(Scaled(v)); }

 private:
  float smaller_;
};

}  // namespace config
