// The settings checker: the warnings for each way a file can say something
// else than it seems to, the effective values, the shipped files, and the
// program's exit status.
#include "settings_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace check {
namespace {

std::vector<std::string> Warnings(const Report& report) {
  std::vector<std::string> lines;
  std::istringstream text(report.text);
  for (std::string line; std::getline(text, line);) {
    if (line.find(": warning: ") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

// The effective value line of `key`, without its indentation.
std::string EffectiveLine(const Report& report, const std::string& key) {
  std::istringstream text(report.text);
  for (std::string line; std::getline(text, line);) {
    if (line.rfind("  " + key + " = ", 0) == 0) return line.substr(2);
  }
  return "(none)";
}

struct FileCase {
  const char* name;
  FileKind kind;
  std::string text;
  std::vector<std::string> warnings;
};

class CheckerTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(CheckerTest, ReportsEachProblemOnItsLine) {
  const FileCase& c = GetParam();
  const char* file = c.kind == FileKind::Settings ? "quillon.dat" : c.kind == FileKind::Colours ? "hudcolor.dat" : "Endurix.ini";
  const Report report = CheckText(file, c.kind, c.text);
  EXPECT_EQ(Warnings(report), c.warnings) << report.text;
  EXPECT_EQ(report.warnings, static_cast<int>(c.warnings.size()));
}

std::string CaseName(const ::testing::TestParamInfo<FileCase>& param) { return param.param.name; }

const std::string kOffHint = "only 0, false, FALSE, no and NO switch a setting off";

INSTANTIATE_TEST_SUITE_P(
    Settings, CheckerTest,
    ::testing::Values(
        FileCase{"Clean", FileKind::Settings,
                 "# comment\nENABLE_RADAR 0\nCLOCK_POSN = 10 20 ; note\nRELOAD_SETTINGS 82\nRADIO_NAME_TOP yes\n", {}},
        FileCase{"MistypedKey", FileKind::Settings, "ENABLE_RADR 0\nenable_radar 0\nXYZZY 1\n",
                 {"quillon.dat:1: warning: unknown key 'ENABLE_RADR' (did you mean 'ENABLE_RADAR'?); the line is ignored",
                  "quillon.dat:2: warning: unknown key 'enable_radar' (did you mean 'ENABLE_RADAR'?); the line is ignored",
                  "quillon.dat:3: warning: unknown key 'XYZZY'; the line is ignored"}},
        FileCase{"ByteOrderMark", FileKind::Settings, "\xEF\xBB\xBF" "ENABLE_RADAR 0\n",
                 {"quillon.dat:1: warning: unknown key '\\xEF\\xBB\\xBFENABLE_RADAR': the file starts with a byte-order "
                  "mark, which becomes part of the first key; save the file without it; the line is ignored"}},
        FileCase{"ColourKeyInTheSettingsFile", FileKind::Settings, "HUD_COLOUR_RED 1 2 3\n",
                 {"quillon.dat:1: warning: unknown key 'HUD_COLOUR_RED' (a key of hudcolor.dat); the line is ignored"}},
        FileCase{"KeyTwice", FileKind::Settings, "\nCLOCK_POSN 1 2\nMONEY_POSN 3 4\nCLOCK_POSN 5 6\n",
                 {"quillon.dat:4: warning: 'CLOCK_POSN' is given again: the first line (2) counts and this one is ignored"}},
        FileCase{"ReadInPart", FileKind::Settings,
                 "WANTED_LEVEL_STAR_SPACE 40abc\nWEAPON_ICON_POSN 200,30\nCLOCK_POSN 1 2 3\nMONEY_POSN 1e+ 5\n",
                 {"quillon.dat:1: warning: '40abc' is read only in part: 40 was read, 'abc' is ignored",
                  "quillon.dat:2: warning: '200,30' is read only in part: 200 was read, ',30' is ignored, so y keeps its "
                  "default 20",
                  "quillon.dat:3: warning: '1 2 3' is read only in part: 1 2 was read, '3' is ignored",
                  "quillon.dat:4: warning: '1e+ 5' is not a number the game can read (out of range or unfinished): the "
                  "default 153 66 is used"}},
        FileCase{"NotRead", FileKind::Settings, "WANTED_LEVEL_STAR_SPACE abc\nCLOCK_SCALE 1e39\nRADAR_TOP\n",
                 {"quillon.dat:1: warning: 'abc' is not a number: the default 46 is used",
                  "quillon.dat:2: warning: '1e39' is not a number the game can read (out of range or unfinished): the "
                  "default 1 1.9 is used",
                  "quillon.dat:3: warning: 'RADAR_TOP' has no value: the default on is used"}},
        FileCase{"SwitchWordsThatReadAsOn", FileKind::Settings,
                 "ENABLE_RADAR off\nRADAR_TOP False\nENABLE_TIMERS No\nENABLE_COLORS 0.0\nENABLE_STATS_BOX false\n"
                 "ENABLE_TEXT_BOX NO\nRADIO_NAME_TOP yes\n",
                 {"quillon.dat:1: warning: 'off' reads as on: " + kOffHint,
                  "quillon.dat:2: warning: 'False' reads as on: " + kOffHint,
                  "quillon.dat:3: warning: 'No' reads as on: " + kOffHint,
                  "quillon.dat:4: warning: '0.0' reads as on: " + kOffHint}},
        FileCase{"Hexadecimal", FileKind::Settings, "WANTED_LEVEL_STAR_SPACE 0x2E\nMONEY_POSN 10 0x10\n",
                 {"quillon.dat:1: warning: '0x2E' reads as 0: hexadecimal is not read here, only decimal numbers "
                  "('x2E' is ignored)",
                  "quillon.dat:2: warning: '10 0x10' reads as 10 0: hexadecimal is not read here, only decimal "
                  "numbers ('x10' is ignored)"}},
        FileCase{"ReloadKey", FileKind::Settings, "RELOAD_SETTINGS 1e39\n",
                 {"quillon.dat:1: warning: '1e39' reads as key 1 (the left mouse button): 'e39' is ignored"}},
        FileCase{"ReloadKeyWithDecimals", FileKind::Settings, "RELOAD_SETTINGS 82.5\n",
                 {"quillon.dat:1: warning: '82.5' reads as key 82 (the R key): '.5' is ignored"}},
        FileCase{"ReloadKeyInHexadecimal", FileKind::Settings, "RELOAD_SETTINGS 0x52\n",
                 {"quillon.dat:1: warning: '0x52' reads as 0 (off): hexadecimal is not read here, only decimal key "
                  "codes ('x52' is ignored)"}},
        FileCase{"ReloadKeyOff", FileKind::Settings, "RELOAD_SETTINGS off\n",
                 {"quillon.dat:1: warning: 'off' reads as on, with no key: the settings are read again on every "
                  "frame; only 0, false, FALSE, no and NO switch the reload off"}},
        FileCase{"ReloadKeyOutOfRange", FileKind::Settings, "RELOAD_SETTINGS 300\n",
                 {"quillon.dat:1: warning: key 300 is no virtual-key code (1 to 254): no key press reloads the settings"}},
        // Documented values: a true word or -1 reloads on every frame.
        FileCase{"ReloadEveryFrame", FileKind::Settings, "RELOAD_SETTINGS yes\n", {}},
        FileCase{"CarriageReturnsOnly", FileKind::Settings, "ENABLE_RADAR 0\rRADAR_TOP 0\r",
                 {"quillon.dat:1: warning: carriage return without a line feed: it does not end the line, so the text "
                  "after it belongs to this line (a file with only carriage returns reads as one line)",
                  "quillon.dat:1: warning: '0\\rRADAR_TOP 0' reads as on: " + kOffHint}},
        FileCase{"WindowsLineEnds", FileKind::Settings, "ENABLE_RADAR 0\r\nRADAR_TOP 0\r\n", {}},
        FileCase{"OutOfRange", FileKind::Settings,
                 "HEALTH_SCALE -170 13\nRADAR_WIDTH_HALF -1\nARMOR_POSN 1601 20\nSUBTITLES_POSN_Y 901\n"
                 "MISSIONTIMERS_BOX_POSN_X 1600\nCLOCK_SCALE 2e35 1\nTEXT_BOX_BORDER_SIZE -20\nSTATS_BOX_POSN -1 0\n",
                 {"quillon.dat:1: warning: negative size -170 13",
                  "quillon.dat:2: warning: negative size -1",
                  "quillon.dat:3: warning: the position 1601 20 is off a 3840 x 2160 screen, which is 1600 x 900 layout units",
                  "quillon.dat:4: warning: the position 901 is off a 3840 x 2160 screen, which is 1600 x 900 layout units",
                  "quillon.dat:6: warning: 2e+35 is so large that on a 3840 x 2160 screen it scales to infinity: the game "
                  "would be handed an infinite text scale",
                  "quillon.dat:8: warning: the position -1 0 is off a 3840 x 2160 screen, which is 1600 x 900 layout units"}}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Colours, CheckerTest,
    ::testing::Values(
        FileCase{"Clean", FileKind::Colours, "HUD_COLOUR_RED 1 2 3 4\nHUD_COLOUR_GREEN 1 2 3 # alpha stays\n", {}},
        FileCase{"Problems", FileKind::Colours,
                 "HUD_COLOUR_RD 1 2 3\nHUD_COLOUR_RED 200,10\nHUD_COLOUR_RED 1\nHUD_COLOUR_BLUE 0xFF 0 0\n"
                 "HUD_COLOUR_GREY 300 -1 1.5\nHUD_COLOUR_BLACK red\nHUD_COLOUR_WHITE 1 2 3 4 5\nCLOCK_POSN 1 2\n",
                 {"hudcolor.dat:1: warning: unknown key 'HUD_COLOUR_RD' (did you mean 'HUD_COLOUR_RED'?); the line is ignored",
                  "hudcolor.dat:2: warning: '200,10' is read only in part: 200 was read, ',10' is ignored, the other "
                  "components keep their defaults",
                  "hudcolor.dat:3: warning: 'HUD_COLOUR_RED' is given again: the first line (2) counts and this one is ignored",
                  "hudcolor.dat:4: warning: '0xFF 0 0' reads as 0: hexadecimal is not read here, only decimal numbers "
                  "('xFF 0 0' is ignored), the other components keep their defaults",
                  "hudcolor.dat:5: warning: '300 -1 1.5' is read only in part: 300 -1 1 was read, '.5' is ignored, the "
                  "other components keep their defaults",
                  "hudcolor.dat:5: warning: red 300 is outside 0 to 255: only its low 8 bits count, 44",
                  "hudcolor.dat:5: warning: green -1 is outside 0 to 255: only its low 8 bits count, 255",
                  "hudcolor.dat:6: warning: 'red' is not a number: the default 0 0 0 255 is used",
                  "hudcolor.dat:7: warning: '1 2 3 4 5' is read only in part: 1 2 3 4 was read, '5' is ignored",
                  "hudcolor.dat:8: warning: unknown key 'CLOCK_POSN' (a key of quillon.dat); the line is ignored"}}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Ini, CheckerTest,
    ::testing::Values(
        FileCase{"Clean", FileKind::Ini, "; note\n[Settings]\nDisableForBikes = 0x1 // hexadecimal is fine here\n", {}},
        FileCase{"Problems", FileKind::Ini,
                 "DisableForBikes=1\n[settings]\nDisableForBikes=1\n[Settings]\nDisableForBike=1\nDisableForBikes=1abc\n"
                 "DisableForBikes=1\n",
                 {"Endurix.ini:1: warning: 'DisableForBikes' lies before any section header and is never read; put it "
                  "under [Settings]",
                  "Endurix.ini:2: warning: unknown section 'settings' (did you mean 'Settings'?); the line is ignored",
                  "Endurix.ini:5: warning: unknown key 'DisableForBike' (did you mean 'DisableForBikes'?); the line is "
                  "ignored",
                  "Endurix.ini:6: warning: '1abc' is read only in part: 1 was read, 'abc' is ignored",
                  "Endurix.ini:7: warning: 'DisableForBikes' is given again: the first line (6) counts and this one is "
                  "ignored"}},
        FileCase{"Values", FileKind::Ini, "[Settings]\nDisableForBikes=yes\n",
                 {"Endurix.ini:2: warning: 'yes' is not a number: the default 0 is used (off)"}},
        FileCase{"OtherNumber", FileKind::Ini, "[Settings]\nDisableForBikes=2\n",
                 {"Endurix.ini:2: warning: '2' reads as 2: only 1 switches this on, any other number leaves it off"}},
        FileCase{"OutOfRange", FileKind::Ini, "[Settings]\nDisableForBikes=0x80000000\n",
                 {"Endurix.ini:2: warning: '0x80000000' is outside the 32-bit range: the default 0 is used (off)"}},
        FileCase{"CarriageReturnsOnly", FileKind::Ini, "[Settings]\rDisableForBikes=1\r",
                 {"Endurix.ini:1: warning: carriage return without a line feed: it does not end the line, so the text "
                  "after it belongs to this line (a file with only carriage returns reads as one line)",
                  "Endurix.ini:1: warning: '[Settings]\\rDisableForBikes=1' is no section header: it has text after "
                  "its ']'"}}),
    CaseName);

TEST(CheckerTest, ListsTheValueTheGameGetsForEveryKey) {
  const Report settings = CheckText("quillon.dat", FileKind::Settings,
                                    "WEAPON_ICON_POSN 200,30\nRADAR_TOP no\nRADAR_TOP yes\nRELOAD_SETTINGS 116\n");
  EXPECT_EQ(EffectiveLine(settings, "WEAPON_ICON_POSN"), "WEAPON_ICON_POSN = 200 20  (line 1)");
  EXPECT_EQ(EffectiveLine(settings, "RADAR_TOP"), "RADAR_TOP = off  (line 2)");
  EXPECT_EQ(EffectiveLine(settings, "RELOAD_SETTINGS"), "RELOAD_SETTINGS = 116 (F5)  (line 4)");
  EXPECT_EQ(EffectiveLine(settings, "WEAPON_AMMO_SCALE"), "WEAPON_AMMO_SCALE = 0.85 1.6  (default)");
  EXPECT_EQ(EffectiveLine(settings, "RADIO_NAME_TOP"), "RADIO_NAME_TOP = off  (default)");

  const Report colours = CheckText("hudcolor.dat", FileKind::Colours, "HUD_COLOUR_GREY 300 -1\n");
  EXPECT_EQ(EffectiveLine(colours, "HUD_COLOUR_GREY"), "HUD_COLOUR_GREY = 44 255 150 255  (line 1)");
  EXPECT_EQ(EffectiveLine(colours, "HUD_COLOUR_YELLOW"), "HUD_COLOUR_YELLOW = 255 255 0 255  (default)");

  const Report ini = CheckText("Endurix.ini", FileKind::Ini, "[Settings]\nDisableForBikes=01\n");
  EXPECT_EQ(EffectiveLine(ini, "DisableForBikes"), "DisableForBikes = 1 (on: vehicles keep the game's sprint)  (line 2)");
}

std::string ReadShipped(const char* relative) {
  std::ifstream file(std::string(QUILLON_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(CheckerTest, TheShippedFilesHaveNoProblem) {
  struct Shipped {
    const char* path;
    FileKind kind;
    std::size_t keys;
  };
  for (const Shipped& shipped : {Shipped{"data/Quillon/quillon.dat", FileKind::Settings, 82},
                                 Shipped{"data/Quillon/hudcolor.dat", FileKind::Colours, 15},
                                 Shipped{"data/Endurix.ini", FileKind::Ini, 1}}) {
    const std::string text = ReadShipped(shipped.path);
    ASSERT_FALSE(text.empty()) << shipped.path;
    const Report report = CheckText(shipped.path, shipped.kind, text);
    EXPECT_EQ(report.warnings, 0) << report.text;
    // Every key is set by a line of the shipped file.
    std::size_t fromFile = 0;
    for (std::size_t at = report.text.find("  (line "); at != std::string::npos; at = report.text.find("  (line ", at + 1)) {
      ++fromFile;
    }
    EXPECT_EQ(fromFile, shipped.keys) << shipped.path;
  }
}

TEST(CheckerTest, KindFollowsTheFileName) {
  EXPECT_EQ(KindFromFileName("C:\\Games\\GTA\\Quillon\\QUILLON.DAT"), FileKind::Settings);
  EXPECT_EQ(KindFromFileName("game/Quillon/hudcolor.dat"), FileKind::Colours);
  EXPECT_EQ(KindFromFileName("endurix.ini"), FileKind::Ini);
  EXPECT_EQ(KindFromFileName("quillon.dat.bak"), std::nullopt);
  EXPECT_EQ(KindFromWord("colors"), FileKind::Colours);
  EXPECT_EQ(KindFromWord("hud"), std::nullopt);
}

// The program: 0 for a clean file, 1 with warnings, 2 when it cannot read.
int RunChecker(const std::string& arguments) {
  const std::string command = std::string(QUILLON_CHECK_PROGRAM) + " " + arguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CheckerProgramTest, ExitStatus) {
  const std::string dir = ::testing::TempDir();
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir + name, std::ios::binary) << text;
    return dir + name;
  };
  EXPECT_EQ(RunChecker(std::string(QUILLON_SOURCE_DIR) + "/data/Quillon/quillon.dat"), 0);
  EXPECT_EQ(RunChecker(write("quillon.dat", "ENABLE_RADAR off\n")), 1);
  EXPECT_EQ(RunChecker("--kind colours " + write("my-colours.txt", "HUD_COLOUR_RED 1,2\n")), 1);
  EXPECT_EQ(RunChecker("--kind=ini " + write("my.ini", "[Settings]\nDisableForBikes=1\n")), 0);
  EXPECT_EQ(RunChecker(dir + "missing/quillon.dat"), 2);
  EXPECT_EQ(RunChecker(write("unnamed.txt", "ENABLE_RADAR 0\n")), 2);  // no kind
  EXPECT_EQ(RunChecker("--kind hud " + dir + "quillon.dat"), 2);
}

}  // namespace
}  // namespace check
