// What each layout key of quillon.dat is: a position (and the screen edge
// each of its numbers counts from), a size, a text scale, a spacing or an
// offset. The checker judges values by it; the preview's outlines name the
// edges from it. Plain data, portable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace check {

enum class Role : std::uint8_t {
  Position,   // a place on the screen
  Size,       // a width and height (or one of them)
  HalfSize,   // half a width or height
  TextScale,  // a text scale, multiplied by the layout unit
  Spacing,    // the distance between repeated things (the wanted stars)
  Offset,     // a shift from where the element would be, either way
  Border,     // grows (or, negative, shrinks) a box on each side
};

// What one number of a key is along its axis.
enum class From : std::uint8_t {
  None,      // the key has no number on this axis
  Length,    // a length along the axis (sizes, scales, spacings, offsets)
  Left,      // a position, from the left edge
  Right,     // from the right edge
  Top,       // from the top edge
  Bottom,    // from the bottom edge
  RadarTop,  // from the top edge, or from the bottom with RADAR_TOP 0
};

struct LayoutKey {
  std::string_view key;
  Role role;
  From x;  // the first number of a pair, or the number of a key along x
  From y;  // the second number of a pair, or the number of a key along y
};

inline constexpr LayoutKey kLayoutKeys[] = {
    {"WEAPON_ICON_POSN", Role::Position, From::Right, From::Top},
    {"WEAPON_ICON_SCALE", Role::Size, From::Length, From::Length},
    {"WEAPON_AMMO_POSN", Role::Position, From::Right, From::Top},
    {"WEAPON_AMMO_SCALE", Role::TextScale, From::Length, From::Length},
    {"CLOCK_POSN", Role::Position, From::Right, From::Top},
    {"CLOCK_SCALE", Role::TextScale, From::Length, From::Length},
    {"MONEY_POSN", Role::Position, From::Right, From::Top},
    {"MONEY_SCALE", Role::TextScale, From::Length, From::Length},
    {"HEALTH_POSN", Role::Position, From::Right, From::Top},
    {"HEALTH_SCALE", Role::Size, From::Length, From::Length},
    {"ARMOR_POSN", Role::Position, From::Right, From::Top},
    {"ARMOR_SCALE", Role::Size, From::Length, From::Length},
    {"BREATH_POSN", Role::Position, From::Right, From::Top},
    {"BREATH_SCALE", Role::Size, From::Length, From::Length},
    {"WANTED_LEVEL_POSN", Role::Position, From::Right, From::Top},
    {"WANTED_LEVEL_STAR_SCALE", Role::TextScale, From::Length, From::Length},
    {"WANTED_LEVEL_STAR_SPACE", Role::Spacing, From::Length, From::None},
    {"SECOND_PLAYER_OFFSET_Y", Role::Offset, From::None, From::Length},
    {"RADAR_POSN", Role::Position, From::Left, From::RadarTop},
    {"RADAR_WIDTH_HALF", Role::HalfSize, From::Length, From::None},
    {"RADAR_HEIGHT_HALF", Role::HalfSize, From::None, From::Length},
    {"RADAR_BORDER_WIDTH_HALF", Role::HalfSize, From::Length, From::None},
    {"RADAR_BORDER_HEIGHT_HALF", Role::HalfSize, From::None, From::Length},
    {"PLANE_RADAR_POSN", Role::Position, From::Left, From::RadarTop},
    {"PLANE_RADAR_SIZE", Role::Size, From::Length, From::Length},
    {"PLANE_RADAR_LIGHT_PART_POSN", Role::Position, From::Left, From::RadarTop},
    {"PLANE_RADAR_LIGHT_PART_SIZE", Role::Size, From::Length, From::Length},
    {"RADIO_NAME_TOP_POSN_Y", Role::Position, From::None, From::Top},
    {"RADIO_NAME_POSN", Role::Position, From::Left, From::Bottom},
    {"RADIO_NAME_SCALE", Role::TextScale, From::Length, From::Length},
    {"TEXT_BOX_POSN", Role::Position, From::Left, From::Top},
    {"TEXT_BOX_POSN_X_WITH_RADAR", Role::Position, From::Left, From::None},
    {"TEXT_BOX_POSN_X_WITH_RADAR_AND_PLANE", Role::Position, From::Left, From::None},
    {"TEXT_BOX_FONT_SCALE", Role::TextScale, From::Length, From::Length},
    {"TEXT_BOX_WIDTH", Role::Size, From::Length, From::None},
    {"TEXT_BOX_BORDER_SIZE", Role::Border, From::Length, From::None},
    {"TEXT_BOX_PROGRESS_BAR_SIZE", Role::Size, From::Length, From::Length},
    {"TEXT_BOX_PROGRESS_BAR_Y_SHIFT", Role::Offset, From::None, From::Length},
    {"TEXT_BOX_WIDTH_WITH_PROGRESS_BAR", Role::Size, From::Length, From::None},
    {"TEXT_BOX_PLUS_MIN_TEXT_X_SHIFT", Role::Offset, From::Length, From::None},
    {"TEXT_BOX_TEXT_POSN_WHEN_MENU_ENABLED", Role::Position, From::Left, From::Top},
    {"TEXT_BOX_HEIGHT_WHEN_MENU_ENABLED", Role::Size, From::None, From::Length},
    {"MISSIONTIMERS_TOP_POSN_Y", Role::Position, From::None, From::Top},
    {"MISSIONTIMERS_BOX_POSN_X", Role::Position, From::Right, From::None},
    {"MISSIONTIMERS_BOX_POSN_MIN_Y", Role::Position, From::None, From::Top},
    {"MISSIONTIMERS_BOX_POSN_MIN_Y_2P", Role::Position, From::None, From::Top},
    {"MISSIONTIMERS_BOX_SIZE", Role::Size, From::Length, From::Length},
    {"MISSIONTIMERS_TEXT_SCALE", Role::TextScale, From::Length, From::Length},
    {"MISSIONTIMERS_TEXT_MAX_WIDTH", Role::Size, From::Length, From::None},
    {"MISSIONTIMERS_TEXT_OFFSET_Y", Role::Offset, From::None, From::Length},
    {"MISSIONTIMERS_TEXT_DESCRIPTION_OFFSET_X", Role::Offset, From::Length, From::None},
    {"MISSIONTIMERS_TEXT_VALUE_OFFSET_X", Role::Offset, From::Length, From::None},
    {"MISSIONTIMERS_PROGRESSBAR_OFFSET", Role::Offset, From::Length, From::Length},
    {"MISSIONTIMERS_PROGRESSBAR_SIZE", Role::Size, From::Length, From::Length},
    {"SUBTITLES_POSN_Y", Role::Position, From::None, From::Bottom},
    {"SUBTITLES_WIDESCREEN_POSN_Y", Role::Position, From::None, From::Bottom},
    {"SUBTITLES_SCALE", Role::TextScale, From::Length, From::Length},
    {"AREA_NAME_POSN", Role::Position, From::Right, From::Bottom},
    {"AREA_NAME_SCALE", Role::TextScale, From::Length, From::Length},
    {"VEHICLE_NAME_POSN", Role::Position, From::Right, From::Bottom},
    {"VEHICLE_NAME_SCALE", Role::TextScale, From::Length, From::Length},
    {"STATS_BOX_POSN", Role::Position, From::Left, From::Bottom},
};
inline constexpr std::size_t kLayoutKeyCount = sizeof kLayoutKeys / sizeof kLayoutKeys[0];

// The entry of `key`, or null for a key that is not a layout value (a
// switch, the reload key, an unknown key).
constexpr const LayoutKey* FindLayoutKey(std::string_view key) {
  for (const LayoutKey& entry : kLayoutKeys) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

// "from the right edge", ...; empty for lengths.
constexpr std::string_view FromWords(From from) {
  switch (from) {
    case From::Left: return "from the left edge";
    case From::Right: return "from the right edge";
    case From::Top: return "from the top edge";
    case From::Bottom: return "from the bottom edge";
    case From::RadarTop: return "from the top edge (the bottom with RADAR_TOP 0)";
    case From::None:
    case From::Length: break;
  }
  return {};
}

}  // namespace check
