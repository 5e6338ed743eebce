// The map page's legend: an icon and a name for each kind of marker the map
// shows, in columns of seven rows along the bottom left of the screen.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/layout_model.h"
#include "testbed/fixture.h"
#include "testbed/routines_core.h"
#include "testbed/routines_menu_legend.h"

namespace testbed {
namespace {

// The name key of every marker code, and of codes outside the known range;
// whether the game's legend routine can draw the code's icon (codes -5 to 63
// that it has a name for).
struct MarkerName {
  std::int16_t code;
  const char* key;
  bool icon;
};
const MarkerName kMarkerNames[] = {
    {-5, "LG_56", true},  {-4, "LG_55", true},  {-3, "LG_54", true},  {-2, "LG_50", true},  {-1, "LG_49", true},
    {0, "LG_00", false},  {1, "LG_00", false},  {2, "LG_00", false},  {3, "LG_01", true},   {4, "LG_00", false},
    {5, "LG_02", true},   {6, "LG_03", true},   {7, "LG_04", true},   {8, "LG_05", true},   {9, "LG_06", true},
    {10, "LG_07", true},  {11, "LG_66", true},  {12, "LG_09", true},  {13, "LG_10", true},  {14, "LG_11", true},
    {15, "LG_12", true},  {16, "LG_13", true},  {17, "LG_67", true},  {18, "LG_15", true},  {19, "LG_16", true},
    {20, "LG_17", true},  {21, "LG_18", true},  {22, "LG_19", true},  {23, "LG_20", true},  {24, "LG_21", true},
    {25, "LG_22", true},  {26, "LG_23", true},  {27, "LG_24", true},  {28, "LG_25", true},  {29, "LG_26", true},
    {30, "LG_27", true},  {31, "LG_28", true},  {32, "LG_29", true},  {33, "LG_30", true},  {34, "LG_31", true},
    {35, "LG_32", true},  {36, "LG_33", true},  {37, "LG_63", true},  {38, "LG_35", true},  {39, "LG_36", true},
    {40, "LG_37", true},  {41, "LG_64", true},  {42, "LG_39", true},  {43, "LG_40", true},  {44, "LG_41", true},
    {45, "LG_42", true},  {46, "LG_43", true},  {47, "LG_44", true},  {48, "LG_45", true},  {49, "LG_46", true},
    {50, "LG_47", true},  {51, "LG_48", true},  {52, "LG_51", true},  {53, "LG_52", true},  {54, "LG_53", true},
    {55, "LG_57", true},  {56, "LG_00", false}, {57, "LG_65", true},  {58, "LG_58", true},  {59, "LG_59", true},
    {60, "LG_60", true},  {61, "LG_61", true},  {62, "LG_62", true},  {63, "LG_34", true},
    // Outside the table.
    {-6, "LG_00", false}, {64, "LG_00", false}, {100, "LG_00", false}, {-32768, "LG_00", false},
    {32767, "LG_00", false},
};

class MapLegendTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    WriteSettings("ENABLE_COLORS 0\n");  // HUD colour 3 stays the game's (30, 31, 32)
    LoadQuillon();
    StartGame();
  }
  void SetLegend(const std::vector<std::int16_t>& codes) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
      game().Set<std::int16_t>(kLegendList + 2 * static_cast<std::uint32_t>(i), codes[i]);
    }
    game().Set<std::uint16_t>(kLegendCount, static_cast<std::uint16_t>(codes.size()));
  }
  void Draw() {
    log().Clear();
    game().CallRoutine(static_cast<std::uint32_t>(plugin().Symbol("frontend::MapLegendDraw()")));
  }
  // The legend's own prints of the names: the game's legend routine prints
  // the name again right after it draws the icon.
  std::vector<std::string> OwnPrints() {
    std::vector<std::string> prints;
    const std::vector<std::string>& calls = log().all();
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (CallName(calls[i]) == "TextPrint" && (i == 0 || CallName(calls[i - 1]) != "LegendIconDraw")) {
        prints.push_back(calls[i]);
      }
    }
    return prints;
  }
};

// The game's own print of the name, 20 by 3 of its 640 by 448 screen units
// from the icon's point.
std::string GamePrint(const Screen& screen, int iconX, int iconY, int code) {
  return Call("TextPrint", static_cast<float>(iconX) + 20.0f * screen.W() / 640.0f,
              static_cast<float>(iconY) + 3.0f * screen.H() / 448.0f, GameMarkerName(code));
}

