#include "hud/mission_timers.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "config/settings_file.h"
#include "config/units.h"
#include "host/binding.h"
#include "host/hud_colours.h"
#include "host/messages.h"
#include "host/onscreen_timers.h"
#include "host/players.h"
#include "host/sprites.h"
#include "host/text_printer.h"
#include "host/text_table.h"
#include "core/numeric.h"
#include "core/patch.h"
#include "hud/drawing.h"

namespace hud {
namespace {


constexpr std::int16_t kFadeInFrames = 20;
constexpr int kClockColour = 3;
constexpr int kCaptionColour = 4;
constexpr host::Rgba kNoColour = {0, 0, 0, 0};

struct RowAlpha {
  std::uint8_t full;   // 255 once faded in
  std::uint8_t faint;  // 130 once faded in
};

// One frame of a row's fade-in: a row shown for the first time counts its
// frames from 2 to 20 and is then steady (counter 0).
template <typename Flag>
RowAlpha FadeIn(std::int16_t& counter, Flag& shown) {
  if (shown == 0) counter = 1;
  shown = 1;
  if (counter != 0) {
    counter = static_cast<std::int16_t>(counter + 1);
    if (counter > kFadeInFrames) counter = 0;
  }
  const float f = counter > 0 ? static_cast<float>(counter) / 20.0f : 1.0f;
  return {static_cast<std::uint8_t>(core::TruncateToInt32(f * 255.0f)),
          static_cast<std::uint8_t>(core::TruncateToInt32(f * 130.0f))};
}

// The horizontal places of a row, in pixels.
struct RowPlaces {
  float left;
  float right;
  float valueX;    // the value's right end
  float captionX;  // the caption's start
  float barX;      // the bar's left end
};

RowPlaces Places() {
  const config::Units units;
  const config::HudSettingsRecord& s = config::HudSettings;
  const float w = ScreenWidth();
  const float boxWidth = s.MISSIONTIMERS_BOX_SIZE.x;
  const float valueOffset = s.MISSIONTIMERS_TEXT_VALUE_OFFSET_X;
  const float captionOffset = s.MISSIONTIMERS_TEXT_DESCRIPTION_OFFSET_X;
  const float barOffset = s.MISSIONTIMERS_PROGRESSBAR_OFFSET.x;
  const float barWidth = s.MISSIONTIMERS_PROGRESSBAR_SIZE.x;
  if (s.MISSIONTIMERS_TOP) {
    const float half = boxWidth * 0.5f;
    return {w * 0.5f - units.Pixels(half), units.Pixels(half) + w * 0.5f,
            units.Pixels(half - valueOffset) + w * 0.5f, w * 0.5f - units.Pixels(half - captionOffset),
            units.Pixels(half - barOffset - barWidth) + w * 0.5f};
  }
  const float edge = s.MISSIONTIMERS_BOX_POSN_X;
  return {w - units.Pixels(edge + boxWidth), w - units.Pixels(edge), w - units.Pixels(valueOffset + edge),
          w - units.Pixels(edge + boxWidth - captionOffset), w - units.Pixels(barOffset + edge + barWidth)};
}

// The top of the first row.
float FirstRowTop(bool twoPlayers) {
  const config::Units units;
  const config::HudSettingsRecord& s = config::HudSettings;
  if (s.MISSIONTIMERS_TOP) return units.Pixels(s.MISSIONTIMERS_TOP_POSN_Y);
  // Five rows ending 4 pixels above the middle of the screen, but never
  // above the minimum.
  const float lowest = units.Pixels(twoPlayers ? s.MISSIONTIMERS_BOX_POSN_MIN_Y_2P : s.MISSIONTIMERS_BOX_POSN_MIN_Y);
  const float fiveRows = ScreenHeight() * 0.5f -
                         units.Pixels(s.MISSIONTIMERS_BOX_SIZE.y * 5.0f) - 4.0f;
  return std::fmax(lowest, fiveRows);
}

// A clock's or counter's value, right-aligned at x.
void ValueDraw(host::Rgba colour, std::uint8_t alpha, float x, float y, const char* text) {
  host::TextSetColour(colour);
  host::TextSetEdge(1);
  host::TextSetDropColour({0, 0, 0, alpha});
  host::TextSetAlignment(host::kAlignRight);
  TextScaleSet(config::HudSettings.MISSIONTIMERS_TEXT_SCALE);
  host::TextPrint(x, y, text);
}

// A caption from the game's text table, squeezed horizontally to fit in
// MISSIONTIMERS_TEXT_MAX_WIDTH.
void CaptionDraw(const char* key, float x, float y, std::uint8_t alpha) {
  const config::Units units;
  const config::HudSettingsRecord& s = config::HudSettings;
  host::TextSetColour(host::HudColour(kCaptionColour, alpha));
  host::TextSetEdge(0);
  host::TextSetAlignment(host::kAlignLeft);
  TextScaleSet(units, config::HudSettings.MISSIONTIMERS_TEXT_SCALE);
  const char* caption = host::TextLookup(key);
  SqueezeToFit(units, caption, s.MISSIONTIMERS_TEXT_SCALE.x, s.MISSIONTIMERS_TEXT_SCALE.y,
               units.Pixels(s.MISSIONTIMERS_TEXT_MAX_WIDTH));
  host::TextPrint(x, y, caption);
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A counter's text as a decimal integer: leading blanks and a sign, then
// digits up to the first other character within the field; no digits: 0;
// beyond the 32-bit range: its nearest end.
std::int32_t CounterNumber(const char* text, std::size_t size) {
  std::size_t i = 0;
  while (i < size && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < size && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT32_MIN) : INT32_MAX;
  std::int64_t magnitude = 0;
  for (; i < size && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > limit) magnitude = limit;
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

void __cdecl MissionTimersDraw() {
  const config::Units units;
  if ((host::BlockingTextB() != '\0' && host::TimersOverText() == 0) || host::BlockingFlag() != 0) return;
  const TranslucentDrawing translucent;
  const config::HudSettingsRecord& s = config::HudSettings;
  const bool twoPlayers = host::PlayerRecords()[1].character != nullptr;
  float y = FirstRowTop(twoPlayers);

  host::TextSetProportional(1);
  host::TextSetBackground(0, 0);
  host::TextSetRightWrapX(0.0f);
  host::TextSetFontStyle(2);
  host::TextSetWrapX(ScreenWidth());

  // A disabled row fades in again when it comes back; in a one-player game
  // the clock keeps its flag.
  host::OnscreenTimersRecord& timers = host::OnscreenTimers();
  if (twoPlayers && timers.clock.enabled == 0) host::TimerShownFlag() = 0;
  for (int i = 0; i < host::kCounterCount; ++i) {
    if (timers.counters[i].enabled == 0) host::CounterShownFlags()[i] = 0;
  }
  if (host::TimersDisplayed() != 1) return;

  const RowPlaces row = Places();
  const float rowHeight = s.MISSIONTIMERS_BOX_SIZE.y;
  const float textOffset = s.MISSIONTIMERS_TEXT_OFFSET_Y;
  const host::OnscreenClock& clock = timers.clock;
  if (clock.enabled == 1) {
    const RowAlpha alpha = FadeIn(host::TimerFlashCounter(), host::TimerShownFlag());
    GradientBoxDraw(row.left, y, row.right, units.Pixels(rowHeight) + y, kBlack, alpha.faint, alpha.full);
    const float textY = units.Pixels(textOffset) + y;
    ValueDraw(host::HudColour(kClockColour, alpha.full), alpha.full, row.valueX, textY, clock.text);
    if (clock.captionKey[0] != '\0') CaptionDraw(clock.captionKey, row.captionX, textY, alpha.full);
    y = y + units.Pixels(rowHeight);
  }

  // A counter's place depends on its number, not on how many rows are shown.
  for (int i = 0; i < host::kCounterCount; ++i) {
    const host::OnscreenCounter& counter = timers.counters[i];
    if (counter.enabled != 1) continue;
    const float o = static_cast<float>(i) * rowHeight;
    const float d = static_cast<float>(i) + 1.0f;
    const RowAlpha alpha = FadeIn(host::CounterFlashCounters()[i], host::CounterShownFlags()[i]);
    GradientBoxDraw(row.left, units.Pixels(o) + y + d, row.right, units.Pixels(rowHeight + o) + y + d, kBlack,
                    alpha.faint, alpha.full);
    const host::Rgba colour = host::HudColour(counter.colour, alpha.full);
    if (counter.kind == host::kCounterBar) {
      const config::Pair& bar = s.MISSIONTIMERS_PROGRESSBAR_SIZE;
      const float progress = static_cast<float>(CounterNumber(counter.text, sizeof counter.text));
      host::DrawProgressBar(row.barX, units.Pixels(s.MISSIONTIMERS_PROGRESSBAR_OFFSET.y + o) + y + d,
                            static_cast<std::uint16_t>(core::TruncateToInt32(units.Pixels(bar.x))),
                            static_cast<std::uint8_t>(core::TruncateToInt32(units.Pixels(bar.y))), progress, 0, 0,
                            1, colour, kNoColour);
    } else {
      ValueDraw(colour, alpha.full, row.valueX, units.Pixels(textOffset + o) + y + d, counter.text);
    }
    if (counter.captionKey[0] != '\0') {
      CaptionDraw(counter.captionKey, row.captionX, units.Pixels(textOffset + o) + y + d, alpha.full);
    }
  }
}

void MissionTimersInstall() { core::Apply({core::Call(0x58FBEE, MissionTimersDraw)}); }

}  // namespace hud
