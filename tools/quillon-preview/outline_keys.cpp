/*
 * Ties the marks that scenes put round an element's drawing to the settings keys that place and
 * size it, and turns each key into a readable label line. A mark's id leads through
 * FindOutlineElement to a table entry; its keys then go one at a time to OutlineKeyLine, and the
 * whole entry goes to OutlineLabelSide. Both take the meaning of a key from check::FindLayoutKey,
 * apart from four switches whose wording is fixed here.
 */
#include "outline_keys.h"

#include "config/layout_keys.h"

namespace preview {

// Titles repeat, as in the three plain "help text" entries, so only the id tells elements apart.
// An entry has room for six keys, which the radar and both mission timer entries fill; unused
// slots are empty views that every reader of the array meets.
const OutlineElement kOutlineElements[] = {
    {"weapon-icon", "weapon icon", {"WEAPON_ICON_POSN", "WEAPON_ICON_SCALE"}},
    {"ammo", "ammunition", {"WEAPON_AMMO_POSN", "WEAPON_AMMO_SCALE"}},
    {"clock", "clock", {"CLOCK_POSN", "CLOCK_SCALE"}},
    {"money", "money", {"MONEY_POSN", "MONEY_SCALE"}},
    {"health", "health bar", {"HEALTH_POSN", "HEALTH_SCALE"}},
    {"armour", "armour bar", {"ARMOR_POSN", "ARMOR_SCALE"}},
    {"breath", "breath bar", {"BREATH_POSN", "BREATH_SCALE"}},
    {"wanted-stars", "wanted stars", {"WANTED_LEVEL_POSN", "WANTED_LEVEL_STAR_SCALE", "WANTED_LEVEL_STAR_SPACE"}},
    {"radar",
     "radar",
     {"RADAR_POSN", "RADAR_WIDTH_HALF", "RADAR_HEIGHT_HALF", "RADAR_BORDER_WIDTH_HALF", "RADAR_BORDER_HEIGHT_HALF",
      "RADAR_TOP"}},
    {"plane-radar", "plane radar", {"PLANE_RADAR_POSN", "PLANE_RADAR_SIZE"}},
    {"altitude-gauge", "altitude gauge", {"PLANE_RADAR_LIGHT_PART_POSN", "PLANE_RADAR_LIGHT_PART_SIZE"}},
    {"stats-box", "statistics box", {"STATS_BOX_POSN"}},
    {"help-text-beside-radar",
     "help text",
     {"TEXT_BOX_POSN_X_WITH_RADAR", "TEXT_BOX_POSN:y", "TEXT_BOX_WIDTH", "TEXT_BOX_FONT_SCALE", "TEXT_BOX_BORDER_SIZE"}},
    {"help-text-beside-plane-radar",
     "help text",
     {"TEXT_BOX_POSN_X_WITH_RADAR_AND_PLANE", "TEXT_BOX_POSN:y", "TEXT_BOX_WIDTH", "TEXT_BOX_FONT_SCALE",
      "TEXT_BOX_BORDER_SIZE"}},
    {"help-text", "help text", {"TEXT_BOX_POSN", "TEXT_BOX_WIDTH", "TEXT_BOX_FONT_SCALE", "TEXT_BOX_BORDER_SIZE"}},
    {"help-text-menu-band",
     "help text over a script menu",
     {"TEXT_BOX_TEXT_POSN_WHEN_MENU_ENABLED", "TEXT_BOX_HEIGHT_WHEN_MENU_ENABLED", "TEXT_BOX_FONT_SCALE"}},
    {"mission-timers-top",
     "mission timers",
     {"MISSIONTIMERS_TOP", "MISSIONTIMERS_TOP_POSN_Y", "MISSIONTIMERS_BOX_SIZE", "MISSIONTIMERS_TEXT_SCALE",
      "MISSIONTIMERS_PROGRESSBAR_OFFSET", "MISSIONTIMERS_PROGRESSBAR_SIZE"}},
    {"mission-timers-right",
     "mission timers",
     {"MISSIONTIMERS_TOP", "MISSIONTIMERS_BOX_POSN_X", "MISSIONTIMERS_BOX_POSN_MIN_Y", "MISSIONTIMERS_BOX_SIZE",
      "MISSIONTIMERS_TEXT_SCALE", "MISSIONTIMERS_PROGRESSBAR_SIZE"}},
    {"subtitles", "subtitles", {"SUBTITLES_POSN_Y", "SUBTITLES_SCALE"}},
    {"area-name", "area name", {"AREA_NAME_POSN", "AREA_NAME_SCALE"}},
    {"vehicle-name", "vehicle name", {"VEHICLE_NAME_POSN", "VEHICLE_NAME_SCALE"}},
    {"radio-name", "radio station", {"RADIO_NAME_POSN", "RADIO_NAME_SCALE", "RADIO_NAME_TOP"}},
    {"radio-name-top", "radio station", {"RADIO_NAME_TOP_POSN_Y", "RADIO_NAME_SCALE", "RADIO_NAME_TOP"}},
    {"script-menu", "script menu (no keys: fixed)", {}},
    {"reload-notice", "reload notice (fixed place)", {"RELOAD_NOTICE"}},
};
// Counted here because the header declares the array without a bound, so sizeof cannot be applied
// to it in other sources.
const std::size_t kOutlineElementCount = sizeof kOutlineElements / sizeof kOutlineElements[0];

// Ids are compared exactly, in table order. The pointer leads into the constant table, so it stays
// valid for the whole run and must not be freed.
const OutlineElement* FindOutlineElement(std::string_view id) {
  for (const OutlineElement& element : kOutlineElements) {
    if (element.id == id) return &element;
  }
  return nullptr;
}

namespace {

using check::From;
using check::Role;

// "from right", "from top (bottom with RADAR_TOP 0)".
std::string_view ShortFrom(From from) {
  switch (from) {
    case From::Left: return "from left";
    case From::Right: return "from right";
    case From::Top: return "from top";
    case From::Bottom: return "from bottom";
    case From::RadarTop: return "from top (bottom with RADAR_TOP 0)";
    case From::None:
    case From::Length: break;
  }
  return {};
}

// What one number of a key is: "x from right", "width", "y offset".
std::string Number(const check::LayoutKey& layout, bool horizontal) {
  const From from = horizontal ? layout.x : layout.y;
  const std::string axis = horizontal ? "x" : "y";
  switch (layout.role) {
    case Role::Position: return axis + " " + std::string(ShortFrom(from));
    case Role::Size: return horizontal ? "width" : "height";
    case Role::HalfSize: return horizontal ? "half width" : "half height";
    case Role::Offset: return axis + " offset";
    case Role::Spacing: return "spacing";
    case Role::Border: return "border";
    case Role::TextScale: break;
  }
  // A text scale ends up here with no words, which is why OutlineKeyLine answers that role before
  // it calls Number.
  return {};
}

}  // namespace

std::string OutlineKeyLine(std::string_view key) {
  std::string_view only;
  // "TEXT_BOX_POSN:y" splits into the key "TEXT_BOX_POSN" and the axis "y"; the axis has to be
  // taken first, since key is then cut short. Without a colon the axis stays empty, which rules
  // out neither x nor y below.
  const std::size_t colon = key.find(':');
  if (colon != std::string_view::npos) {
    only = key.substr(colon + 1);
    key = key.substr(0, colon);
  }
  std::string line(key);
  line += "  ";
  if (key == "RADAR_TOP") return line + "1 top left, 0 bottom left";
  if (key == "MISSIONTIMERS_TOP") return line + "1 top, 0 right edge";
  if (key == "RADIO_NAME_TOP") return line + "1 top, 0 bottom left";
  if (key == "RELOAD_NOTICE") return line + "1 shown after a reload key press, 0 none";
  const check::LayoutKey* layout = check::FindLayoutKey(key);
  // A key that the layout table lacks still gets a line: its name and the two spaces, with no
  // description.
  if (layout == nullptr) return line;
  if (layout->role == Role::TextScale) return line + "text scale";
  // An axis is described when the key has a number for it and the suffix does not pick the other
  // one. A position with x from the right and y from the top reads "x from right, y from top", and
  // with ":y" just "y from top".
  const bool x = layout->x != From::None && only != "y";
  const bool y = layout->y != From::None && only != "x";
  if (x) line += Number(*layout, true);
  if (x && y) line += ", ";
  if (y) line += Number(*layout, false);
  return line;
}

LabelSide OutlineLabelSide(const OutlineElement& element) {
  // The first position key whose x counts from the left or right edge decides, so the order of the
  // keys in the table matters. A position key with no such x passes the choice on to the next.
  for (std::string_view key : element.keys) {
    const check::LayoutKey* layout = check::FindLayoutKey(key.substr(0, key.find(':')));
    if (layout == nullptr || layout->role != Role::Position) continue;
    if (layout->x == From::Right) return LabelSide::Left;
    if (layout->x == From::Left) return LabelSide::Right;
  }
  return LabelSide::Below;
}

}  // namespace preview
