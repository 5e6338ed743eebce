#include "hud/help_text_box.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "config/settings_file.h"
#include "config/units.h"
#include "host/audio.h"
#include "host/binding.h"
#include "host/clocks_and_screen.h"
#include "host/hud_colours.h"
#include "host/menu_manager.h"
#include "host/messages.h"
#include "host/players.h"
#include "host/script_menus.h"
#include "host/sprites.h"
#include "host/text_printer.h"
#include "host/text_table.h"
#include "core/numeric.h"
#include "core/patch.h"
#include "hud/decimal_text.h"
#include "hud/drawing.h"
#include "hud/progress_bars.h"

namespace hud {

float HelpBoxSlide = -80.0f;

namespace {


enum HelpState : std::int32_t { kIdle = 0, kShowing = 1, kFadeIn = 2, kFadeOut = 3, kFadeToNext = 4 };

constexpr int kMessageLength = static_cast<int>(host::kMessageSize);
constexpr float kSlideHidden = -80.0f;
constexpr float kSlideStep = 5.0f;
constexpr std::int32_t kFadeFull = 600;
constexpr std::int32_t kQuickTimeoutMs = 3000;
constexpr std::int32_t kRestartTimer = 5;
constexpr float kMenuDuration = 4.0f;
constexpr int kNewMessageSound = 32;
constexpr float kDefaultGameBoxWidth = 200.0f;
constexpr float kWidescreenOffset = 56.0f;

// The player's radar option (menu manager): the radar switched off.
constexpr std::int32_t kRadarOff = 2;

// Vehicles and the weapon that put the plane radar beside the radar.
constexpr std::uint16_t kModelWithoutPlaneRadar = 539;
constexpr std::uint32_t kPlaneRadarClassA = 3;
constexpr std::uint32_t kPlaneRadarClassB = 4;
constexpr std::int32_t kPlaneRadarWeapon = 46;

// The statistic whose value is the size of the player's group.
constexpr std::uint16_t kGroupSizeStatistic = 336;
// The colours of the statistic bar.
constexpr int kBarColour = 4;
constexpr int kRiseColour = 1;
constexpr int kFallColour = 0;

// The message printed inside the menu band: a copy of the shown text with
// its line breaks made blanks.
char g_menuText[host::kMessageSize + 1];

bool ScriptMenuOn() {
  const auto& menu = host::ScriptMenuActive();
  return menu[0] != 0 || menu[1] != 0;
}

// Frame milliseconds.
float FrameMs() { return host::FrameTimeStep() * 0.02f * 1000.0f; }

// A new message arrives while the box is idle: it is shown at once, for as
// long as it takes to read at the display settings.
void StartMessage(bool menu) {
  const config::Units units;
  const config::HudSettingsRecord& s = config::HudSettings;
  const float border = s.TEXT_BOX_BORDER_SIZE;
  host::HelpMessageState() = kFadeIn;
  host::HelpMessageTimer() = 0;
  host::HelpMessageFadeTimer() = 0;
  host::MessageCopy(host::HelpMessageShown(), host::HelpMessageCurrent(), kMessageLength);

  host::TextSetAlignment(host::kAlignLeft);
  host::TextSetJustify(0);
  host::TextSetFontStyle(1);
  host::TextSetBackground(1, 1);
  host::TextSetShadow(0);
  TextScaleSet(units, config::HudSettings.TEXT_BOX_FONT_SCALE);
  if (!menu) {
    // Always the configured width, whatever the game asks for.
    host::TextSetWrapX(units.Pixels(HelpBoxLeft() + s.TEXT_BOX_WIDTH - border) - 4.0f);
    const std::int16_t lines = host::TextCountLines(units.Pixels(HelpBoxLeft() + border) + 4.0f,
                                                    units.Pixels(s.TEXT_BOX_POSN.y), host::HelpMessageShown());
    host::HelpMessageDuration() = static_cast<float>(lines + 3);
  } else {
    host::HelpMessageDuration() = kMenuDuration;
  }
  host::TextSetWrapX(ScreenWidth());
  host::AudioFrontendEvent(host::AudioEngine.get(), kNewMessageSound, 0.0f, 1.0f);
}

std::int32_t FadeStep(std::int32_t fade, float step) {
  return core::TruncateToInt32(static_cast<float>(fade) + step);
}

float FadeAlpha(std::int32_t fade) { return static_cast<float>(fade) * 0.001f * 200.0f; }

// Advances the box's state by one frame of `dt` milliseconds; the alpha of
// the box in this frame.
float Advance(float dt) {
  std::int32_t& state = host::HelpMessageState();
  std::int32_t& fade = host::HelpMessageFadeTimer();
  const bool widescreen = host::WidescreenActive() != 0;
  switch (state) {
    case kShowing: {
      fade = kFadeFull;
      const std::int32_t timer = host::HelpMessageTimer();
      const bool timedOut = static_cast<float>(timer) > host::HelpMessageDuration() * 1000.0f ||
                            (host::HelpMessageQuick() != 0 && timer > kQuickTimeoutMs);
      if (host::HelpMessagePermanent() == 0 && timedOut) {
        state = kFadeOut;
        fade = kFadeFull;
      }
      return 255.0f;
    }
    case kFadeIn:
      // Held while the widescreen borders are shown.
      if (widescreen) return 200.0f;
      fade = FadeStep(fade, 2.0f * dt);
      if (fade > 0) {
        fade = 0;
        state = kShowing;
      }
      return FadeAlpha(fade);
    case kFadeOut:
      fade = FadeStep(fade, -(2.0f * dt));
      if (fade < 0 || widescreen) {
        fade = 0;
        state = kIdle;
      }
      return FadeAlpha(fade);
    case kFadeToNext:
      fade = FadeStep(fade, -(2.0f * dt));
      if (fade < 0) {
        fade = 0;
        state = kFadeIn;
        host::MessageCopy(host::HelpMessageShown(), host::HelpMessageLast(), kMessageLength);
      }
      return FadeAlpha(fade);
    default:
      return 200.0f;
  }
}

// The black band across the top of the screen while a script menu is shown.
void MenuBandDraw() {
  const config::Units units;
  const config::HudSettingsRecord& s = config::HudSettings;
  const host::Rect band = host::MakeRect(0.0f, units.Pixels(HelpBoxSlide), ScreenWidth(),
                                         units.Pixels(s.TEXT_BOX_HEIGHT_WHEN_MENU_ENABLED + HelpBoxSlide));
  host::DrawFilledRect(&band, &kBlack);
}

float GroupSize() {
  const host::Character* character = host::PlayerCharacterFind(-1);
  if (character == nullptr || character->playerData == nullptr) return 0.0f;
  const std::int32_t group = character->playerData->groupIndex;
  if (group < 0) return 0.0f;
  return static_cast<float>(host::GroupRecordCount(host::GroupRecords.get() + group));
}

float StatisticValue(std::uint16_t id) {
  return id == kGroupSizeStatistic ? GroupSize() : host::StatGetValue(id);
}

// The statistic's name, a bar of its value with the change marked, and the
// sign text.
void StatisticChangeDraw(std::uint16_t id, bool menu, std::uint8_t alpha) {
  const config::Units units;
  const config::HudSettingsRecord& s = config::HudSettings;
  const float border = s.TEXT_BOX_BORDER_SIZE;
  if (host::WidescreenActive() != 0) {
    host::TextSetAlpha(255.0f);
    return;
  }
  // The statistic's key: STAT and its number, at least three digits.
  *PutDecimal(PutText(host::ScratchText(), id < 10 ? "STAT00" : id < 100 ? "STAT0" : "STAT"), id) = '\0';
  const char* name = host::TextLookup(host::ScratchText());

  host::TextSetAlignment(host::kAlignLeft);
  host::TextSetJustify(0);
  host::TextSetWrapX(ScreenWidth());
  host::TextSetFontStyle(1);
  host::TextSetBackground(1, 1);
  host::TextSetShadow(0);
  host::TextSetBackgroundColour({0, 0, 0, alpha});
  host::TextSetColour(kWhite);

  float nameEnd;
  float y;
  if (!menu) {
    host::TextSetBackground(1, 1);
    const float width = host::TextGetWidth(name, 1, 0);
    nameEnd = units.Pixels(HelpBoxLeft() + border) + width + 4.0f;
    y = units.Pixels(s.TEXT_BOX_POSN.y);
    host::TextSetWrapX(units.Pixels(s.TEXT_BOX_WIDTH_WITH_PROGRESS_BAR) + nameEnd + 4.0f);
    host::TextPrint(units.Pixels(HelpBoxLeft() + border) + 4.0f, y, name);
  } else {
    const config::Pair& at = s.TEXT_BOX_TEXT_POSN_WHEN_MENU_ENABLED;
    host::TextSetBackground(0, 0);
    const float width = host::TextGetWidth(name, 1, 0);
    nameEnd = units.Pixels(at.x) + width;
    y = units.Pixels(at.y);  // the bar and the sign text do not slide
    host::TextSetWrapX(ScreenWidth());
    MenuBandDraw();
    host::TextPrint(units.Pixels(at.x), units.Pixels(at.y + HelpBoxSlide), name);
  }

  const float value = StatisticValue(id);
  host::TextSetBackground(0, 0);
  const host::Rgba bar = host::HudColour(kBarColour, alpha);
  const host::Rgba change = host::HudColour(host::HelpMessageShown()[0] == '+' ? kRiseColour : kFallColour, alpha);
  // With a maximum of 0 the shares are infinite or NaN; a NaN gives way to
  // the minimum.
  const float share = 1.0f / static_cast<float>(host::HelpMessageStatMax());
  const float changePercent = std::fmax(share * host::HelpMessageStatChange() * 100.0f, 3.0f);
  const float fillPercent = std::fmax(share * value * 100.0f, 2.0f);
  DeltaBarDraw(bar, change, units.Pixels(10.0f) + nameEnd,
               units.Pixels(3.0f) + y + units.Pixels(s.TEXT_BOX_PROGRESS_BAR_Y_SHIFT),
               units.Pixels(s.TEXT_BOX_PROGRESS_BAR_SIZE.x), units.Pixels(s.TEXT_BOX_PROGRESS_BAR_SIZE.y),
               fillPercent, changePercent);
  host::TextPrint(nameEnd + units.Pixels(s.TEXT_BOX_PLUS_MIN_TEXT_X_SHIFT), y, host::HelpMessageShown());
  host::TextSetWrapX(ScreenWidth());
  host::TextSetAlpha(255.0f);
}

// The shown text, read at most to the end of the game's buffer, with its
// line breaks made blanks: every "~n~", left to right, then every "~N~" of
// the result. The first are replaced while the text is copied; the second
// only when the copy has a "~N" at all.
const char* OneLineText() {
  const char* in = host::HelpMessageShown();
  const char* const end = in + host::kMessageSize;
  char* out = g_menuText;
  bool capitalBreak = false;
  for (; in != end && *in != '\0'; ++in) {
    const char c = *in;
    if (c == '~') {
      if (end - in >= 3 && in[1] == 'n' && in[2] == '~') {
        *out++ = ' ';
        in += 2;
        continue;
      }
      // A '~' that is copied is followed in the copy by the next byte.
      if (end - in >= 2 && in[1] == 'N') capitalBreak = true;
    }
    *out++ = c;
  }
  *out = '\0';
  // Blanks are shorter than the breaks: the replacements always fit.
  if (capitalBreak) ReplaceAll(g_menuText, sizeof g_menuText, "~N~", " ");
  return g_menuText;
}

void PlainHelpTextDraw(bool menu, std::uint8_t alpha) {
  const config::Units units;
  const config::HudSettingsRecord& s = config::HudSettings;
  const float border = s.TEXT_BOX_BORDER_SIZE;
  if (host::BlockingTextA() != '\0' || host::BlockingTextB() != '\0' || host::BlockingFlag() != 0) {
    host::TextSetAlpha(255.0f);
    return;
  }
  host::TextSetAlignment(host::kAlignLeft);
  host::TextSetJustify(0);
  host::TextSetFontStyle(1);
  host::TextSetShadow(0);
  host::TextSetBackgroundColour({0, 0, 0, alpha});
  host::TextSetColour(kWhite);
  // Below the widescreen border unless the game's widescreen option moves the HUD itself.
  const float offset =
      host::WidescreenActive() != 0 && host::MenuManager().widescreenOption == 0 ? kWidescreenOffset : 0.0f;

  if (!menu) {
    const float gameWidth = host::HelpBoxWidth();
    const float width = gameWidth == kDefaultGameBoxWidth ? s.TEXT_BOX_WIDTH : gameWidth;
    host::TextSetWrapX(units.Pixels(HelpBoxLeft() + width - border) - 4.0f);
    host::TextSetBackground(1, 1);
    host::TextPrint(units.Pixels(HelpBoxLeft() + border) + 4.0f,
                    units.Pixels(offset * 0.6f) + units.Pixels(s.TEXT_BOX_POSN.y), host::HelpMessageShown());
  } else {
    const config::Pair& at = s.TEXT_BOX_TEXT_POSN_WHEN_MENU_ENABLED;
    host::TextSetWrapX(ScreenWidth());
    host::TextSetBackground(0, 0);
    MenuBandDraw();
    host::TextPrint(units.Pixels(at.x), units.Pixels(at.y + HelpBoxSlide), OneLineText());
  }
  host::TextSetWrapX(ScreenWidth());
  host::TextSetAlpha(255.0f);
}

}  // namespace

float HelpBoxLeft() {
  const config::HudSettingsRecord& s = config::HudSettings;
  if (!s.RADAR_TOP) return s.TEXT_BOX_POSN.x;
  if (host::MenuManager().radarMode == kRadarOff) return s.TEXT_BOX_POSN.x;
  const host::Vehicle* vehicle = host::PlayerVehicleFind(-1, 0);
  if (vehicle != nullptr && vehicle->model != kModelWithoutPlaneRadar &&
      (vehicle->vehicleClass == kPlaneRadarClassB || vehicle->vehicleClass == kPlaneRadarClassA)) {
    return s.TEXT_BOX_POSN_X_WITH_RADAR_AND_PLANE;
  }
  const host::Character* character = host::PlayerCharacterFind(-1);
  // The game's active slot is always one of the character's slots; any other
  // number holds no weapon.
  if (character != nullptr && character->currentSlot < host::kWeaponSlotCount &&
      character->weapons[character->currentSlot].type == kPlaneRadarWeapon) {
    return s.TEXT_BOX_POSN_X_WITH_RADAR_AND_PLANE;
  }
  return s.TEXT_BOX_POSN_X_WITH_RADAR;
}

void __cdecl TextBoxBackgroundDraw(const host::Rect* rect, const host::Rgba* colour) {
  const TranslucentDrawing translucent;
  const float border = config::HudSettings.TEXT_BOX_BORDER_SIZE;  // pixels here
  GradientBoxDraw(rect->left - border, rect->top - border, rect->right + border, rect->bottom + border, *colour,
                  130, 255);
}

void __cdecl HelpTextDraw() {
  if (host::HelpMessageCurrent()[0] == '\0') {
    host::HelpMessageState() = kIdle;
    return;
  }
  const bool menu = ScriptMenuOn();
  if (!menu) {
    HelpBoxSlide = kSlideHidden;
  } else if (HelpBoxSlide < 0.0f) {
    HelpBoxSlide += kSlideStep;
  }

  if (host::MessageCompare(host::HelpMessageCurrent(), host::HelpMessageLast(), kMessageLength) == 0) {
    std::int32_t& state = host::HelpMessageState();
    if (state >= kShowing && state <= kFadeToNext) {
      // The message on screen fades out first.
      state = kFadeToNext;
      host::HelpMessageTimer() = kRestartTimer;
    } else if (state == kIdle) {
      StartMessage(menu);
    }
    host::MessageCopy(host::HelpMessageLast(), host::HelpMessageCurrent(), kMessageLength);
  }

  if (host::HelpMessageState() == kIdle) return;
  const float dt = FrameMs();
  const float alpha = Advance(dt);
  if (host::HelpHideFlag() != 0) return;

  host::HelpMessageTimer() = core::TruncateToInt32(static_cast<float>(host::HelpMessageTimer()) + dt);
  host::TextSetAlpha(alpha);
  host::TextSetProportional(1);
  TextScaleSet(config::HudSettings.TEXT_BOX_FONT_SCALE);
  const auto alphaByte = static_cast<std::uint8_t>(core::TruncateToInt32(alpha));
  const std::uint16_t statistic = host::HelpMessageStatId();
  if (statistic != 0) {
    StatisticChangeDraw(statistic, menu, alphaByte);
  } else {
    PlainHelpTextDraw(menu, alphaByte);
  }
}

bool ReplaceAll(char* text, std::size_t capacity, const char* from, const char* to) {
  // Plain loops over these short texts: each byte is looked at once to find
  // the terminator, and once more to see whether a match starts there.
  std::size_t length = 0;
  while (length < capacity && text[length] != '\0') ++length;
  if (length == capacity) return false;
  std::size_t fromLength = 0;
  while (from[fromLength] != '\0') ++fromLength;
  if (fromLength == 0) return true;
  std::size_t toLength = 0;
  while (to[toLength] != '\0') ++toLength;
  const char first = from[0];
  for (std::size_t at = 0; at + fromLength <= length;) {
    std::size_t same = 0;
    if (text[at] == first) {
      while (same < fromLength && text[at + same] == from[same]) ++same;
    }
    if (same != fromLength) {
      ++at;
      continue;
    }
    const std::size_t newLength = length - fromLength + toLength;
    if (newLength >= capacity) return false;
    // The rest of the text with its terminator, then the replacement.
    std::memmove(text + at + toLength, text + at + fromLength, length - at - fromLength + 1);
    std::memcpy(text + at, to, toLength);
    length = newLength;
    at += toLength;
  }
  return true;
}

void HelpTextBoxInstall() {
  core::Apply({
      core::Call(0x573EF4, TextBoxBackgroundDraw),
      core::Call(0x71A7EE, TextBoxBackgroundDraw),
      core::Call(0x58FCFA, HelpTextDraw),
  });
}

}  // namespace hud
