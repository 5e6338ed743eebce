// Filling the settings record from the file's text.
#include "config/hud_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace config {
namespace {

HudSettingsRecord Parse(const std::string& text) {
  HudSettingsRecord record;
  std::memset(&record, 0x5A, sizeof record);  // every field must be written
  ParseHudSettings(text.data(), text.size(), record);
  return record;
}

bool SameBytes(const HudSettingsRecord& a, const HudSettingsRecord& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(HudSettingsTest, DefaultsAreTheNearestFloats) {
  EXPECT_EQ(kDefaultHudSettings.WEAPON_AMMO_SCALE.x, 0.85f);
  EXPECT_EQ(static_cast<double>(kDefaultHudSettings.WEAPON_AMMO_SCALE.x), 0.85000002384185791015625);
  EXPECT_EQ(kDefaultHudSettings.TEXT_BOX_BORDER_SIZE, -5.0f);
  EXPECT_FALSE(kDefaultHudSettings.RADIO_NAME_TOP);
  EXPECT_TRUE(kDefaultHudSettings.MISSIONTIMERS_TOP);
  EXPECT_EQ(kDefaultHudSettings.RELOAD_SETTINGS, 0);
}

TEST(HudSettingsTest, EmptyTextGivesEveryDefault) { EXPECT_TRUE(SameBytes(Parse(""), kDefaultHudSettings)); }

TEST(HudSettingsTest, TheShippedFileGivesExactlyTheDefaults) {
  std::ifstream file(QUILLON_SOURCE_DIR "/data/Quillon/quillon.dat", std::ios::binary);
  ASSERT_TRUE(file.good());
  std::stringstream text;
  text << file.rdbuf();
  const HudSettingsRecord record = Parse(text.str());
  EXPECT_TRUE(SameBytes(record, kDefaultHudSettings));
}

// The shipped file names every key: removing any one of its lines changes
// nothing, but a changed value in it reaches the record.
TEST(HudSettingsTest, TheShippedFileListsEveryKey) {
  std::ifstream file(QUILLON_SOURCE_DIR "/data/Quillon/quillon.dat", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  const std::string shipped = text.str();
#define FIND(key, ...) EXPECT_NE(shipped.find("\n" #key " "), std::string::npos) << #key;
  QUILLON_HUD_SETTINGS(FIND, FIND, FIND, FIND)
#undef FIND
}

struct ValueCase {
  const char* text;
  float starSpace;  // WANTED_LEVEL_STAR_SPACE
};

TEST(HudSettingsTest, FloatValuesFollowTheStreamRules) {
  const ValueCase cases[] = {
      {"WANTED_LEVEL_STAR_SPACE 40abc", 40.0f}, {"WANTED_LEVEL_STAR_SPACE abc", 46.0f},
      {"WANTED_LEVEL_STAR_SPACE 1e39", 46.0f},  {"WANTED_LEVEL_STAR_SPACE -1e39", 46.0f},
      {"WANTED_LEVEL_STAR_SPACE nan", 46.0f},   {"WANTED_LEVEL_STAR_SPACE inf", 46.0f},
      {"WANTED_LEVEL_STAR_SPACE 1e", 46.0f},    {"WANTED_LEVEL_STAR_SPACE .5", 0.5f},
      {"WANTED_LEVEL_STAR_SPACE", 46.0f},       {"WANTED_LEVEL_STAR_SPACE 99999999999", 1e11f},
      {"WANTED_LEVEL_STAR_SPACE 0x10", 0.0f},   {"WANTED_LEVEL_STAR_SPACE +7", 7.0f},
  };
  for (const ValueCase& c : cases) EXPECT_EQ(Parse(c.text).WANTED_LEVEL_STAR_SPACE, c.starSpace) << c.text;
}

TEST(HudSettingsTest, ReloadKeyForms) {
  const struct {
    const char* value;
    int key;
  } cases[] = {{"82", 82}, {"yes", -1}, {"0x52", 0}, {"no", 0}, {"0", 0}, {"00", 0}, {"-1", -1},
               {"off", -1}, {"99999999999", -1}, {"2147483647", 2147483647}, {"", 0}, {"+82", 82}};
  for (const auto& c : cases) {
    EXPECT_EQ(Parse(std::string("RELOAD_SETTINGS ") + c.value).RELOAD_SETTINGS, c.key) << c.value;
  }
  EXPECT_EQ(Parse("").RELOAD_SETTINGS, 0);
}

TEST(HudSettingsTest, TheFirstLineOfAKeyCounts) {
  const HudSettingsRecord record = Parse("CLOCK_POSN 1 2\nCLOCK_POSN 3 4\nRADAR_TOP abc\nRADAR_TOP 0\n");
  EXPECT_EQ(record.CLOCK_POSN.x, 1.0f);
  EXPECT_EQ(record.CLOCK_POSN.y, 2.0f);
  EXPECT_TRUE(record.RADAR_TOP);
}

// Input that never came from an editor: nothing may crash or hang.
TEST(HudSettingsTest, ArbitraryBytesAreSafe) {
  std::string noise;
  for (int i = 0; i < 1 << 16; ++i) noise += static_cast<char>((i * 7919) & 0xFF);
  Parse(noise);
  Parse(std::string(1 << 20, '\0'));
  Parse("CLOCK_POSN " + std::string(1 << 20, '9') + "\n");
  Parse(std::string(1 << 20, '\r'));
}

}  // namespace
}  // namespace config
