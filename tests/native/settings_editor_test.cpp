// The layout editor's settings editor: each edit changes only the value's
// characters on the key's first line (or appends the key), refuses what it
// cannot write, reads damaged files as the plug-in does, and undoes.
#include "settings_editor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace studio {
namespace {

// One edit: SetNumber when `component` >= 0, SetSwitch when `text` is "on"
// or "off" and `component` is kSwitch, else SetValue.
constexpr int kSwitch = -1;
// A component below zero picks the call rather than a number: -1 goes to SetSwitch, and -2, like
// any other negative value, falls through to SetValue in Apply.
constexpr int kValue = -2;

struct Edit {
  const char* key;
  int component;
  const char* text;
};

// Turns one table row into one editor call, so the in-place and refusal tables share the same row
// format. The returned status is passed on unread, because the two tests expect different ones.
EditStatus Apply(Editor& editor, const Edit& edit) {
  if (edit.component >= 0) return editor.SetNumber(edit.key, edit.component, edit.text);
  // Any text other than exactly "on" switches off, so a misspelt row would quietly test the off
  // case.
  if (edit.component == kSwitch) return editor.SetSwitch(edit.key, std::string(edit.text) == "on");
  return editor.SetValue(edit.key, edit.text);
}

// Tells InPlaceTest which file to load and compare. It has to agree with the file the editor picks
// for the same key, or the test would look at a text the edit never touched.
File FileOf(const Edit& edit) {
  // rfind with position 0 can only match at the very start, which makes this a "starts with" test:
  // HUD_COLOUR_RED goes to the colours, RADAR_POSN to the settings.
  return std::string(edit.key).rfind("HUD_COLOUR_", 0) == 0 ? File::Colours : File::Settings;
}

// The texts are whole files, not single lines, so neighbouring lines, comments and line ends are
// compared too. The name becomes part of the test's name, so it must be unique within the table
// and hold only letters, digits and underscores.
struct EditCase {
  const char* name;
  std::string before;
  Edit edit;
  std::string after;
};

// GoogleTest finds this overload through the namespace of EditCase, so it must stay beside the
// type. Without it a failure would print the raw bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class InPlaceTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(InPlaceTest, ChangesOnlyTheValue) {
  const EditCase& c = GetParam();
  Editor editor;
  editor.Load(FileOf(c.edit), c.before);
  // Changed is demanded of every row, so a row whose new value already reads the same cannot
  // belong in this table; such rows go to RefusalTest as Unchanged.
  EXPECT_EQ(Apply(editor, c.edit), EditStatus::Changed);
  // The comparison is byte for byte. Where a key has to be appended, the numbers not given come
  // from the defaults: setting x of RADAR_POSN to 1 in a file without that key writes "RADAR_POSN
  // 1 130". A last line that had no line end leaves the appended line without one as well.
  EXPECT_EQ(editor.Text(FileOf(c.edit)), c.after);
  // Undo must also take away what the edit added, such as an appended line or filled-in defaults,
  // not merely put the old number back.
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(editor.Text(FileOf(c.edit)), c.before);
}

std::string CaseName(const ::testing::TestParamInfo<EditCase>& param) { return param.param.name; }

