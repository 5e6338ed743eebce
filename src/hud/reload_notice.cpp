/*
 * Shows a short text on a translucent box in the top left corner for a limited time, fading out at
 * the end. ReloadNoticeShow stores the text and the start time; ReloadNoticeDraw, subscribed to
 * run after StatsBoxEvent, draws until the time is up. Showing a new text replaces the old one and
 * restarts the time.
 */
#include "hud/reload_notice.h"

#include <cstring>

#include "config/units.h"
#include "core/events.h"
#include "core/numeric.h"
#include "host/clocks_and_screen.h"
#include "host/sprites.h"
#include "host/text_printer.h"
#include "hud/drawing.h"

namespace hud {
namespace {

// In layout units, from the top left corner: the text's place, its scale,
// and the box around it. The printer's line is 16 units of scale high.
constexpr float kTextX = 14.0f;
constexpr float kTextY = 10.0f;
constexpr float kScaleX = 0.45f;
constexpr float kScaleY = 0.9f;
constexpr float kLineHeight = 16.0f * kScaleY;
constexpr float kPadding = 6.0f;
constexpr std::uint8_t kBoxAlpha = 170;

char g_text[kReloadNoticeLength + 1];
bool g_shown = false;
std::uint32_t g_since = 0;  // MillisecondCounter when it was shown

// 255 until the fade, then down to 0 at the end.
std::uint8_t Fade(std::uint32_t elapsed, std::uint8_t full) {
  const std::uint32_t fadeStart = kReloadNoticeMs - kReloadNoticeFadeMs;
  if (elapsed <= fadeStart) return full;
  // Needs elapsed below kReloadNoticeMs, or the unsigned subtraction wraps. Halfway through the
  // fade 255 becomes 127 and 170 becomes 85.
  const float left = static_cast<float>(kReloadNoticeMs - elapsed) / static_cast<float>(kReloadNoticeFadeMs);
  return static_cast<std::uint8_t>(core::TruncateToInt32(static_cast<float>(full) * left));
}

}  // namespace

void ReloadNoticeShow(const char* text) {
  std::strncpy(g_text, text, kReloadNoticeLength);
  // strncpy writes no terminator when the text fills the whole length.
  g_text[kReloadNoticeLength] = '\0';
  g_since = host::MillisecondCounter();
  g_shown = true;
}

void ReloadNoticeDraw() {
  if (!g_shown) return;
  // Unsigned subtraction stays right when the counter wraps past zero.
  const std::uint32_t elapsed = host::MillisecondCounter() - g_since;
  if (elapsed >= kReloadNoticeMs) {
    g_shown = false;
    return;
  }
  const std::uint8_t textAlpha = Fade(elapsed, 255);
  const std::uint8_t boxAlpha = Fade(elapsed, kBoxAlpha);

  host::TextSetBackground(0, 0);
  host::TextSetProportional(1);
  host::TextSetJustify(0);
  host::TextSetAlignment(host::kAlignLeft);
  host::TextSetFontStyle(1);
  host::TextSetEdge(0);
  host::TextSetShadow(0);
  const config::Units units;
  host::TextSetScale(units.Scaled(kScaleX), units.Scaled(kScaleY));
  host::TextSetWrapX(ScreenWidth());
  host::TextSetColour({255, 255, 255, textAlpha});
  const float x = units.Pixels(kTextX);
  const float y = units.Pixels(kTextY);
  const float padding = units.Pixels(kPadding);
  // Measured after font and scale are set, since the width depends on them.
  const float width = host::TextGetWidth(g_text, 1, 0);
  {
    // The box goes under the text, and the scope ends the translucent state before printing.
    const TranslucentDrawing translucent;
    FillSnapped(x - padding, y - padding, x + width + padding, y + units.Pixels(kLineHeight + kPadding),
                {0, 0, 0, boxAlpha});
  }
  host::TextPrint(x, y, g_text);
}

void ReloadNoticeInstall() { core::SubscribeAfter(StatsBoxEvent, ReloadNoticeDraw); }

}  // namespace hud
