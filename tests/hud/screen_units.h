// Layout units on a given screen, computed with the same single-precision
// operations as the plug-in, for the expected figures of drawing tests.
#pragma once

#include <cmath>

namespace testbed {

struct Screen {
  int width, height;
  float smaller() const { return static_cast<float>(width < height ? width : height); }
  float S(float v) const { return v * smaller() / 900.0f; }
  float P(float v) const { return std::trunc(S(v)); }
  float W() const { return static_cast<float>(width); }
  float H() const { return static_cast<float>(height); }
};

// A rectangle edge on the pixel grid.
inline float Snap(float v) { return std::trunc(v) - 0.5f; }

}  // namespace testbed