// Reading stops at the first character that fits no number, and the edit starts from what was
// read. In "200,30" only 200 counts, so y goes in behind it and ",30" stays: "200 30,30". For
// "HUD_COLOUR_RED 200,10" with blue set to 5, green is unread too and gets its default 38: "200 38
// 5,10". "0x52" reads as 0, and only that 0 is replaced, giving "116x52". The word "off" reads as
// on, so switching off has to write 0 in its place.
INSTANTIATE_TEST_SUITE_P(
    Values, InPlaceTest,
    ::testing::Values(
        EditCase{"PairX", "# radar\nRADAR_POSN 105 130 # centre\nCLOCK_POSN 1 2\n", {"RADAR_POSN", 0, "205"},
                 "# radar\nRADAR_POSN 205 130 # centre\nCLOCK_POSN 1 2\n"},
        EditCase{"PairYKeepsTabsEqualsAndCrlf", "RADAR_POSN=\t105\t130\r\nX 1\r\n", {"RADAR_POSN", 1, "99.5"},
                 "RADAR_POSN=\t105\t99.5\r\nX 1\r\n"},
        EditCase{"FirstLineCounts", "RADAR_POSN 1 2\nRADAR_POSN 3 4\n", {"RADAR_POSN", 0, "9"},
                 "RADAR_POSN 9 2\nRADAR_POSN 3 4\n"},
        EditCase{"NumberWithExponent", "RADAR_WIDTH_HALF 9.3e1 ; x\n", {"RADAR_WIDTH_HALF", 0, "100"},
                 "RADAR_WIDTH_HALF 100 ; x\n"},
        EditCase{"UnreadTailStays", "WANTED_LEVEL_STAR_SPACE 40abc\n", {"WANTED_LEVEL_STAR_SPACE", 0, "50"},
                 "WANTED_LEVEL_STAR_SPACE 50abc\n"},
        EditCase{"LastLineWithoutLineEnd", "A 1\nCLOCK_POSN 1 2", {"CLOCK_POSN", 0, "5"}, "A 1\nCLOCK_POSN 5 2"},
        // Numbers that are not read are written after those that are.
        EditCase{"MissingY", "WEAPON_ICON_POSN 200\n", {"WEAPON_ICON_POSN", 1, "30"}, "WEAPON_ICON_POSN 200 30\n"},
        EditCase{"YAfterComma", "WEAPON_ICON_POSN 200,30\n", {"WEAPON_ICON_POSN", 1, "30"},
                 "WEAPON_ICON_POSN 200 30,30\n"},
        EditCase{"NothingReadable", "RADAR_POSN abc\n", {"RADAR_POSN", 1, "7"}, "RADAR_POSN 105 7 abc\n"},
        EditCase{"UnfinishedExponent", "RADAR_POSN 1e\n", {"RADAR_POSN", 0, "7"}, "RADAR_POSN 7 1e\n"},
        EditCase{"EmptyValue", "RADAR_POSN\n", {"RADAR_POSN", 0, "1"}, "RADAR_POSN 1\n"},
        EditCase{"EmptyValueBeforeComment", "RADAR_POSN# c\n", {"RADAR_POSN", 1, "7"}, "RADAR_POSN 105 7# c\n"},
        EditCase{"EmptyValueAfterEquals", "RADAR_POSN = \r\n", {"RADAR_POSN", 0, "1"}, "RADAR_POSN = 1\r\n"},
        EditCase{"ReloadKeyAfterHexadecimal", "RELOAD_SETTINGS 0x52\n", {"RELOAD_SETTINGS", 0, "116"},
                 "RELOAD_SETTINGS 116x52\n"},
        EditCase{"ReloadKeyOverAWord", "RELOAD_SETTINGS yes\n", {"RELOAD_SETTINGS", 0, "82"},
                 "RELOAD_SETTINGS 82 yes\n"},
        EditCase{"ColourBlueAfterComma", "HUD_COLOUR_RED 200,10\n", {"HUD_COLOUR_RED", 2, "5"},
                 "HUD_COLOUR_RED 200 38 5,10\n"},
        EditCase{"ColourAlpha", "HUD_COLOUR_RED 1 2 3 # x\n", {"HUD_COLOUR_RED", 3, "9"}, "HUD_COLOUR_RED 1 2 3 9 # x\n"},
        EditCase{"ColourGreen", "HUD_COLOUR_GREEN\t300 157 67 255\n", {"HUD_COLOUR_GREEN", 1, "0"},
                 "HUD_COLOUR_GREEN\t300 0 67 255\n"},
        // Switches keep the style of their word.
        EditCase{"SwitchNoToYes", "ENABLE_RADAR no # off\n", {"ENABLE_RADAR", kSwitch, "on"}, "ENABLE_RADAR yes # off\n"},
        EditCase{"SwitchUpperCase", "ENABLE_RADAR FALSE\n", {"ENABLE_RADAR", kSwitch, "on"}, "ENABLE_RADAR TRUE\n"},
        EditCase{"SwitchOffWordThatReadsOn", "ENABLE_RADAR off\n", {"ENABLE_RADAR", kSwitch, "off"}, "ENABLE_RADAR 0\n"},
        EditCase{"SwitchEmptyValue", "RADAR_TOP\r\n", {"RADAR_TOP", kSwitch, "off"}, "RADAR_TOP 0\r\n"},
        EditCase{"SwitchText", "ENABLE_RADAR=1 ; radar\n", {"ENABLE_RADAR", kValue, "false"}, "ENABLE_RADAR=false ; radar\n"},
        EditCase{"ValueBothNumbers", "CLOCK_POSN 1 2\n", {"CLOCK_POSN", kValue, "10 20"}, "CLOCK_POSN 10 20\n"},
        EditCase{"ValueFirstNumberOnly", "CLOCK_POSN 1 2\n", {"CLOCK_POSN", kValue, "10"}, "CLOCK_POSN 10 2\n"},
        EditCase{"ValueColour", "HUD_COLOUR_BLUE 20 25 200 255\n", {"HUD_COLOUR_BLUE", kValue, "1 2 3"},
                 "HUD_COLOUR_BLUE 1 2 3 255\n"},
        // A key without a line that counts is appended in the file's line ends.
        EditCase{"AppendAfterLf", "CLOCK_POSN 1 2\n", {"RADAR_POSN", 0, "1"}, "CLOCK_POSN 1 2\nRADAR_POSN 1 130\n"},
        EditCase{"AppendAfterCrlf", "# c\r\nCLOCK_POSN 1 2\r\n", {"RADAR_POSN", 1, "1"},
                 "# c\r\nCLOCK_POSN 1 2\r\nRADAR_POSN 105 1\r\n"},
        EditCase{"AppendWithoutFinalLineEnd", "# c\r\nCLOCK_POSN 1 2", {"RADIO_NAME_TOP", kSwitch, "on"},
                 "# c\r\nCLOCK_POSN 1 2\r\nRADIO_NAME_TOP 1"},
        EditCase{"AppendToCarriageReturnsOnly", "# c\rCLOCK_POSN 1 2\r", {"RADAR_POSN", 0, "1"},
                 "# c\rCLOCK_POSN 1 2\r\nRADAR_POSN 1 130"},
        EditCase{"AppendToEmptyFile", "", {"HUD_COLOUR_BLUE", 2, "7"}, "HUD_COLOUR_BLUE 20 25 7 255\n"},
        EditCase{"AppendBehindByteOrderMark", "\xEF\xBB\xBFRADAR_POSN 1 2\n", {"RADAR_POSN", 0, "9"},
                 "\xEF\xBB\xBFRADAR_POSN 1 2\nRADAR_POSN 9 130\n"},
        EditCase{"AppendBehindLowerCaseKey", "radar_top 0\n", {"RADAR_TOP", kSwitch, "off"},
                 "radar_top 0\nRADAR_TOP 0\n"}),
    CaseName);

