// The layout settings: every value of the settings file, its type and its
// built-in default, and the reading of the file's text into the record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace config {

struct Pair {
  float x;
  float y;
};

// Every key of the settings file in the order of the record's fields:
// BOOL(key, default), FLOAT(key, default), PAIR(key, x, y), INT(key, default).
// Decimal defaults are the nearest 32-bit floats.
#define QUILLON_HUD_SETTINGS(BOOL, FLOAT, PAIR, INT) \
  BOOL(ENABLE_COLORS, true)                                \
  BOOL(ENABLE_PLAYER_INFO, true)                           \
  BOOL(ENABLE_RADAR, true)                                 \
  BOOL(ENABLE_SUBTITLES, true)                             \
  BOOL(ENABLE_RADIO_NAMES, true)                           \
  BOOL(ENABLE_AREA_NAMES, true)                            \
  BOOL(ENABLE_VEHICLE_NAMES, true)                         \
  BOOL(ENABLE_STATS_BOX, true)                             \
  BOOL(ENABLE_TEXT_BOX, true)                              \
  BOOL(ENABLE_TIMERS, true)                                \
  BOOL(ENABLE_PROGRESS_BARS, true)                         \
  BOOL(ENABLE_MENU_SYSTEM, true)                           \
  BOOL(ENABLE_LOADING_SCREENS, true)                       \
  BOOL(ENABLE_MENU_PAGES, true)                            \
  BOOL(ENABLE_FRONTEND, true)                              \
  BOOL(RADAR_TOP, true)                                    \
  PAIR(WEAPON_ICON_POSN, 141.0f, 20.0f)                    \
  PAIR(WEAPON_ICON_SCALE, 124.0f, 124.0f)                  \
  PAIR(WEAPON_AMMO_POSN, 79.0f, 132.0f)                    \
  PAIR(WEAPON_AMMO_SCALE, 0.85f, 1.6f)                     \
  PAIR(CLOCK_POSN, 153.0f, 29.0f)                          \
  PAIR(CLOCK_SCALE, 1.0f, 1.9f)                            \
  PAIR(MONEY_POSN, 153.0f, 66.0f)                          \
  PAIR(MONEY_SCALE, 0.9f, 1.7f)                            \
  PAIR(HEALTH_POSN, 156.0f, 106.0f)                        \
  PAIR(HEALTH_SCALE, 170.0f, 13.0f)                        \
  PAIR(ARMOR_POSN, 156.0f, 127.0f)                         \
  PAIR(ARMOR_SCALE, 170.0f, 13.0f)                         \
  PAIR(BREATH_POSN, 156.0f, 148.0f)                        \
  PAIR(BREATH_SCALE, 170.0f, 13.0f)                        \
  PAIR(WANTED_LEVEL_POSN, 18.0f, 162.0f)                   \
  PAIR(WANTED_LEVEL_STAR_SCALE, 1.2f, 2.3f)                \
  FLOAT(WANTED_LEVEL_STAR_SPACE, 46.0f)                    \
  FLOAT(SECOND_PLAYER_OFFSET_Y, 190.0f)                    \
  PAIR(RADAR_POSN, 105.0f, 130.0f)                         \
  FLOAT(RADAR_WIDTH_HALF, 93.0f)                           \
  FLOAT(RADAR_HEIGHT_HALF, 93.0f)                          \
  FLOAT(RADAR_BORDER_WIDTH_HALF, 96.0f)                    \
  FLOAT(RADAR_BORDER_HEIGHT_HALF, 96.0f)                   \
  PAIR(PLANE_RADAR_POSN, 222.0f, 67.0f)                    \
  PAIR(PLANE_RADAR_SIZE, 14.0f, 145.0f)                    \
  PAIR(PLANE_RADAR_LIGHT_PART_POSN, 225.0f, 70.0f)         \
  PAIR(PLANE_RADAR_LIGHT_PART_SIZE, 8.0f, 139.0f)          \
  BOOL(RADIO_NAME_TOP, false)                              \
  FLOAT(RADIO_NAME_TOP_POSN_Y, 5.0f)                       \
  PAIR(RADIO_NAME_POSN, 20.0f, 37.0f)                      \
  PAIR(RADIO_NAME_SCALE, 0.8f, 1.5f)                       \
  PAIR(TEXT_BOX_POSN, 25.0f, 40.0f)                        \
  FLOAT(TEXT_BOX_POSN_X_WITH_RADAR, 231.0f)                \
  FLOAT(TEXT_BOX_POSN_X_WITH_RADAR_AND_PLANE, 259.0f)      \
  PAIR(TEXT_BOX_FONT_SCALE, 0.7f, 1.5f)                    \
  FLOAT(TEXT_BOX_WIDTH, 421.0f)                            \
  FLOAT(TEXT_BOX_BORDER_SIZE, -5.0f)                       \
  PAIR(TEXT_BOX_PROGRESS_BAR_SIZE, 140.0f, 20.0f)          \
  FLOAT(TEXT_BOX_PROGRESS_BAR_Y_SHIFT, 3.0f)               \
  FLOAT(TEXT_BOX_WIDTH_WITH_PROGRESS_BAR, 164.0f)          \
  FLOAT(TEXT_BOX_PLUS_MIN_TEXT_X_SHIFT, 152.0f)            \
  PAIR(TEXT_BOX_TEXT_POSN_WHEN_MENU_ENABLED, 18.0f, 10.0f) \
  FLOAT(TEXT_BOX_HEIGHT_WHEN_MENU_ENABLED, 55.0f)          \
  BOOL(MISSIONTIMERS_TOP, true)                            \
  FLOAT(MISSIONTIMERS_TOP_POSN_Y, 36.0f)                   \
  FLOAT(MISSIONTIMERS_BOX_POSN_X, 20.0f)                   \
  FLOAT(MISSIONTIMERS_BOX_POSN_MIN_Y, 230.0f)              \
  FLOAT(MISSIONTIMERS_BOX_POSN_MIN_Y_2P, 380.0f)           \
  PAIR(MISSIONTIMERS_BOX_SIZE, 240.0f, 37.0f)              \
  PAIR(MISSIONTIMERS_TEXT_SCALE, 0.7f, 1.3f)               \
  FLOAT(MISSIONTIMERS_TEXT_MAX_WIDTH, 128.0f)              \
  FLOAT(MISSIONTIMERS_TEXT_OFFSET_Y, 6.0f)                 \
  FLOAT(MISSIONTIMERS_TEXT_DESCRIPTION_OFFSET_X, 8.0f)     \
  FLOAT(MISSIONTIMERS_TEXT_VALUE_OFFSET_X, 8.0f)           \
  PAIR(MISSIONTIMERS_PROGRESSBAR_OFFSET, 6.0f, 11.0f)      \
  PAIR(MISSIONTIMERS_PROGRESSBAR_SIZE, 92.0f, 18.0f)       \
  FLOAT(SUBTITLES_POSN_Y, 60.0f)                           \
  FLOAT(SUBTITLES_WIDESCREEN_POSN_Y, 5.0f)                 \
  PAIR(SUBTITLES_SCALE, 1.0f, 1.9f)                        \
  PAIR(AREA_NAME_POSN, 25.0f, 50.0f)                       \
  PAIR(AREA_NAME_SCALE, 1.1f, 2.1f)                        \
  PAIR(VEHICLE_NAME_POSN, 25.0f, 40.0f)                    \
  PAIR(VEHICLE_NAME_SCALE, 0.8f, 1.6f)                     \
  PAIR(STATS_BOX_POSN, 10.0f, 10.0f)                       \
  INT(RELOAD_SETTINGS, 0)                                  \
  BOOL(RELOAD_NOTICE, true)

