// The mission timers through the plug-in in the game double: the rows'
// places in both layouts, their fade-in, the bar counters through the game's
// bar routine, the caption squeeze and what hides the rows.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "testbed/fixture.h"
#include "testbed/routines_core.h"
#include "testbed/routines_text.h"
#include "tests/hud/layout_expectations.h"

namespace testbed {
namespace {

// The rows' horizontal places with the default settings.
struct Places {
  // Pixel positions, already scaled. In both layouts the value stands 8 units inside the right
  // edge of the box and the caption 8 units inside the left, and the bar starts 98 units before
  // the right edge, so a bar 92 units wide still fits.
  float left, right, valueX, captionX, barX;
};

// Each distance goes through P on its own before it is added to the screen width or its half. At
// 1920 × 1080, P(112) is 134 (134.4 cut), so the top layout puts the value at 960 + 134 = 1094 and
// the caption at 960 - 134 = 826.
Places ExpectedPlaces(bool top) {
  const float w = ScreenW();
  if (top) {
    return {w * 0.5f - P(120.0f), P(120.0f) + w * 0.5f, P(112.0f) + w * 0.5f, w * 0.5f - P(112.0f),
            P(22.0f) + w * 0.5f};
  }
  // Measured from the right edge of the screen: at 1920 × 1080 the box runs from 1920 - 312 = 1608
  // to 1920 - 24 = 1896.
  return {w - P(260.0f), w - P(20.0f), w - P(28.0f), w - P(252.0f), w - P(118.0f)};
}

// The two alphas are passed as full, then faint, but the call takes the faint one for its first
// two colours and the full one for the last two. While a row fades in, both shrink by the same
// factor.
std::string RowBox(const Places& at, float top, float bottom, int full, int faint) {
  return Call("DrawGradientRect", SnappedRect(at.left, top, at.right, bottom),
              RgbaArg{0, 0, 0, faint}, RgbaArg{0, 0, 0, faint}, RgbaArg{0, 0, 0, full}, RgbaArg{0, 0, 0, full});
}

// The drop colour takes its alpha from the text colour, so the edge fades together with the text.
// The scale uses S, which keeps the fraction: 0.7 becomes 0.84 at 1080 lines, where P would cut it
// to 0.
std::vector<std::string> Value(RgbaArg colour, float x, float y, const std::string& text) {
  return {Call("TextSetColour", colour),         Call("TextSetEdge", 1),
          Call("TextSetDropColour", RgbaArg{0, 0, 0, colour.a}), Call("TextSetAlignment", 2),
          Call("TextSetScale", S(0.7f), S(1.3f)), Call("TextPrint", x, y, text)};
}

// A caption whose text is the key itself (10 pixels a character).
std::vector<std::string> Caption(const std::string& key, int alpha, float x, float y) {
  // The width is asked for after the scale is set and before printing, because it decides whether
  // a second, narrower scale follows. Eight characters measure 80 pixels, below the limit on each
  // screen used here, so this list has no second scale.
  return {Call("TextSetColour", HudColour(4, alpha)),
          Call("TextSetEdge", 0),
          Call("TextSetAlignment", 1),
          Call("TextSetScale", S(0.7f), S(1.3f)),
          Call("TextLookup", key),
          Call("TextGetWidth", key, 1, 0),
          Call("TextPrint", x, y, key)};
}

class MissionTimersTest : public GameTest {
 protected:
  // Starts a fresh game, so one test can go through several settings. The settings file has to be
  // written before the plug-in is loaded, and the log is cleared last so that start-up calls don't
  // count as drawing.
  void Restart(const std::string& settings = "") {
    Unload();
    game().Reset();
    WriteSettings("ENABLE_COLORS 0\n" + settings);  // the game keeps its own HUD colours
    LoadQuillon();
    StartGame();
    // States 7 and 12 get values other than the 2 and 1 that the timers set, so that putting them
    // back shows in the log as 3 and 0.
    game().renderStates()[7] = 3;
    game().renderStates()[12] = 0;
    game().Set<std::uint8_t>(kTimersDisplayed, 1);
    log().Clear();
  }
  // One frame of the game's HUD, which must not allocate.
  void DrawFrame() {
    // Compares the allocation counter around the call. It is an EXPECT, so a frame that allocates
    // still has its drawing judged by the test.
    const int allocations = system().allocations;
    game().RunSite(kMissionTimersSite);
    EXPECT_EQ(system().allocations, allocations) << "a frame allocated";
  }

