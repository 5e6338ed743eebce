// The layout editor's gestures on an element: a move changes its position
// keys by whole layout units, each the way its edge counts; a scale
// multiplies its sizes; both from the values the gesture began with, as one
// undo step. And the unpacking of the files the page carries.
#include "element_edit.h"

#include <gtest/gtest.h>

#include <string>

#include "embedded_files.h"

namespace studio {
namespace {

// Feeds settings text to an Editor, runs an ElementGesture over it and compares the whole text
// afterwards, so keys that should stay untouched are checked too. A gesture goes through Begin,
// then MoveBy or ScaleBy, then End, and Undo must bring back the text from before Begin. Move and
// scale cases are tables run by one parameterised test each. The last test covers Gunzip
// separately, with packed, cut short and inconsistent input.
struct MoveCase {
  const char* name;
  const char* element;
  int width, height;
  float dx, dy;
  std::string before, after;
};

// GoogleTest finds this through the argument's namespace and prints the case's name in messages
// instead of its raw bytes.
void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

class MoveTest : public ::testing::TestWithParam<MoveCase> {};

// The pixel offset is divided by the unit and rounded before it is applied: 100 / 1.2 = 83.3, so
// 105 becomes 188. Rounding the offset and not the result is what keeps 156.5 at a half: 12 pixels
// are 10 units, giving 166.5. Positions counted from the right or bottom change the other way, as
// in 153 - 100 / 0.8 = 28.
TEST_P(MoveTest, ChangesThePositionKeysByWholeUnits) {
  const MoveCase& c = GetParam();
  Editor editor;
  editor.Load(File::Settings, c.before);
  ElementGesture gesture;
  ASSERT_TRUE(gesture.Begin(editor, c.element, ElementGesture::Kind::Move));
  // Equal texts mark a case that must change nothing: 0.5 / 1.2 = 0.42 units rounds to 0, so the
  // status is Unchanged and no undo step may appear.
  EXPECT_EQ(gesture.MoveBy(c.dx, c.dy, c.width, c.height), c.before == c.after ? EditStatus::Unchanged : EditStatus::Changed);
  gesture.End();
  EXPECT_EQ(editor.Text(File::Settings), c.after);
  // The gesture is one step (none when it changed nothing).
  EXPECT_EQ(editor.Undo(), c.before != c.after);
  EXPECT_EQ(editor.Text(File::Settings), c.before);
  // Nothing is left after that one Undo, so neither Load nor the separate parts of the gesture
  // added steps of their own.
  EXPECT_FALSE(editor.CanUndo());
}

// A unit is 1.2 pixels at 1920 x 1080 and 1080 x 1920, 0.8 at 1280 x 720.
INSTANTIATE_TEST_SUITE_P(
    Elements, MoveTest,
    ::testing::Values(
        MoveCase{"RadarRight100Pixels", "radar", 1920, 1080, 100, 0, "RADAR_POSN 105 130\n", "RADAR_POSN 188 130\n"},
        MoveCase{"RadarDown", "radar", 1920, 1080, 0, 60, "RADAR_POSN 105 130\n", "RADAR_POSN 105 180\n"},
        MoveCase{"RadarAtTheBottomCountsFromThere", "radar", 1920, 1080, 0, 60,
                 "RADAR_TOP 0\nRADAR_POSN 105 130\n", "RADAR_TOP 0\nRADAR_POSN 105 80\n"},
        MoveCase{"ClockFromTheRight", "clock", 1280, 720, 100, -8, "CLOCK_POSN 153 29\n", "CLOCK_POSN 28 19\n"},
        MoveCase{"AreaNameFromTheRightAndBottom", "area-name", 1920, 1080, -12, -12, "AREA_NAME_POSN 25 50\n",
                 "AREA_NAME_POSN 35 60\n"},
        MoveCase{"PortraitUnits", "money", 1080, 1920, -120, 120, "MONEY_POSN 153 66\n", "MONEY_POSN 253 166\n"},
        MoveCase{"HalfUnitsKept", "health", 1920, 1080, -12, 0, "HEALTH_POSN 156.5 106\n", "HEALTH_POSN 166.5 106\n"},
        // 5 pixels are 4.17 units, 7 are 5.83.
        MoveCase{"RoundedToTheNearestUnit", "weapon-icon", 1920, 1080, -5, 7, "WEAPON_ICON_POSN 141 20\n",
                 "WEAPON_ICON_POSN 145 26\n"},
        MoveCase{"BesideTheRadarOnlyTheBoxsY", "help-text-beside-radar", 1920, 1080, 24, 12,
                 "TEXT_BOX_POSN 25 40\nTEXT_BOX_POSN_X_WITH_RADAR 231\n",
                 "TEXT_BOX_POSN 25 50\nTEXT_BOX_POSN_X_WITH_RADAR 251\n"},
        MoveCase{"SubtitlesOnlyUpAndDown", "subtitles", 1920, 1080, 500, -24, "SUBTITLES_POSN_Y 60\n",
                 "SUBTITLES_POSN_Y 80\n"},
        MoveCase{"AbsentKeyAppended", "stats-box", 1920, 1080, 12, 0, "# mine\n", "# mine\nSTATS_BOX_POSN 20 10\n"},
        MoveCase{"LessThanHalfAUnit", "radar", 1920, 1080, 0.5f, -0.5f, "RADAR_POSN 105 130\n",
                 "RADAR_POSN 105 130\n"}),
    [](const ::testing::TestParamInfo<MoveCase>& param) { return std::string(param.param.name); });

TEST(GestureTest, EachMoveCountsFromWhereTheGestureBegan) {
  Editor editor;
  editor.Load(File::Settings, "RADAR_POSN 105 130 # mine\n");
  ElementGesture gesture;
  ASSERT_TRUE(gesture.Begin(editor, "radar", ElementGesture::Kind::Move));
  // Each offset is the total since Begin, not an addition to the last. Only the final 100 pixels
  // count, giving 105 + 83 = 188; added up, the four would give 105 + 168 = 273.
  for (float dx : {12.0f, 60.0f, 30.0f, 100.0f}) gesture.MoveBy(dx, 0, 1920, 1080);
  gesture.End();
  EXPECT_EQ(editor.Text(File::Settings), "RADAR_POSN 188 130 # mine\n");
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(editor.Text(File::Settings), "RADAR_POSN 105 130 # mine\n");
}

TEST(GestureTest, AnElementWithoutKeysOfTheKindBeginsNothing) {
  Editor editor;
  ElementGesture gesture;
  EXPECT_FALSE(gesture.Begin(editor, "script-menu", ElementGesture::Kind::Move));
  EXPECT_FALSE(gesture.Begin(editor, "no-such-element", ElementGesture::Kind::Scale));
  EXPECT_FALSE(gesture.active());
  // A gesture that failed to begin refuses to move with BadValue and leaves the editor without an
  // undo step.
  EXPECT_EQ(gesture.MoveBy(10, 10, 1920, 1080), EditStatus::BadValue);
  EXPECT_FALSE(editor.CanUndo());
}

struct ScaleCase {
  const char* name;
  const char* element;
  float factor;
  std::string before, after;
};

void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

class ScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// Every case is expected to report Changed and to have a step to undo, so a factor that leaves the
// text as it was doesn't belong in this table.
TEST_P(ScaleTest, MultipliesTheSizes) {
  const ScaleCase& c = GetParam();
  Editor editor;
  editor.Load(File::Settings, c.before);
  ElementGesture gesture;
  ASSERT_TRUE(gesture.Begin(editor, c.element, ElementGesture::Kind::Scale));
  EXPECT_EQ(gesture.ScaleBy(c.factor), EditStatus::Changed);
  gesture.End();
  EXPECT_EQ(editor.Text(File::Settings), c.after);
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(editor.Text(File::Settings), c.before);
}

// Halving 13 gives 6.5 and must become 7; rounding halves to the even number would give 6, while
// 139.5 becomes 140 either way. In the last case 170 * 0.001 = 0.17 would round to 0, but sizes
// stop at 1.
INSTANTIATE_TEST_SUITE_P(
    Elements, ScaleTest,
    ::testing::Values(
        // 139.5 rounds away from zero; the position stays.
        ScaleCase{"RadarHalvesWholeUnits", "radar", 1.5f,
                  "RADAR_POSN 105 130\nRADAR_WIDTH_HALF 93\nRADAR_HEIGHT_HALF 93\nRADAR_BORDER_WIDTH_HALF 96\n"
                  "RADAR_BORDER_HEIGHT_HALF 96\n",
                  "RADAR_POSN 105 130\nRADAR_WIDTH_HALF 140\nRADAR_HEIGHT_HALF 140\nRADAR_BORDER_WIDTH_HALF 144\n"
                  "RADAR_BORDER_HEIGHT_HALF 144\n"},
        ScaleCase{"TextScaleToHundredths", "clock", 1.1f, "CLOCK_SCALE 1.0 1.9\n", "CLOCK_SCALE 1.1 2.09\n"},
        ScaleCase{"BarSmaller", "health", 0.5f, "HEALTH_SCALE 170 13\n", "HEALTH_SCALE 85 7\n"},
        ScaleCase{"StarsAndTheirSpacing", "wanted-stars", 2.0f, "WANTED_LEVEL_STAR_SCALE 1.2 2.3\nWANTED_LEVEL_STAR_SPACE 46\n",
                  "WANTED_LEVEL_STAR_SCALE 2.4 4.6\nWANTED_LEVEL_STAR_SPACE 92\n"},
        ScaleCase{"NeverDownToNothing", "armour", 0.001f, "ARMOR_SCALE 170 13\n", "ARMOR_SCALE 1 1\n"}),
    [](const ::testing::TestParamInfo<ScaleCase>& param) { return std::string(param.param.name); });

// Built from a range because the data contains zero bytes, at which a string made from a plain
// char pointer would end.
std::string Bytes(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(GunzipTest, UnpacksWhatGzipPacked) {
  // printf 'Quillon\n' | gzip -9n, and the same packed from a file q.txt
  // (its name in the header). Its last code ends near the stream's end.
  const std::string plain = Bytes({0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0x0b, 0x2c, 0xcd, 0xcc,
                                   0xc9, 0xc9, 0xcf, 0xe3, 0x02, 0x00, 0xf2, 0x7c, 0x17, 0x18, 0x08, 0x00, 0x00, 0x00});
  const std::string named = Bytes({0x1f, 0x8b, 0x08, 0x08, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0x71, 0x2e, 0x74, 0x78,
                                   0x74, 0x00, 0x0b, 0x2c, 0xcd, 0xcc, 0xc9, 0xc9, 0xcf, 0xe3, 0x02, 0x00, 0xf2, 0x7c,
                                   0x17, 0x18, 0x08, 0x00, 0x00, 0x00});
  for (const std::string& packed : {plain, named}) {
    std::string out;
    EXPECT_TRUE(Gunzip(packed, out));
    EXPECT_EQ(out, "Quillon\n");
  }
  // Starts non-empty so that the check at the end can tell a cleared output from one that was
  // never touched.
  std::string out = "left over";
  // 12 of the 28 bytes: the input stops before the packed data is complete.
  EXPECT_FALSE(Gunzip(plain.substr(0, 12), out));
  EXPECT_FALSE(Gunzip("Quillon\n is not packed at all", out));
  std::string lying = plain;
  // A gzip stream ends with the unpacked size in four bytes, lowest first, so this is the low
  // byte. The text has 8 characters, and the mismatch must fail the call even though the data
  // itself unpacks.
  lying[lying.size() - 4] = 9;  // says 9 bytes unpacked
  EXPECT_FALSE(Gunzip(lying, out));
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace studio