std::vector<std::string> TextSetUp(float w) {
  return {Call("TextSetBackground", 0, 0),   Call("TextSetProportional", 1),
          Call("TextSetWrapX", w - 12.5f),   Call("TextSetEdge", 0),
          Call("TextSetShadow", 1),          Call("TextSetDropColour", RgbaArg{0, 0, 0, 255}),
          "HudColourGet(_, 3, 255)",         Call("TextSetColour", RgbaArg{30, 31, 32, 255}),
          Call("TextSetAlignment", 1),       Call("TextSetFontStyle", 2)};
}

TEST_F(MapLegendTest, AnEmptyLegendSetsTheTextUpAndDrawsNothing) {
  SetLegend({});
  Draw();
  EXPECT_EQ(log().all(), TextSetUp(1920.0f));
}

// Every code prints its name; only the codes the game can draw get an icon
// (a row without one keeps its place).
TEST_F(MapLegendTest, EachMarkerCodeIsNamedByItsKeyAndOnlyDrawableCodesGetAnIcon) {
  std::vector<std::int16_t> codes;
  for (const MarkerName& name : kMarkerNames) codes.push_back(name.code);
  SetLegend(codes);
  Draw();
  // Lookups of keys without a text give the key itself.
  const std::vector<std::string> prints = OwnPrints();
  const std::vector<std::string> icons = log().Of({"LegendIconDraw"});
  ASSERT_EQ(prints.size(), codes.size());
  std::size_t icon = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    SCOPED_TRACE(kMarkerNames[i].code);
    EXPECT_NE(prints[i].find("'" + std::string(kMarkerNames[i].key) + "'"), std::string::npos) << prints[i];
    if (!kMarkerNames[i].icon) continue;
    ASSERT_LT(icon, icons.size());
    EXPECT_EQ(icons[icon].substr(icons[icon].rfind(", ")), ", " + std::to_string(kMarkerNames[i].code) + ")");
    ++icon;
  }
  EXPECT_EQ(icon, icons.size());
}

TEST_F(MapLegendTest, EntriesFillColumnsOfSevenRowsAndTheFifthColumnGoesOnDownwards) {
  const std::vector<std::int16_t> codes(40, 7);  // every entry named "LG_04": never squeezed
  for (const Screen& screen : {Screen{1920, 1080}, Screen{1280, 1024}, Screen{720, 1280}}) {
    SCOPED_TRACE(screen.Name());
    game().SetScreen(screen.width, screen.height);
    SetLegend(codes);
    Draw();
    auto P = [&](float v) { return screen.P(v); };
    std::vector<std::string> expected = TextSetUp(screen.W());
    for (int i = 0; i < 40; ++i) {
      const int column = i / 7 < 4 ? i / 7 : 4;
      const int rowSteps = i - column;  // every earlier entry that did not end a column
      const float cx = static_cast<float>(column) * P(200.0f);
      const float cy = static_cast<float>(rowSteps) * P(32.0f) - static_cast<float>(column) * P(192.0f);
      expected.push_back(Call("TextLookup", "LG_04"));
      expected.push_back(Call("TextSetScale", screen.S(0.4f), screen.S(1.0f)));
      expected.push_back(Call("TextGetWidth", "LG_04", 1, 0));
      expected.push_back(Call("TextPrint", P(45.0f) + cx, screen.H() - P(225.0f) + cy, "LG_04"));
      const int iconX = static_cast<int>(P(5.0f) + cx);
      const int iconY = static_cast<int>(screen.H() - P(230.0f) + cy);
      expected.push_back(Call("LegendIconDraw", iconX, iconY, 7));
      expected.push_back(GamePrint(screen, iconX, iconY, 7));
    }
    EXPECT_EQ(log().all(), expected);
  }
}

