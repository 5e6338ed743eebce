// The list pages of the menu: title, message, the entries in two columns with
// the highlight bar, the values on the right, and what each save slot entry
// shows.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/frontend/menu_drawing_support.h"

namespace testbed {
namespace {

// Fixture whose helpers build the log of calls a correct frame leaves, as texts in drawing order.
// The tests set up the menu, draw with DrawPage and compare the logs, either whole or cut down by
// Only and From, so a changed order of calls fails just like a changed value. Positions are
// computed through s() for the screen under test, which lets the same expectations hold for each
// screen the suite is instantiated with.
class MenuPagesTest : public MenuScreensTest {
 protected:
  const MenuPageScreen& s() const { return screen_; }

  // The set-up that opens a list page's frame. It comes before the title, and the whole-page tests
  // compare the log exactly, so neither a call nor its place can change unnoticed.
  std::vector<std::string> TextSetUp() const {
    return {Call("TextSetBackground", 0, 0),           Call("TextSetProportional", 1),
            Call("TextSetWrapX", s().W() - 12.5f),     Call("TextSetEdge", 2),
            Call("TextSetRightWrapX", 12.5f),          Call("TextSetCentreWidth", s().W()),
            Call("TextSetDropColour", kBlackArg)};
  }
  // The title's calls for a column x. The baseline is 397 units above the middle of the screen.
  // Edge and drop colour are set again although the set-up has just set them; both calls belong to
  // the expected log.
  std::vector<std::string> Title(const char* key, float x) const {
    return {Call("TextSetAlignment", 1),     Call("TextSetFontStyle", 0),
            Call("TextSetScale", s().S(1.8f), s().S(3.6f)),
            Call("TextSetEdge", 2),          Call("TextSetColour", kWhiteArg),
            Call("TextSetDropColour", kBlackArg), Call("TextLookup", key),
            Call("TextPrint", x, s().H() / 2.0f - s().P(397.0f), key)};
  }
  // The bar behind the selected entry. It starts 12.5 units left of the text and 6.25 units above
  // the row, and is 50 units high. Offsets are converted with P and sizes with S, so the two must
  // not be swapped.
  std::vector<std::string> Highlight(float x, int y, float width) const {
    const float x0 = x - s().P(12.5f);
    const float top = s().Row(y) - s().P(6.25f);
    const float right = x0 + s().S(width);
    const float bottom = top + s().S(50.0f);
    std::vector<std::string> draw = Rect(x0, top, right, bottom);
    // White at alpha 50 of 255, so the page behind the bar stays visible.
    draw.push_back(Call("DrawFilledRect", RectArg{x0, top, right, bottom}, RgbaArg{255, 255, 255, 50}));
    // The rectangle's calls go inside the state changes that VertexAlphaFill puts around them.
    return VertexAlphaFill(draw);
  }
  // A plain entry without value: its label looked up, the highlight when
  // selected, the label printed.
  std::vector<std::string> PlainEntry(const char* key, float x, int y, bool selected, float width) const {
    // Font, edge and label lookup come first whether or not the entry is selected.
    std::vector<std::string> calls = {Call("TextSetFontStyle", 2), Call("TextSetEdge", 2), Call("TextLookup", key)};
    // The bar has to be logged before the label's TextPrint; drawn later it would lie over the
    // text.
    if (selected) Append(calls, Highlight(x, y, width));
    // Scale, colours and alignment are set again after the bar, directly before the label is
    // printed.
    Append(calls, {Call("TextSetScale", s().S(0.9f), s().S(1.7f)), Call("TextSetDropColour", kBlackArg),
                   Call("TextSetColour", kWhiteArg), Call("TextSetAlignment", 1), Call("TextPrint", x, s().Row(y), key)});
    return calls;
  }
  // An unused entry still sets font and edge before the drawing passes on, so a page's log holds
  // this pair for each of its twelve entries that is empty.
  std::vector<std::string> EmptyEntry() const { return {Call("TextSetFontStyle", 2), Call("TextSetEdge", 2)}; }

