// What the pieces of the menu drawing share: the screen, the layout units,
// the columns of a list page, and the fills drawn with vertex alpha on.
#pragma once

#include <cstdint>

#include "config/units.h"
#include "host/binding.h"
#include "host/sprites.h"
#include "host/text_printer.h"
#include "hud/drawing.h"

namespace frontend {

using hud::kBlack;
using hud::kWhite;

inline float HalfWidth() { return hud::ScreenWidth() / 2.0f; }
inline float HalfHeight() { return hud::ScreenHeight() / 2.0f; }

// The columns of a list page: labels, labels of the statistics page, values.
inline float LeftColumn() { return HalfWidth() - config::UnitsToPixels(141.0f); }
inline float StatsColumn() { return HalfWidth() - config::UnitsToPixels(556.5f); }
inline float RightColumn() { return HalfWidth() + config::UnitsToPixels(556.5f); }

// The printer's wrap limit of the menu texts.
inline float MenuWrapX() { return hud::ScreenWidth() - 12.5f; }

// How every text of the menu starts: no background box, proportional
// spacing, the menu's wrap limit.
inline void MenuTextBegin() {
  host::TextSetBackground(0, 0);
  host::TextSetProportional(1);
  host::TextSetWrapX(MenuWrapX());
}

// While it lives, render state 12 (vertex alpha) is 1; afterwards it is
// what it was.
class VertexAlphaOn {
 public:
  VertexAlphaOn() : saved_(host::RenderStateGet(host::kRenderStateVertexAlpha)) {
    host::RenderStateSet(host::kRenderStateVertexAlpha, 1);
  }
  ~VertexAlphaOn() { host::RenderStateSet(host::kRenderStateVertexAlpha, saved_); }
  VertexAlphaOn(const VertexAlphaOn&) = delete;
  VertexAlphaOn& operator=(const VertexAlphaOn&) = delete;

 private:
  std::uintptr_t saved_;
};

// A fill (x1, y1, x2, y2) drawn with vertex alpha on.
inline void VertexAlphaFill(float x1, float y1, float x2, float y2, const host::Rgba& colour) {
  const VertexAlphaOn alpha;
  hud::FillRect(x1, y1, x2, y2, colour);
}

}  // namespace frontend