// An edit that must leave no trace, with the status that explains why. Unchanged belongs here too:
// the value is valid, but writing it would make no difference to what is read.
struct RefusalCase {
  const char* name;
  std::string text;
  Edit edit;
  EditStatus status;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, LeavesTheTextAndTheHistory) {
  const RefusalCase& c = GetParam();
  Editor editor;
  // Both files get the same text, so a row need not say where its key belongs, and a write to
  // either file would show.
  editor.Load(File::Settings, c.text);
  editor.Load(File::Colours, c.text);
  EXPECT_EQ(Apply(editor, c.edit), c.status);
  EXPECT_EQ(editor.Text(File::Settings), c.text);
  EXPECT_EQ(editor.Text(File::Colours), c.text);
  // Loading is no undo step, and a refused edit must not leave an empty one behind, or the user's
  // next undo would appear to do nothing.
  EXPECT_FALSE(editor.CanUndo());
}

std::string RefusalName(const ::testing::TestParamInfo<RefusalCase>& param) { return param.param.name; }

// The key table decides what is known, not the text: RADR_TOP is refused although the file has a
// line for it. A component must exist for its kind, so a pair takes 0 and 1 but not 2. 1e39 is a
// well-formed number but lies above the largest float, about 3.4e38. Unchanged compares values
// rather than characters: 1 equals the "1.0" in the file, and 105 equals the default of a key that
// has no line.
INSTANTIATE_TEST_SUITE_P(
    Edits, RefusalTest,
    ::testing::Values(
        RefusalCase{"UnknownKey", "RADR_TOP 1\n", {"RADR_TOP", kSwitch, "off"}, EditStatus::UnknownKey},
        RefusalCase{"LowerCaseKey", "", {"radar_posn", 0, "1"}, EditStatus::UnknownKey},
        RefusalCase{"NumberOfASwitch", "", {"RADAR_TOP", 0, "1"}, EditStatus::BadValue},
        RefusalCase{"SwitchOfANumber", "", {"RADAR_POSN", kSwitch, "on"}, EditStatus::BadValue},
        RefusalCase{"ThirdNumberOfAPair", "", {"RADAR_POSN", 2, "1"}, EditStatus::BadValue},
        RefusalCase{"SecondNumberOfANumber", "", {"TEXT_BOX_WIDTH", 1, "1"}, EditStatus::BadValue},
        RefusalCase{"TwoNumbers", "", {"RADAR_POSN", 0, "1 2"}, EditStatus::BadValue},
        RefusalCase{"LeadingBlank", "", {"RADAR_POSN", 0, " 1"}, EditStatus::BadValue},
        RefusalCase{"UnfinishedNumber", "", {"RADAR_POSN", 0, "1e"}, EditStatus::BadValue},
        RefusalCase{"NoNumber", "", {"RADAR_POSN", 0, "abc"}, EditStatus::BadValue},
        RefusalCase{"TooLargeForAFloat", "", {"RADAR_POSN", 0, "1e39"}, EditStatus::BadValue},
        RefusalCase{"EmptyNumber", "", {"RADAR_POSN", 0, ""}, EditStatus::BadValue},
        RefusalCase{"FractionalReloadKey", "", {"RELOAD_SETTINGS", 0, "82.5"}, EditStatus::BadValue},
        RefusalCase{"ColourAbove255", "", {"HUD_COLOUR_RED", 0, "256"}, EditStatus::BadValue},
        RefusalCase{"NegativeColour", "", {"HUD_COLOUR_RED", 0, "-1"}, EditStatus::BadValue},
        RefusalCase{"FractionalColour", "", {"HUD_COLOUR_RED", 0, "1.5"}, EditStatus::BadValue},
        RefusalCase{"ThreeNumbersOfAPair", "", {"RADAR_POSN", kValue, "1 2 3"}, EditStatus::BadValue},
        RefusalCase{"SwitchTextWithComment", "", {"RADAR_TOP", kValue, "0 # off"}, EditStatus::BadValue},
        RefusalCase{"SwitchTextWithTrailingBlank", "", {"RADAR_TOP", kValue, "0 "}, EditStatus::BadValue},
        RefusalCase{"EmptySwitchText", "", {"RADAR_TOP", kValue, ""}, EditStatus::BadValue},
        // What the plug-in already reads is not written again.
        RefusalCase{"DefaultOfAnAbsentKey", "", {"RADAR_POSN", 0, "105"}, EditStatus::Unchanged},
        RefusalCase{"SameNumberOtherText", "RADAR_POSN 1.0 2\n", {"RADAR_POSN", 0, "1"}, EditStatus::Unchanged},
        RefusalCase{"SwitchAlreadyOn", "ENABLE_RADAR off\n", {"ENABLE_RADAR", kSwitch, "on"}, EditStatus::Unchanged},
        RefusalCase{"SameSwitchText", "ENABLE_RADAR no\n", {"ENABLE_RADAR", kValue, "no"}, EditStatus::Unchanged},
        // With carriage returns only, the switch's value runs on over the
        // lines an editor shows after it.
        RefusalCase{"SwitchOverLoneCarriageReturns", "ENABLE_RADAR 1\rRADAR_TOP 0\r", {"ENABLE_RADAR", kSwitch, "off"},
                    EditStatus::WouldLoseText}),
    RefusalName);

