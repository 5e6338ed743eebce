#include "hud/stats_box.h"

#include <cstdint>

#include "config/settings_file.h"
#include "config/units.h"
#include "core/events.h"
#include "host/binding.h"
#include "host/hud_colours.h"
#include "host/players.h"
#include "host/sprites.h"
#include "host/text_printer.h"
#include "host/text_table.h"
#include "core/numeric.h"
#include "core/patch.h"
#include "hud/radar.h"
#include "hud/decimal_text.h"
#include "hud/drawing.h"

namespace hud {
namespace {

// The bars are drawn in HUD colour 4 (white).
constexpr int kBarColour = 4;


// The box in layout units: its size, and how wide the title may be.
constexpr float kBoxWidth = 260.0f;
constexpr float kBoxHeight = 255.0f;
constexpr float kTitleWidth = 225.0f;
constexpr float kTitleScaleX = 1.7f;
constexpr float kTitleScaleY = 2.9f;

constexpr int kNoStatistic = -1;
constexpr std::uint8_t kDimmedAlpha = 50;

struct WeaponSkill {
  std::int32_t model;
  int statistic;
};

// The skill statistic of each weapon model that has one.
constexpr WeaponSkill kWeaponSkills[] = {
    {346, 69}, {347, 70}, {348, 71}, {349, 72}, {350, 73}, {351, 74},
    {352, 75}, {353, 76}, {355, 77}, {356, 78}, {358, 79},
};

// A row's statistic that is the skill with the weapon in hand.
constexpr int kWeaponInHand = -2;

struct StatRow {
  float offset;  // below the first row, in layout units
  const char* label;
  float labelScaleX;
  int statistic;
};

constexpr StatRow kRows[] = {
    {0.0f, "STAT068", 0.5f, 64},
    {30.0f, "STAT225", 0.35f, 225},
    {60.0f, "CURWSKL", 0.4f, kWeaponInHand},
    {90.0f, "STAT022", 0.5f, 22},
    {120.0f, "STAT023", 0.4f, 23},
    {150.0f, "STAT021", 0.5f, 21},
    {180.0f, "STAT025", 0.4f, 25},
};

constexpr host::Rgba kBlackTranslucent = {0, 0, 0, 130};

int WeaponSkillStatistic(const host::Character& character) {
  const host::WeaponInfo* info = host::WeaponInfoGet(character.weapons[character.currentSlot].type, 1);
  if (info == nullptr) return kNoStatistic;
  for (const WeaponSkill& skill : kWeaponSkills) {
    if (skill.model == info->model) return skill.statistic;
  }
  return kNoStatistic;
}

// (bx, by): the box's left edge from the left screen edge and its bottom
// edge from the bottom screen edge; h the screen height.

void DrawPanel(float bx, float by, float h) {
  const config::Units units;
  const float top = h - units.Pixels(by + kBoxHeight);
  const float left = units.Pixels(bx);
  const host::Rect box = host::MakeRect(left, top, left + units.Scaled(kBoxWidth), top + units.Scaled(kBoxHeight));
  // Each stored edge on the pixel grid, taken in the rectangle's memory order.
  const host::Rect panel =
      host::MakeSnappedRect(box.left, box.bottom, box.right, box.top);
  const TranslucentDrawing translucent;
  host::DrawGradientRect(&panel, &kBlack, &kBlackTranslucent, &kBlack, &kBlackTranslucent);
}

void DrawTitle(float bx, float by, float h) {
  const config::Units units;
  host::TextSetProportional(1);
  host::TextSetAlignment(host::kAlignLeft);
  host::TextSetFontStyle(0);
  host::TextSetEdge(2);
  host::TextSetScale(units.Scaled(kTitleScaleX), units.Scaled(kTitleScaleY));
  const char* title = host::TextLookup("FEH_STA");
  SqueezeToFit(units, title, kTitleScaleX, kTitleScaleY, units.Scaled(kTitleWidth));
  host::TextSetColour({255, 255, 255, 225});
  host::TextSetDropColour(kBlack);
  host::TextPrint(units.Pixels(bx + 15.0f), h - units.Pixels(by + kBoxHeight + 35.0f), title);
}

void DrawRows(float bx, float by, float h, int weaponSkill) {
  const config::Units units;
  host::TextSetAlignment(host::kAlignLeft);
  host::TextSetFontStyle(2);
  host::TextSetEdge(0);
  const auto barWidth = static_cast<std::uint16_t>(core::TruncateToInt32(units.Pixels(100.0f)));
  const auto barHeight = static_cast<std::uint8_t>(core::TruncateToInt32(units.Pixels(15.0f)));
  for (const StatRow& row : kRows) {
    const int statistic = row.statistic == kWeaponInHand ? weaponSkill : row.statistic;
    // A weapon without a skill statistic dims its row.
    const std::uint8_t alpha = statistic == kNoStatistic ? kDimmedAlpha : 255;
    host::TextSetColour({255, 255, 255, alpha});
    host::TextSetScale(units.Scaled(row.labelScaleX), units.Scaled(1.2f));
    host::TextPrint(units.Pixels(bx + 10.0f), h - units.Pixels(by + kBoxHeight - 20.0f - row.offset),
                    host::TextLookup(row.label));

    const host::Rgba colour = host::HudColour(kBarColour, alpha);
    // Statistics run from 0 to 1000; the dimmed row's bar stays empty.
    float progress = 0.0f;
    if (statistic != kNoStatistic) {
      progress = static_cast<float>(static_cast<double>(host::StatGetValue(statistic)) * 0.001 * 100.0);
    }
    host::DrawProgressBar(units.Pixels(bx + kBoxWidth - 110.0f),
                          h - units.Pixels(by + kBoxHeight - 25.0f - row.offset), barWidth, barHeight, progress,
                          0, 0, 0, colour, colour);
  }
}

void DrawDay(float bx, float by, float h) {
  const config::Units units;
  host::TextSetAlignment(host::kAlignRight);
  host::TextSetFontStyle(3);
  host::TextSetColour(kWhite);
  host::TextSetScale(units.Scaled(0.9f), units.Scaled(1.3f));
  char* key = host::ScratchText();
  *PutDecimal(PutText(key, "DAY_"), host::CurrentWeekDay()) = '\0';
  host::TextPrint(units.Pixels(bx + kBoxWidth - 10.0f), h - units.Pixels(by + kBoxHeight - 20.0f - 205.0f),
                  host::TextLookup(key));
}

}  // namespace

void StatsBoxDraw() {
  host::Character* character = host::PlayerCharacterFind(-1);
  // Before the player exists there is nothing to show.
  if (character == nullptr) {
    StatsBoxShown = 0;
    return;
  }
  host::Pad* pad = host::PadGet(0);
  if (host::PadStatsDisplayRequested(pad, character) == 0 || host::PlayerVehicleFind(-1, 0) != nullptr) {
    StatsBoxShown = 0;
    return;
  }
  StatsBoxShown = 1;

  const int weaponSkill = WeaponSkillStatistic(*character);
  const float h = ScreenHeight();
  const float bx = config::HudSettings.STATS_BOX_POSN.x;
  const float by = config::HudSettings.STATS_BOX_POSN.y;
  DrawPanel(bx, by, h);
  DrawTitle(bx, by, h);
  DrawRows(bx, by, h, weaponSkill);
  DrawDay(bx, by, h);
}

void StatsBoxInstall() {
  core::Apply({core::Byte(0x58FC2C, 0xEB)});
  core::SubscribeAfter(StatsBoxEvent, StatsBoxDraw);
}

}  // namespace hud
