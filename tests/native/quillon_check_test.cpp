// The settings checker: the warnings for each way a file can say something
// else than it seems to, the effective values, the shipped files, and the
// program's exit status.
#include "config/settings_check.h"

#include "config/hud_settings.h"
#include "config/layout_keys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace check {
namespace {

// The report mixes warnings with effective values, so the text is cut into lines and only the
// warnings are kept. They stay whole, with file name and line number, and in the order of the
// report, so a comparison with an expected list also checks the order and finds any surplus
// warning.
std::vector<std::string> Warnings(const Report& report) {
  std::vector<std::string> lines;
  std::istringstream text(report.text);
  for (std::string line; std::getline(text, line);) {
    // The mark is searched anywhere in the line because the file name and line number before it
    // differ in length.
    if (line.find(": warning: ") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

// The effective value line of `key`, without its indentation.
std::string EffectiveLine(const Report& report, const std::string& key) {
  std::istringstream text(report.text);
  for (std::string line; std::getline(text, line);) {
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // line begins with the key. The " = " behind the key keeps a longer key with the same
    // beginning from matching, and substr(2) drops the two blanks of the indentation.
    if (line.rfind("  " + key + " = ", 0) == 0) return line.substr(2);
  }
  // An expected line starts with its key, so this text equals none of them: a key missing from the
  // report fails the comparison and shows up as "(none)".
  return "(none)";
}

// One whole file text with the complete list of warnings it must give. An empty list demands a
// report without any warning.
struct FileCase {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores
  // and must be unique within its instantiation. "Clean" can stand in all three because each has a
  // prefix of its own.
  const char* name;
  FileKind kind;
  // A std::string and not a char pointer, because the UTF-16 case holds zero bytes, at which a
  // plain C string would end.
  std::string text;
  // Full lines as printed, starting with the file name that the test passes for the kind, in the
  // order of the report.
  std::vector<std::string> warnings;
};

// Run once for each FileCase of the three instantiations below. The plain TEST lines under the
// same suite name do not use this class: the parameterized tests are registered as
// Settings/CheckerTest and so on, apart from CheckerTest. A TEST and a TEST_P here still must not
// share a test name, as both would define the same class.
class CheckerTest : public ::testing::TestWithParam<FileCase> {};

// Checks the text with its kind given outright, so nothing here depends on the kind being found
// from a name or from the keys.
TEST_P(CheckerTest, ReportsEachProblemOnItsLine) {
  const FileCase& c = GetParam();
  // The name opens each warning line, so it has to agree with the one written in the expected
  // warnings. A kind that is neither Settings nor Colours is taken as the ini file.
  const char* file = c.kind == FileKind::Settings ? "quillon.dat" : c.kind == FileKind::Colours ? "hudcolor.dat" : "Endurix.ini";
  const Report report = CheckText(file, c.kind, c.text);
  EXPECT_EQ(Warnings(report), c.warnings) << report.text;
  // The count is kept apart from the text, so it is compared on its own: a warning that is printed
  // but not counted, or counted but not printed, fails here. The exact list is compared above.
  EXPECT_EQ(report.warnings, static_cast<int>(c.warnings.size()));
}

// Names a test after its case instead of its index, as in
// Settings/CheckerTest.ReportsEachProblemOnItsLine/KeyTwice, so a failure or a filter points to
// the case itself.
std::string CaseName(const ::testing::TestParamInfo<FileCase>& param) { return param.param.name; }

// The common end of the warning for a switch value that reads as on. The words count in exactly
// these spellings: "false" and "NO" switch off, while "False", "No", "off" and "0.0" read as on
// and are warned about. RELOAD_SETTINGS has a wording of its own and does not use this text.
const std::string kOffHint = "only 0, false, FALSE, no and NO switch a setting off";

// The common slips of a modder, one line each: the warning the line gets and
// the value the game then has.
struct SlipCase {
  // Part of the test's name, under the same rule as in FileCase: letters, digits and underscores,
  // and no name twice.
  const char* name;
  FileKind kind;
  // Written without a line end; the test adds it.
  std::string line;
  // Empty when the line must pass, such as x 1200, which lies exactly on the edge at 4:3 and not
  // beyond it. One line can earn two warnings: "0,9 1,7" is warned for its commas, and again
  // because the x that is left, 0, hides the text.
  std::vector<std::string> warnings;  // without "file:1: warning: "
  std::string effective;              // the effective value line of the line's key
};

class SlipTest : public ::testing::TestWithParam<SlipCase> {};

// Each slip is a file of one line, checked from two sides: the warnings must be exactly those
// listed, and the value shown for the key must be the one the game ends up with. A warning that
// describes the slip well but goes with a wrong value fails on the second.
TEST_P(SlipTest, IsWarnedWithWhatTheGameGets) {
  const SlipCase& c = GetParam();
  // The slips are settings or colour lines; a kind other than Settings gets the colour file's
  // name.
  const char* file = c.kind == FileKind::Settings ? "quillon.dat" : "hudcolor.dat";
  const Report report = CheckText(file, c.kind, c.line + "\n");
  std::vector<std::string> expected;
  for (const std::string& warning : c.warnings) expected.push_back(std::string(file) + ":1: warning: " + warning);
  EXPECT_EQ(Warnings(report), expected) << report.text;
  // The key is taken from the expected line, up to its first blank, and not from the checked line.
  // The two can differ: with a non-breaking space after CLOCK_POSN the line's own key is unknown,
  // yet the value to look up is still that of CLOCK_POSN.
  const std::string key = c.effective.substr(0, c.effective.find(' '));
  EXPECT_EQ(EffectiveLine(report, key), c.effective);
}

// The same naming as CaseName, needed a second time because the parameter is of another type.
std::string SlipName(const ::testing::TestParamInfo<SlipCase>& param) { return param.param.name; }

// Shared by the cases whose text scale ends up as 0. It stands as a warning of its own after the
// decimal commas, but is joined by a semicolon to the warning for 1e-50, where one number causes
// both.
const std::string kTextGone = "text scale 0 is not above 0: the text does not show";

// Distances are worked out per aspect: x 1620 from the left is 1620 - 1200 = 420 units too far at
// 4:3 and 1620 - 1600 = 20 at 16:9, while the 2100 units of 21:9 still hold it. Six stars have
// five gaps, so a spacing of 300 spans 1500. A raw byte such as \xA0 ends its literal where a
// digit follows, because a hex escape takes in every hex digit after it. The doubled backslashes
// in the expected texts stand for the report's printed form of such bytes, which is plain
// characters.
INSTANTIATE_TEST_SUITE_P(
    Slips, SlipTest,
    ::testing::Values(
        // A y that is lost.
        SlipCase{"SemicolonForABlank", FileKind::Settings, "CLOCK_POSN 153;40",
                 {"a ';' starts a comment, so '40' after it is not read: x 153, y keeps its default 29 (write 153 40)"},
                 "CLOCK_POSN = 153 29  (line 1)"},
        SlipCase{"CommentBetweenTheNumbers", FileKind::Settings, "MONEY_POSN 153 # 70",
                 {"a '#' starts a comment, so '70' after it is not read: x 153, y keeps its default 66 (write 153 70)"},
                 "MONEY_POSN = 153 66  (line 1)"},
        SlipCase{"OneNumberForAPair", FileKind::Settings, "HEALTH_POSN 200",
                 {"only one number, where x and y are read: x 200, y keeps its default 106"},
                 "HEALTH_POSN = 200 106  (line 1)"},
        SlipCase{"TwoPointsInANumber", FileKind::Settings, "CLOCK_POSN 153.5.2 29",
                 {"'153.5.2 29' reads as x 153.5 and y 0.2: a second point starts a new number, and '29' is ignored"},
                 "CLOCK_POSN = 153.5 0.2  (line 1)"},
        SlipCase{"CommaBetweenXAndY", FileKind::Settings, "WEAPON_ICON_POSN 200,30",
                 {"separate x and y with a blank: '200,30' reads as x 200, y keeps its default 20 (write 200 30)"},
                 "WEAPON_ICON_POSN = 200 20  (line 1)"},
        SlipCase{"ThirdNumber", FileKind::Settings, "RADIO_NAME_POSN 1 2 3",
                 {"'1 2 3' reads as x 1 and y 2: '3' is ignored"}, "RADIO_NAME_POSN = 1 2  (line 1)"},
        // Decimal commas.
        SlipCase{"DecimalCommas", FileKind::Settings, "SUBTITLES_SCALE 0,9 1,7",
                 {"use a point for decimals: '0,9 1,7' reads as x 0, y keeps its default 1.9 (write 0.9 1.7)", kTextGone},
                 "SUBTITLES_SCALE = 0 1.9  (line 1)"},
        SlipCase{"DecimalCommaInOneScale", FileKind::Settings, "CLOCK_SCALE 1,5",
                 {"use a point for decimals: '1,5' reads as x 1, y keeps its default 1.9 (write 1.5)"},
                 "CLOCK_SCALE = 1 1.9  (line 1)"},
        SlipCase{"DecimalCommaInANumber", FileKind::Settings, "WANTED_LEVEL_STAR_SPACE 40,5",
                 {"use a point for decimals: '40,5' reads as 40 (write 40.5)"}, "WANTED_LEVEL_STAR_SPACE = 40  (line 1)"},
        // Off the screen, judged at 4:3, 16:9 and 21:9 (1200, 1600 and 2100 units wide).
        SlipCase{"BeyondTheLeftEdgeAt4By3", FileKind::Settings, "CLOCK_POSN 1300 29",
                 {"x 1300 (from the right edge) is 100 units beyond the left edge at 4:3"}, "CLOCK_POSN = 1300 29  (line 1)"},
        SlipCase{"BeyondTheRightEdgeAtTwoAspects", FileKind::Settings, "RADAR_POSN 1620 130",
                 {"x 1620 (from the left edge) is 420 units beyond the right edge at 4:3 and 20 at 16:9"},
                 "RADAR_POSN = 1620 130  (line 1)"},
        SlipCase{"BeyondEveryAspect", FileKind::Settings, "AREA_NAME_POSN 2200 20",
                 {"x 2200 (from the right edge) is 1000 units beyond the left edge at 4:3, 600 at 16:9 and 100 at 21:9"},
                 "AREA_NAME_POSN = 2200 20  (line 1)"},
        SlipCase{"BeyondTheNearEdgesAndTheTop", FileKind::Settings, "STATS_BOX_POSN -20 950",
                 {"x -20 (from the left edge) is 20 units beyond the left edge; y 950 (from the bottom edge) is 50 units "
                  "beyond the top edge"},
                 "STATS_BOX_POSN = -20 950  (line 1)"},
        SlipCase{"OneNumberPosition", FileKind::Settings, "SUBTITLES_POSN_Y 901",
                 {"y 901 (from the bottom edge) is 1 unit beyond the top edge"}, "SUBTITLES_POSN_Y = 901  (line 1)"},
        SlipCase{"WithinEveryAspect", FileKind::Settings, "MISSIONTIMERS_BOX_POSN_X 1200", {},
                 "MISSIONTIMERS_BOX_POSN_X = 1200  (line 1)"},
        // Sizes that cannot be meant.
        SlipCase{"TextScaleZero", FileKind::Settings, "CLOCK_SCALE 0 1.9", {kTextGone}, "CLOCK_SCALE = 0 1.9  (line 1)"},
        SlipCase{"TextScaleAboveTen", FileKind::Settings, "MONEY_SCALE 12 1.7",
                 {"text scale 12 is above 10, over four times the largest of the defaults (2.3)"},
                 "MONEY_SCALE = 12 1.7  (line 1)"},
        SlipCase{"WiderThanTheScreen", FileKind::Settings, "HEALTH_SCALE 2000 13",
                 {"width 2000 is wider than the screen at 4:3 and 16:9 (1200 and 1600 units)"},
                 "HEALTH_SCALE = 2000 13  (line 1)"},
        SlipCase{"TallerThanTheScreen", FileKind::Settings, "WEAPON_ICON_SCALE 124 1000",
                 {"height 1000 is taller than the screen (900 units)"}, "WEAPON_ICON_SCALE = 124 1000  (line 1)"},
        SlipCase{"HalfWidthTooWide", FileKind::Settings, "RADAR_WIDTH_HALF 700",
                 {"half width 700 makes it 1400 units wide, wider than the screen at 4:3 (1200 units)"},
                 "RADAR_WIDTH_HALF = 700  (line 1)"},
        SlipCase{"NegativeSize", FileKind::Settings, "ARMOR_SCALE -170 13", {"width -170 is negative"},
                 "ARMOR_SCALE = -170 13  (line 1)"},
        SlipCase{"TooSmallForAFloat", FileKind::Settings, "WANTED_LEVEL_STAR_SCALE 1e-50 2.3",
                 {"'1e-50' is too small for a 32-bit float and reads as 0; " + kTextGone},
                 "WANTED_LEVEL_STAR_SCALE = 0 2.3  (line 1)"},
        SlipCase{"NegativeSpacing", FileKind::Settings, "WANTED_LEVEL_STAR_SPACE -46",
                 {"the spacing -46 is negative: the further stars stand to the right of the first one instead of to "
                  "its left, towards the right edge"},
                 "WANTED_LEVEL_STAR_SPACE = -46  (line 1)"},
        SlipCase{"ZeroSpacing", FileKind::Settings, "WANTED_LEVEL_STAR_SPACE 0",
                 {"the spacing 0 prints every star on the same place: they show as one"},
                 "WANTED_LEVEL_STAR_SPACE = 0  (line 1)"},
        SlipCase{"SpacingWiderThanTheScreen", FileKind::Settings, "WANTED_LEVEL_STAR_SPACE 300",
                 {"with the spacing 300 the six stars span 1500 units, wider than the screen at 4:3 (1200 units)"},
                 "WANTED_LEVEL_STAR_SPACE = 300  (line 1)"},
        // Values that give the default say so among the effective values.
        SlipCase{"NotANumber", FileKind::Settings, "WANTED_LEVEL_STAR_SPACE abc",
                 {"'abc' is not a number: the default 46 is used"},
                 "WANTED_LEVEL_STAR_SPACE = 46  (default: 'abc' on line 1 is not a number)"},
        SlipCase{"NoValue", FileKind::Settings, "CLOCK_POSN", {"'CLOCK_POSN' has no value: the default 153 29 is used"},
                 "CLOCK_POSN = 153 29  (default: no value on line 1)"},
        // Colours.
        SlipCase{"WebColour", FileKind::Colours, "HUD_COLOUR_GREEN #FF8000",
                 {"a '#' starts a comment, so the colour '#FF8000' is not read and the default 82 157 67 255 is used: "
                  "write the three numbers, 255 128 0"},
                 "HUD_COLOUR_GREEN = 82 157 67 255  (default: '#FF8000' on line 1 is a comment)"},
        SlipCase{"WebColourWithAlpha", FileKind::Colours, "HUD_COLOUR_RED #00000080 # half black",
                 {"a '#' starts a comment, so the colour '#00000080' is not read and the default 255 38 41 255 is "
                  "used: write the four numbers, 0 0 0 128"},
                 "HUD_COLOUR_RED = 255 38 41 255  (default: '#00000080' on line 1 is a comment)"},
        SlipCase{"CommasBetweenComponents", FileKind::Colours, "HUD_COLOUR_BLUE 255, 128,0",
                 {"separate the numbers with blanks: '255, 128,0' sets red only, the other components keep their "
                  "defaults (write 255 128 0)"},
                 "HUD_COLOUR_BLUE = 255 25 200 255  (line 1)"},
        SlipCase{"ColourNotANumber", FileKind::Colours, "HUD_COLOUR_BLACK red",
                 {"'red' is not a number: the default 0 0 0 255 is used"},
                 "HUD_COLOUR_BLACK = 0 0 0 255  (default: 'red' on line 1 is not a number)"},
        // Components that are lost after a comment's mark.
        SlipCase{"SemicolonsBetweenComponents", FileKind::Colours, "HUD_COLOUR_RED 255;0;0",
                 {"a ';' starts a comment, so '0;0' after it is not read: green and blue keep their defaults, 38 and "
                  "41 (write 255 0 0)"},
                 "HUD_COLOUR_RED = 255 38 41 255  (line 1)"},
        SlipCase{"CommentBetweenComponents", FileKind::Colours, "HUD_COLOUR_RED 255 # 0 0",
                 {"a '#' starts a comment, so '0 0' after it is not read: green and blue keep their defaults, 38 and "
                  "41 (write 255 0 0)"},
                 "HUD_COLOUR_RED = 255 38 41 255  (line 1)"},
        SlipCase{"AlphaAfterASemicolon", FileKind::Colours, "HUD_COLOUR_RED 255 0 0;128",
                 {"a ';' starts a comment, so '128' after it is not read: alpha keeps its default, 255 (write 255 0 "
                  "0 128)"},
                 "HUD_COLOUR_RED = 255 0 0 255  (line 1)"},
        SlipCase{"MoreNumbersThanComponentsAfterAComment", FileKind::Colours, "HUD_COLOUR_BLUE 0 ; 0 255 128 7",
                 {"a ';' starts a comment, so '0 255 128' after it is not read: green, blue and alpha keep their "
                  "defaults, 25, 200 and 255 (write 0 0 255 128)"},
                 "HUD_COLOUR_BLUE = 0 25 200 255  (line 1)"},
        // A reload key written by its name reads as a true word: every frame.
        SlipCase{"ReloadKeyByName", FileKind::Settings, "RELOAD_SETTINGS F5",
                 {"'F5' is not a key code: it reads as -1, the settings are read again on every frame; for F5 write 116"},
                 "RELOAD_SETTINGS = -1 (read again on every frame)  (line 1)"},
        SlipCase{"ReloadKeyByLetter", FileKind::Settings, "RELOAD_SETTINGS r",
                 {"'r' is not a key code: it reads as -1, the settings are read again on every frame; for the R key "
                  "write 82"},
                 "RELOAD_SETTINGS = -1 (read again on every frame)  (line 1)"},
        SlipCase{"ReloadKeyByTwoWords", FileKind::Settings, "RELOAD_SETTINGS Page Up",
                 {"'Page Up' is not a key code: it reads as -1, the settings are read again on every frame; for Page Up "
                  "write 33"},
                 "RELOAD_SETTINGS = -1 (read again on every frame)  (line 1)"},
        SlipCase{"ReloadKeyBySystemName", FileKind::Settings, "RELOAD_SETTINGS VK_SPACE",
                 {"'VK_SPACE' is not a key code: it reads as -1, the settings are read again on every frame; for the "
                  "space bar write 32"},
                 "RELOAD_SETTINGS = -1 (read again on every frame)  (line 1)"},
        SlipCase{"ReloadKeyOnTheKeypad", FileKind::Settings, "RELOAD_SETTINGS Numpad5",
                 {"'Numpad5' is not a key code: it reads as -1, the settings are read again on every frame; for numeric "
                  "keypad 5 write 101"},
                 "RELOAD_SETTINGS = -1 (read again on every frame)  (line 1)"},
        SlipCase{"ReloadKeyNamedByAnOffWord", FileKind::Settings, "RELOAD_SETTINGS F",
                 {"'F' reads as on, with no key: the settings are read again on every frame; only 0, false, FALSE, no "
                  "and NO switch the reload off; for the F key write 70"},
                 "RELOAD_SETTINGS = -1 (read again on every frame)  (line 1)"},
        SlipCase{"ReloadKeyByAnUnknownWord", FileKind::Settings, "RELOAD_SETTINGS on",
                 {"'on' is not a key code: it reads as -1, the settings are read again on every frame (as with yes); a "
                  "key is given by its virtual-key code, such as 82 for R or 116 for F5"},
                 "RELOAD_SETTINGS = -1 (read again on every frame)  (line 1)"},
        SlipCase{"ReloadKeyOfTheTrueWord", FileKind::Settings, "RELOAD_SETTINGS TRUE", {},
                 "RELOAD_SETTINGS = -1 (read again on every frame)  (line 1)"},
        SlipCase{"ReloadKeyByDigit", FileKind::Settings, "RELOAD_SETTINGS 5",
                 {"key code 5 is mouse button 4, not the 5 key: for the 5 key write 53"},
                 "RELOAD_SETTINGS = 5 (mouse button 4)  (line 1)"},
        SlipCase{"ReloadKeyByDigitOfNoName", FileKind::Settings, "RELOAD_SETTINGS 7",
                 {"key code 7 is not the 7 key: for the 7 key write 55"},
                 "RELOAD_SETTINGS = 7 (virtual-key code 7)  (line 1)"},
        // Characters pasted from a web page in place of a blank or a minus.
        SlipCase{"NonBreakingSpaceAfterTheKey", FileKind::Settings, "CLOCK_POSN\xC2\xA0" "153 29",
                 {"unknown key 'CLOCK_POSN\\xC2\\xA0153': '\\xC2\\xA0' is a non-breaking space (as pasted from a "
                  "web page), which is not a blank here: type a plain blank; the line is ignored"},
                 "CLOCK_POSN = 153 29  (default)"},
        SlipCase{"NonBreakingSpaceOfTheAnsiCodePage", FileKind::Settings, "CLOCK_POSN\xA0" "153 29",
                 {"unknown key 'CLOCK_POSN\\xA0153': '\\xA0' is a non-breaking space (as pasted from a web page), "
                  "which is not a blank here: type a plain blank; the line is ignored"},
                 "CLOCK_POSN = 153 29  (default)"},
        SlipCase{"NonBreakingSpaceBetweenTheNumbers", FileKind::Settings, "CLOCK_POSN 153\xC2\xA0" "40",
                 {"'153\\xC2\\xA040' reads as x 153, y keeps its default 29: '\\xC2\\xA040' is ignored; "
                  "'\\xC2\\xA0' is a non-breaking space (as pasted from a web page), which is not a blank here: "
                  "type a plain blank"},
                 "CLOCK_POSN = 153 29  (line 1)"},
        SlipCase{"NonBreakingSpaceAfterASwitch", FileKind::Settings, "ENABLE_RADAR 0\xC2\xA0",
                 {"'0\\xC2\\xA0' reads as on: '\\xC2\\xA0' is a non-breaking space (as pasted from a web page), "
                  "which is not a blank here: type a plain blank"},
                 "ENABLE_RADAR = on  (line 1)"},
        SlipCase{"NonBreakingSpacesInAColour", FileKind::Colours, "HUD_COLOUR_RED 255\xC2\xA0" "0\xC2\xA0" "0",
                 {"'255\\xC2\\xA00\\xC2\\xA00' is read only in part: 255 was read, '\\xC2\\xA00\\xC2\\xA00' "
                  "is ignored, the other components keep their defaults; '\\xC2\\xA0' is a non-breaking space (as "
                  "pasted from a web page), which is not a blank here: type a plain blank"},
                 "HUD_COLOUR_RED = 255 38 41 255  (line 1)"},
        SlipCase{"UnicodeMinus", FileKind::Settings, "CLOCK_POSN \xE2\x88\x92" "20 29",
                 {"'\\xE2\\x88\\x9220 29' is not a number: the default 153 29 is used; '\\xE2\\x88\\x92' is a "
                  "Unicode minus sign (as pasted from a web page), which is not a '-' here: type a plain minus"},
                 "CLOCK_POSN = 153 29  (default: '\\xE2\\x88\\x9220 29' on line 1 is not a number)"},
        SlipCase{"EnDashForAMinus", FileKind::Settings, "WANTED_LEVEL_STAR_SPACE \xE2\x80\x93" "46",
                 {"'\\xE2\\x80\\x9346' is not a number: the default 46 is used; '\\xE2\\x80\\x93' is an en dash "
                  "(as pasted from a web page), which is not a '-' here: type a plain minus"},
                 "WANTED_LEVEL_STAR_SPACE = 46  (default: '\\xE2\\x80\\x9346' on line 1 is not a number)"},
        // The byte of a non-breaking space inside another UTF-8 letter ('\xC3\xA0' is an a with a grave) is none.
        SlipCase{"LetterEndingInTheByteOfANonBreakingSpace", FileKind::Settings, "AREA_NAME_POSN 20 caf\xC3\xA0",
                 {"'20 caf\\xC3\\xA0' reads as x 20, y keeps its default 50: 'caf\\xC3\\xA0' is ignored"},
                 "AREA_NAME_POSN = 20 50  (line 1)"}),
    SlipName);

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
        FileCase{"ReadInPart", FileKind::Settings, "WANTED_LEVEL_STAR_SPACE 40abc\nMONEY_POSN 1e+ 5\n",
                 {"quillon.dat:1: warning: '40abc' is read only in part: 40 was read, 'abc' is ignored",
                  "quillon.dat:2: warning: '1e+ 5' is not a number the game can read (out of range or unfinished): the "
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
                  "quillon.dat:1: warning: the spacing 0 prints every star on the same place: they show as one",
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
        // A value scaled for a 2160-pixel screen must stay finite; the
        // border may be negative.
        FileCase{"TooLarge", FileKind::Settings, "CLOCK_SCALE 2e35 1\nTEXT_BOX_BORDER_SIZE -20\n",
                 {"quillon.dat:1: warning: 2e+35 is so large that at a screen height of 2160 pixels it scales to "
                  "infinity: the game would be handed an infinite text scale"}},
        // The radar's y counts from the bottom with RADAR_TOP 0.
        FileCase{"MirroredRadar", FileKind::Settings, "PLANE_RADAR_POSN 20 -10\nRADAR_TOP 0\n",
                 {"quillon.dat:1: warning: y -10 (from the bottom edge) is 10 units beyond the bottom edge"}},
        FileCase{"Utf16", FileKind::Settings, std::string("\xFF\xFE" "E\0N\0A\0B\0L\0E\0_\0R\0A\0D\0A\0R\0 \0" "0\0\r\0\n\0", 34),
                 {"quillon.dat:1: warning: the file is saved as UTF-16 (\"Unicode\" in Notepad): the plug-in reads no "
                  "key of it, so every value is its default; save it as ANSI or UTF-8 (in Notepad: File, Save as, "
                  "Encoding)"}}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Colours, CheckerTest,
    ::testing::Values(
        FileCase{"Clean", FileKind::Colours, "HUD_COLOUR_RED 1 2 3 4\nHUD_COLOUR_GREEN 1 2 3 # alpha stays\n", {}},
        FileCase{"Problems", FileKind::Colours,
                 "HUD_COLOUR_RD 1 2 3\nHUD_COLOUR_RED 200,10\nHUD_COLOUR_RED 1\nHUD_COLOUR_BLUE 0xFF 0 0\n"
                 "HUD_COLOUR_GREY 300 -1 1.5\nHUD_COLOUR_BLACK red\nHUD_COLOUR_WHITE 1 2 3 4 5\nCLOCK_POSN 1 2\n",
                 {"hudcolor.dat:1: warning: unknown key 'HUD_COLOUR_RD' (did you mean 'HUD_COLOUR_RED'?); the line is ignored",
                  "hudcolor.dat:2: warning: separate the numbers with blanks: '200,10' sets red only, the other "
                  "components keep their defaults (write 200 10)",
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

// Looks at the list of effective values alone, with one text for each kind of file, and leaves the
// warnings of these texts to the cases above.
TEST(CheckerTest, ListsTheValueTheGameGetsForEveryKey) {
  // Mixes the ways a value can come about: read in part, given twice, given in full, and not given
  // at all, which leaves the default.
  const Report settings = CheckText("quillon.dat", FileKind::Settings,
                                    "WEAPON_ICON_POSN 200,30\nRADAR_TOP no\nRADAR_TOP yes\nRELOAD_SETTINGS 116\n");
  EXPECT_EQ(EffectiveLine(settings, "WEAPON_ICON_POSN"), "WEAPON_ICON_POSN = 200 20  (line 1)");
  EXPECT_EQ(EffectiveLine(settings, "RADAR_TOP"), "RADAR_TOP = off  (line 2)");
  EXPECT_EQ(EffectiveLine(settings, "RELOAD_SETTINGS"), "RELOAD_SETTINGS = 116 (F5)  (line 4)");
  EXPECT_EQ(EffectiveLine(settings, "WEAPON_AMMO_SCALE"), "WEAPON_AMMO_SCALE = 0.85 1.6  (default)");
  EXPECT_EQ(EffectiveLine(settings, "RADIO_NAME_TOP"), "RADIO_NAME_TOP = off  (default)");

  // The list shows the components after the cut to 8 bits, 44 and 255, and not the 300 and -1 of
  // the file. Blue and alpha are not given and keep their defaults, 150 and 255.
  const Report colours = CheckText("hudcolor.dat", FileKind::Colours, "HUD_COLOUR_GREY 300 -1\n");
  EXPECT_EQ(EffectiveLine(colours, "HUD_COLOUR_GREY"), "HUD_COLOUR_GREY = 44 255 150 255  (line 1)");
  EXPECT_EQ(EffectiveLine(colours, "HUD_COLOUR_YELLOW"), "HUD_COLOUR_YELLOW = 255 255 0 255  (default)");

  // "01" is compared as a number, so the leading zero does not keep it from being the 1 that
  // switches this on.
  const Report ini = CheckText("Endurix.ini", FileKind::Ini, "[Settings]\nDisableForBikes=01\n");
  EXPECT_EQ(EffectiveLine(ini, "DisableForBikes"), "DisableForBikes = 1 (on: vehicles keep the game's sprint)  (line 2)");
}

// The values a file sets come first, in the order of its lines; the
// warnings alone are also there for a log.
TEST(CheckerTest, ListsTheValuesInFileOrder) {
  const Report report = CheckText("quillon.dat", FileKind::Settings,
                                  "MONEY_POSN 1 2\n# note\nRADAR_TOP off\nCLOCK_POSN 3 4\nMONEY_POSN 5 6\n");
  std::vector<std::string> keys;
  std::istringstream text(report.text);
  // Stops after four keys: the three that the file sets and the first one after them. That is
  // enough to see where the values of the file end and the defaults begin, without tying the test
  // to the whole list.
  for (std::string line; std::getline(text, line) && keys.size() < 4;) {
    // Takes the indented lines only and cuts out the key, which runs from column 2 to the next
    // blank. In "  MONEY_POSN = 1 2" that blank is at 12, so 12 - 2 = 10 characters are copied.
    if (line.rfind("  ", 0) == 0) keys.push_back(line.substr(2, line.find(' ', 2) - 2));
  }
  // ENABLE_COLORS is not in the file; it leads the keys that keep their defaults, so a change of
  // the first of those keys has to be followed here.
  EXPECT_EQ(keys, (std::vector<std::string>{"MONEY_POSN", "RADAR_TOP", "CLOCK_POSN", "ENABLE_COLORS"}));
  // warningText holds the warning lines and nothing else, each with its line end, including the
  // last one.
  EXPECT_EQ(report.warningText,
            "quillon.dat:3: warning: 'off' reads as on: " + kOffHint + "\n"
            "quillon.dat:5: warning: 'MONEY_POSN' is given again: the first line (1) counts and this one is ignored\n");
}

// Every layout value of the record is judged by what it is, and nothing else.
TEST(CheckerTest, EveryLayoutKeyHasItsRole) {
  // Counts the fields that need a role while the loop goes over them, for the comparison with the
  // size of the table at the end.
  std::size_t layoutValues = 0;
  for (const config::SettingField& field : config::kHudSettingFields) {
    // Float and Pair are the kinds that hold positions and sizes; a field of another kind, such as
    // a switch, must have no entry in the layout table.
    const bool layout = field.kind == config::SettingKind::Float || field.kind == config::SettingKind::Pair;
    layoutValues += layout ? 1 : 0;
    // Works in both directions: a layout field without an entry fails, and so does an entry for a
    // field that is no layout value. A new Float or Pair setting therefore needs its line in the
    // layout table too.
    EXPECT_EQ(FindLayoutKey(field.key) != nullptr, layout) << field.key;
    if (const LayoutKey* entry = FindLayoutKey(field.key)) {
      // A single number stands on one axis, a pair on both.
      const int axes = (entry->x != From::None ? 1 : 0) + (entry->y != From::None ? 1 : 0);
      // A pair whose entry leaves one axis at From::None would have that number judged against no
      // edge, and a single number with both axes set would claim a second number that does not
      // exist.
      EXPECT_EQ(axes, field.kind == config::SettingKind::Pair ? 2 : 1) << field.key;
    }
  }
  // The loop starts from the settings and so cannot see an entry whose key no setting has. As each
  // layout field was found above, a surplus entry shows up here as a count that is too high.
  EXPECT_EQ(kLayoutKeyCount, layoutValues);
}

// Reads the bytes unchanged, in binary mode, since line ends matter to the checker. A file that
// cannot be opened gives an empty string, so the caller has to test for that. The path is relative
// to the source folder, which the build passes in as a macro.
std::string ReadShipped(const char* relative) {
  std::ifstream file(std::string(QUILLON_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Guards the data files against the checker and the checker against the data files: a new warning
// that fires on a shipped line fails here, as does an edit that brings a problem into one of them.
TEST(CheckerTest, TheShippedFilesHaveNoProblem) {
  struct Shipped {
    const char* path;
    FileKind kind;
    // How many keys the shipped file sets, written by hand: a key added to or removed from the
    // file needs this number changed with it.
    std::size_t keys;
  };
  for (const Shipped& shipped : {Shipped{"data/Quillon/quillon.dat", FileKind::Settings, 82},
                                 Shipped{"data/Quillon/hudcolor.dat", FileKind::Colours, 15},
                                 Shipped{"data/Endurix.ini", FileKind::Ini, 1}}) {
    const std::string text = ReadShipped(shipped.path);
    // An empty text has no keys to be warned about, so a wrong path must not get as far as the
    // checks below. ASSERT leaves the whole test, so the files after this one are not looked at
    // either.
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

// Only the last part of the path decides, after a slash or a backslash, and upper and lower case
// are the same.
TEST(CheckerTest, KindFollowsTheFileName) {
  EXPECT_EQ(KindFromFileName("C:\\Games\\GTA\\Quillon\\QUILLON.DAT"), FileKind::Settings);
  EXPECT_EQ(KindFromFileName("game/Quillon/hudcolor.dat"), FileKind::Colours);
  EXPECT_EQ(KindFromFileName("endurix.ini"), FileKind::Ini);
  // The whole name must match, so a backup copy has no kind by its name; its keys can still tell
  // it, as in the program test with hudcolor.dat.bak.
  EXPECT_EQ(KindFromFileName("quillon.dat.bak"), std::nullopt);
  // A word may be spelled in more than one way, "colors" here and "colours" on the command line
  // below. An unknown word gives no kind rather than a default one.
  EXPECT_EQ(KindFromWord("colors"), FileKind::Colours);
  EXPECT_EQ(KindFromWord("hud"), std::nullopt);
}

// A copy named otherwise is known by the keys most of its lines hold.
TEST(CheckerTest, KindFollowsTheKeys) {
  struct Case {
    const char* text;
    // Empty where the keys do not decide: no known key at all, or a tie.
    std::optional<FileKind> kind;
  };
  // The first text has two settings keys against one colour key, so a single stray line does not
  // turn the result. With one key of each there is no majority, and no kind is guessed.
  const Case cases[] = {
      {"# layout\nCLOCK_POSN 1 2\nHUD_COLOUR_RED 1\nRADAR_TOP 0\n", FileKind::Settings},
      {"\xEF\xBB\xBFHUD_COLOUR_RED 1 2 3\nHUD_COLOUR_BLUE 4\n", FileKind::Colours},
      {"; sprint\n[Settings]\nDisableForBikes=1\n", FileKind::Ini},
      {"\xFF\xFE" "C\0L\0O\0C\0K\0_\0P\0O\0S\0N\0 \0" "1\0\n\0", FileKind::Settings},
      {"hello\nworld\n", std::nullopt},
      {"CLOCK_POSN 1\nHUD_COLOUR_RED 1\n", std::nullopt},  // as many of each
  };
  for (const Case& c : cases) {
    // length() stops at the first zero byte, which in the UTF-16 text comes after 3 bytes: the
    // mark's two and the C. Adding 21 makes 24, which is the mark and the eleven 2-byte units of
    // CLOCK_POSN and its blank. The number fits this one text, so another text that starts with
    // \xFF would need its own.
    const std::string text(c.text, std::char_traits<char>::length(c.text) + (c.text[0] == '\xFF' ? 21 : 0));
    EXPECT_EQ(KindFromText(text), c.kind) << c.text;
  }
}

// The program: 0 for clean files, 1 with warnings, 2 when one cannot be read;
// what it prints on standard output and on standard error.
struct ProgramRun {
  // The exit code of the program, or -1 when it did not end by exiting, for example when a signal
  // stopped it.
  int status;
  std::string out, err;
};

// Fetches what a run has printed. A file that does not exist reads as empty, the same as a run
// that printed nothing.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A folder of this process's own under the temporary folder, so that runs
// of the suite at the same time never share the files named below; it goes
// when the program ends.
const std::string& OwnFolder() {
  struct Folder {
    // The path is ready here although it is declared further down, because members are initialised
    // before the constructor's body runs. A folder that already exists is no error, but one that
    // cannot be made throws.
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() {
      // With an error code remove_all reports a failure instead of throwing it; an exception
      // leaving a destructor would end the program. A folder that stays behind does not matter to
      // the results.
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
    // The process number sets runs at the same time apart. The slash at the end is part of the
    // path, so callers append a file name directly.
    const std::string path = ::testing::TempDir() + "quillon-check-test-" + std::to_string(getpid()) + "/";
  };
  // Made on the first call and destroyed at the program's normal end, so all tests of one process
  // share the folder and the returned reference stays valid while they run.
  static const Folder folder;
  return folder.path;
}

// Runs the real program through the shell and waits for it. The arguments go into the command line
// as they are, so a path with blanks or brackets must come quoted, as Write returns it.
ProgramRun RunChecker(const std::string& arguments) {
  // Each run overwrites the same two files. That works because both are read before the function
  // returns, and it means two runs must not overlap within one process.
  const std::string out = OwnFolder() + "checker.out", err = OwnFolder() + "checker.err";
  const std::string command = std::string(QUILLON_CHECK_PROGRAM) + " " + arguments + " >" + out + " 2>" + err;
  const int status = std::system(command.c_str());
  // system() gives a wait status and not the exit code, which has to be taken out with
  // WEXITSTATUS; that is only defined when WIFEXITED holds. The -1 otherwise matches none of the
  // statuses the tests expect.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

class CheckerProgramTest : public ::testing::Test {
 protected:
  // Returns the path in single quotes, ready for RunChecker, so the shell takes "quillon (2).dat"
  // as one argument. The program sees and prints the path without them: compare its output with
  // dir_ + name, not with this result. A name must not hold a single quote itself.
  std::string Write(const std::string& name, const std::string& text) {
    // The stream is a temporary that ends with this statement, which flushes and closes the file
    // before the checker is started on it.
    std::ofstream(dir_ + name, std::ios::binary) << text;
    return "'" + dir_ + name + "'";
  }
  // The same folder for each test of the process, and it is not emptied in between. A test may
  // find files of an earlier one, so no test should write the "missing.dat" that others expect not
  // to exist.
  const std::string dir_ = OwnFolder();
};

// Goes through the three statuses and the ways to settle the kind: by the file's name, and by
// --kind with its word after a blank or after an equals sign.
TEST_F(CheckerProgramTest, ExitStatus) {
  EXPECT_EQ(RunChecker(std::string(QUILLON_SOURCE_DIR) + "/data/Quillon/quillon.dat").status, 0);
  // A warning is enough for status 1, although the file was read and its values are listed.
  EXPECT_EQ(RunChecker(Write("quillon.dat", "ENABLE_RADAR off\n")).status, 1);
  EXPECT_EQ(RunChecker("--kind colours " + Write("my-colours.txt", "HUD_COLOUR_RED 1,2\n")).status, 1);
  EXPECT_EQ(RunChecker("--kind=ini " + Write("my.ini", "[Settings]\nDisableForBikes=1\n")).status, 0);
  EXPECT_EQ(RunChecker(Write("unnamed.txt", "hello\n")).status, 2);  // no kind
  // The quillon.dat written above still exists, so the 2 comes from the unknown word "hud" and not
  // from a missing file. Its name would have given a kind, but a wrong --kind is not passed over
  // in favour of it.
  EXPECT_EQ(RunChecker("--kind hud " + dir_ + "quillon.dat").status, 2);
}

// Both end with status 2, so only the text on standard error tells them apart. It repeats the path
// just as it was given.
TEST_F(CheckerProgramTest, AMissingFileAndAFolderAreToldApart) {
  const ProgramRun missing = RunChecker(dir_ + "missing.dat");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "quillon-check: " + dir_ + "missing.dat: no such file\n");
  // dir_ ends in a slash, so the added dot names the folder itself.
  const ProgramRun folder = RunChecker(dir_ + ".");
  EXPECT_EQ(folder.status, 2);
  EXPECT_EQ(folder.err, "quillon-check: " + dir_ + ".: is a folder, not a file; name the file in it (quillon.dat, "
                        "hudcolor.dat or Endurix.ini)\n");
}

// Several files in one call, each checked as what its keys say, the worst
// status counting.
TEST_F(CheckerProgramTest, ChecksEachFileOfTheCall) {
  // Neither name is one the checker knows, so the kind has to come from the one key in each text.
  const std::string settings = Write("quillon (2).dat", "ENABLE_RADAR 0\n");
  const std::string colours = Write("hudcolor.dat.bak", "HUD_COLOUR_RED 1,2\n");
  const ProgramRun run = RunChecker(settings + " " + colours);
  // A clean file and one with warnings: 0 and 1 give 1.
  EXPECT_EQ(run.status, 1);
  // The two lines are searched as one piece, so the result must follow directly after the line
  // that says how the file was checked. Both start with the bare path, without the shell's quotes.
  EXPECT_NE(run.out.find(dir_ + "quillon (2).dat: checked as a settings file (quillon.dat), by its keys\n" + dir_ +
                         "quillon (2).dat: no problems found\n"),
            std::string::npos)
      << run.out;
  // Only the start of the warning is compared; its full wording is pinned by the colour cases
  // above.
  EXPECT_NE(run.out.find(dir_ + "hudcolor.dat.bak: checked as a colour file (hudcolor.dat), by its keys\n" + dir_ +
                         "hudcolor.dat.bak:1: warning: separate the numbers"),
            std::string::npos)
      << run.out;
  // A file that cannot be read outweighs a clean one, so the call gives 2 even though the first
  // file has no problem.
  EXPECT_EQ(RunChecker(settings + " " + dir_ + "missing.dat").status, 2);
}

}  // namespace
}  // namespace check
