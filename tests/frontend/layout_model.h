// The front-end tests' own model of the layout units on a screen: M the
// smaller side, S(v) = v * M / 900 and P(v) = S(v) truncated toward zero, in
// single precision, for the expected figures of drawing tests.
#pragma once

#include <cmath>
#include <string>

namespace testbed {

struct MenuScreen {
  int width, height;
  float W() const { return static_cast<float>(width); }
  float H() const { return static_cast<float>(height); }
  float M() const { return static_cast<float>(width <= height ? width : height); }
  float S(float v) const { return v * M() / 900.0f; }
  float P(float v) const { return std::trunc(S(v)); }
  std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

}  // namespace testbed
