/*
 * Draws percentage bars as layered rectangles: border, translucent background, fill, change
 * segment and, on request, the percentage as text. ProgressBarDraw takes the game's arguments and
 * leaves the layers inside the border to DeltaBarDraw.
 */
#include "hud/progress_bars.h"

#include "core/numeric.h"
#include "core/patch.h"
#include "hud/decimal_text.h"
#include "hud/drawing.h"

namespace hud {

// The longest text, "-2147483648%" with its terminator, takes 13 bytes.
char ProgressText[16];

void DeltaBarDraw(const host::Rgba& fill, const host::Rgba& change, float x, float y, float width,
                  float height, float p, float q) {
  bool filled = true;
  // A full bar skips the background, which the fill would cover.
  if (p >= 100.0f) {
    p = 100.0f;
  } else {
    FillSnapped(x, y, x + width, y + height, HalfAlpha(fill));
    filled = p > 0.0f;
  }
  const float fillEnd = p / 100.0f * width + x;
  if (filled) FillSnapped(x, y, fillEnd, y + height, fill);
  if (q > 0.0f) {
    // Painted last, over the fill. With x 10, width 200, p 25 and q 10 the fill ends at 60 and the
    // segment covers 40 to 60.
    const float segment = (q < 100.0f ? q : 100.0f) / 100.0f * width;
    FillSnapped(fillEnd - segment, y, fillEnd, y + height, change);
  }
}

void __cdecl ProgressBarDraw(float x, float y, std::uint16_t width, std::uint8_t height, float progress,
                             std::int8_t change, std::uint8_t showPercent, std::uint8_t border,
                             host::Rgba colour, host::Rgba changeColour) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  if (border != 0) FillSnapped(x - 1.0f, y - 1.0f, w + x + 1.0f, h + y + 1.0f, kBlack);
  DeltaBarDraw(colour, changeColour, x, y, w, h, progress, static_cast<float>(change));
  if (showPercent == 0) return;

  char* end = PutDecimal(ProgressText, core::TruncateToInt32(progress));  // "%d%%"
  *end++ = '%';
  *end = '\0';
  host::TextSetWrapX(ScreenWidth());
  host::TextSetRightWrapX(0.0f);
  host::TextSetColour({0, 0, 0, colour.a});
  host::TextSetEdge(0);
  host::TextSetFontStyle(1);
  host::TextSetScale(h * 0.035f, h * 0.05f);
  const float fillEnd = w * progress / 100.0f + x;  // unclamped progress
  // Past the middle the text ends at the fill's end; otherwise it starts five pixels beyond it.
  if (static_cast<double>(progress) > 50.0) {
    host::TextSetAlignment(host::kAlignRight);
    host::TextPrint(fillEnd, y, ProgressText);
  } else {
    host::TextSetAlignment(host::kAlignLeft);
    host::TextPrint(fillEnd + 5.0f, y, ProgressText);
  }
}

void ProgressBarsInstall() { core::Apply({core::Jump(0x728640, ProgressBarDraw)}); }

}  // namespace hud
