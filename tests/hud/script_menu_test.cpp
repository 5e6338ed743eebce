// Script menus: the game's panel display routine, replaced from its entry,
// called as the game's menu code calls it.
#include <functional>
#include <string>
#include <vector>

#include "testbed/fixture.h"
#include "testbed/routines_captions.h"
#include "testbed/routines_core.h"
#include "tests/hud/hud_test_support.h"

namespace testbed {
namespace {

// Styles 0 and 2 draw a column in green, while the other values tested (1, 3 and 255) draw it in
// white, so these two constants are one value from each group.
constexpr std::uint8_t kWhite = 1;
constexpr std::uint8_t kGreen = 0;

// The smaller side, 1080, gives 1.2 pixels per layout unit. Fixed pixel figures in the tests come
// from that: 60 units are 72 pixels, 225 are 270 and a row of 80 is 96. They hold only in tests
// that leave the screen size alone.
const Screen kFullHd{1920, 1080};

// Each test builds a panel in the game's memory, puts it in a slot and calls the game's display
// routine. The plug-in's drawing then shows up as a list of logged calls, which is compared in
// order. A change in call order therefore fails a test even if the picture would look the same.
class ScriptMenuTest : public GameTest {
 protected:
  // The plug-in is loaded before the game starts and no settings are written, so these tests run
  // with the menu switch at its default. A test that needs other settings cannot use this fixture,
  // because its body runs too late.
  void SetUp() override {
    GameTest::SetUp();
    LoadQuillon();
    StartGame();
  }
  // The game pushes the slot byte (the rest of its 32-bit slot is not
  // cleared) and a further argument, and removes both itself.
  std::vector<std::string> Draw(std::uint32_t slotArgument = 0xFFFFFF00) {
    // Starting the game and earlier draws also leave calls in the log; clearing it here leaves
    // those of one draw.
    log().Clear();
    RunSetup setup;
    // The default argument holds slot 0 in its low byte and set bits above it. Code that read all
    // 32 bits would look for a slot that does not exist and draw nothing.
    setup.args = {slotArgument, 1};
    game().CallRoutine(kScriptMenuDisplay, setup);
    return log().all();
  }
  // Narrows a draw to the named calls, still in the order they were made, so a test can check
  // positions or colours without listing every text setting.
  std::vector<std::string> Drawn(std::initializer_list<const char*> names, std::uint32_t slotArgument = 0xFFFFFF00) {
    Draw(slotArgument);
    return log().Of(names);
  }
};

// The texts of the TextPrint calls of a log.
std::vector<std::string> PrintedTexts(const std::vector<std::string>& calls) {
  // The text is the last argument, so the call ends in a quote and a bracket. For 'A') with the
  // opening quote at position n, the size is n + 4 and the length taken is n + 4 - n - 3 = 1.
  // Counting from the end keeps a text whole even if it contains a quote.
  std::vector<std::string> texts;
  for (const std::string& call : calls) {
    if (CallName(call) != "TextPrint") continue;
    const std::size_t open = call.find('\'');
    texts.push_back(call.substr(open + 1, call.size() - open - 3));
  }
  return texts;
}

// A translucent fill reads render states 7 and 12, sets them to 2 and 1 for the rectangle, then
// puts the old values back. The zeros at the end are the values expected before the fill; a test
// that changes either state first needs other figures here.
std::vector<std::string> TranslucentFill(const std::string& fill) {
  return {"RenderStateGet(7, _)",
          "RenderStateGet(12, _)",
          Call("RenderStateSet", 7, 2),
          Call("RenderStateSet", 12, 1),
          fill,
          Call("RenderStateSet", 7, 0),
          Call("RenderStateSet", 12, 0)};
}

// Adds at the end, because expected lists are compared call by call and must be built in drawing
// order.
void Append(std::vector<std::string>& to, const std::vector<std::string>& calls) {
  to.insert(to.end(), calls.begin(), calls.end());
}

// ---- Installation -------------------------------------------------------------

TEST_F(ScriptMenuTest, TheGamesRoutineJumpsToTheRestyledPanel) {
  // 0xE9 is the x86 near jump with a relative 32-bit target. The second check follows it and makes
  // sure that it lands inside the plug-in.
  EXPECT_EQ(game().Bytes(kScriptMenuDisplay, 1)[0], 0xE9);
  EXPECT_TRUE(plugin().Contains(game().BranchTarget(kScriptMenuDisplay)));
}

// A fixture of its own, since the other one loads the plug-in in SetUp, before a test body could
// write the settings file.
class ScriptMenuOffTest : public GameTest {};

TEST_F(ScriptMenuOffTest, WithTheSwitchOffTheGameDrawsItsOwnPanel) {
  WriteSettings("ENABLE_MENU_SYSTEM 0\n");
  LoadQuillon();
  StartGame();
  // The panel is a complete one that the plug-in would draw if it were on, so the single logged
  // call shows that the switch, not an empty slot, keeps it out.
  ScriptMenuPanel(1, 1).Item(0, 0, "ITEM").Style(0, kWhite).Title("T").InSlot(0);
  log().Clear();
  RunSetup setup;
  setup.args = {0, 1};
  game().CallRoutine(kScriptMenuDisplay, setup);
  // The game's routine logs itself with its slot number. Any further entry would mean that the
  // plug-in still draws something.
  EXPECT_EQ(log().all(), std::vector<std::string>{Call("ScriptMenuDisplay", 0)});
}

// ---- A whole panel ------------------------------------------------------------------

TEST_F(ScriptMenuTest, DrawsTheStripTheItemsWithTheHighlightAndTheTitle) {
  // Gives the keys texts that differ from them, so a lookup that is skipped shows in the log. Keys
  // without a text come out as themselves, which the shorter tests rely on when they print "A".
  game().SetText("MNU_ONE", "Drive");
  game().SetText("MNU_TWO", "Bet ~1~ on ~1~");
  game().SetText("MNU_3", "Leave");
  game().SetText("MNU_T", "Casino");
  ScriptMenuPanel(3, 1)
      .Item(0, 0, "MNU_ONE")
      .Item(0, 1, "MNU_TWO", 500, 3)
      .Item(0, 2, "MNU_3")
      .Style(0, kWhite)
      .Selected(1)
      .Background(true)
      .Title("MNU_T")
      .InSlot(0);

  const Screen& s = kFullHd;
  // The rectangle is set up with the unrounded width, 502 units or 602.4 pixels, but drawn with
  // its edges on the pixel grid: 602.4 is cut to 602 and moved to 601.5.
  std::vector<std::string> expected = {Call("RectInit", 0.0f, 0.0f, s.S(502.0f), 1080.0f)};
  Append(expected, TranslucentFill(Call("DrawGradientRect", RectArg{-0.5f, -0.5f, Snap(s.S(502.0f)), 1079.5f},
                                        RgbaArg{0, 0, 0, 255}, RgbaArg{0, 0, 0, 130}, RgbaArg{0, 0, 0, 255},
                                        RgbaArg{0, 0, 0, 130})));
  // Expected calls for one row. The colour comes first, then the highlight of the selected row,
  // then the text, so that the text lies on top of its bar. Of the six number arguments the item
  // fills the first two, with 0 when it has none, and the other four are -1.
  const auto item = [&](const char* key, const char* text, int first, int second, const char* shown, float y,
                        bool selected) {
    Append(expected,
           {Call("TextSetColour", RgbaArg{255, 255, 255, 255}), Call("TextSetDropColour", RgbaArg{0, 0, 0, 255})});
    if (selected) {
      // 3 units in, 20 units above the row, 497 by 80 units.
      expected.push_back(Call("RectInit", 3.0f, y - 24.0f, 599.0f, y - 24.0f + 96.0f));
      // Each distance is cut to whole pixels before adding: 3 units give 3, 20 give 24, 497 give
      // 596 and 80 give 96. The right edge is 3 + 596 = 599, and the half pixel taken off every
      // edge makes it 598.5.
      Append(expected, TranslucentFill(Call("DrawFilledRect", RectArg{2.5f, y - 24.5f, 598.5f, y + 71.5f},
                                            RgbaArg{255, 255, 255, 50})));
    }
    Append(expected, {
                         Call("TextLookup", key),
                         Call("MessageInsertNumbers", text, first, second, -1, -1, -1, -1, Hex{kScratchText}),
                         Call("MessagePostProcess", shown),
                         Call("TextSetProportional", 1),
                         Call("TextSetAlignment", 1),
                         Call("TextSetEdge", 2),
                         Call("TextSetFontStyle", 2),
                         Call("TextSetScale", s.S(1.0f), s.S(2.0f)),
                         Call("TextGetWidth", shown, 1, 0),
                         Call("TextPrint", 72.0f, y, shown),
                     });
  };
  item("MNU_ONE", "Drive", 0, 0, "Drive", 270.0f, false);
  item("MNU_TWO", "Bet ~1~ on ~1~", 500, 3, "Bet 500 on 3", 366.0f, true);
  item("MNU_3", "Leave", 0, 0, "Leave", 462.0f, false);
  // The title comes after all items, and its text is looked up and measured before its colour is
  // set, unlike an item's. Its place is 13 by 30.5 units: 15.6 and 36.6 pixels, cut to 15 and 36.
  Append(expected, {
                       Call("TextSetProportional", 1),
                       Call("TextSetAlignment", 1),
                       Call("TextSetFontStyle", 0),
                       Call("TextSetEdge", 2),
                       Call("TextSetScale", s.S(3.5f), s.S(6.5f)),
                       Call("TextLookup", "MNU_T"),
                       Call("TextGetWidth", "Casino", 1, 0),
                       Call("TextSetColour", RgbaArg{255, 255, 255, 225}),
                       Call("TextSetDropColour", RgbaArg{0, 0, 0, 255}),
                       Call("TextPrint", 15.0f, 36.0f, "Casino"),
                   });
  EXPECT_EQ(Draw(), expected);
}

TEST_F(ScriptMenuTest, PlacesFollowTheSmallerScreenSide) {
  // Built once and kept in the slot while the screen size changes, so the places must be worked
  // out anew on each draw. Selected is not called, and the highlight is expected on row 0.
  ScriptMenuPanel(2, 1).Item(0, 0, "A").Item(0, 1, "B").Style(0, kWhite).Background(true).Title("T").InSlot(0);
  for (const Screen& s : {Screen{1920, 1080}, Screen{1280, 1024}, Screen{2560, 1080}, Screen{720, 1280}}) {
    game().SetScreen(s.width, s.height);
    const float x = s.P(60.0f);
    const float y0 = s.P(225.0f);
    const float y1 = y0 + s.P(80.0f);
    // Rounding each distance separately matters: at 1280 by 1024, 225 units are 256 pixels and 20
    // are 22, so the bar starts at 234. Cutting 205 units once would give 233.
    const float barTop = y0 - s.P(20.0f);
    EXPECT_EQ(Drawn({"DrawGradientRect", "DrawFilledRect", "TextPrint"}),
              (std::vector<std::string>{
                  Call("DrawGradientRect", RectArg{-0.5f, -0.5f, Snap(s.S(502.0f)), Snap(s.H())}, RgbaArg{0, 0, 0, 255},
                       RgbaArg{0, 0, 0, 130}, RgbaArg{0, 0, 0, 255}, RgbaArg{0, 0, 0, 130}),
                  Call("DrawFilledRect",
                       RectArg{Snap(s.P(3.0f)), Snap(barTop), Snap(s.P(497.0f) + s.P(3.0f)), Snap(s.P(80.0f) + barTop)},
                       RgbaArg{255, 255, 255, 50}),
                  Call("TextPrint", x, y0, "A"),
                  Call("TextPrint", x, y1, "B"),
                  Call("TextPrint", s.P(13.0f), s.P(30.5f), "T"),
              }))
        << s.width << "x" << s.height;
  }
}

// ---- Scrolling and fading ---------------------------------------------------------

struct ScrollCase {
  // The count stored in the panel, which may exceed the twelve rows a column holds.
  int rows;
  int selected;
  float firstY;             // of row 0, 1920 x 1080
  std::vector<int> alphas;  // of the twelve rows drawn
};

TEST_F(ScriptMenuTest, TheListScrollsToKeepTheSelectedRowInViewAndFadesAtTheEdges) {
  // Row r starts at 225 + 80r units. Row 7, at 785, is above the bottom band that begins at 850;
  // row 8, at 865, is in it and fades to 50. Rows 9 to 11 start below the screen but are still
  // drawn.
  const std::vector<int> unscrolled = {255, 255, 255, 255, 255, 255, 255, 255, 50, 50, 50, 50};
  // From row 8 on, the list moves up by (selected - 7) rows: row 10 moves it 3 rows, or 288
  // pixels, so row 0 starts at -18. A selected row equal to the row count still scrolls, one above
  // it does not. Row 20 scrolls and row 21 does not, even with 24 rows.
  const ScrollCase cases[] = {
      {12, 0, 270.0f, unscrolled},
      {12, 7, 270.0f, unscrolled},
      {12, 8, 270.0f - 96.0f, {50, 255, 255, 255, 255, 255, 255, 255, 255, 50, 50, 50}},
      // Up by 240 units: rows above 110 units vanish, those above 225 fade;
      // the last row lies within the screen's last 50 units.
      {12, 10, 270.0f - 288.0f, {0, 0, 50, 255, 255, 255, 255, 255, 255, 255, 255, 50}},
      {12, 12, 270.0f - 480.0f, {0, 0, 0, 0, 50, 255, 255, 255, 255, 255, 255, 255}},
      {12, 13, 270.0f, unscrolled},  // beyond the row count
      {24, 20, 270.0f - 1248.0f, std::vector<int>(12, 0)},
      {24, 21, 270.0f, unscrolled},
      {12, -3, 270.0f, unscrolled},
  };
  for (const ScrollCase& c : cases) {
    ScriptMenuPanel panel(c.rows, 1);
    panel.Style(0, kWhite).Selected(c.selected).Title("T").InSlot(0);
    // The items are added after the panel is in its slot, so the builder has to write straight
    // into the record that the slot points to.
    for (int row = 0; row < 12; ++row) panel.Item(0, row, "R" + std::to_string(row));
    std::vector<std::string> colours, prints;
    for (int row = 0; row < 12; ++row) {
      colours.push_back(Call("TextSetColour", RgbaArg{255, 255, 255, c.alphas[static_cast<std::size_t>(row)]}));
      // Rows faded to alpha 0 are still printed, so twelve calls are expected however far the list
      // has moved.
      prints.push_back(Call("TextPrint", 72.0f, c.firstY + 96.0f * static_cast<float>(row), "R" + std::to_string(row)));
    }
    colours.push_back(Call("TextSetColour", RgbaArg{255, 255, 255, 225}));  // the title
    prints.push_back(Call("TextPrint", 15.0f, 36.0f, "T"));
    Draw();
    EXPECT_EQ(log().Of({"TextSetColour"}), colours) << c.selected << " of " << c.rows;
    EXPECT_EQ(log().Of({"TextPrint"}), prints) << c.selected << " of " << c.rows;
  }
}

TEST_F(ScriptMenuTest, ARowRightOnTheBottomBandsEdgeStaysOpaque) {
  // One unit is one pixel: rows at 225, 305, ..., 1025 (= 1075 - 50), 1105.
  game().SetScreen(900, 1075);
  ScriptMenuPanel panel(12, 1);
  panel.Style(0, kWhite).Selected(0).Title("T").InSlot(0);
  for (int row = 0; row < 12; ++row) panel.Item(0, row, "R");
  // Rows 0 to 10 keep full alpha. Row 10 starts exactly at 1025 and only a row beyond that edge
  // fades, so a comparison that included the edge would fail here.
  std::vector<std::string> colours(11, Call("TextSetColour", RgbaArg{255, 255, 255, 255}));
  colours.push_back(Call("TextSetColour", RgbaArg{255, 255, 255, 50}));
  colours.push_back(Call("TextSetColour", RgbaArg{255, 255, 255, 225}));
  EXPECT_EQ(Drawn({"TextSetColour"}), colours);
}

// ---- Styles, empty rows, columns ----------------------------------------------------

TEST_F(ScriptMenuTest, GreenColumnsSitLowerAndShowNoHighlight) {
  struct Case {
    std::uint8_t style;
    bool green;
  };
  // Covers values outside the two constants, 255 included, so that an unknown style falls back to
  // white rather than green.
  for (const Case& c : {Case{0, true}, Case{2, true}, Case{1, false}, Case{3, false}, Case{255, false}}) {
    ScriptMenuPanel(2, 1).Item(0, 0, "A").Item(0, 1, "B").Style(0, c.style).Selected(0).Title("T").InSlot(0);
    Draw();
    // 35 units are 42 pixels on this screen. The whole column moves down, row B as well as row A.
    const float y0 = c.green ? 270.0f + 42.0f : 270.0f;
    const RgbaArg colour = c.green ? RgbaArg{0, 120, 0, 255} : RgbaArg{255, 255, 255, 255};
    std::vector<std::string> expected = {Call("TextSetColour", colour),
                                         Call("TextSetDropColour", RgbaArg{0, 0, 0, 255})};
    if (!c.green) {
      expected.push_back(
          Call("DrawFilledRect", RectArg{2.5f, y0 - 24.5f, 598.5f, y0 + 71.5f}, RgbaArg{255, 255, 255, 50}));
    }
    Append(expected, {
                         Call("TextPrint", 72.0f, y0, "A"),
                         Call("TextSetColour", colour),
                         Call("TextSetDropColour", RgbaArg{0, 0, 0, 255}),
                         Call("TextPrint", 72.0f, y0 + 96.0f, "B"),
                         Call("TextSetColour", RgbaArg{255, 255, 255, 225}),
                         Call("TextSetDropColour", RgbaArg{0, 0, 0, 255}),
                         Call("TextPrint", 15.0f, 36.0f, "T"),
                     });
    EXPECT_EQ(log().Of({"TextSetColour", "TextSetDropColour", "DrawFilledRect", "TextPrint"}), expected)
        << "style " << int{c.style};
  }
}

TEST_F(ScriptMenuTest, RowsWithoutAnItemTakeNoSpace) {
  // Selected counts the rows of the record, not the rows drawn. Row 2 is the second one drawn, so
  // its text and bar belong at 270 + 96 = 366; placing it by its row number would give 462.
  ScriptMenuPanel(5, 1).Item(0, 0, "A").Item(0, 2, "C").Item(0, 4, "E").Style(0, kWhite).Selected(2).Title("T").InSlot(
      0);
  // The highlight follows the selected row's item, drawn second.
  EXPECT_EQ(
      Drawn({"DrawFilledRect", "TextPrint"}),
      (std::vector<std::string>{
          Call("TextPrint", 72.0f, 270.0f, "A"),
          Call("DrawFilledRect", RectArg{2.5f, 366.0f - 24.5f, 598.5f, 366.0f + 71.5f}, RgbaArg{255, 255, 255, 50}),
          Call("TextPrint", 72.0f, 366.0f, "C"),
          Call("TextPrint", 72.0f, 462.0f, "E"),
          Call("TextPrint", 15.0f, 36.0f, "T"),
      }));
}

// Columns are not set side by side: each begins at the same left edge, and its rows count from the
// top again. Only the two-column layout differs, with smaller text 30 units further right and 15
// units higher.
TEST_F(ScriptMenuTest, ColumnsStartAtTheSamePlaceAndTwoColumnsPrintSmaller) {
  const Screen& s = kFullHd;
  for (int columns = 1; columns <= 4; ++columns) {
    ScriptMenuPanel panel(1, columns);
    panel.Title("T").InSlot(0);
    for (int c = 0; c < columns; ++c) {
      // Column 1 is green: it starts 35 units lower.
      panel.Item(c, 0, "C" + std::to_string(c)).Style(c, c == 1 ? kGreen : kWhite);
    }
    std::vector<std::string> expected;
    for (int c = 0; c < columns; ++c) {
      // The green offset and the two-column shift add up: column 1 of two prints at 270 + 42 - 18
      // = 294.
      const float y = c == 1 ? 270.0f + 42.0f : 270.0f;
      const std::string text = "C" + std::to_string(c);
      if (columns == 2) {
        expected.push_back(Call("TextSetScale", s.S(0.8f), s.S(1.6f)));
        expected.push_back(Call("TextPrint", 72.0f + 36.0f, y - 18.0f, text));
      } else {
        expected.push_back(Call("TextSetScale", s.S(1.0f), s.S(2.0f)));
        expected.push_back(Call("TextPrint", 72.0f, y, text));
      }
    }
    expected.push_back(Call("TextSetScale", s.S(3.5f), s.S(6.5f)));
    expected.push_back(Call("TextPrint", 15.0f, 36.0f, "T"));
    EXPECT_EQ(Drawn({"TextSetScale", "TextPrint"}), expected) << columns << " columns";
  }
}

TEST_F(ScriptMenuTest, WithoutTheBackgroundByteNoStripIsDrawn) {
  // Row 3 is selected in a panel of one row, so no highlight is due either. Otherwise its fill
  // would log the same rectangle and render state calls as the strip.
  ScriptMenuPanel(1, 1).Item(0, 0, "A").Style(0, kWhite).Selected(3).Title("T").InSlot(0);
  EXPECT_EQ(Drawn({"RectInit", "RenderStateSet", "DrawGradientRect", "DrawFilledRect", "TextPrint"}),
            (std::vector<std::string>{Call("TextPrint", 72.0f, 270.0f, "A"), Call("TextPrint", 15.0f, 36.0f, "T")}));
}

// ---- Long texts ---------------------------------------------------------------------

struct SqueezeCase {
  int columns;
  float width;  // of every text, as the printer measures it
  bool itemSqueezed, titleSqueezed;
};

TEST_F(ScriptMenuTest, LongItemsAndTitlesAreSqueezedHorizontallyOnly) {
  const Screen& s = kFullHd;
  const float itemLimit = s.S(418.0f);   // 501.6 pixels
  const float titleLimit = s.S(464.0f);  // 556.8 pixels
  // A text exactly as wide as its limit keeps its scale. 520 pixels lies between the two limits
  // and squeezes the item alone, which shows that item and title are measured against different
  // widths.
  const SqueezeCase cases[] = {
      {1, 400.0f, false, false},    {1, itemLimit, false, false}, {1, 520.0f, true, false},
      {1, titleLimit, true, false}, {1, 600.0f, true, true},      {2, 600.0f, true, true},
  };
  for (const SqueezeCase& c : cases) {
    // Returns one width for items and titles alike, whatever scale is set. The handler refers to
    // the current case, so it is set anew on each pass before drawing.
    game().On("TextGetWidth", [&c](RoutineCall& call) { call.ReturnFloat(c.width); });
    ScriptMenuPanel(1, c.columns).Item(0, 0, "A").Style(0, kWhite).Title("T").InSlot(0);
    const float itemX = c.columns == 2 ? 0.8f : 1.0f;
    const float itemY = c.columns == 2 ? 1.6f : 2.0f;
    std::vector<std::string> expected = {Call("TextSetScale", s.S(itemX), s.S(itemY))};
    // The text is measured at its normal scale first, and only a text that is too wide gets a
    // second scale call. At 600 pixels in one column the factor is 501.6 * 1.0 / 600 = 0.836, and
    // the height stays at 2.0. Two columns use the same limit, with 0.8 in place of 1.0.
    if (c.itemSqueezed) expected.push_back(Call("TextSetScale", s.S(itemLimit * itemX / c.width), s.S(itemY)));
    expected.push_back(Call("TextSetScale", s.S(3.5f), s.S(6.5f)));
    if (c.titleSqueezed) expected.push_back(Call("TextSetScale", s.S(titleLimit * 3.5f / c.width), s.S(6.5f)));
    EXPECT_EQ(Drawn({"TextSetScale"}), expected) << c.columns << " columns, width " << c.width;
  }
}

// ---- What the game's memory holds --------------------------------------------------------

struct BoundsCase {
  const char* name;
  std::function<void()> arrange;
  std::uint32_t slotArgument;
  std::vector<std::string> printed;  // empty: nothing at all is drawn
};

TEST_F(ScriptMenuTest, OnlyWhatAPanelRecordHoldsIsDrawn) {
  // Fills all 4 by 12 places whatever counts the panel claims, each with its column and row as
  // text. A read past the end of column 0 would then print "1.0" instead of going unnoticed.
  const auto full = [](int rows, int columns) {
    ScriptMenuPanel panel(rows, columns);
    panel.Title("T").InSlot(0);
    for (int c = 0; c < 4; ++c) {
      panel.Style(c, kWhite);
      for (int r = 0; r < 12; ++r) panel.Item(c, r, std::to_string(c) + "." + std::to_string(r));
    }
    return panel;
  };
  std::vector<std::string> twelveRows;
  for (int r = 0; r < 12; ++r) twelveRows.push_back("0." + std::to_string(r));
  twelveRows.push_back("T");

  // The low byte of the argument picks the slot, and only 0 and 1 exist. A slot out of range or
  // empty draws nothing at all, while a panel with zero or negative counts still draws its title.
  const BoundsCase cases[] = {
      {"slot 1",
       [] { ScriptMenuPanel(1, 1).Item(0, 0, "ONE").Style(0, kWhite).Title("T1").InSlot(1); },
       0xABCDEF01,
       {"ONE", "T1"}},
      {"slot 2", [] { ScriptMenuPanel(1, 1).Item(0, 0, "A").Title("T").InSlot(0); }, 2, {}},
      {"slot 255", [] { ScriptMenuPanel(1, 1).Item(0, 0, "A").Title("T").InSlot(0); }, 0xFF, {}},
      {"an empty slot", [] { ScriptMenuPanel(1, 1).Item(0, 0, "A").Title("T").InSlot(1); }, 0, {}},
      {"no rows", [] { ScriptMenuPanel(0, 1).Item(0, 0, "A").Title("T").InSlot(0); }, 0, {"T"}},
      {"no columns", [] { ScriptMenuPanel(1, 0).Item(0, 0, "A").Title("T").InSlot(0); }, 0, {"T"}},
      {"negative counts", [] { ScriptMenuPanel(-1, -1).Item(0, 0, "A").Title("T").InSlot(0); }, 0, {"T"}},
      {"a negative row count", [] { ScriptMenuPanel(-5, 1).Item(0, 0, "A").Title("T").InSlot(0); }, 0, {"T"}},
      // Row 12 of column 0 would be row 0 of column 1.
      {"13 rows", [&] { full(13, 1); }, 0, twelveRows},
      {"127 rows", [&] { full(127, 1); }, 0, twelveRows},
      // A fifth column would read its keys from the numbers that follow the
      // items: its row 1 would take the key "A" from the top byte of a number.
      {"5 columns",
       [] {
         ScriptMenuPanel panel(2, 5);
         // Every byte of 0x41414141 is the ASCII letter A, so a key read out of this number would
         // start with a printable letter and add an unexpected text to the list.
         panel.Title("T").InSlot(0).Item(0, 0, "0.0", 0, 0).Item(0, 1, "0.1", 0x41414141, 0);
         for (int c = 0; c < 5; ++c) panel.Style(c, kWhite);
       },
       0,
       {"0.0", "0.1", "T"}},
  };
  for (const BoundsCase& c : cases) {
    // Both slots are emptied first, or a panel left by the case before could be drawn; the empty
    // slot case depends on this.
    SetScriptMenuPanel(0, 0);
    SetScriptMenuPanel(1, 0);
    c.arrange();
    const std::vector<std::string> calls = Draw(c.slotArgument);
    if (c.printed.empty()) {
      // Compares the whole log, so even a text setting or a lookup without a print fails the case.
      EXPECT_EQ(calls, std::vector<std::string>{}) << c.name;
    } else {
      EXPECT_EQ(PrintedTexts(calls), c.printed) << c.name;
    }
  }
}

TEST_F(ScriptMenuTest, ThePanelIsReadAgainAfterEachDrawingCall) {
  const std::uint32_t first = ScriptMenuPanel(2, 1)
                                  .Item(0, 0, "FIRST.0")
                                  .Item(0, 1, "FIRST.1")
                                  .Style(0, kWhite)
                                  .Title("FIRST")
                                  .InSlot(0)
                                  .address();
  // Built in memory but put in no slot; only its address is kept, for the handler to swap in.
  const std::uint32_t second =
      ScriptMenuPanel(2, 1).Item(0, 0, "SECOND.0").Item(0, 1, "SECOND.1").Style(0, kWhite).Title("SECOND").address();
  struct Case {
    std::uint32_t replacement;
    std::vector<std::string> printed;
  };
  // After a swap the next row and the title come from the new panel, though the row position
  // carries on. After a close nothing more is printed, not even the title. A panel address kept
  // from the start of the draw would print FIRST.1 and FIRST in both cases.
  for (const Case& c : {Case{second, {"FIRST.0", "SECOND.1", "SECOND"}}, Case{0, {"FIRST.0"}}}) {
    // The pass before left its replacement in the slot, so the first panel has to be put back.
    SetScriptMenuPanel(0, first);
    // The game closes or replaces the panel while its first item is printed.
    game().On("TextPrint", [&c](RoutineCall&) { SetScriptMenuPanel(0, c.replacement); });
    EXPECT_EQ(PrintedTexts(Draw()), c.printed) << std::hex << c.replacement;
  }
}

}  // namespace
}  // namespace testbed