// Binary mode keeps carriage returns, which text mode on Windows would drop. A file that cannot be
// opened gives an empty string; the shipped-file test then fails on its line count, since an edit
// has to append.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Splits at line feeds only, so a carriage return stays at the end of its line and a changed line
// end counts as a changed line. A line feed at the very end adds no empty line, so its presence or
// absence does not show here.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Every key of the shipped files: a new value changes its own line and no
// other, and undo gives the shipped text back.
TEST(ShippedFilesTest, EachEditChangesOneLine) {
  // The order matters: the loop below uses the numeric value of File as the index, so the settings
  // must stand at 0 and the colours at 1.
  const std::string shipped[] = {ReadFile(QUILLON_SOURCE_DIR "/data/Quillon/quillon.dat"),
                                 ReadFile(QUILLON_SOURCE_DIR "/data/Quillon/hudcolor.dat")};
  Editor editor;
  editor.Load(File::Settings, shipped[0]);
  editor.Load(File::Colours, shipped[1]);
  std::vector<std::string> keys;
  // The names come from the tables of the configuration code, so a key added there is tested
  // without a change here, and needs a line in the shipped file.
  for (const config::SettingField& field : config::kHudSettingFields) keys.emplace_back(field.key);
  for (const config::ColourKey& colour : config::kColourKeys) keys.emplace_back(colour.key);
  for (const std::string& name : keys) {
    SCOPED_TRACE(name);
    const Key key = *FindKey(name);
    const int file = static_cast<int>(key.file);
    const std::vector<std::string> before = Lines(shipped[file]);
    // Numbers are tried on the last component, which for a pair is y at index 1. That puts the
    // edit behind the other numbers of the line, which have to stay as they are. The shipped value
    // there must not be 7, or the status would be Unchanged.
    EditStatus status = key.kind == ValueKind::Switch ? editor.SetSwitch(name, false)
                                                       : editor.SetNumber(name, key.components - 1, "7");
    // A switch shipped as off gives Unchanged on the first try, so it is turned on instead; one of
    // the two directions has to be a real change.
    if (status == EditStatus::Unchanged && key.kind == ValueKind::Switch) status = editor.SetSwitch(name, true);
    ASSERT_EQ(status, EditStatus::Changed);
    const std::vector<std::string> after = Lines(editor.Text(key.file));
    ASSERT_EQ(after.size(), before.size()) << "every key has a line in the shipped files";
    int changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (before[i] == after[i]) continue;
      ++changed;
      // The blank after the name keeps a longer key with the same beginning from passing as this
      // one. It also requires a space, not a tab, behind the key in the shipped files.
      EXPECT_EQ(after[i].substr(0, name.size() + 1), name + " ");
    }
    EXPECT_EQ(changed, 1);
    // The next key is compared with the shipped text, not with the editor's current one, so a
    // failed undo must end the test here instead of causing false failures for the keys that
    // follow.
    ASSERT_TRUE(editor.Undo());
    ASSERT_EQ(editor.Text(key.file), shipped[file]);
  }
}