  // The texts printed, each with its position.
  std::vector<std::string> Printed() { return Only(DrawPage(), {"TextPrint"}); }
};

// ---- Whole pages --------------------------------------------------------------------

TEST_P(MenuPagesTest, ThePausePageDrawsTitleAndEntriesInTheLeftColumnWithTheHighlight) {
  // The second argument is the selected entry, here FEP_OPT, the only one expected with a bar.
  ShowPage(41, 2);
  const struct {
    const char* key;
    int y;
  } entries[] = {{"FEP_RES", -299}, {"FEH_MAP", -224}, {"FEP_OPT", -149}, {"FEP_STA", -74},
                 {"FEP_BRI", 1},    {"FEP_STG", 76},   {"FEP_QUI", 151}};
  std::vector<std::string> expected = TextSetUp();
  Append(expected, Title("FET_PAU", s().xL()));
  // The rows are 75 units apart: entry 2 is at -299 + 2 * 75 = -149. In this column the bar is 725
  // units wide.
  for (int i = 0; i < 7; ++i) Append(expected, PlainEntry(entries[i].key, s().xL(), entries[i].y, i == 2, 725.0f));
  // Seven entries are used, so entries 7 to 11 leave only their two style calls.
  for (int i = 7; i < 12; ++i) Append(expected, EmptyEntry());
  EXPECT_EQ(DrawPage(), expected);
}

TEST_P(MenuPagesTest, TheStatisticsPageUsesTheStatisticsColumnAndANarrowHighlight) {
  // The last used entry is selected here, which checks the bar at the bottom of the list as well.
  ShowPage(0, 7);
  const char* const keys[] = {"FES_PLA", "FES_MON", "FES_WEA", "FES_CRI", "FES_GAN", "FES_ACH", "FES_MIS", "FES_MSC"};
  std::vector<std::string> expected = TextSetUp();
  Append(expected, Title("FEH_STA", s().xS()));
  // Same entry drawing as on the pause page, but in column xS and with a bar of 330 units. The
  // last row is -299 + 75 * 7 = 226.
  for (int i = 0; i < 8; ++i) Append(expected, PlainEntry(keys[i], s().xS(), -299 + 75 * i, i == 7, 330.0f));
  for (int i = 8; i < 12; ++i) Append(expected, EmptyEntry());
  EXPECT_EQ(DrawPage(), expected);
}

TEST_P(MenuPagesTest, APageWithAMessageAndAnswersPrintsTheMessageUnderTheTitle) {
  ShowPage(8);
  // Entry 0 of this page is its message: it is printed 320 units above the middle, 77 below the
  // title, and takes no row. The answers then start at the first row, -299.
  EXPECT_EQ(Printed(), (std::vector<std::string>{
                           Call("TextPrint", s().xL(), s().H() / 2.0f - s().P(397.0f), "FES_LMI"),
                           Call("TextPrint", s().xL(), s().H() / 2.0f - s().P(320.0f), "FESZ_QM"),
                           Call("TextPrint", s().xL(), s().Row(-299), "FEM_NO"),
                           Call("TextPrint", s().xL(), s().Row(-224), "FEM_YES")}));
  // The message's own style, right after the title.
  const std::vector<std::string> calls = From(DrawPage(), "TextPrint");
  // The slice below reaches up to element 9, so a shorter log has to stop the test here.
  ASSERT_GE(calls.size(), 9u);
  // Element 0 is the title's TextPrint, where From starts the list. The eight calls after it
  // belong to the message.
  const std::vector<std::string> message(calls.begin() + 1, calls.begin() + 9);
  EXPECT_EQ(message, (std::vector<std::string>{
                         Call("TextSetFontStyle", 1), Call("TextSetAlignment", 1),
                         Call("TextSetScale", s().S(0.9f), s().S(1.7f)), Call("TextSetEdge", 2),
                         Call("TextSetColour", kWhiteArg), Call("TextSetDropColour", kBlackArg),
                         Call("TextLookup", "FESZ_QM"),
                         Call("TextPrint", s().xL(), s().H() / 2.0f - s().P(320.0f), "FESZ_QM")}));
}

TEST_P(MenuPagesTest, APageWithoutEntriesShowsOnlyItsTitle) {
  ShowPage(13);
  // Exactly one text is printed, so neither an empty message nor an empty label may reach
  // TextPrint.
  EXPECT_EQ(Printed(),
            std::vector<std::string>{Call("TextPrint", s().xL(), s().H() / 2.0f - s().P(397.0f), "FET_LG")});
}

TEST_P(MenuPagesTest, APageNumberOutsideTheTableDrawsNoList) {
  // The table has pages 0 to 44: 45 is the first number past its end and 255 the largest that fits
  // in a byte. For these not even the text set-up is expected.
  for (int page : {45, 200, 255}) {
    ShowPage(page, 0);
    EXPECT_EQ(DrawPage(), std::vector<std::string>{}) << page;
  }
}

// ---- Values ---------------------------------------------------------------------

TEST_P(MenuPagesTest, TheDisplayPageShowsItsValuesOnTheRightAndItsSliders) {
  ShowPage(4);
  // The slider is full at 384, as 384 / 384 = 1, and its text is "100%".
  SetMenu<std::int32_t>(0x3C, 384);     // brightness: full
  SetFxQuality(2);
  SetVideoModes(MakeVideoModeTexts({"640x480", "1920x1080"}), 2);
  // Index of the chosen video mode, counted from 0, so 1 selects "1920x1080".
  SetMenu<std::int32_t>(0xD8, 1);
  // The slider runs from 0.925 to 1.8, so its lowest value gives "0%", not 51%.
  SetMenu<float>(0x40, 0.925f);         // draw distance: empty
  SetMenu<std::uint8_t>(0x4B, 1);       // widescreen
  // Levels count up from 1 for off, each step doubling the samples: 2 is 2x and 3 is 4x.
  SetMenu<std::int32_t>(0xCC, 3);       // anti-aliasing
  SetMenu<std::uint8_t>(0x44, 0);       // subtitles
  const float sliderX = s().W() / 2.0f + s().P(285.0f);
  const float w = s().S(265.0f);
  // A slider sits two units below its row's offset, so row -299 gives -297, and its percentage 3.5
  // units lower still. The draw distance row at -74 gives -72 in the same way.
  const float fullTextY = s().H() / 2.0f + s().P(-297.0f) + s().P(3.5f);
  const float emptyTextY = s().H() / 2.0f + s().P(-72.0f) + s().P(3.5f);
  // A label is followed directly by its value. The full slider has its percentage 12 units in from
  // the left end, the empty one 12 units in from the right end. The last entry has no value and
  // prints its label alone.
  EXPECT_EQ(Printed(), (std::vector<std::string>{
                           Call("TextPrint", s().xL(), s().H() / 2.0f - s().P(397.0f), "FEH_DIS"),
                           Call("TextPrint", s().xL(), s().Row(-299), "FED_BRI"),
                           Call("TextPrint", sliderX + s().P(12.0f), fullTextY, "100%"),
                           Call("TextPrint", s().xL(), s().Row(-224), "FED_FXQ"),
                           Call("TextPrint", s().xR(), s().Row(-224), "FED_FXH"),
                           Call("TextPrint", s().xL(), s().Row(-149), "FED_RES"),
                           Call("TextPrint", s().xR(), s().Row(-149), "1920x1080"),
                           Call("TextPrint", s().xL(), s().Row(-74), "FEM_LOD"),
                           Call("TextPrint", sliderX + w - s().P(12.0f), emptyTextY, "0%"),
                           Call("TextPrint", s().xL(), s().Row(1), "FED_WIS"),
                           Call("TextPrint", s().xR(), s().Row(1), "FEM_ON"),
                           Call("TextPrint", s().xL(), s().Row(76), "FED_AAS"),
                           Call("TextPrint", s().xR(), s().Row(76), "4x"),
                           Call("TextPrint", s().xL(), s().Row(151), "FED_SUB"),
                           Call("TextPrint", s().xR(), s().Row(151), "FEM_OFF"),
                           Call("TextPrint", s().xL(), s().Row(263), "FET_DEF")}));
}

TEST_P(MenuPagesTest, AnEntryLooksUpLabelAndValueThenHighlightsPrintsTheLabelAndTheValue) {
  ShowPage(4, 1);
  SetFxQuality(0);
  const std::vector<std::string> calls = DrawPage();
  // Label and value are both looked up before anything is drawn, so the bar can come next and lie
  // under both texts. The value is measured before it is printed right-aligned in column xR. The
  // closing TextSetFontStyle shows that no other call follows the value's print directly.
  std::vector<std::string> expected = {Call("TextSetFontStyle", 2), Call("TextSetEdge", 2),
                                       Call("TextLookup", "FED_FXQ"), Call("FxQualityGet", Hex{0xA9AE00}),
                                       Call("TextLookup", "FED_FXL")};
  Append(expected, Highlight(s().xL(), -224, 725.0f));
  Append(expected, {Call("TextSetScale", s().S(0.9f), s().S(1.7f)), Call("TextSetDropColour", kBlackArg),
                    Call("TextSetColour", kWhiteArg), Call("TextSetAlignment", 1),
                    Call("TextPrint", s().xL(), s().Row(-224), "FED_FXQ"), Call("TextGetWidth", "FED_FXL", 1, 0),
                    Call("TextSetAlignment", 2), Call("TextPrint", s().xR(), s().Row(-224), "FED_FXL"),
                    Call("TextSetFontStyle", 2)});
  // Finds the label's lookup; the entry's block starts two calls earlier, with font and edge.
  std::size_t at = 0;
  while (at < calls.size() && calls[at] != Call("TextLookup", "FED_FXQ")) ++at;
  // With at below 2 the unsigned subtraction would wrap round. If the lookup was not found, at
  // equals the size of the log, and the second condition fails because the expected block is
  // longer than two calls.
  ASSERT_TRUE(at >= 2 && at - 2 + expected.size() <= calls.size());
  EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(at - 2),
                                     calls.begin() + static_cast<std::ptrdiff_t>(at - 2 + expected.size())),
            expected);
}