// One field per key, named exactly like its key. The first fifteen fields are
// the feature switches.
struct HudSettingsRecord {
#define QUILLON_FIELD_BOOL(key, value) bool key;
#define QUILLON_FIELD_FLOAT(key, value) float key;
#define QUILLON_FIELD_PAIR(key, x, y) Pair key;
#define QUILLON_FIELD_INT(key, value) std::int32_t key;
  QUILLON_HUD_SETTINGS(QUILLON_FIELD_BOOL, QUILLON_FIELD_FLOAT, QUILLON_FIELD_PAIR, QUILLON_FIELD_INT)
#undef QUILLON_FIELD_BOOL
#undef QUILLON_FIELD_FLOAT
#undef QUILLON_FIELD_PAIR
#undef QUILLON_FIELD_INT
};

extern const HudSettingsRecord kDefaultHudSettings;

// Every key with the kind of value it takes and its field's place in the
// record, in the record's order.
enum class SettingKind : std::uint8_t { Bool, Float, Pair, ReloadKey };

struct SettingField {
  std::string_view key;
  SettingKind kind;
  std::uint16_t offset;
};

inline constexpr SettingField kHudSettingFields[] = {
#define QUILLON_KEY_BOOL(key, value) {#key, SettingKind::Bool, offsetof(HudSettingsRecord, key)},
#define QUILLON_KEY_FLOAT(key, value) {#key, SettingKind::Float, offsetof(HudSettingsRecord, key)},
#define QUILLON_KEY_PAIR(key, x, y) {#key, SettingKind::Pair, offsetof(HudSettingsRecord, key)},
#define QUILLON_KEY_INT(key, value) {#key, SettingKind::ReloadKey, offsetof(HudSettingsRecord, key)},
    QUILLON_HUD_SETTINGS(QUILLON_KEY_BOOL, QUILLON_KEY_FLOAT, QUILLON_KEY_PAIR, QUILLON_KEY_INT)
#undef QUILLON_KEY_BOOL
#undef QUILLON_KEY_FLOAT
#undef QUILLON_KEY_PAIR
#undef QUILLON_KEY_INT
};
inline constexpr std::size_t kHudSettingCount = sizeof kHudSettingFields / sizeof kHudSettingFields[0];

// Fills every field of `out` from the settings text [data, data + size), each
// from its key's first line or, failing that, from its default. Allocates
// nothing and cannot fail; any bytes are acceptable input. It remembers the
// order of the keys for the next call, which only its speed depends on: one
// thread at a time.
void ParseHudSettings(const char* data, std::size_t size, HudSettingsRecord& out);

// The same, read plainly line by line with the number rules of streams
// (config/stream_extract.h) for every value. ParseHudSettings reads the
// common forms of values directly and must give the same record byte for
// byte; this is the reference that it is tested against.
void ParseHudSettingsByLines(const char* data, std::size_t size, HudSettingsRecord& out);

}  // namespace config