// Gives the line on which the editor found the key, counted from 1, or 0 when no line counts. The
// key's index is its place within its own file's table, so the file has to be chosen first. The
// name must be a known key, because the result of FindKey is used unchecked.
int LineOf(const Editor& editor, const char* name) {
  const Key key = *FindKey(name);
  return key.file == File::Settings ? editor.Settings().lines[key.index] : editor.Colours().lines[key.index];
}

TEST(ReadingTest, DamagedFileReadsAsThePluginReadsIt) {
  Editor editor;
  editor.Load(File::Settings,
              "ENABLE_RADAR off\nRADAR_POSN 120,150\nRADAR_POSN 1 2\nradar_top 0\r\n# CLOCK_POSN 1 2\n"
              "WANTED_LEVEL_STAR_SPACE abc\nRELOAD_SETTINGS 0x52\n");
  editor.Load(File::Colours, "HUD_COLOUR_RED 300 1\nHUD_COLOUR_RED 1 2 3 4\n\nHUD_COLOUR_BLUE 20,0\n");
  const SettingsReading& settings = editor.Settings();
  // The word "off" is not among those that switch off, so the value reads as on.
  EXPECT_TRUE(settings.values.ENABLE_RADAR);
  EXPECT_EQ(LineOf(editor, "ENABLE_RADAR"), 1);
  EXPECT_EQ(settings.values.RADAR_POSN.x, 120.0f);
  // The comma ends the reading after 120, so y keeps its default 130. The complete second line, "1
  // 2", is not consulted to fill the gap.
  EXPECT_EQ(settings.values.RADAR_POSN.y, 130.0f);
  EXPECT_TRUE(settings.values.RADAR_TOP);
  EXPECT_EQ(LineOf(editor, "RADAR_TOP"), 0);  // lower case is no key
  EXPECT_EQ(settings.values.CLOCK_POSN.x, 153.0f);
  // A line without a readable number still counts as the key's line: the value stays at the
  // default 46 while the line is reported as 6.
  EXPECT_EQ(settings.values.WANTED_LEVEL_STAR_SPACE, 46.0f);
  EXPECT_EQ(LineOf(editor, "WANTED_LEVEL_STAR_SPACE"), 6);
  EXPECT_EQ(LineOf(editor, "RADAR_POSN"), 2);
  EXPECT_EQ(LineOf(editor, "CLOCK_POSN"), 0);
  // Reading "0x52" ends at the x, which leaves 0; hexadecimal is not understood.
  EXPECT_EQ(settings.values.RELOAD_SETTINGS, 0);
  const ColoursReading& colours = editor.Colours();
  // A colour component keeps only its low eight bits: 300 - 256 = 44. Blue is missing on the line
  // and keeps its default 41, even though the second HUD_COLOUR_RED line has one.
  EXPECT_EQ(colours.values[0].r, 44);
  EXPECT_EQ(colours.values[0].g, 1);
  EXPECT_EQ(colours.values[0].b, 41);
  EXPECT_EQ(LineOf(editor, "HUD_COLOUR_RED"), 1);
  EXPECT_EQ(colours.values[13].r, 20);
  EXPECT_EQ(colours.values[13].g, 25);
  // The blank line is counted too, so the numbers match those a text editor shows.
  EXPECT_EQ(LineOf(editor, "HUD_COLOUR_BLUE"), 4);
  EXPECT_EQ(LineOf(editor, "HUD_COLOUR_YELLOW"), 0);
}

