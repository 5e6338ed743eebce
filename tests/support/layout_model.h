// The tests' own model of the layout rule, for the expected figures of
// drawing tests: on a screen, M is the smaller side, S(v) = v × M / 900 and
// P(v) = t(S(v)) in single precision; t(v) truncates toward zero and a
// snapped edge is t(v) − 0.5. The figures are finite and far inside the
// 32-bit range, where truncating to an integer and back is exactly
// std::trunc.
#pragma once

#include <cmath>
#include <string>

namespace testbed {

inline float Truncated(float v) { return std::trunc(v); }
inline float Snap(float v) { return std::trunc(v) - 0.5f; }
// The whole part of a float in 0..255, as an alpha or colour byte.
inline int WholePart(float v) { return static_cast<int>(std::trunc(v)); }

struct Screen {
  int width, height;
  float W() const { return static_cast<float>(width); }
  float H() const { return static_cast<float>(height); }
  float M() const { return static_cast<float>(width <= height ? width : height); }
  float S(float v) const { return v * M() / 900.0f; }
  float P(float v) const { return Truncated(S(v)); }
  std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

inline std::string ScreenName(const Screen& screen) { return screen.Name(); }

}  // namespace testbed
