// The menu's sliders (track, fill cut at the value, percentage, knob), and
// the game's calls that the plug-in takes over: the row position of the menu
// input and the printing and bars of the statistics and brief pages.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/frontend/menu_drawing_support.h"

namespace testbed {
namespace {

// Fixture for the slider drawing. SliderOf cuts one slider out of a real frame, and Expected
// builds the calls it should consist of, for menu entries with a knob and for statistics bars
// without one. Both leave out the loading of the texture dictionary.
class MenuSliderTest : public MenuScreensTest {
 protected:
  const MenuPageScreen& s() const { return screen_; }
  std::uint32_t Slider() { return static_cast<std::uint32_t>(plugin().Symbol("textures::SliderSprite")); }

  // The calls of the one slider of a frame of page 27 whose only entry is the
  // setting, at row 1; without the dictionary's loading.
  std::vector<std::string> SliderOf(int action) {
    // Puts the setting at row 1, the row EntrySlider computes its position for.
    SetEntry(27, 0, action, "KEY", 12, 1);
    ShowPage(27);
    std::vector<std::string> calls;
    for (const std::string& call : From(DrawPage(), "TextPrint")) {
      const std::string name = CallName(call);
      if (name != "TexDictionaryLoad" && name != "TexDictionaryForEach") calls.push_back(call);
    }
    // After the title and the label, up to the knob.
    if (calls.empty()) return calls;
    // Drops the title's print and goes on to the label's. The highlight is drawn before the label,
    // so the next RectInit is the slider's own.
    calls = From({calls.begin() + 1, calls.end()}, "TextPrint");
    calls = From(calls, "RectInit");
    // The knob's texture is the slider's last call. Without it the rest of the frame is returned,
    // and the comparison shows what was drawn instead.
    std::size_t end = 0;
    while (end < calls.size() && calls[end] != "Texture(slider 0)") ++end;
    return {calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(end < calls.size() ? end + 1 : end)};
  }