TEST(ReadingTest, KeyTableNamesEachKeyOnce) {
  EXPECT_EQ(FindKey("RADAR_POSN")->kind, ValueKind::Pair);
  EXPECT_EQ(FindKey("RADAR_TOP")->kind, ValueKind::Switch);
  EXPECT_EQ(FindKey("TEXT_BOX_WIDTH")->kind, ValueKind::Number);
  EXPECT_EQ(FindKey("RELOAD_SETTINGS")->kind, ValueKind::ReloadKey);
  EXPECT_EQ(FindKey("HUD_COLOUR_YELLOW")->index, 14);
  EXPECT_EQ(FindKey("HUD_COLOUR_YELLOW")->file, File::Colours);
  // Names must match exactly; a trailing blank is not trimmed, and the empty result tests as
  // false.
  EXPECT_FALSE(FindKey("RADAR_POSN "));
}

TEST(HistoryTest, UndoAndRedoGoOverBothFilesInOrder) {
  const std::string settings = "RADAR_POSN 1 2\n", colours = "HUD_COLOUR_RED 1 2 3\n";
  Editor editor;
  editor.Load(File::Settings, settings);
  editor.Load(File::Colours, colours);
  // Loading both files must leave nothing to undo.
  EXPECT_FALSE(editor.Undo());
  ASSERT_EQ(editor.SetNumber("RADAR_POSN", 0, "10"), EditStatus::Changed);
  ASSERT_EQ(editor.SetNumber("HUD_COLOUR_RED", 1, "20"), EditStatus::Changed);
  ASSERT_EQ(editor.SetValue("RADAR_POSN", "30 40"), EditStatus::Changed);  // one step
  EXPECT_EQ(editor.Text(File::Settings), "RADAR_POSN 30 40\n");
  EXPECT_EQ(editor.Settings().values.RADAR_POSN.y, 40.0f);

  // Undo goes back by time, not by file: settings, then colours, then settings again. The values
  // are checked next to the texts because the reading has to follow each undo as well.
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(editor.Text(File::Settings), "RADAR_POSN 10 2\n");
  EXPECT_EQ(editor.Settings().values.RADAR_POSN.x, 10.0f);
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(editor.Text(File::Colours), colours);
  EXPECT_EQ(editor.Colours().values[0].g, 2);
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(editor.Text(File::Settings), settings);
  EXPECT_FALSE(editor.CanUndo());

  // Only two of the three undone steps are redone. The third, "30 40", is still waiting, which
  // gives the new edit below something to discard.
  ASSERT_TRUE(editor.Redo());
  ASSERT_TRUE(editor.Redo());
  EXPECT_EQ(editor.Text(File::Colours), "HUD_COLOUR_RED 1 20 3\n");
  EXPECT_EQ(editor.Colours().values[0].g, 20);
  // A new edit forgets what could be redone.
  ASSERT_EQ(editor.SetSwitch("RADAR_TOP", false), EditStatus::Changed);
  EXPECT_FALSE(editor.CanRedo());
  // The switch is appended to the text as it stands after two redos, so x is 10 and the discarded
  // "30 40" does not return.
  EXPECT_EQ(editor.Text(File::Settings), "RADAR_POSN 10 2\nRADAR_TOP 0\n");
}

