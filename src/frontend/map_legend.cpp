#include "frontend/map_legend.h"

#include <cstddef>
#include <cstdint>

#include "config/units.h"
#include "core/numeric.h"
#include "frontend/menu_layout.h"
#include "host/hud_colours.h"
#include "host/menu_manager.h"
#include "host/text_printer.h"
#include "host/text_table.h"
#include "hud/drawing.h"

namespace frontend {
namespace {

// The name of each marker code from -5 to 63; null where the game's legend
// routine has no name either. Those codes, and every code outside -5 to 63,
// are named by "LG_00" and get no icon: the game's routine cannot draw them.
constexpr int kFirstCode = -5;
constexpr const char* kUnknownMarkerKey = "LG_00";
constexpr const char* kMarkerKeys[] = {
    "LG_56", "LG_55", "LG_54", "LG_50", "LG_49",                                            // -5 .. -1
    nullptr, nullptr, nullptr, "LG_01", nullptr, "LG_02", "LG_03", "LG_04", "LG_05", "LG_06",  // 0 .. 9
    "LG_07", "LG_66", "LG_09", "LG_10", "LG_11", "LG_12", "LG_13", "LG_67", "LG_15", "LG_16",  // 10 .. 19
    "LG_17", "LG_18", "LG_19", "LG_20", "LG_21", "LG_22", "LG_23", "LG_24", "LG_25", "LG_26",  // 20 .. 29
    "LG_27", "LG_28", "LG_29", "LG_30", "LG_31", "LG_32", "LG_33", "LG_63", "LG_35", "LG_36",  // 30 .. 39
    "LG_37", "LG_64", "LG_39", "LG_40", "LG_41", "LG_42", "LG_43", "LG_44", "LG_45", "LG_46",  // 40 .. 49
    "LG_47", "LG_48", "LG_51", "LG_52", "LG_53", "LG_57", nullptr, "LG_65", "LG_58", "LG_59",  // 50 .. 59
    "LG_60", "LG_61", "LG_62", "LG_34",                                                     // 60 .. 63
};
constexpr int kKnownCodes = static_cast<int>(sizeof kMarkerKeys / sizeof kMarkerKeys[0]);
static_assert(kKnownCodes == 63 - kFirstCode + 1, "a key for every code from -5 to 63");

// Columns of seven rows; the fifth column takes every entry after the 35th.
constexpr std::size_t kRowsPerColumn = 7;
constexpr std::size_t kColumns = 5;

// In layout units: the name's print position and the icon's point from the
// left and bottom screen edges, the steps between columns and rows, and how
// wide a name may be.
constexpr float kNameX = 45.0f;
constexpr float kNameFromBottom = 225.0f;
constexpr float kIconX = 5.0f;
constexpr float kIconFromBottom = 230.0f;
constexpr float kColumnWidth = 200.0f;
constexpr float kRowHeight = 32.0f;
constexpr float kColumnHeight = 192.0f;  // from a column's last row back to the first
constexpr float kNameWidth = 150.0f;
constexpr float kNameScaleX = 0.4f;
constexpr float kNameScaleY = 1.0f;

// The code's own key; null for a code the game's routine cannot draw.
const char* MarkerKey(std::int16_t code) {
  const int index = code - kFirstCode;
  return index >= 0 && index < kKnownCodes ? kMarkerKeys[index] : nullptr;
}

bool EndsColumn(std::size_t entry) {
  return entry % kRowsPerColumn == kRowsPerColumn - 1 && entry < kRowsPerColumn * (kColumns - 1);
}

// The game's count, read afresh, within the list.
std::size_t EntriesShown() {
  const std::size_t count = host::LegendCount();
  constexpr std::size_t kListSize = host::kLegendListSize;
  return count < kListSize ? count : kListSize;
}

}  // namespace

void MapLegendDraw() {
  const config::Units units;
  const float h = hud::ScreenHeight();
  float cx = 0.0f;
  float cy = 0.0f;

  MenuTextBegin();
  host::TextSetEdge(0);
  host::TextSetShadow(1);
  host::TextSetDropColour(kBlack);
  host::TextSetColour(host::HudColour(3, 255));
  host::TextSetAlignment(host::kAlignLeft);
  host::TextSetFontStyle(2);

  // The count is read again before every entry: the game may change it.
  for (std::size_t entry = 0; entry < EntriesShown(); ++entry) {
    const std::int16_t code = host::LegendList()[entry];
    const char* const key = MarkerKey(code);
    const char* name = host::TextLookup(key != nullptr ? key : kUnknownMarkerKey);
    host::TextSetScale(units.Scaled(kNameScaleX), units.Scaled(kNameScaleY));
    hud::SqueezeToFit(units, name, kNameScaleX, kNameScaleY, units.Scaled(kNameWidth));
    host::TextPrint(units.Pixels(kNameX) + cx, h - units.Pixels(kNameFromBottom) + cy, name);
    if (key != nullptr) {
      host::LegendIconDraw(core::TruncateToInt32(units.Pixels(kIconX) + cx),
                           core::TruncateToInt32(h - units.Pixels(kIconFromBottom) + cy), code);
    }
    if (EndsColumn(entry)) {
      cx = cx + units.Pixels(kColumnWidth);
      cy = cy - units.Pixels(kColumnHeight);
    } else {
      cy = cy + units.Pixels(kRowHeight);
    }
  }
}

}  // namespace frontend
