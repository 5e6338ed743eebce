// Filling the settings record from the file's text.
#include "config/hud_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/number_syntax_cases.h"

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
  // The second read expects the keys in the file's own order.
  for (int read = 0; read < 2; ++read) EXPECT_TRUE(SameBytes(Parse(text.str()), kDefaultHudSettings)) << read;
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

// After a value: a line feed and a comment line, so that the value's line is
// not the last of the text (the last lines are read the plain way, the
// others the fast way when they can be).
constexpr const char* kNotLast = "\n# a comment line after the value\n";

std::uint32_t Bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// What a value is once the line has dropped the blanks around it.
std::string Trimmed(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(" \t");
  return begin == std::string::npos ? "" : text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// A float key reads its value by the number syntax; a pair reads its y the
// same way after its x. What does not read as a number keeps the default.
TEST(HudSettingsTest, NumbersFollowTheNumberSyntax) {
  for (const number_syntax::FloatCase& c : number_syntax::kFloatCases) {
    if (!number_syntax::IsValueText(c.text)) continue;
    for (const char* after : {"", kNotLast}) {
      SCOPED_TRACE("\"" + c.text + "\"" + (*after != '\0' ? " not last" : " last"));
      EXPECT_EQ(Bits(Parse("WANTED_LEVEL_STAR_SPACE " + c.text + after).WANTED_LEVEL_STAR_SPACE),
                Bits(c.ok ? c.value : 46.0f));
      const HudSettingsRecord pair = Parse("WEAPON_ICON_POSN 1 " + c.text + after);
      EXPECT_EQ(pair.WEAPON_ICON_POSN.x, 1.0f);
      EXPECT_EQ(Bits(pair.WEAPON_ICON_POSN.y), Bits(c.ok ? c.value : 20.0f));
    }
  }
}

// The reload key: 0 for an empty value or a false word; else the value's
// integer, or -1 when it has none.
TEST(HudSettingsTest, ReloadKeyForms) {
  for (const number_syntax::IntCase& c : number_syntax::kIntCases) {
    if (!number_syntax::IsValueText(c.text)) continue;
    const std::string value = Trimmed(c.text);
    const bool off = value.empty() || value == "0";
    for (const char* after : {"", kNotLast}) {
      SCOPED_TRACE("\"" + c.text + "\"" + (*after != '\0' ? " not last" : " last"));
      EXPECT_EQ(Parse("RELOAD_SETTINGS " + c.text + after).RELOAD_SETTINGS, off ? 0 : c.ok ? c.value : -1);
    }
  }
  for (const char* word : {"no", "NO", "false", "FALSE"}) {
    EXPECT_EQ(Parse(std::string("RELOAD_SETTINGS ") + word).RELOAD_SETTINGS, 0) << word;
  }
  EXPECT_EQ(Parse("").RELOAD_SETTINGS, 0);
}

// Switches and pairs in the forms a line can give them, as the last line and
// as a line with more after it.
TEST(HudSettingsTest, SwitchAndPairForms) {
  const struct {
    const char* value;
    bool radar;         // ENABLE_RADAR, default on
    bool radioTop;      // RADIO_NAME_TOP, default off
  } switches[] = {
      {"0", false, false},      {"1", true, true},          {"2", true, true},       {"n", true, true},
      {"off", true, true},      {"False", true, true},      {"FALSE", false, false}, {"false", false, false},
      {"no", false, false},     {"NO", false, false},       {"", true, false},       {"0 # off", false, false},
      {"0#off", false, false},  {"0;off", false, false},    {"0\r", false, false},   {"\r", true, false},
      {"0 \t", false, false},   {"\t= 0", false, false},    {"00", true, true},      {"0 0", true, true},
  };
  for (const auto& c : switches) {
    for (const char* after : {"", kNotLast}) {
      SCOPED_TRACE(std::string("\"") + c.value + "\"" + (*after != '\0' ? " not last" : " last"));
      EXPECT_EQ(Parse(std::string("ENABLE_RADAR ") + c.value + after).ENABLE_RADAR, c.radar);
      EXPECT_EQ(Parse(std::string("RADIO_NAME_TOP ") + c.value + after).RADIO_NAME_TOP, c.radioTop);
    }
  }

  const struct {
    const char* line;
    float x, y;  // WEAPON_ICON_POSN, default (141, 20)
  } pairs[] = {
      {"WEAPON_ICON_POSN 200", 200.0f, 20.0f},
      {"WEAPON_ICON_POSN 200,30", 200.0f, 20.0f},
      {"WEAPON_ICON_POSN 1 2 3", 1.0f, 2.0f},
      {"WEAPON_ICON_POSN=10\t20;x", 10.0f, 20.0f},
      {"WEAPON_ICON_POSN = 10 = 20", 10.0f, 20.0f},
      {"WEAPON_ICON_POSN 10 \t#20", 10.0f, 20.0f},
      {"WEAPON_ICON_POSN 1 2\r", 1.0f, 2.0f},
      {"WEAPON_ICON_POSN 1\r 2", 1.0f, 2.0f},
      {"WEAPON_ICON_POSN -1.5 +.25", -1.5f, 0.25f},
      {"WEAPON_ICON_POSN 1e1 2e-1", 10.0f, 0.2f},
      {"WEAPON_ICON_POSN 16777217 0.1234567891", 16777216.0f, 0.1234567891f},
      {"WEAPON_ICON_POSN", 141.0f, 20.0f},
      {"WEAPON_ICON_POSN\r", 141.0f, 20.0f},
      {"WEAPON_ICON_POSN#1 2", 141.0f, 20.0f},
      {"WEAPON_ICON_POSN\r 1 2", 141.0f, 20.0f},  // the key "WEAPON_ICON_POSN\r"
      {"WEAPON_ICON_POSNX 1 2", 141.0f, 20.0f},
  };
  for (const auto& c : pairs) {
    for (const char* after : {"", kNotLast}) {
      SCOPED_TRACE(std::string("\"") + c.line + "\"" + (*after != '\0' ? " not last" : " last"));
      const HudSettingsRecord r = Parse(std::string(c.line) + after);
      EXPECT_EQ(r.WEAPON_ICON_POSN.x, c.x);
      EXPECT_EQ(r.WEAPON_ICON_POSN.y, c.y);
    }
  }
}

TEST(HudSettingsTest, TheFirstLineOfAKeyCounts) {
  const HudSettingsRecord record = Parse("CLOCK_POSN 1 2\nCLOCK_POSN 3 4\nRADAR_TOP abc\nRADAR_TOP 0\n");
  EXPECT_EQ(record.CLOCK_POSN.x, 1.0f);
  EXPECT_EQ(record.CLOCK_POSN.y, 2.0f);
  EXPECT_TRUE(record.RADAR_TOP);
}

// A read expects the keys in the order of the last one: a key that repeats
// where that order expects it still does not count again.
TEST(HudSettingsTest, TheFirstLineCountsWhereTheLastReadsOrderExpectsAKey) {
  const std::string room = "# a comment long enough to keep the lines above off the end of the text\n";
  Parse("CLOCK_POSN 1 2\nMONEY_POSN 3 4\n" + room);
  const HudSettingsRecord record = Parse("MONEY_POSN 5 6\nCLOCK_POSN 7 8\nMONEY_POSN 9 9\n" + room);
  EXPECT_EQ(record.MONEY_POSN.x, 5.0f);
  EXPECT_EQ(record.MONEY_POSN.y, 6.0f);
  EXPECT_EQ(record.CLOCK_POSN.x, 7.0f);
}

// A line whose key has the first 32 bytes of the long key expected there is
// another key's line all the same.
TEST(HudSettingsTest, ALineIsTheExpectedLongKeysOnlyWithAllOfIt) {
  const std::string room = "# a comment long enough to keep the lines above off the end of the text\n";
  Parse("TEXT_BOX_POSN_X_WITH_RADAR_AND_PLANE 1\nCLOCK_POSN 1 2\n" + room);
  const HudSettingsRecord record = Parse(
      "TEXT_BOX_POSN_X_WITH_RADAR_AND_PLANX 7\nTEXT_BOX_POSN_X_WITH_RADAR_AND_PLANE 8\nCLOCK_POSN 3 4\n" + room);
  EXPECT_EQ(record.TEXT_BOX_POSN_X_WITH_RADAR_AND_PLANE, 8.0f);
  EXPECT_EQ(record.CLOCK_POSN.x, 3.0f);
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