// ---- Save slots and messages ------------------------------------------------------

TEST_P(MenuPagesTest, SaveSlotEntriesShowTheSlotNameTheDamagedTextOrTheEmptySlotText) {
  // Replaces the text of the key for damaged slots, so that the label can be told from a key
  // printed as it stands.
  game().SetText("FESZ_CS", "Damaged");
  SetSaveSlotName(0, "Saved game");
  SetSaveSlotName(3, "");
  SetSaveSlotName(4, "", true);
  // State 0 is a used slot, 1 an empty and 2 a damaged one. Entry n reads element n, while the
  // names count from 0: entry 1 has state element 1 and slot name 0.
  const std::int32_t states[] = {0, 0, 1, 2, 0, 0, 1, 1, 1};  // elements 0..8
  for (int e = 0; e < 9; ++e) SetSlotState(e, states[e]);
  ShowPage(9);
  const std::vector<std::string> calls = DrawPage();
  std::vector<std::string> expected = {Call("TextPrint", s().xL(), s().H() / 2.0f - s().P(397.0f), "FET_LG"),
                                       Call("TextPrint", s().xL(), s().H() / 2.0f - s().P(320.0f), "BLANK")};
  // Entry 1 is used and shows its name, entry 3 is damaged. Entries 4 and 5 are used but have
  // empty names, so they fall back to the empty slot's text, FEM_SL followed by the entry's
  // number, as do the empty slots.
  const char* const labels[] = {"Saved game", "FEM_SL2", "Damaged", "FEM_SL4", "FEM_SL5", "FEM_SL6", "FEM_SL7", "FEM_SL8"};
  for (int i = 0; i < 8; ++i) expected.push_back(Call("TextPrint", s().xL(), s().Row(-299 + 75 * i), labels[i]));
  EXPECT_EQ(Only(calls, {"TextPrint"}), expected);
  // Only the used slots are asked for their names.
  EXPECT_EQ(Only(calls, {"SaveSlotNameGet"}), (std::vector<std::string>{Call("SaveSlotNameGet", 0),
                                                                         Call("SaveSlotNameGet", 3),
                                                                         Call("SaveSlotNameGet", 4)}));
}

