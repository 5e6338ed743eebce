// The settings file as the real plug-in reads it into its record.
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "config/hud_settings.h"
#include "testbed/fixture.h"
#include "tests/support/number_syntax_cases.h"
#include "tests/support/reload_key.h"
#include "tests/support/unreadable_file.h"

namespace testbed {
namespace {

using config::HudSettingsRecord;

class SettingsTest : public GameTest {
 protected:
  const HudSettingsRecord& ReadWith(const std::string& file) {
    WriteSettings(file);
    return Start();
  }
  const HudSettingsRecord& Start() {
    LoadQuillon();
    StartGame();
    return plugin().Global<HudSettingsRecord>("config::HudSettings");
  }
};

// Every field equals the default of its key.
void ExpectDefaults(const HudSettingsRecord& s) {
#define CHECK_BOOL(key, value) EXPECT_EQ(s.key, value) << #key;
#define CHECK_FLOAT(key, value) EXPECT_EQ(s.key, value) << #key;
#define CHECK_PAIR(key, dx, dy) \
  EXPECT_EQ(s.key.x, dx) << #key;    \
  EXPECT_EQ(s.key.y, dy) << #key;
#define CHECK_INT(key, value) EXPECT_EQ(s.key, value) << #key;
  QUILLON_HUD_SETTINGS(CHECK_BOOL, CHECK_FLOAT, CHECK_PAIR, CHECK_INT)
#undef CHECK_BOOL
#undef CHECK_FLOAT
#undef CHECK_PAIR
#undef CHECK_INT
}

TEST_F(SettingsTest, AMissingFileGivesEveryDefault) { ExpectDefaults(Start()); }

TEST_F(SettingsTest, TheShippedFileGivesExactlyTheDefaults) {
  std::ifstream shipped(QUILLON_DATA_DIR "/Quillon/quillon.dat", std::ios::binary);
  ASSERT_TRUE(shipped.good()) << QUILLON_DATA_DIR;
  std::stringstream text;
  text << shipped.rdbuf();
  ExpectDefaults(ReadWith(text.str()));
}

// Each key with a value other than its default lands in its own field.
TEST_F(SettingsTest, EveryKeyReachesItsField) {
  std::string file;
#define LINE_BOOL(key, value) file += std::string(#key) + " " + ((value) ? "0" : "1") + "\n";
#define LINE_FLOAT(key, value) file += std::string(#key) + " " + FormatFloat((value) + 1.5f) + "\n";
#define LINE_PAIR(key, dx, dy) \
  file += std::string(#key) + " " + FormatFloat((dx) + 1.0f) + " " + FormatFloat((dy) + 2.0f) + "\n";
#define LINE_INT(key, value) file += std::string(#key) + " 82\n";
  QUILLON_HUD_SETTINGS(LINE_BOOL, LINE_FLOAT, LINE_PAIR, LINE_INT)
  const HudSettingsRecord& s = ReadWith(file);
#define CHECK_BOOL(key, value) EXPECT_EQ(s.key, !(value)) << #key;
#define CHECK_FLOAT(key, value) EXPECT_EQ(s.key, (value) + 1.5f) << #key;
#define CHECK_PAIR(key, dx, dy)                 \
  EXPECT_EQ(s.key.x, (dx) + 1.0f) << #key; \
  EXPECT_EQ(s.key.y, (dy) + 2.0f) << #key;
#define CHECK_INT(key, value) EXPECT_EQ(s.key, 82) << #key;
  QUILLON_HUD_SETTINGS(CHECK_BOOL, CHECK_FLOAT, CHECK_PAIR, CHECK_INT)
}

struct FileCase {
  const char* name;
  std::string file;
  std::function<void(const HudSettingsRecord&)> check;
};

class SettingsFileTest : public SettingsTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(SettingsFileTest, Reads) { GetParam().check(ReadWith(GetParam().file)); }

auto Radar(bool on) {
  return [on](const HudSettingsRecord& s) { EXPECT_EQ(s.ENABLE_RADAR, on); };
}
auto IconPosition(float x, float y) {
  return [x, y](const HudSettingsRecord& s) {
    EXPECT_EQ(s.WEAPON_ICON_POSN.x, x);
    EXPECT_EQ(s.WEAPON_ICON_POSN.y, y);
  };
}
auto ReloadKey(int key) {
  return [key](const HudSettingsRecord& s) { EXPECT_EQ(s.RELOAD_SETTINGS, key); };
}

INSTANTIATE_TEST_SUITE_P(
    Values, SettingsFileTest,
    ::testing::Values(
        // Switches: only five words are false; empty keeps the default.
        FileCase{"BoolOff", "ENABLE_RADAR off\n", Radar(true)},
        FileCase{"BoolCapitalFalse", "ENABLE_RADAR False\n", Radar(true)},
        FileCase{"BoolTwo", "ENABLE_RADAR 2\n", Radar(true)},
        FileCase{"BoolZero", "ENABLE_RADAR 0\n", Radar(false)},
        FileCase{"BoolFALSE", "ENABLE_RADAR FALSE\n", Radar(false)},
        FileCase{"BoolNO", "ENABLE_RADAR NO\n", Radar(false)},
        FileCase{"BoolEmptyKeepsTrue", "RADAR_TOP\n", [](const HudSettingsRecord& s) { EXPECT_TRUE(s.RADAR_TOP); }},
        FileCase{"BoolEmptyKeepsFalse", "RADIO_NAME_TOP =\n",
                 [](const HudSettingsRecord& s) { EXPECT_FALSE(s.RADIO_NAME_TOP); }},
        // Pairs.
        FileCase{"PairOneNumber", "WEAPON_ICON_POSN 200\n", IconPosition(200.0f, 20.0f)},
        FileCase{"PairComma", "WEAPON_ICON_POSN 200,30\n", IconPosition(200.0f, 20.0f)},
        FileCase{"PairThreeNumbers", "WEAPON_ICON_POSN 1 2 3\n", IconPosition(1.0f, 2.0f)},
        FileCase{"PairEqualsAndComment", "WEAPON_ICON_POSN= 10\t20;x\n", IconPosition(10.0f, 20.0f)},
        // Lines and keys.
        FileCase{"FirstLineCounts", "ENABLE_RADAR 0\nENABLE_RADAR 1\n", Radar(false)},
        FileCase{"KeysAreCaseSensitive", "enable_radar 0\n", Radar(true)},
        FileCase{"ByteOrderMarkHidesTheFirstKey", "\xEF\xBB\xBF" "ENABLE_RADAR 0\nENABLE_TIMERS 0\n",
                 [](const HudSettingsRecord& s) {
                   EXPECT_TRUE(s.ENABLE_RADAR);
                   EXPECT_FALSE(s.ENABLE_TIMERS);
                 }},
        FileCase{"CarriageReturnLineFeed", "ENABLE_RADAR 0\r\nWEAPON_ICON_POSN 5 6\r\n", [](const HudSettingsRecord& s) {
                   EXPECT_FALSE(s.ENABLE_RADAR);
                   EXPECT_EQ(s.WEAPON_ICON_POSN.y, 6.0f);
                 }},
        FileCase{"CommentRightAfterTheKey", "ENABLE_RADAR#0\nWEAPON_ICON_POSN;1 2\n", [](const HudSettingsRecord& s) {
                   EXPECT_TRUE(s.ENABLE_RADAR);
                   EXPECT_EQ(s.WEAPON_ICON_POSN.x, 141.0f);
                 }},
        FileCase{"LeadingBlanksAndEquals", "  = ENABLE_RADAR = 0\n", Radar(false)},
        // The reload key.
        FileCase{"ReloadNo", "RELOAD_SETTINGS no\n", ReloadKey(0)},
        FileCase{"ReloadMissing", "", ReloadKey(0)},
        FileCase{"ReloadBeyond32Bits", "RELOAD_SETTINGS 99999999999\n", ReloadKey(-1)},
        FileCase{"ReloadMinusOne", "RELOAD_SETTINGS -1\n", ReloadKey(-1)}),
    [](const auto& test) {
      std::string name = test.param.name;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// A float key, as the last line and with a comment line after it, reads its
// value by the number syntax; what does not read as a number keeps the
// default. Each value is a reload of the file.
TEST_F(SettingsTest, FloatValuesFollowTheNumberSyntax) {
  WriteSettings("RELOAD_SETTINGS -1\n");
  const HudSettingsRecord& s = Start();
  for (const number_syntax::FloatCase& c : number_syntax::kFloatCases) {
    if (!number_syntax::IsValueText(c.text)) continue;
    for (const char* after : {"", "\n# after the value\n"}) {
      SCOPED_TRACE("\"" + c.text + "\"" + (*after != '\0' ? " not last" : " last"));
      WriteSettings("RELOAD_SETTINGS -1\nWANTED_LEVEL_STAR_SPACE " + c.text + after);
      Frame();
      const float expected = c.ok ? c.value : 46.0f;
      EXPECT_EQ(std::memcmp(&s.WANTED_LEVEL_STAR_SPACE, &expected, sizeof expected), 0) << s.WANTED_LEVEL_STAR_SPACE;
    }
  }
}

// The reload key: 0 for an empty value or "0"; else the value's integer, or
// -1 when it has none.
TEST_F(SettingsTest, ReloadKeyFollowsTheNumberSyntax) {
  for (const number_syntax::IntCase& c : number_syntax::kIntCases) {
    if (!number_syntax::IsValueText(c.text)) continue;
    SCOPED_TRACE("\"" + c.text + "\"");
    Unload();
    game().Reset();
    const std::size_t begin = c.text.find_first_not_of(" \t");
    const bool off = begin == std::string::npos || c.text.substr(begin) == "0";
    EXPECT_EQ(ReadWith("RELOAD_SETTINGS " + c.text + "\n").RELOAD_SETTINGS, off ? 0 : c.ok ? c.value : -1);
  }
}

// Files that no user writes on purpose: nothing crashes or hangs, and what
// can be read is read. (Large files are mapped rather than read.)
TEST_F(SettingsTest, BadFilesAreReadSafely) {
  std::string manyLines;
  for (int i = 0; i < 100000; ++i) manyLines += "UNKNOWN_KEY_" + std::to_string(i) + " 1 2\n";
  const struct {
    const char* name;
    std::string file;
    bool timers, radar;  // expected ENABLE_TIMERS, ENABLE_RADAR
  } cases[] = {
      {"empty", "", true, true},
      {"only NUL bytes", std::string(4096, '\0'), true, true},
      {"a 1 MiB line", "ENABLE_RADAR " + std::string(1 << 20, '7') + "\nENABLE_TIMERS 0\n", false, true},
      {"a 1 MiB value of zeros", "ENABLE_TIMERS 0\nWANTED_LEVEL_STAR_SPACE " + std::string(1 << 20, '0') + "\n",
       false, true},
      {"100000 lines", manyLines + "ENABLE_TIMERS 0\n", false, true},
      // One line: the carriage returns are part of the value, which is then
      // no false word.
      {"lone carriage returns", "ENABLE_TIMERS 0\rENABLE_RADAR 0\r\r\n", true, true},
      {"bytes above 127", "\xFF\xFE\x80 \xC3\xA9=\xE9\nENABLE_TIMERS \xFF\nENABLE_RADAR 0\x80\n", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Unload();
    game().Reset();
    const HudSettingsRecord& s = ReadWith(c.file);
    EXPECT_EQ(s.ENABLE_TIMERS, c.timers);
    EXPECT_EQ(s.ENABLE_RADAR, c.radar);
  }
}

TEST_F(SettingsTest, AReloadResetsARemovedKeyToItsDefault) {
  WriteSettings("RELOAD_SETTINGS -1\nCLOCK_POSN 1 2\n");
  const HudSettingsRecord& s = Start();
  EXPECT_EQ(s.CLOCK_POSN.x, 1.0f);
  WriteSettings("RELOAD_SETTINGS -1\n");
  Frame();
  EXPECT_EQ(s.CLOCK_POSN.x, 153.0f);
  EXPECT_EQ(s.CLOCK_POSN.y, 29.0f);
}

// A reload that cannot open or read the file (an editor holds it while it
// saves, a save by rename, a deleted file) keeps every value, the reload key
// among them, so that the next reload reads the file once it is back.
TEST_F(SettingsTest, AReloadThatCannotReadTheFileKeepsEveryValue) {
  for (const bool everyFrame : {true, false}) {
    for (const Unreadable how : kUnreadableWays) {
      SCOPED_TRACE(std::string(NameOf(how)) + (everyFrame ? ", reload on every frame" : ", reload key held"));
      Unload();
      game().Reset();
      system().Reset();
      const char* const reload = everyFrame ? "RELOAD_SETTINGS -1\n" : "RELOAD_SETTINGS 82\n";
      system().keyStates[kReloadKey] = kKeyDown;
      WriteSettings(std::string(reload) + "CLOCK_POSN 1 2\nENABLE_RADAR 0\n");
      const HudSettingsRecord& s = Start();
      // What the file says while it cannot be read.
      WriteSettings(std::string(reload) + "CLOCK_POSN 5 6\n");
      {
        const UnreadableFile file(folder_ + "Quillon\\quillon.dat", how);
        ASSERT_TRUE(file.ready());
        Frame();
        Frame();
        EXPECT_EQ(s.RELOAD_SETTINGS, everyFrame ? -1 : 82);
        EXPECT_EQ(s.CLOCK_POSN.x, 1.0f);
        EXPECT_EQ(s.CLOCK_POSN.y, 2.0f);
        EXPECT_FALSE(s.ENABLE_RADAR);
      }
      WriteSettings(std::string(reload) + "CLOCK_POSN 3 4\n");
      Frame();
      EXPECT_EQ(s.CLOCK_POSN.x, 3.0f);
      EXPECT_EQ(s.CLOCK_POSN.y, 4.0f);
      EXPECT_TRUE(s.ENABLE_RADAR);
    }
  }
}

// A file that was read says everything, also when it is empty: a reload of
// an empty file resets every value, the reload key to 0.
TEST_F(SettingsTest, AReloadOfAnEmptyFileGivesEveryDefault) {
  WriteSettings("RELOAD_SETTINGS -1\nCLOCK_POSN 1 2\n");
  const HudSettingsRecord& s = Start();
  WriteSettings("");
  Frame();
  ExpectDefaults(s);
  WriteSettings("RELOAD_SETTINGS -1\nCLOCK_POSN 1 2\n");
  Frame();  // reloading has ended
  EXPECT_EQ(s.CLOCK_POSN.x, 153.0f);
}

// At start-up, a file that cannot be opened or read gives every default.
TEST_F(SettingsTest, AnUnreadableFileAtStartUpGivesEveryDefault) {
  for (const Unreadable how : kUnreadableWays) {
    SCOPED_TRACE(NameOf(how));
    Unload();
    game().Reset();
    WriteSettings("RELOAD_SETTINGS -1\nCLOCK_POSN 1 2\nENABLE_RADAR 0\n");
    const UnreadableFile file(folder_ + "Quillon\\quillon.dat", how);
    ASSERT_TRUE(file.ready());
    ExpectDefaults(Start());
  }
}

}  // namespace
}  // namespace testbed