// The same layout in figures at 1920 x 1080 (32 units are 38 pixels, 192 are
// 230, 200 are 240): the name and the icon of a few entries.
TEST_F(MapLegendTest, TheLayoutInPixelsAt1920x1080) {
  struct Case {
    int entry;
    float x, y;
    int iconX, iconY;
  };
  const Case cases[] = {
      {0, 54.0f, 810.0f, 6, 804},   {1, 54.0f, 848.0f, 6, 842},    {6, 54.0f, 1038.0f, 6, 1032},
      {7, 294.0f, 808.0f, 246, 802}, {13, 294.0f, 1036.0f, 246, 1030}, {14, 534.0f, 806.0f, 486, 800},
      {28, 1014.0f, 802.0f, 966, 796}, {34, 1014.0f, 1030.0f, 966, 1024}, {35, 1014.0f, 1068.0f, 966, 1062},
      {39, 1014.0f, 1220.0f, 966, 1214},
  };
  SetLegend(std::vector<std::int16_t>(40, 3));
  Draw();
  const std::vector<std::string> prints = OwnPrints();
  const std::vector<std::string> icons = log().Of({"LegendIconDraw"});
  ASSERT_EQ(prints.size(), 40u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(prints[static_cast<std::size_t>(c.entry)], Call("TextPrint", c.x, c.y, "LG_01"));
    EXPECT_EQ(icons[static_cast<std::size_t>(c.entry)], Call("LegendIconDraw", c.iconX, c.iconY, 3));
  }
}

TEST_F(MapLegendTest, ANameWiderThan150UnitsIsSqueezedHorizontallyOnly) {
  struct Case {
    int letters;  // the double's text is 10 pixels per letter; 150 units are 180 pixels
    bool squeezed;
  };
  const Case cases[] = {{17, false}, {18, false}, {19, true}, {40, true}};
  const Screen screen{1920, 1080};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letters);
    const std::string name(static_cast<std::size_t>(c.letters), 'N');
    game().SetText("LG_02", name);
    SetLegend({5});
    Draw();
    const float width = 10.0f * static_cast<float>(c.letters);
    std::vector<std::string> expected = {Call("TextSetScale", screen.S(0.4f), screen.S(1.0f))};
    if (c.squeezed) {
      expected.push_back(Call("TextSetScale", screen.S(150.0f) * 0.4f / width * 1080.0f / 900.0f, screen.S(1.0f)));
    }
    EXPECT_EQ(log().Of({"TextSetScale"}), expected);
    // The game's print of the name follows with the scale as the legend left it.
    EXPECT_EQ(log().Of({"TextPrint"}),
              (std::vector<std::string>{Call("TextPrint", 54.0f, 810.0f, name), GamePrint(screen, 6, 804, 5)}));
  }
}

// The game may change the count while the legend is drawn: it is read again
// before every entry.
TEST_F(MapLegendTest, TheCountIsReadAgainBeforeEveryEntry) {
  struct Case {
    int count;
    int changedTo;  // after the second icon
    int drawn;
  };
  const Case cases[] = {{10, 3, 3}, {10, 2, 2}, {10, 0, 2}, {3, 6, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count * 100 + c.changedTo);
    SetLegend(std::vector<std::int16_t>(static_cast<std::size_t>(c.count), 9));
    int icons = 0;
    game().On("LegendIconDraw", [&](RoutineCall&) {
      if (++icons == 2) game().Set<std::uint16_t>(kLegendCount, static_cast<std::uint16_t>(c.changedTo));
    });
    if (c.changedTo > c.count) {
      for (int i = c.count; i < c.changedTo; ++i) game().Set<std::int16_t>(kLegendList + 2 * static_cast<std::uint32_t>(i), 9);
    }
    Draw();
    EXPECT_EQ(log().Count("LegendIconDraw"), c.drawn);
    EXPECT_EQ(OwnPrints().size(), static_cast<std::size_t>(c.drawn));
  }
}

// The list holds 175 codes; after it lie the radar tiles' data and the
// count: a larger count draws the first 175 entries and reads nothing beyond
// them as codes.
TEST_F(MapLegendTest, ACountBeyondTheListDrawsItsFirst175Entries) {
  for (int count : {174, 175, 176, 0xFFFF}) {
    SCOPED_TRACE(count);
    for (std::uint32_t i = 0; i < kLegendListSize; ++i) game().Set<std::int16_t>(kLegendList + 2 * i, 12);
    game().Set<std::uint16_t>(kLegendCount, static_cast<std::uint16_t>(count));
    Draw();
    const int drawn = count < kLegendListSize ? count : kLegendListSize;
    EXPECT_EQ(log().Count("LegendIconDraw"), drawn);
    EXPECT_EQ(OwnPrints().size(), static_cast<std::size_t>(drawn));
    EXPECT_EQ(log().Occurrences(Call("LegendIconDraw", 966, 1024 + (drawn - 35) * 38, 12)), 1);
  }
}

}  // namespace
}  // namespace testbed