// On the new-game, load, delete and save pages a label wider than 690 units
// is squeezed horizontally only; elsewhere it keeps its scale.
TEST_P(MenuPagesTest, ALabelTooWideIsSqueezedOnTheNewGameAndSaveSlotPagesOnly) {
  const std::string wide(100, 'W');  // 1000 pixels in the double
  // One label from each kind of page tested: FEN_NGX on the new-game page, FEM_SL1 on the three
  // slot pages and FEP_RES on the pause page.
  for (const char* key : {"FEN_NGX", "FEM_SL1", "FEP_RES"}) game().SetText(key, wide);
  SetSlotState(1, 1);  // an empty slot: its label is the text of FEM_SL1
  const struct {
    int page;
    bool squeezed;
  } cases[] = {{7, true}, {9, true}, {10, true}, {16, true}, {41, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    ShowPage(c.page);
    std::vector<std::string> squeezed = From(DrawPage(), "TextGetWidth");
    // Keeps the measuring and the scale that follows it. The limit through min matters on page 41:
    // resizing an empty list to two would add two empty strings, and the comparison with an empty
    // list would fail.
    squeezed.resize(std::min<std::size_t>(squeezed.size(), 2));
    // The normal scale 0.9 is multiplied by the room and divided by the measured width. If P(690)
    // came to 690, the result would be 690 * 0.9 / 1000 = 0.621. The vertical scale stays 1.7.
    const std::vector<std::string> expected = {
        Call("TextGetWidth", wide, 1, 0),
        Call("TextSetScale", s().S(s().P(690.0f) * 0.9f / 1000.0f), s().S(1.7f))};
    EXPECT_EQ(squeezed, c.squeezed ? expected : std::vector<std::string>{});
  }
}

TEST_P(MenuPagesTest, AValueTooWideIsCutToItsBufferAndSqueezedHorizontallyOnly) {
  const std::string mode(100, 'M');
  SetVideoModes(MakeVideoModeTexts({mode.c_str()}), 1);
  SetMenu<std::int32_t>(0xD8, 0);
  ShowPage(4);
  // The value's buffer has room for 63 characters and the terminating zero, so 37 of the 100 are
  // lost. At 10 pixels a character the rest measures 630.
  const std::string shown(63, 'M');
  // First skips to where the video mode is read, because the effects quality in the row above is
  // measured too and its TextGetWidth would be found first.
  const std::vector<std::string> value = From(From(DrawPage(), "VideoModeCountGet"), "TextGetWidth");
  ASSERT_GE(value.size(), 4u);
  // A value gets 312 units and starts from scale 0.8, where a label has 690 and 0.9. The scale is
  // therefore P(312) * 0.8 / 630 across, with 1.7 down unchanged.
  EXPECT_EQ(std::vector<std::string>(value.begin(), value.begin() + 4),
            (std::vector<std::string>{Call("TextGetWidth", shown, 1, 0),
                                      Call("TextSetScale", s().S(s().P(312.0f) * 0.8f / 630.0f), s().S(1.7f)),
                                      Call("TextSetAlignment", 2), Call("TextPrint", s().xR(), s().Row(-149), shown)}));
}

TEST_P(MenuPagesTest, QuestionPagesChooseTheirMessageByTheGamesFlagAndTheChosenSlot) {
  // Pages 6, 11 and 35 show the message of their own entry 0 while the flag is 0, and another one
  // when it is 1. Page 17 ignores the flag and goes by the chosen slot: used gives FESZ_QO,
  // damaged FESZ_QC, and anything else its own FESZ_QZ. Slot numbers count from 0 and the state is
  // one element further on, so slot 9 would need element 10, past the ten there are. Slot 255 must
  // not wrap round to element 0, which is set to used here.
  const struct {
    int page;
    std::uint8_t alternative;
    int chosenSlot;
    std::int32_t state;  // of every slot
    const char* message;
  } cases[] = {
      {6, 0, 0, 0, "FESZ_QR"},   {6, 1, 0, 0, "FESZ_QQ"},   {11, 0, 0, 0, "FESZ_QL"}, {11, 1, 0, 0, "FES_LCG"},
      {35, 0, 0, 0, "FEQ_SRE"},  {35, 1, 0, 0, "FEQ_SRW"},  {17, 0, 2, 0, "FESZ_QO"}, {17, 0, 2, 2, "FESZ_QC"},
      {17, 0, 2, 1, "FESZ_QZ"},  {17, 1, 2, 2, "FESZ_QC"},
      // A chosen slot without a state element: neither used nor damaged.
      {17, 0, 9, 0, "FESZ_QZ"},  {17, 0, 255, 0, "FESZ_QZ"},
  };
  for (const auto& c : cases) {
    // Gives the ten elements the same state, so the two rows with a slot out of range would show
    // FESZ_QO if any element were read for them.
    for (int e = 0; e < 10; ++e) SetSlotState(e, c.state);
    SetMenu<std::uint8_t>(0xE9, c.alternative);
    SetMenu<std::uint8_t>(kChosenSlot, static_cast<std::uint8_t>(c.chosenSlot));
    ShowPage(c.page);
    const std::vector<std::string> printed = Printed();
    // Element 0 is the title and element 1 the message.
    ASSERT_GE(printed.size(), 2u);
    EXPECT_EQ(printed[1], Call("TextPrint", s().xL(), s().H() / 2.0f - s().P(320.0f), c.message))
        << c.page << " " << int{c.alternative} << " " << c.chosenSlot << " " << c.state;
  }
}

// The controls page's entry 2 is labelled by the controller mode, not by its
// own key.
TEST_P(MenuPagesTest, TheControllerEntryIsLabelledByTheControllerMode) {
  // Only the lowest values 0 and 1 of the mode are tried. In the page table this entry's key is
  // FEC_CFG, which entry 0 has as well, so the label has to come from the mode.
  const struct {
    std::uint8_t mode;
    const char* label;
  } cases[] = {{1, "FEJ_TIT"}, {0, "FEC_MOU"}};
  for (const auto& c : cases) {
    SetMenu<std::uint8_t>(0xD0, c.mode);
    ShowPage(36);
    const std::vector<std::string> printed = Printed();
    // Compares row and column along with the text, so the label showing up in another row does not
    // count.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), Call("TextPrint", s().xL(), s().Row(-149), c.label)), 1)
        << int{c.mode};
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuPagesTest, ::testing::ValuesIn(kMenuScreens), MenuScreenName);

// ---- What each setting shows -------------------------------------------------------

class MenuValuesTest : public MenuFixture {
 protected:
  // A page with one entry of the action at row 1; what it shows on the right
  // ("-": nothing).
  std::string ValueOf(int action) {
    // Page 27 has no entries in the plug-in's table, so the entry written here is the only one
    // drawn. The action decides which setting is read; "KEY" is just a label.
    SetEntry(27, 0, action, "KEY", 12, 1);
    ShowPage(27);
    const MenuPageScreen& s = screen_;
    // Start of a print in the value column. The label is printed at xL and therefore does not
    // match.
    const std::string right = "TextPrint(" + FormatArg(s.xR()) + ", ";
    for (const std::string& call : Only(DrawPage(), {"TextPrint"})) {
      if (call.compare(0, right.size(), right) == 0) {
        const std::size_t open = call.find('\'');
        // The call ends with a quote and a bracket. Leaving out these two and everything up to the
        // opening quote makes the length size - open - 3.
        return call.substr(open + 1, call.size() - open - 3);
      }
    }
    // Differs from an empty string, which means that a value was printed but had no characters.
    return "-";
  }
};

// The rows run one after the other without a reset, so each one has to set what its action reads.
// The row with the nameless station follows the one that expects the station's name, as nothing
// restores the name in between.
TEST_F(MenuValuesTest, EachSettingShowsItsValueText) {
  using Setup = std::function<void(MenuValuesTest&)>;
  // The setups run long after these helpers have returned, which is why they capture offset and
  // value by copy.
  const auto byte = [](std::uint32_t offset, std::uint8_t value) -> Setup {
    return [=](MenuValuesTest& t) { t.SetMenu<std::uint8_t>(offset, value); };
  };
  const auto dword = [](std::uint32_t offset, std::int32_t value) -> Setup {
    return [=](MenuValuesTest& t) { t.SetMenu<std::int32_t>(offset, value); };
  };
  // For settings that are kept at an address of their own in the game and not in the menu manager.
  const auto global = [](std::uint32_t address, std::uint8_t value) -> Setup {
    return [=](MenuValuesTest&) { Game().Set<std::uint8_t>(address, value); };
  };
  const auto fx = [](std::int32_t quality) -> Setup { return [=](MenuValuesTest&) { SetFxQuality(quality); }; };
  // The count is given apart from the list: with two texts and a count of 1, choice 1 has a text
  // but must still count as outside. The flag nullList sets the list's address to 0 while the
  // count stays.
  const auto modes = [](std::vector<const char*> list, std::int32_t count, std::int32_t chosen,
                        bool nullList = false) -> Setup {
    return [=](MenuValuesTest& t) {
      SetVideoModes(nullList ? 0 : MakeVideoModeTexts(list), count);
      t.SetMenu<std::int32_t>(0xD8, chosen);
    };
  };
  // A plain switch shows on for any value but zero, as 7 does for action 26. Settings with a fixed
  // set of values show nothing outside it, and negative numbers belong to the tested cases.
  // Anti-aliasing is the exception at the lower end, where everything up to 1 is off. Action 46 is
  // inverted: the flag at 0 shows on. The last two rows are actions without a value.
  const struct {
    int action;
    Setup setup;
    const char* value;
  } cases[] = {
      {24, byte(0x4C, 1), "FEM_ON"},
      {25, byte(0x44, 0), "FEM_OFF"},
      {26, byte(0x4B, 7), "FEM_ON"},
      {30, byte(0x51, 1), "FEM_ON"},
      {31, byte(0x4D, 0), "FEM_OFF"},
      {33, byte(0x4A, 1), "FEM_ON"},
      {32, byte(kRadioStation, 5), "STATION 5"},
      {32, [](MenuValuesTest& t) { t.SetMenu<std::uint8_t>(kRadioStation, 5); SetNamelessStation(5); }, "-"},
      {34, dword(0x24, 0), "FED_RDM"},
      {34, dword(0x24, 1), "FED_RDB"},
      {34, dword(0x24, 2), "FEM_OFF"},
      {34, dword(0x24, 3), "-"},
      {34, dword(0x24, -1), "-"},
      {35, byte(0x21, 0), "FEM_OFF"},
      {35, byte(0x21, 1), "FEM_ON"},
      {35, byte(0x21, 2), "-"},
      {42, fx(0), "FED_FXL"},
      {42, fx(1), "FED_FXM"},
      {42, fx(2), "FED_FXH"},
      {42, fx(3), "FED_FXV"},
      {42, fx(4), "-"},
      {42, fx(-1), "-"},
      {43, byte(0xC4, 1), "FEM_ON"},
      {64, byte(0xC5, 0), "FEM_OFF"},
      {65, byte(0xE8, 1), "FEM_ON"},
      {44, dword(0xCC, -3), "FEM_OFF"},
      {44, dword(0xCC, 1), "FEM_OFF"},
      {44, dword(0xCC, 2), "2x"},
      {44, dword(0xCC, 3), "4x"},
      {44, dword(0xCC, 4), "8x"},
      {44, dword(0xCC, 5), "-"},
      {46, global(kMouseVerticalFlag, 0), "FEM_ON"},
      {46, global(kMouseVerticalFlag, 1), "FEM_OFF"},
      {47, byte(0xB1, 1), "FEM_ON"},
      {48, byte(0xB2, 1), "FEM_ON"},
      {49, byte(0xB3, 0), "FEM_OFF"},
      {50, byte(0xB4, 1), "FEM_ON"},
      {51, byte(0xB5, 1), "FEM_ON"},
      {52, byte(0xB6, 1), "FEM_ON"},
      {56, modes({"640x480", "800x600"}, 2, 0), "640x480"},
      {56, modes({"640x480", nullptr}, 2, 1), ""},
      // A choice outside the list, or no list: an empty value.
      {56, modes({"640x480", "800x600"}, 2, 2), ""},
      {56, modes({"640x480", "800x600"}, 1, 1), ""},
      {56, modes({"640x480", "800x600"}, 2, -1), ""},
      {56, modes({}, 2, 0, true), ""},
      {58, byte(0xD0, 1), "FET_CCN"},
      {58, byte(0xD0, 0), "FET_SCN"},
      {59, global(kMouseOptionFlagMst, 1), "FEM_ON"},
      {60, global(kMouseOptionFlagMfl, 0), "FEM_OFF"},
      {63, byte(0xB0, 0), "FEA_PR1"},
      {63, byte(0xB0, 1), "FEA_PR2"},
      {63, byte(0xB0, 2), "FEA_PR3"},
      {63, byte(0xB0, 3), "-"},
      {63, byte(0xB0, 0xFF), "-"},
      {5, byte(0x4C, 1), "-"},
      {100, byte(0x4C, 1), "-"},
  };
  for (const auto& c : cases) {
    c.setup(*this);
    EXPECT_EQ(ValueOf(c.action), c.value) << c.action;
  }
}

TEST_F(MenuValuesTest, TheHudSwitchSetsTheRadarModeOnEveryFrameItIsDrawn) {
  // Switch 0 turns the radar to mode 2, which the radar setting shows as off; switch 1 sets mode
  // 0. Any other switch value leaves the mode alone, and the 1 in that row would betray a write of
  // either mode.
  const struct {
    std::uint8_t hud;
    std::int32_t radarBefore;
    std::int32_t radarAfter;
  } cases[] = {{0, 0, 2}, {1, 2, 0}, {2, 1, 1}};
  for (const auto& c : cases) {
    SetMenu<std::uint8_t>(0x21, c.hud);
    SetMenu<std::int32_t>(0x24, c.radarBefore);
    // Called for its drawing alone; the mode is written while the entry is drawn.
    ValueOf(35);
    EXPECT_EQ(game().Read<std::int32_t>(kMenuManager + 0x24), c.radarAfter) << int{c.hud};
  }
}

TEST_F(MenuValuesTest, ASaveSlotEntryWithoutAStateElementShowsTheEmptySlotText) {
  // Marks all ten elements as used, so reading one of them by mistake would ask for a slot name.
  for (int e = 0; e < 10; ++e) SetSlotState(e, 0);
  // Entries 10 and 11 lie past the elements 0 to 9. Their key and type name slots that do exist,
  // but the label follows the entry's number, written as a hexadecimal digit: 10 gives FEM_SLA and
  // 11 gives FEM_SLB.
  SetEntry(27, 10, 13, "FEM_SL1", 1, 100);
  SetEntry(27, 11, 13, "FEM_SL2", 8, 150);
  ShowPage(27);
  const std::vector<std::string> calls = DrawPage();
  EXPECT_EQ(Only(calls, {"TextPrint"}),
            (std::vector<std::string>{Call("TextPrint", screen_.xL(), screen_.H() / 2.0f - screen_.P(397.0f), "BLANK"),
                                      Call("TextPrint", screen_.xL(), screen_.Row(100), "FEM_SLA"),
                                      Call("TextPrint", screen_.xL(), screen_.Row(150), "FEM_SLB")}));
  EXPECT_EQ(log().Count("SaveSlotNameGet"), 0);
}


}  // namespace
}  // namespace testbed
