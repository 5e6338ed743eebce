// Drawing pieces that several HUD elements share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "config/hud_settings.h"
#include "config/units.h"
#include "host/binding.h"
#include "host/clocks_and_screen.h"
#include "host/sprites.h"
#include "host/text_printer.h"
#include "core/numeric.h"

namespace hud {

constexpr host::Rgba kBlack = {0, 0, 0, 255};
constexpr host::Rgba kWhite = {255, 255, 255, 255};

// The screen size in pixels, read afresh at each call.
inline float ScreenWidth() { return static_cast<float>(host::ScreenWidth()); }
inline float ScreenHeight() { return static_cast<float>(host::ScreenHeight()); }

// The colour at half its alpha (rounded down), as the bars draw their
// backgrounds.
inline host::Rgba HalfAlpha(const host::Rgba& colour) {
  std::uint32_t word;
  std::memcpy(&word, &colour, sizeof word);
  static_assert(offsetof(host::Rgba, a) == 3, "alpha is the highest byte of the colour's word");
  word = (word & 0x00FFFFFFu) | ((word >> 1) & 0x7F000000u);
  host::Rgba half;
  std::memcpy(&half, &word, sizeof half);
  return half;
}

// While it lives, translucent drawing: shading set to 2 and vertex alpha to
// 1, both read first and put back afterwards.
class TranslucentDrawing {
 public:
  TranslucentDrawing()
      : shadeMode_(host::RenderStateGet(host::kRenderStateShadeMode)),
        vertexAlpha_(host::RenderStateGet(host::kRenderStateVertexAlpha)) {
    host::RenderStateSet(host::kRenderStateShadeMode, 2);
    host::RenderStateSet(host::kRenderStateVertexAlpha, 1);
  }
  ~TranslucentDrawing() {
    host::RenderStateSet(host::kRenderStateShadeMode, shadeMode_);
    host::RenderStateSet(host::kRenderStateVertexAlpha, vertexAlpha_);
  }
  TranslucentDrawing(const TranslucentDrawing&) = delete;
  TranslucentDrawing& operator=(const TranslucentDrawing&) = delete;

 private:
  std::uintptr_t shadeMode_;
  std::uintptr_t vertexAlpha_;
};

// min(v, 1) that turns NaN into 1.
inline float AtMostOne(float v) { return v < 1.0f ? v : 1.0f; }

// A filled rectangle (x1, y1, x2, y2) built with the game's RectInit.
inline void FillRect(float x1, float y1, float x2, float y2, const host::Rgba& colour) {
  const host::Rect rect = host::MakeRect(x1, y1, x2, y2);
  host::DrawFilledRect(&rect, &colour);
}

// The same with each edge snapped to the pixel grid: t(v) − 0.5.
inline void FillSnapped(float x1, float y1, float x2, float y2, const host::Rgba& colour) {
  const host::Rect rect = host::MakeSnappedRect(x1, y1, x2, y2);
  host::DrawFilledRect(&rect, &colour);
}

// A rectangle's four edges snapped to the pixel grid in place.
inline void SnapEdges(host::Rect& rect) {
  rect.left = core::Snap(rect.left);
  rect.top = core::Snap(rect.top);
  rect.right = core::Snap(rect.right);
  rect.bottom = core::Snap(rect.bottom);
}

// The printer's text scale from a settings pair in layout units:
// TextSetScale(S(x), S(y)); with the routine's units, or the screen's.
inline void TextScaleSet(const config::Units& units, const config::Pair& scale) {
  host::TextSetScale(units.Scaled(scale.x), units.Scaled(scale.y));
}
inline void TextScaleSet(const config::Pair& scale) { TextScaleSet(config::Units(), scale); }

// A text wider than `limit` pixels at the printer's current scale gets the
// scale (S(limit * scaleX / width), S(scaleY)): with scaleX the layout factor
// of the current horizontal scale it is squeezed to the limit, with a smaller
// factor further (the menu's values use 0.8 after a scale of S(0.9)); its
// height is S(scaleY).
inline void SqueezeToFit(const config::Units& units, const char* text, float scaleX, float scaleY, float limit) {
  const float width = host::TextGetWidth(text, 1, 0);
  if (width > limit) host::TextSetScale(units.Scaled(limit * scaleX / width), units.Scaled(scaleY));
}
inline void SqueezeToFit(const char* text, float scaleX, float scaleY, float limit) {
  SqueezeToFit(config::Units(), text, scaleX, scaleY, limit);
}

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