  // Rows that have faded in already.
  void Steady() {
    // With these flags at 0 the first frame would draw the rows at a tenth of their alpha. The
    // counters' flags are 16 bits wide and lie two bytes apart, while the clock's is a single
    // byte.
    game().Set<std::uint8_t>(kTimerShownFlag, 1);
    for (std::uint32_t i = 0; i < 4; ++i) game().Set<std::uint16_t>(kCounterShownFlags + 2 * i, 1);
  }
  // A second character in player slot 1 is what makes the game count as two-player here. It moves
  // the rows of the right-edge layout and lets the clock's flag be cleared.
  void SetSecondPlayer() { SetPlayerCharacter(1, MakeCharacter()); }
  std::uint16_t CounterShown(int i) {
    return game().Read<std::uint16_t>(kCounterShownFlags + 2 * static_cast<std::uint32_t>(i));
  }

  // Leaves out calls that merely fetch a value or build a rectangle, so the expected lists hold
  // what changes state or draws.
  std::vector<std::string> Drawn() { return log().Without({"RectInit", "HudColourGet", "RenderStateGet"}); }
  // The state calls made before any row. They come even when no row follows, as long as no
  // blocking text stops the frame earlier.
  std::vector<std::string> Prologue() {
    return {Call("RenderStateSet", 7, 2),        Call("RenderStateSet", 12, 1), Call("TextSetProportional", 1),
            Call("TextSetBackground", 0, 0),     Call("TextSetRightWrapX", 0.0f), Call("TextSetFontStyle", 2),
            Call("TextSetWrapX", ScreenW())};
  }
  // Puts back the two values that Restart stored, in the order in which they were changed.
  std::vector<std::string> Epilogue() { return {Call("RenderStateSet", 7, 3), Call("RenderStateSet", 12, 0)}; }
  // The tops of the rows drawn.
  std::vector<float> RowTops() {
    // Reads the second number inside the brackets of each box, its top edge, and adds the half
    // pixel that snapping took away: 313.5 gives 314.
    std::vector<float> tops;
    for (const std::string& call : log().Of({"DrawGradientRect"})) {
      const std::size_t first = call.find('[');
      tops.push_back(std::stof(call.substr(call.find(' ', first) + 1)) + 0.5f);
    }
    return tops;
  }
};

// The site holds a CALL (0xE8) with the switch on or off, so the opcode alone proves nothing; the
// target tells whether the plug-in took the call over.
TEST_F(MissionTimersTest, TheSwitchPatchesTheTimerCall) {
  for (bool on : {true, false}) {
    Restart(on ? "" : "ENABLE_TIMERS 0\n");
    EXPECT_EQ(game().Bytes(kMissionTimersSite, 1)[0], 0xE8);
    EXPECT_EQ(plugin().Contains(game().BranchTarget(kMissionTimersSite)), on);
    if (!on) {
      EXPECT_EQ(game().BranchTarget(kMissionTimersSite), game().RoutineAddress("GameMissionTimersDraw"));
    }
  }
}

TEST_F(MissionTimersTest, RightEdgeOnAFullHdScreenWithDefaults) {
  Restart("MISSIONTIMERS_TOP 0\n");
  Steady();
  SetClock("", "01:30");
  DrawFrame();
  // Rows 288 pixels wide ending 24 pixels from the right edge; the first at
  // max(276, 540 - 222 - 4) = 314, 44 pixels high.
  EXPECT_EQ(log().Of({"DrawGradientRect"}),
            std::vector<std::string>{Call("DrawGradientRect", RectArg{1607.5f, 313.5f, 1895.5f, 357.5f},
                                          RgbaArg{0, 0, 0, 130}, RgbaArg{0, 0, 0, 130}, RgbaArg{0, 0, 0, 255},
                                          RgbaArg{0, 0, 0, 255})});
  // An empty key gives no caption, which leaves the value as the single print. Its x uses P(28) =
  // 33 (33.6 cut) and its y is 314 + P(6) = 321.
  EXPECT_EQ(log().Of({"TextPrint"}), std::vector<std::string>{Call("TextPrint", 1920.0f - 33.0f, 321.0f, "01:30")});
}

// `top` chooses the layout at the top of the screen; otherwise the rows stand at the right edge.
struct LayoutCase {
  int width, height;
  bool top;
};

TEST_F(MissionTimersTest, ClockAndACounterInBothLayouts) {
  const LayoutCase cases[] = {
      {1920, 1080, true},  {1920, 1080, false}, {1280, 1024, true}, {1280, 1024, false},
      {2560, 1080, false}, {720, 1280, true},   {720, 1280, false},
  };
  // The whole call sequence is compared, so an extra call, or one out of order, fails as well as a
  // wrong place.
  for (const LayoutCase& c : cases) {
    Restart(c.top ? "" : "MISSIONTIMERS_TOP 0\n");
    game().SetScreen(c.width, c.height);
    Steady();
    SetClock("CLOCKKEY", "12:34");
    SetCounter(1, "COUNTKEY", 0, "17", 8);
    DrawFrame();

    const Places at = ExpectedPlaces(c.top);
    // At the right edge the greater of a minimum and a place above the middle counts. On 720 ×
    // 1280 that is max(184, 640 - 148 - 4) = 488; the middle wins on each screen listed.
    float y = c.top ? P(36.0f) : std::max(P(230.0f), ScreenH() * 0.5f - P(185.0f) - 4.0f);
    std::vector<std::string> expected = Prologue();
    expected.push_back(RowBox(at, y, P(37.0f) + y, 255, 130));
    Add(expected, Value(HudColour(3, 255), at.valueX, P(6.0f) + y, "12:34"));
    Add(expected, Caption("CLOCKKEY", 255, at.captionX, P(6.0f) + y));
    // The clock takes up one row of height, and the counters are placed from below it. Without a
    // clock this step is left out and they start from the first row's top.
    y = y + P(37.0f);
    // Counter 1: one row down and two pixels.
    expected.push_back(RowBox(at, P(37.0f) + y + 2.0f, P(74.0f) + y + 2.0f, 255, 130));
    Add(expected, Value(HudColour(8, 255), at.valueX, P(43.0f) + y + 2.0f, "17"));
    Add(expected, Caption("COUNTKEY", 255, at.captionX, P(43.0f) + y + 2.0f));
    Add(expected, Epilogue());
    EXPECT_EQ(Drawn(), expected) << c.width << "x" << c.height << (c.top ? " top" : " right");
  }
}

// `tops` lists the rows in the order they are drawn, clock first and then the counters by number.
struct PlaceCase {
  const char* name;
  const char* settings;
  bool secondPlayer;
  bool clock;
  std::vector<int> counters;
  std::vector<float> tops;  // 1920 x 1080
};

// A counter's place depends on its number, not on how many others show: it lies P(37 × number)
// plus number + 1 pixels below the start. Counter 3 is therefore P(111) = 133 lower, not 3 × 44 =
// 132, because the product is cut once.
TEST_F(MissionTimersTest, RowPlacesDependOnTheCounterNumber) {
  const PlaceCase cases[] = {
      // At the top the first row is at P(36) = 43; rows are P(37) = 44 high.
      {"only counter 2", "", false, false, {2}, {43.0f + 88.0f + 3.0f}},
      {"clock and counter 0", "", false, true, {0}, {43.0f, 43.0f + 44.0f + 1.0f}},
      {"clock, counters 1 and 3", "", false, true, {1, 3}, {43.0f, 87.0f + 44.0f + 2.0f, 87.0f + 133.0f + 4.0f}},
      {"two players at the top", "", true, true, {}, {43.0f}},
      {"one player at the right edge", "MISSIONTIMERS_TOP 0\n", false, true, {}, {314.0f}},
      {"two players at the right edge", "MISSIONTIMERS_TOP 0\n", true, true, {}, {456.0f}},
      {"own minimum", "MISSIONTIMERS_TOP 0\nMISSIONTIMERS_BOX_POSN_MIN_Y 300\n", false, true, {}, {360.0f}},
  };
  for (const PlaceCase& c : cases) {
    Restart(c.settings);
    Steady();
    if (c.secondPlayer) SetSecondPlayer();
    if (c.clock) SetClock("", "0:00");
    for (int i : c.counters) SetCounter(i, "", 0, "1", 4);
    DrawFrame();
    EXPECT_EQ(RowTops(), c.tops) << c.name;
  }
}

// Steady is left out on purpose, so the clock's flag starts at 0 and the fade runs.
TEST_F(MissionTimersTest, RowsFadeInOverTwentyFramesWhenFirstShown) {
  Restart();
  SetClock("", "0:00");
  std::vector<std::string> boxes;
  for (int frame = 0; frame < 21; ++frame) {
    log().Clear();
    DrawFrame();
    Add(boxes, log().Of({"DrawGradientRect"}));
  }
  const Places at = ExpectedPlaces(true);
  std::vector<std::string> expected;
  for (int frame = 1; frame <= 21; ++frame) {
    // The first frame already has 2/20 of the alpha, giving 25 of 255 and 13 of 130. The
    // nineteenth reaches 1, and the last two stay there.
    const float f = frame < 20 ? static_cast<float>(frame + 1) / 20.0f : 1.0f;
    expected.push_back(RowBox(at, P(36.0f), P(37.0f) + P(36.0f), WholePart(f * 255.0f),
                              WholePart(f * 130.0f)));
  }
  EXPECT_EQ(boxes, expected);
  // At the end of the fade the counter is back at 0 and the flag is set, so later frames draw at
  // full alpha.
  EXPECT_EQ(game().Read<std::int16_t>(kTimerFlashCounter), 0);
  EXPECT_EQ(game().Read<std::uint8_t>(kTimerShownFlag), 1);
}

struct ReturnCase {
  const char* name;
  bool counter;  // else the clock
  bool secondPlayer;
  bool fadesAgain;
};

// One frame must be drawn while the row is disabled, since the flag is cleared during drawing.
// Switching the row off and on between two frames would leave no trace.
TEST_F(MissionTimersTest, ARowFadesInAgainAfterItWasDisabled) {
  const ReturnCase cases[] = {
      {"counter", true, false, true},
      {"clock, two players", false, true, true},
      {"clock, one player", false, false, false},  // nothing clears the clock's flag then
  };
  for (const ReturnCase& c : cases) {
    Restart();
    Steady();
    if (c.secondPlayer) SetSecondPlayer();
    auto enable = [&](bool on) {
      if (c.counter) {
        SetCounter(0, "", 0, "5", 4, on);
      } else {
        SetClock("", "0:00", on);
      }
    };
    enable(false);
    DrawFrame();
    enable(true);
    log().Clear();
    DrawFrame();
    const std::string box = log().Of({"DrawGradientRect"}).at(0);
    const bool faint = box.find("(0,0,0,25)") != std::string::npos;  // 0.1 of 255
    EXPECT_EQ(faint, c.fadesAgain) << c.name << ": " << box;
  }
}

// Both 0 and 2 count as not displayed; Restart's value of 1 does display the rows. The second
// player is needed because the clock's flag is cleared in a two-player game alone.
TEST_F(MissionTimersTest, NotDisplayedDrawsNothingButClearsTheFlagsOfDisabledRows) {
  for (std::uint8_t displayed : {std::uint8_t{0}, std::uint8_t{2}}) {
    Restart();
    Steady();
    SetSecondPlayer();
    SetClock("", "0:00", false);
    SetCounter(1, "", 0, "5", 4, true);
    game().Set<std::uint8_t>(kTimersDisplayed, displayed);
    DrawFrame();
    std::vector<std::string> expected = Prologue();
    Add(expected, Epilogue());
    EXPECT_EQ(Drawn(), expected) << int{displayed};
    EXPECT_EQ(game().Read<std::uint8_t>(kTimerShownFlag), 0);
    EXPECT_EQ(CounterShown(0), 0);
    // Counter 1 is enabled, so it keeps its flag although nothing was drawn, and it won't fade in
    // again later.
    EXPECT_EQ(CounterShown(1), 1);
    EXPECT_EQ(CounterShown(3), 0);
  }
}

struct BlockCase {
  const char* name;
  std::uint32_t blocking;
  bool overText;
  bool drawn;
};

// The setting for timers over text lifts the block of the second text but not that of the flag,
// and the first text doesn't block at all.
TEST_F(MissionTimersTest, BlockingTextsHideTheTimers) {
  const BlockCase cases[] = {
      {"second text", kBlockingTextB, false, false},
      {"second text, timers over text", kBlockingTextB, true, true},
      {"flag", kBlockingFlag, false, false},
      {"flag, timers over text", kBlockingFlag, true, false},
      {"first text", kBlockingTextA, false, true},
  };
  for (const BlockCase& c : cases) {
    Restart();
    SetClock("", "0:00");
    // One non-zero byte is enough, whether it becomes the first character of a text or the value
    // of the flag.
    game().Set<std::uint8_t>(c.blocking, 'X');
    game().Set<std::uint8_t>(kTimersOverText, c.overText ? 1 : 0);
    DrawFrame();
    if (c.drawn) {
      EXPECT_EQ(log().Count("TextPrint"), 1) << c.name;
    } else {
      // A blocked frame returns before any state is set, so even the opening and closing state
      // calls are absent.
      EXPECT_TRUE(log().all().empty()) << c.name;
    }
  }
}

struct SqueezeCase {
  float width;  // of the caption as the printer measures it
  bool squeezed;
};

TEST_F(MissionTimersTest, ALongCaptionIsSqueezedHorizontallyOnly) {
  // The widest caption: P(128) = 153 pixels on 1920 x 1080.
  const SqueezeCase cases[] = {{200.0f, true}, {153.5f, true}, {153.0f, false}, {40.0f, false}};
  for (const SqueezeCase& c : cases) {
    Restart();
    Steady();
    const float width = c.width;
    // Replaces the measured width, so the limit can be approached from both sides: 153.0 still
    // fits and 153.5 does not.
    game().On("TextGetWidth", [width](RoutineCall& call) { call.ReturnFloat(width); });
    SetClock("LONGKEY", "0:00");
    DrawFrame();
    const Places at = ExpectedPlaces(true);
    std::vector<std::string> expected = {
        Call("TextSetColour", HudColour(4, 255)), Call("TextSetEdge", 0), Call("TextSetAlignment", 1),
        Call("TextSetScale", S(0.7f), S(1.3f)),   Call("TextLookup", "LONGKEY"),
        Call("TextGetWidth", "LONGKEY", 1, 0),
    };
    // The horizontal scale shrinks by limit / width: at 200 pixels it is 0.84 × 153 / 200 =
    // 0.6426. The height stays as it was.
    if (c.squeezed) expected.push_back(Call("TextSetScale", 153.0f * 0.7f / c.width * 1080.0f / 900.0f, S(1.3f)));
    expected.push_back(Call("TextPrint", at.captionX, P(6.0f) + P(36.0f), "LONGKEY"));
    std::vector<std::string> drawn = Drawn();
    // The caption is the last thing drawn before the two restoring calls, so its calls are cut out
    // from the end of the log.
    const std::vector<std::string> caption(drawn.end() - static_cast<long>(expected.size()) - 2, drawn.end() - 2);
    EXPECT_EQ(caption, expected) << c.width;
  }
}

// Without a clock, counter 2 has its bar at P(85) + 43 + 3 = 148. The offset inside the row and
// the two rows above are added before P cuts, since P(11) + P(74) would give 101 instead of 102.
TEST_F(MissionTimersTest, BarCounterGoesThroughTheGameBarRoutine) {
  // The game's own bar routine, and with the progress bars on the restyled one.
  for (bool restyled : {false, true}) {
    Restart(restyled ? "" : "ENABLE_PROGRESS_BARS 0\n");
    Steady();
    SetCounter(2, "", 1, "75", 7);
    DrawFrame();
    const Places at = ExpectedPlaces(true);
    const float y = P(36.0f);
    const float barY = P(11.0f + 74.0f) + y + 3.0f;
    if (!restyled) {
      EXPECT_EQ(log().Of({"DrawProgressBar", "TextPrint"}),
                std::vector<std::string>{Call("DrawProgressBar", at.barX, barY, 110, 21, 75.0f, 0, 0, 1,
                                              HudColour(7, 255), RgbaArg{0, 0, 0, 0})});
      continue;
    }
    // A one-pixel black border, the background, the bar 75 % full, no text.
    const float w = P(92.0f), h = P(18.0f);
    const auto rect = SnappedRect;
    const std::vector<std::string> expected = {
        Call("DrawFilledRect", rect(at.barX - 1.0f, barY - 1.0f, w + at.barX + 1.0f, h + barY + 1.0f),
             RgbaArg{0, 0, 0, 255}),
        Call("DrawFilledRect", rect(at.barX, barY, at.barX + w, barY + h), HudColour(7, 127)),
        Call("DrawFilledRect", rect(at.barX, barY, 75.0f / 100.0f * w + at.barX, barY + h), HudColour(7, 255)),
    };
    EXPECT_EQ(log().Of({"DrawFilledRect", "TextPrint", "DrawProgressBar"}), expected);
  }
}

struct NumberCase {
  const char* text;
  float progress;
};

// Leading white space and a sign are accepted, reading stops at the first character that is no
// digit, and text without digits gives 0. Values outside the 32-bit range stop at its ends.
TEST_F(MissionTimersTest, CounterTextIsReadAsADecimalIntegerClampedTo32Bits) {
  const NumberCase cases[] = {
      {"75", 75.0f},
      {"  +75abc", 75.0f},
      {"\t-12", -12.0f},
      {"abc", 0.0f},
      {"-", 0.0f},
      {"", 0.0f},
      {"2147483647", 2147483647.0f},
      {"99999999999", 2147483647.0f},
      {"-2147483648", -2147483648.0f},
      {"-99999999999999999999999999999999999999", -2147483648.0f},
  };
  for (const NumberCase& c : cases) {
    // With the restyled bars off, the parsed number reaches the game's bar routine as an argument,
    // where the log shows it unchanged.
    Restart("ENABLE_PROGRESS_BARS 0\n");
    Steady();
    SetCounter(0, "", 1, c.text, 4);
    DrawFrame();
    const Places at = ExpectedPlaces(true);
    EXPECT_EQ(log().Of({"DrawProgressBar"}),
              std::vector<std::string>{Call("DrawProgressBar", at.barX, P(11.0f) + P(36.0f) + 1.0f, 110, 21,
                                            c.progress, 0, 0, 1, HudColour(4, 255), RgbaArg{0, 0, 0, 0})})
        << c.text;
  }
}

}  // namespace
}  // namespace testbed