  // The slider's calls for a fraction v at (x, y, w, h).
  std::vector<std::string> Expected(float x, float y, float w, float h, bool knob, float v, const std::string& text) {
    // Exactly 80 does not count as over the fill. A fraction that is not a number fails the
    // comparison too, so its text goes to the right end.
    const bool overFill = v * 100.0f > 80.0f;
    // The track covers the full width and the fill lies over it. The fill's right texture
    // coordinate is v, like its width: at 0.25 a quarter of the picture covers a quarter of the
    // track, so it is cut and not squeezed. The text's size follows from the slider's height.
    std::vector<std::string> calls = {
        Call("RectInit", x, y, x + w, y + h),
        Call("SpriteDraw", Hex{Slider()}, RectArg{x, y, x + w, y + h}, kWhiteArg),
        "Texture(slider 2)",
        Call("RectInit", x, y, x + w * v, y + h),
        Call("SpriteDrawUv", Hex{Slider()}, RectArg{x, y, x + w * v, y + h}, kWhiteArg, 0.0f, 1.0f, v, 1.0f, 0.0f,
             0.0f, v, 0.0f),
        "Texture(slider 1)",
        Call("TextSetWrapX", s().W()),
        Call("TextSetRightWrapX", 0.0f),
        Call("TextSetEdge", 0),
        Call("TextSetFontStyle", 1),
        Call("TextSetScale", h * 0.02f, h * 0.038f)};
    // Over the fill the text is left-aligned at the left end in one colour; otherwise it is
    // right-aligned at the right end in another.
    if (overFill) {
      Append(calls, {Call("TextSetAlignment", 1), "HudColourGet(_, 5, 200)",
                     Call("TextSetColour", HudColourArg(5, 200)),
                     Call("TextPrint", x + s().P(12.0f), y + s().P(3.5f), text)});
    } else {
      Append(calls, {Call("TextSetAlignment", 2), "HudColourGet(_, 4, 255)",
                     Call("TextSetColour", HudColourArg(4, 255)),
                     Call("TextPrint", x + w - s().P(12.0f), y + s().P(3.5f), text)});
    }
    // The knob's left edge travels the width less 29 units. At v = 1 it stops 29 units before the
    // end and does not run out over the track.
    if (knob) {
      Append(calls, {Call("SpriteDrawAt", Hex{Slider()}, x + (w - s().P(29.0f)) * v, y, h, h, kWhiteArg),
                     "Texture(slider 0)"});
    }
    return calls;
  }
  std::vector<std::string> EntrySlider(float v, const std::string& text) {
    // Row 1 puts the slider at 1 + 2 = 3 units below the middle.
    return Expected(s().W() / 2.0f + s().P(285.0f), s().H() / 2.0f + s().P(3.0f), s().S(265.0f), s().S(28.5f), true,
                    v, text);
  }
};

TEST_P(MenuSliderTest, EachSliderSettingShowsItsFractionPercentageAndKnob) {
  using Setup = std::function<void(MenuSliderTest&)>;
  // The type of the value decides how many bytes are written, so the rows spell it out: a plain 64
  // would write four bytes over a one-byte setting and its neighbours.
  const auto at = [](std::uint32_t offset, auto value) -> Setup {
    return [=](MenuSliderTest& t) { t.SetMenu(offset, value); };
  };
  const auto sensitivity = [](float value) -> Setup {
    return [=](MenuSliderTest&) { Game().Set<float>(kMouseSensitivity, value); };
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The percentage is cut, not rounded: 0.004995 / 0.005 is 0.999 and shows 99%. Draw distance
  // starts at 0.925, so 1.8 gives 0.875 / 0.875 = 1.
  const struct {
    int action;
    Setup setup;
    float v;
    const char* text;
  } cases[] = {
      {27, at(0x3C, std::int32_t{384}), 1.0f, "100%"},
      {27, at(0x3C, std::int32_t{0}), 0.0f, "0%"},
      {27, at(0x3C, std::int32_t{96}), 0.25f, "25%"},
      {28, at(0x50, std::int8_t{64}), 1.0f, "100%"},
      {28, at(0x50, std::int8_t{0}), 0.0f, "0%"},
      {29, at(0x4F, std::int8_t{64}), 1.0f, "100%"},
      {29, at(0x4F, std::int8_t{16}), 0.25f, "25%"},
      {61, at(0x40, 1.8f), 1.0f, "100%"},
      {61, at(0x40, 0.925f), 0.0f, "0%"},
      {62, sensitivity(0.004995f), 0.004995f / 0.005f, "99%"},
      {62, sensitivity(0.0025f), 0.5f, "50%"},
      // No fraction to show: the percentage of the x86 conversion's result.
      {62, sensitivity(nan), nan, "-2147483648%"},
      {62, sensitivity(1e30f), 1e30f / 0.005f, "-2147483648%"},
  };
  for (const auto& c : cases) {
    c.setup(*this);
    EXPECT_EQ(SliderOf(c.action), EntrySlider(c.v, c.text)) << c.action << " " << c.text;
    // The sprite's first four bytes are zero again after the frame, so the drawing leaves nothing
    // in them for the next one.
    EXPECT_EQ(game().Read<std::uint32_t>(Slider()), 0u);
  }
}

TEST_P(MenuSliderTest, ThePercentageMovesOverTheFillAbove80AndStaysAtTheRightEndUpTo80) {
  // 80.5 shows why side and text are checked apart: the text is cut to "80%", but the side is
  // chosen by the uncut value.
  const struct {
    float progress;
    const char* text;
    bool overFill;
  } cases[] = {{80.0f, "80%", false}, {80.5f, "80%", true}, {79.0f, "79%", false}, {100.0f, "100%", true}};
  for (const auto& c : cases) {
    log().Clear();
    RunSetup setup;
    // Arguments as the game pushes them, with floats as raw 32-bit slots; the fifth is the
    // progress in percent.
    setup.args = {Slot(1.0f), Slot(500.0f), 0xFFFF0064, 0xFFFFFF0A, Slot(c.progress), 0, 1, 1, 0xFF00FF00, 0xFFFFFFFF};
    game().RunSite(kStatsBarSite, setup);
    const std::vector<std::string> calls = log().Of({"TextSetAlignment", "TextPrint"});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], Call("TextSetAlignment", c.overFill ? 1 : 2)) << c.progress;
    // The quotes are part of the search, so a longer number ending in the same digits does not
    // match.
    EXPECT_NE(calls[1].find("'" + std::string(c.text) + "'"), std::string::npos) << calls[1];
  }
}

// ---- The replaced calls ----------------------------------------------------------------

TEST_P(MenuSliderTest, TheStatisticsBarsAreSlidersWithoutKnobAtTheirRow) {
  const float progress = 100.0f;
  log().Clear();
  RunSetup setup;
  // The x of 123 must not turn up in the result; only the row of 500 and the progress are used.
  setup.args = {Slot(123.0f), Slot(500.0f), 0xFFFF0064, 0xFFFFFF0A, Slot(progress), 0, 1, 1, 0xFF00FF00, 0xFFFFFFFF};
  game().RunSite(kStatsBarSite, setup);  // the caller removes the arguments
  std::vector<std::string> calls;
  for (const std::string& call : log().all()) {
    if (CallName(call) != "TexDictionaryLoad" && CallName(call) != "TexDictionaryForEach") calls.push_back(call);
  }
  // The bar takes the column and size of the menu's sliders and sits 28 units above the row the
  // game passes.
  EXPECT_EQ(calls, Expected(s().W() / 2.0f + s().P(285.0f), 500.0f - s().P(28.0f), s().S(265.0f), s().S(28.5f),
                            false, 1.0f, "100%"));
  EXPECT_EQ(game().Read<std::uint32_t>(Slider()), 0u);
}

TEST_P(MenuSliderTest, TheMenuInputPlacesEntryRowsWithTheMenusRowLayout) {
  for (float y : {-299.0f, 0.0f, 263.0f}) {
    RunSetup setup;
    setup.args = {Slot(y)};
    setup.cleanup = Cleanup::Callee;  // the routine removes its argument
    setup.returnsFloat = true;
    const RunResult result = game().RunSite(kEntryScreenYSite, setup);
    // The result is the middle of the screen plus the entry's offset and 32.5 units.
    EXPECT_EQ(FormatArg(result.floatResult), FormatArg(s().H() / 2.0f + s().P(y + 32.5f))) << y;
  }
  RunSetup setup;
  setup.args = {Slot(-299.0f)};
  setup.cleanup = Cleanup::Callee;
  setup.returnsFloat = true;
  // The first row once more with its sum written out, -299 + 32.5 = -266.5.
  EXPECT_EQ(FormatArg(game().RunSite(kEntryScreenYSite, setup).floatResult),
            FormatArg(s().H() / 2.0f + s().P(-266.5f)));
}

TEST_P(MenuSliderTest, TheStatisticsAndBriefTextsArePrintedInTheMenusColumnsAndStyle) {
  const std::uint32_t text = game().Text("Line");
  // Runs one call site with an x of 9999, which none of the expected prints contains: the column
  // is the plug-in's, and only the row comes from the game.
  const auto run = [&](std::uint32_t site) {
    log().Clear();
    RunSetup setup;
    setup.args = {Slot(9999.0f), Slot(300.0f), text};
    game().RunSite(site, setup);
    return log().all();
  };
  // Colour and scale are common to the three kinds of text, and come after the edge.
  const std::vector<std::string> style = {"HudColourGet(_, 4, 255)", Call("TextSetColour", HudColourArg(4, 255)),
                                          Call("TextSetScale", s().S(0.9f), s().S(1.7f))};
  std::vector<std::string> name = {Call("TextSetAlignment", 1), Call("TextSetFontStyle", 1), Call("TextSetEdge", 2)};
  Append(name, style);
  name.push_back(Call("TextPrint", s().W() / 2.0f - s().P(225.0f), 300.0f, "Line"));
  EXPECT_EQ(run(kStatsNameSite), name);

  std::vector<std::string> value = {Call("TextSetAlignment", 2), Call("TextSetFontStyle", 1), Call("TextSetEdge", 2)};
  Append(value, style);
  // Values are right-aligned and printed 35 units above the row passed in, while names keep the
  // row.
  value.push_back(Call("TextPrint", s().W() / 2.0f + s().P(556.5f), 300.0f - s().P(35.0f), "Line"));
  EXPECT_EQ(run(kStatsValueSite), value);

  // Alignment and font stay as the game set them.
  std::vector<std::string> brief = {Call("TextSetEdge", 2)};
  Append(brief, style);
  brief.push_back(Call("TextPrint", s().W() / 2.0f - s().P(141.0f), 300.0f, "Line"));
  EXPECT_EQ(run(kBriefLineSite), brief);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuSliderTest, ::testing::ValuesIn(kMenuScreens), MenuScreenName);

}  // namespace
}  // namespace testbed
