// Drawing pieces that several HUD elements share.
#pragma once

#include <cstdint>

#include "core/host.h"
#include "core/numeric.h"

namespace hud {

// The translucent box of the text elements: the rectangle (x1, y1, x2, y2)
// snapped to the pixel grid, in one colour, its first two corner colours at
// `faintAlpha` and its last two at `fullAlpha`. The caller sets the render
// states of translucent drawing.
inline void GradientBoxDraw(float x1, float y1, float x2, float y2, host::Rgba colour, std::uint8_t faintAlpha,
                            std::uint8_t fullAlpha) {
  const host::Rect rect = host::MakeSnappedRect(x1, y1, x2, y2);
  const host::Rgba faint = {colour.r, colour.g, colour.b, faintAlpha};
  const host::Rgba full = {colour.r, colour.g, colour.b, fullAlpha};
  host::DrawGradientRect(&rect, &faint, &faint, &full, &full);
}

}  // namespace hud