// Covers grouped edits, as when an element is dragged through several positions, and what a later
// load does to the shared history.
TEST(HistoryTest, StepsAndLoading) {
  Editor editor;
  // "A" is no key, so the first edit of RADAR_POSN has to append a line; the next two then change
  // that line in place.
  editor.Load(File::Settings, "A\n");
  editor.BeginStep();
  for (const char* x : {"1", "2", "3"}) ASSERT_EQ(editor.SetNumber("RADAR_POSN", 0, x), EditStatus::Changed);
  editor.EndStep();
  // The colours were never loaded, yet they can be edited: the key is appended to an empty text.
  // This edit lies between two settings edits in the history, so the load below has to remove it
  // from the middle.
  ASSERT_EQ(editor.SetNumber("HUD_COLOUR_RED", 0, "1"), EditStatus::Changed);
  ASSERT_EQ(editor.SetNumber("CLOCK_POSN", 0, "1"), EditStatus::Changed);
  EXPECT_EQ(editor.Text(File::Settings), "A\nRADAR_POSN 3 130\nCLOCK_POSN 1 29\n");

  // Loading a file forgets its edits, not those of the other file.
  editor.Load(File::Colours, "HUD_COLOUR_RED 5\n");
  // This takes back the CLOCK_POSN edit. The following undo goes straight to the grouped moves,
  // because the colour edit between them went with the load.
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(editor.Text(File::Settings), "A\nRADAR_POSN 3 130\n");
  ASSERT_TRUE(editor.Undo());  // the three moves at once
  EXPECT_EQ(editor.Text(File::Settings), "A\n");
  EXPECT_EQ(editor.Text(File::Colours), "HUD_COLOUR_RED 5\n");
  // Four edits of the settings make two steps, and both are used up; the discarded colour edit
  // must not turn up as a third.
  EXPECT_FALSE(editor.Undo());
  // With its line gone again, the key reads as its default.
  EXPECT_EQ(editor.Settings().values.RADAR_POSN.x, 105.0f);
}

}  // namespace
}  // namespace studio
