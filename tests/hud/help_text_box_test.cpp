// The help text box through the plug-in in the game double: the messages'
// state machine over frames, the drawing of plain messages and statistic
// changes, and the box behind printed text.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "testbed/fixture.h"
#include "testbed/routines_core.h"
#include "testbed/routines_text.h"
#include "tests/hud/layout_expectations.h"

namespace testbed {
namespace {

// The box's left edge beside the radar at the top, and the default border.
constexpr float kLeft = 231.0f;
// A negative border widens the text area beside the radar: its left edge is 231 - 5 = 226 and its
// right edge 231 + 421 + 5 = 657. For the box behind printed text it means the opposite, a box
// inside the given rectangle.
constexpr float kBorder = -5.0f;

// The alpha of fade timers 560 and 260: fade · 0.001 · 200 in single
// precision.
constexpr float kAlphaAt560 = 112.0f;
// Single precision ends slightly above 52, and the exact value is needed because the calls are
// compared with it. A fade timer of 300 reaches 260 after one 20 ms frame.
constexpr float kAlphaAt260 = 52.0000038f;

// The start of a plain message's frame: the common set-up and the text
// settings of the message.
std::vector<std::string> PlainPrologue(float alpha) {
  // The order counts, since the tests compare whole lists. The alpha goes into the text alpha and
  // the background colour, while the text colour stays at 255 throughout a fade.
  return {
      Call("TextSetAlpha", alpha),
      Call("TextSetProportional", 1),
      Call("TextSetScale", S(0.7f), S(1.5f)),
      Call("TextSetAlignment", 1),
      Call("TextSetJustify", 0),
      Call("TextSetFontStyle", 1),
      Call("TextSetShadow", 0),
      Call("TextSetBackgroundColour", RgbaArg{0, 0, 0, WholePart(alpha)}),
      Call("TextSetColour", RgbaArg{255, 255, 255, 255}),
  };
}

// The start of a statistic change's frame: the common set-up, the name's
// key, the statistic's text settings.
std::vector<std::string> StatisticPrologue(float alpha, const char* key) {
  // The name is looked up before the text settings are made, and the wrap limit is first the full
  // screen width; without a menu it is narrowed later, once the name's width is known.
  return {
      Call("TextSetAlpha", alpha),
      Call("TextSetProportional", 1),
      Call("TextSetScale", S(0.7f), S(1.5f)),
      Call("TextLookup", key),
      Call("TextSetAlignment", 1),
      Call("TextSetJustify", 0),
      Call("TextSetWrapX", ScreenW()),
      Call("TextSetFontStyle", 1),
      Call("TextSetBackground", 1, 1),
      Call("TextSetShadow", 0),
      Call("TextSetBackgroundColour", RgbaArg{0, 0, 0, WholePart(alpha)}),
      Call("TextSetColour", RgbaArg{255, 255, 255, 255}),
  };
}

// What the restyled bar draws (the bar primitive of the progress bars).
std::vector<std::string> DeltaBarCalls(RgbaArg fill, RgbaArg change, float x, float y, float w, float h, float p,
                                       float q) {
  std::vector<std::string> calls;
  const auto rect = SnappedRect;
  if (p >= 100.0f) {
    // A full bar is limited to 100 and has no dim background, since the fill would cover all of
    // it. A share of 150 or infinity ends up here too.
    p = 100.0f;
  } else {
    // The background spans the whole bar in the fill's colour at half its alpha and comes first,
    // so that the fill is drawn over it.
    calls.push_back(Call("DrawFilledRect", rect(x, y, x + w, y + h), RgbaArg{fill.r, fill.g, fill.b, fill.a / 2}));
  }
  // The right end of the fill: 50 percent of a bar 140 wide that starts at x = 10 ends at 80. The
  // change is measured back from this point.
  const float end = p / 100.0f * w + x;
  if (p > 0.0f) calls.push_back(Call("DrawFilledRect", rect(x, y, end, y + h), fill));
  if (q > 0.0f) {
    // The mark is as wide as the change, at most the whole bar, and lies over the last part of the
    // fill. It is not cut at the bar's start: a fill of 2 percent with a mark of 3 begins 1
    // percent left of x.
    calls.push_back(Call("DrawFilledRect", rect(end - (q < 100.0f ? q : 100.0f) / 100.0f * w, y, end, y + h), change));
  }
  return calls;
}

// Tests write the help message's state straight into the game's memory, run the help text call
// site for one frame and then read back memory and log. Start must come before the state is
// written, and Restart replaces game and plug-in, so state set before it is not to be relied on.
class HelpTextBoxTest : public GameTest {
 protected:
  void Start(const std::string& settings = "") {
    WriteSettings("ENABLE_COLORS 0\n" + settings);  // the game keeps its own HUD colours
    LoadQuillon();
    StartGame();
    log().Clear();
  }
  // A fresh game and plug-in with other settings.
  void Restart(const std::string& settings) {
    // The plug-in goes first and the game is reset after it, then Start loads it again with the
    // new settings. Many tests begin with this call, so it must also work when nothing has been
    // loaded yet.
    Unload();
    game().Reset();
    Start(settings);
  }
  // One frame of the game's HUD, which must not allocate.
  void DrawFrame() {
    // Counted around the site alone, so that allocations made by the test itself do not disturb
    // the comparison.
    const int allocations = system().allocations;
    game().RunSite(kHelpTextSite);
    EXPECT_EQ(system().allocations, allocations) << "a frame allocated";
  }

  // Only the current message changes. The next frame compares it with the last one seen and treats
  // it as new when the two differ.
  void SetCurrent(const std::string& text) { WriteGameText(kHelpMessageCurrent, text); }
  // A message on screen: current, last and shown alike.
  void Show(const std::string& text, int state = 1, int fade = 600) {
    // With the same text in all three buffers the next frame sees no new message and carries on
    // from the given state.
    for (std::uint32_t buffer : {kHelpMessageCurrent, kHelpMessageLast, kHelpMessageShown}) {
      WriteGameText(buffer, text);
    }
    game().Set<std::int32_t>(kHelpMessageState, state);
    game().Set<std::int32_t>(kHelpMessageFadeTimer, fade);
    // One second into a display time of four, so a shown message does not time out in the few
    // frames that a test draws.
    game().Set<std::int32_t>(kHelpMessageTimer, 1000);
    game().Set<float>(kHelpMessageDuration, 4.0f);
  }
  // The message text of a statistic change is its sign text, such as "+10", printed after the bar.
  // The name comes from the id, and the bar from the maximum, the change and the statistic's
  // current value.
  void ShowStatistic(std::uint16_t id, std::uint16_t max, float change, const std::string& sign, int state = 1,
                     int fade = 600) {
    Show(sign, state, fade);
    game().Set<std::uint16_t>(kHelpMessageStatId, id);
    game().Set<std::uint16_t>(kHelpMessageStatMax, max);
    game().Set<float>(kHelpMessageStatChange, change);
  }
  // The flag is the second byte of the array, not the first.
  void SetMenu(bool on) { game().Set<std::uint8_t>(kScriptMenuActive + 1, on ? 1 : 0); }

  int State() { return game().Read<std::int32_t>(kHelpMessageState); }
  int Fade() { return game().Read<std::int32_t>(kHelpMessageFadeTimer); }
  int Timer() { return game().Read<std::int32_t>(kHelpMessageTimer); }
  // The game's memory lies at its own addresses inside the test process, so an address can be read
  // as a pointer. The buffer needs a terminator.
  std::string Text(std::uint32_t buffer) { return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(buffer)); }
  // The slide is the plug-in's own variable, not the game's, and is therefore found by its symbol.
  float Slide() { return plugin().Global<float>("hud::HelpBoxSlide"); }

  // The drawing of a frame, without the state reads and the game's helpers.
  std::vector<std::string> Drawn() {
    return log().Without({"MessageCompare", "MessageCopy", "PlayerVehicleFind", "PlayerCharacterFind", "RectInit",
                          "HudColourGet"});
  }
};

// ---- Installation ---------------------------------------------------------------

TEST_F(HelpTextBoxTest, TheSwitchPatchesTheThreeSites) {
  // Both settings run through the same checks. The sites stay near calls in either case, and only
  // their targets change.
  for (bool on : {true, false}) {
    Restart(on ? "" : "ENABLE_TEXT_BOX 0\n");
    const std::uint32_t fill = game().RoutineAddress("DrawFilledRect");
    const std::uint32_t drawn[] = {kMenuTextBoxSite, kPrintedTextBoxSite};
    for (std::uint32_t site : drawn) {
      EXPECT_EQ(game().Bytes(site, 1)[0], 0xE8) << std::hex << site;
      EXPECT_EQ(plugin().Contains(game().BranchTarget(site)), on) << std::hex << site;
      if (!on) {
        // Switched off, both box sites must lead to the game's own filled rectangle; being outside
        // the plug-in would not be enough.
        EXPECT_EQ(game().BranchTarget(site), fill) << std::hex << site;
      }
    }
    // The two box sites share one routine whether the switch is on or off: the plug-in's box or
    // the game's rectangle.
    EXPECT_EQ(game().BranchTarget(kMenuTextBoxSite), game().BranchTarget(kPrintedTextBoxSite));
    EXPECT_EQ(plugin().Contains(game().BranchTarget(kHelpTextSite)), on);
    if (!on) {
      EXPECT_EQ(game().BranchTarget(kHelpTextSite), game().RoutineAddress("GameHelpTextDraw"));
    }
  }
}

// ---- The box behind printed text ------------------------------------------------------

struct BackgroundCase {
  std::uint32_t site;
  int width, height;
  const char* settings;
  RectArg box;  // the border is in pixels, whatever the screen
};

TEST_F(HelpTextBoxTest, BackgroundIsAGradientBoxInsideTheRectangleAtTheDefaultBorder) {
  // The expected edges are moved in by the border, cut to whole pixels and then shifted by half a
  // pixel. On the left 100.25 + 5 = 105.25 becomes 105 and then 104.5; on the right 300.5 - 5 =
  // 295.5 becomes 294.5. With a border of 3 the left edge is 96.5.
  const BackgroundCase cases[] = {
      // The default border of -5: 5 pixels inside on each side.
      {kPrintedTextBoxSite, 1920, 1080, "", {104.5f, 54.5f, 294.5f, 74.5f}},
      {kMenuTextBoxSite, 1920, 1080, "", {104.5f, 54.5f, 294.5f, 74.5f}},
      {kPrintedTextBoxSite, 1280, 1024, "TEXT_BOX_BORDER_SIZE 3\n", {96.5f, 46.5f, 302.5f, 82.5f}},
  };
  for (const BackgroundCase& c : cases) {
    Restart(c.settings);
    game().SetScreen(c.width, c.height);
    // Both states start with values other than those the box sets, 2 and 1, so the test can see
    // that the old values are put back afterwards.
    game().renderStates()[7] = 1;
    game().renderStates()[12] = 0;
    // The game's rectangle: left, bottom, right, top in memory.
    const std::uint32_t rect = game().Allocate(16);
    // Fractions on every edge make the cut to whole pixels visible.
    const float left = 100.25f, top = 50.75f, right = 300.5f, bottom = 80.5f;
    game().Set<float>(rect + 0x0, left);
    game().Set<float>(rect + 0x4, bottom);
    game().Set<float>(rect + 0x8, right);
    game().Set<float>(rect + 0xC, top);
    const std::uint32_t colour = game().Allocate(4);
    // The alpha of 77 must not reach the box: only the colour is taken over, and the gradient has
    // alphas of its own, 130 and 255.
    const std::uint8_t rgba[4] = {10, 20, 30, 77};
    game().Write(colour, rgba, 4);
    RunSetup setup;
    setup.args = {rect, colour};
    game().RunSite(c.site, setup);

    const std::vector<std::string> expected = {
        Call("RenderStateSet", 7, 2),
        Call("RenderStateSet", 12, 1),
        Call("DrawGradientRect", c.box, RgbaArg{10, 20, 30, 130}, RgbaArg{10, 20, 30, 130}, RgbaArg{10, 20, 30, 255},
             RgbaArg{10, 20, 30, 255}),
        Call("RenderStateSet", 7, 1),
        Call("RenderStateSet", 12, 0),
    };
    // The plain rectangle is part of the filter so that a flat box drawn as well as the gradient
    // would fail the test.
    EXPECT_EQ(log().Of({"RenderStateSet", "DrawGradientRect", "DrawFilledRect"}), expected) << std::hex << c.site;
  }
}

// ---- The box's left edge ------------------------------------------------------------

struct LeftCase {
  const char* name;
  const char* settings;
  std::int32_t radarMode;  // the game's radar option: 0 map, 1 blips, 2 off
  std::uint8_t mapFlag;    // the radar drawing's map-mode flag, not the box's business
  int vehicleClass;  // -1: no vehicle
  std::uint16_t model;
  // The active slot and the slot that holds the weapon are separate, so a weapon carried but not
  // in hand can be told from one in use.
  int slot;          // -1: no character; the active slot, with weapon 46 in slot `weaponSlot`
  int weaponSlot;
  float left;
};

TEST_F(HelpTextBoxTest, LeftEdgeFollowsTheRadarAndThePlaneRadar) {
  // The edge is 25 without a radar at the top, 231 beside it and 259 when the plane radar is there
  // too. The first two rows also have a class 3 vehicle and weapon 46 in hand, so a missing radar
  // must win over both. Model 539 is the exception within class 4.
  const LeftCase cases[] = {
      {"radar at the bottom", "RADAR_TOP 0\n", 0, 0, 3, 400, 0, 0, 25.0f},
      {"radar switched off", "", 2, 0, 3, 400, 0, 0, 25.0f},
      {"radar showing blips only", "", 1, 0, -1, 0, -1, 0, 231.0f},
      {"map-mode flag set", "", 0, 1, -1, 0, -1, 0, 231.0f},
      {"map-mode byte 2", "", 0, 2, -1, 0, -1, 0, 231.0f},
      {"nobody", "", 0, 0, -1, 0, -1, 0, 231.0f},
      {"vehicle class 3", "", 0, 0, 3, 400, -1, 0, 259.0f},
      {"vehicle class 4", "", 0, 0, 4, 400, -1, 0, 259.0f},
      {"vehicle class 4, model 539", "", 0, 0, 4, 539, -1, 0, 231.0f},
      {"vehicle class 5", "", 0, 0, 5, 400, -1, 0, 231.0f},
      {"weapon 46 in the active slot", "", 0, 0, -1, 0, 11, 11, 259.0f},
      {"weapon 46 in another slot", "", 0, 0, -1, 0, 2, 11, 231.0f},
      {"weapon 46 past the last slot", "", 0, 0, -1, 0, 13, 13, 231.0f},
      {"own positions", "TEXT_BOX_POSN_X_WITH_RADAR_AND_PLANE 300\n", 0, 0, 4, 400, -1, 0, 300.0f},
  };
  for (const LeftCase& c : cases) {
    Restart(c.settings);
    game().Set<std::int32_t>(kMenuManager + 0x24, c.radarMode);
    game().Set<std::uint8_t>(kMenuManager + 0x59, c.mapFlag);
    if (c.vehicleClass >= 0) {
      const std::uint32_t vehicle = MakeVehicle();
      game().Set<std::uint16_t>(vehicle + 0x22, c.model);
      game().Set<std::uint32_t>(vehicle + 0x594, static_cast<std::uint32_t>(c.vehicleClass));
      SetPlayerVehicle(vehicle);
    }
    if (c.slot >= 0) {
      const std::uint32_t character = MakeCharacter();
      game().Set<std::uint8_t>(character + 0x718, static_cast<std::uint8_t>(c.slot));
      // The slots are 28 bytes apart: slot 11 is at 0x6D4. Slot 13 would be at 0x70C, still inside
      // the character, so the value 46 really is found there if the routine does not check the
      // slot's range; the row expects 231.
      game().Set<std::int32_t>(character + 0x5A0 + 28 * static_cast<std::uint32_t>(c.weaponSlot), 46);
      SetPlayerCharacter(0, character);
    }
    RunSetup setup;
    setup.returnsFloat = true;
    // The routine is called directly by its symbol, which tests the edge without drawing a frame.
    // A wrong signature in the string would give address 0 and stop at the assertion.
    const auto routine = static_cast<std::uint32_t>(plugin().Symbol("hud::HelpBoxLeft()"));
    ASSERT_NE(routine, 0u);
    EXPECT_EQ(game().CallRoutine(routine, setup).floatResult, c.left) << c.name;
  }
}

// ---- The state machine ------------------------------------------------------------------

enum Flags : unsigned { kQuick = 1, kPermanent = 2, kWidescreen = 4, kHidden = 8 };

// The message's memory before or after one frame. State 0 is idle, 1 shown, 2 fading in, 3 fading
// out and 4 fading out to make room for a waiting message. Both timers are in milliseconds.
struct BoxState {
  int state;
  int fade;
  int timer;
  const char* shown;
};

struct Transition {
  const char* name;
  unsigned flags;
  const char* current;  // the last message seen is "A"
  BoxState before;
  BoxState after;
  float alpha;  // of the frame's text; NaN: nothing drawn
  // How often the arrival sound is played in this one frame.
  int sounds;
};

// A message that arrives while the box is idle is drawn at alpha 0 in its
// first frame and at full alpha from the next one on: there is no gradual
// fade-in.
TEST_F(HelpTextBoxTest, ANewMessageShowsAtFullAlphaOnTheFrameAfterItArrives) {
  Restart("");
  // The last message must differ from the new one, or the frame would take "HELLO" for a message
  // already seen.
  WriteGameText(kHelpMessageLast, "");
  game().Set<std::int32_t>(kHelpMessageState, 0);
  SetCurrent("HELLO");
  std::vector<std::string> firstAlphas;
  for (int frame = 0; frame < 3; ++frame) {
    log().Clear();
    DrawFrame();
    // The first alpha of a frame is the message's own. The last one only sets 255 again for
    // whatever is printed next.
    const std::vector<std::string> alphas = log().Of({"TextSetAlpha"});
    ASSERT_FALSE(alphas.empty()) << "frame " << frame;
    firstAlphas.push_back(alphas.front());
  }
  EXPECT_EQ(firstAlphas, (std::vector<std::string>{Call("TextSetAlpha", 0.0f), Call("TextSetAlpha", 255.0f),
                                                   Call("TextSetAlpha", 255.0f)}));
}

// Each row runs one frame from a given state. The display timer is checked before the frame is
// added, with a strict limit: 4000 stays shown and 4001 starts the fade. A quick message has a
// limit of 3000, whatever its duration. A message that arrives while another is visible restarts
// the timer, which then reads 25 after the frame.
TEST_F(HelpTextBoxTest, OneFrameOfTheStateMachine) {
  // NaN marks the rows without drawing, since no real alpha can be mistaken for it. It is unequal
  // even to itself, so it has to be found with isnan.
  const float none = std::numeric_limits<float>::quiet_NaN();
  // 20 ms frames: the fade timer moves by 40.
  const Transition cases[] = {
      {"new message while idle", 0, "B", {0, 0, 0, "A"}, {1, 0, 20, "B"}, 0.0f, 1},
      {"new message while idle, widescreen", kWidescreen, "B", {0, 0, 0, "A"}, {2, 0, 20, "B"}, 200.0f, 1},
      {"new message while idle, hidden", kHidden, "B", {0, 0, 0, "A"}, {1, 0, 0, "B"}, none, 1},
      {"same message kept", 0, "A", {1, 600, 1000, "A"}, {1, 600, 1020, "A"}, 255.0f, 0},
      {"new message while shown", 0, "B", {1, 600, 1000, "A"}, {4, 560, 25, "A"}, kAlphaAt560, 0},
      {"new message while fading in", 0, "B", {2, 0, 20, "A"}, {2, 0, 25, "B"}, 0.0f, 0},
      {"new message while fading out", 0, "B", {3, 300, 4100, "A"}, {4, 260, 25, "A"}, kAlphaAt260, 0},
      {"newer message while one waits", 0, "B", {4, 300, 100, "A"}, {4, 260, 25, "A"}, kAlphaAt260, 0},
      {"new message in an unknown state", 0, "B", {7, 123, 1000, "A"}, {7, 123, 1020, "A"}, 200.0f, 0},
      {"fade in ends", 0, "A", {2, 0, 20, "A"}, {1, 0, 40, "A"}, 0.0f, 0},
      {"fade in, widescreen", kWidescreen, "A", {2, 0, 20, "A"}, {2, 0, 40, "A"}, 200.0f, 0},
      {"shown, widescreen", kWidescreen, "A", {1, 600, 1000, "A"}, {1, 600, 1020, "A"}, 255.0f, 0},
      {"not yet timed out", 0, "A", {1, 600, 4000, "A"}, {1, 600, 4020, "A"}, 255.0f, 0},
      {"timed out", 0, "A", {1, 600, 4001, "A"}, {3, 600, 4021, "A"}, 255.0f, 0},
      {"quick, not yet", kQuick, "A", {1, 600, 3000, "A"}, {1, 600, 3020, "A"}, 255.0f, 0},
      {"quick, timed out", kQuick, "A", {1, 600, 3001, "A"}, {3, 600, 3021, "A"}, 255.0f, 0},
      {"permanent", kPermanent | kQuick, "A", {1, 600, 99999, "A"}, {1, 600, 100019, "A"}, 255.0f, 0},
      {"fade out", 0, "A", {3, 600, 4100, "A"}, {3, 560, 4120, "A"}, kAlphaAt560, 0},
      {"fade out ends", 0, "A", {3, 20, 4100, "A"}, {0, 0, 4120, "A"}, 0.0f, 0},
      {"fade out, widescreen", kWidescreen, "A", {3, 600, 4100, "A"}, {0, 0, 4120, "A"}, 0.0f, 0},
      {"fade to the next", 0, "A", {4, 300, 100, "OLD"}, {4, 260, 120, "OLD"}, kAlphaAt260, 0},
      {"fade to the next, widescreen", kWidescreen, "A", {4, 300, 100, "OLD"}, {4, 260, 120, "OLD"},
       kAlphaAt260, 0},
      {"fade to the next ends", 0, "A", {4, 20, 100, "OLD"}, {2, 0, 120, "A"}, 0.0f, 0},
      {"hidden box", kHidden, "A", {1, 300, 1000, "A"}, {1, 600, 1000, "A"}, none, 0},
      {"empty message", 0, "", {1, 600, 1000, "A"}, {0, 600, 1000, "A"}, none, 0},
  };
  for (const Transition& c : cases) {
    Restart("");
    // With "A" as the last message seen, a current "B" is new, "A" is known, and an empty text
    // means that there is no message.
    WriteGameText(kHelpMessageLast, "A");
    WriteGameText(kHelpMessageShown, c.before.shown);
    SetCurrent(c.current);
    game().Set<std::int32_t>(kHelpMessageState, c.before.state);
    game().Set<std::int32_t>(kHelpMessageFadeTimer, c.before.fade);
    game().Set<std::int32_t>(kHelpMessageTimer, c.before.timer);
    // Four seconds give the limit of 4000 ms that the rows around a timeout rely on.
    game().Set<float>(kHelpMessageDuration, 4.0f);
    game().Set<std::uint8_t>(kHelpMessageQuick, (c.flags & kQuick) ? 1 : 0);
    game().Set<std::uint8_t>(kHelpMessagePermanent, (c.flags & kPermanent) ? 1 : 0);
    game().Set<std::uint8_t>(kWidescreenActive, (c.flags & kWidescreen) ? 1 : 0);
    game().Set<std::uint8_t>(kHelpHideFlag, (c.flags & kHidden) ? 1 : 0);
    DrawFrame();

    EXPECT_EQ(State(), c.after.state) << c.name;
    EXPECT_EQ(Fade(), c.after.fade) << c.name;
    EXPECT_EQ(Timer(), c.after.timer) << c.name;
    EXPECT_EQ(Text(kHelpMessageShown), c.after.shown) << c.name;
    // The last message follows the current one at once, even while the old text is still on screen
    // or the box is hidden. An empty message leaves it alone.
    EXPECT_EQ(Text(kHelpMessageLast), *c.current != '\0' ? c.current : "A") << c.name;
    const std::vector<std::string> alphas = log().Of({"TextSetAlpha"});
    if (std::isnan(c.alpha)) {
      EXPECT_TRUE(alphas.empty()) << c.name;
    } else {
      ASSERT_FALSE(alphas.empty()) << c.name;
      EXPECT_EQ(alphas.front(), Call("TextSetAlpha", c.alpha)) << c.name;
      // Every frame that draws must end with an alpha of 255, or the fade would carry over to
      // later text.
      EXPECT_EQ(alphas.back(), Call("TextSetAlpha", 255.0f)) << c.name;
    }
    // Only a message that arrives while the box is idle sounds. One that has to wait, or replaces
    // a text still fading in, is silent.
    EXPECT_EQ(log().Count("AudioFrontendEvent"), c.sounds) << c.name;
  }
}

TEST_F(HelpTextBoxTest, ANewMessageWaitsForTheShownOneToFadeOutAndSoundsOnce) {
  Start();
  SetCurrent("FIRST");
  DrawFrame();
  // The second frame is needed because the first ends with a fade timer of 0; a message shown for
  // a further frame has the full 600 from which the count below starts.
  DrawFrame();
  ASSERT_EQ(State(), 1);
  SetCurrent("SECOND");
  // 600 falls by 40 a frame: 15 frames of fading out (300 ms); in the 16th
  // the new message takes its place and fades in for one frame.
  std::vector<std::string> printed;
  for (int frame = 0; frame < 17; ++frame) {
    log().Clear();
    DrawFrame();
    // Cuts the last argument out of the logged call, with its quotes and the closing bracket. This
    // works because the texts contain no comma followed by a space.
    for (const std::string& call : log().Of({"TextPrint"})) printed.push_back(call.substr(call.rfind(", ") + 2));
  }
  EXPECT_EQ(State(), 1);
  EXPECT_EQ(Text(kHelpMessageShown), "SECOND");
  // After 15 frames the timer is exactly 600 - 15 · 40 = 0 and the old text is still printed, at
  // alpha 0. The change comes only when the timer would fall below 0, in frame 16.
  std::vector<std::string> expected(15, "'FIRST')");
  expected.insert(expected.end(), 2, "'SECOND')");
  EXPECT_EQ(printed, expected);
  // The log was cleared at the start of each pass, so this covers the last of the 17 frames, in
  // which the new message becomes fully shown.
  EXPECT_EQ(log().Count("AudioFrontendEvent"), 0);
  // The same message left in place does not restart the box.
  DrawFrame();
  DrawFrame();
  EXPECT_EQ(State(), 1);
  EXPECT_EQ(Fade(), 600);
}

struct DurationCase {
  const char* message;
  bool menu;
  float gameBoxWidth;
  float duration;
};

// One line gives 1 + 3 = 4 seconds and three lines give 6. With a menu the text is a single line,
// so the time is a fixed 4 seconds and nothing is counted.
TEST_F(HelpTextBoxTest, DisplayTimeIsTheLineCountPlusThreeSecondsOrFourWithAMenu) {
  const DurationCase cases[] = {
      {"ONE LINE", false, 200.0f, 4.0f},
      {"A~n~B~n~C", false, 200.0f, 6.0f},
      {"A~n~B~n~C", false, 300.0f, 6.0f},  // the game's width does not count here
      {"A~n~B~n~C", true, 200.0f, 4.0f},
  };
  for (const DurationCase& c : cases) {
    Restart("");
    SetMenu(c.menu);
    game().Set<float>(kHelpBoxWidth, c.gameBoxWidth);
    SetCurrent(c.message);
    DrawFrame();
    EXPECT_EQ(game().Read<float>(kHelpMessageDuration), c.duration) << c.message;

    std::vector<std::string> measured;
    for (const std::string& call : log().Without({"PlayerVehicleFind", "PlayerCharacterFind"})) {
      measured.push_back(call);
      // The sound ends the arrival of a message, so the list stops there and leaves out the
      // drawing that follows in the same frame.
      if (CallName(call) == "AudioFrontendEvent") break;
    }
    // The text is copied before it is measured, and the text settings are made before the lines
    // are counted, because style and scale decide where a line breaks.
    std::vector<std::string> expected = {
        Call("MessageCompare", c.message, "", 400),
        Call("MessageCopy", Hex{kHelpMessageShown}, c.message, 400),
        Call("TextSetAlignment", 1),
        Call("TextSetJustify", 0),
        Call("TextSetFontStyle", 1),
        Call("TextSetBackground", 1, 1),
        Call("TextSetShadow", 0),
        Call("TextSetScale", S(0.7f), S(1.5f)),
    };
    // Lines are counted between the edges the text will have on screen, each 4 pixels inside the
    // box. The width is 421 units even in the row where the game's own width is 300.
    if (!c.menu) {
      expected.push_back(Call("TextSetWrapX", P(kLeft + 421.0f - kBorder) - 4.0f));
      expected.push_back(Call("TextCountLines", P(kLeft + kBorder) + 4.0f, P(40.0f), c.message));
    }
    // The wrap limit returns to the screen width after measuring, with or without a menu.
    expected.push_back(Call("TextSetWrapX", ScreenW()));
    expected.push_back(Call("AudioFrontendEvent", Hex{kAudioEngine}, 32, 0.0f, 1.0f));
    EXPECT_EQ(measured, expected) << c.message;
  }
}

TEST_F(HelpTextBoxTest, ThreeLineMessageTimesOutAfterSixSeconds) {
  Start();
  SetCurrent("A~n~B~n~C");
  DrawFrame();
  int frames = 1;
  // The frame limit keeps the test from running forever if the message never times out.
  while (State() == 1 && frames < 1000) {
    DrawFrame();
    ++frames;
  }
  // The timer passes 6000 ms in frame 301 (6020) and is checked in the next one.
  EXPECT_EQ(frames, 302);
  EXPECT_EQ(State(), 3);
}

TEST_F(HelpTextBoxTest, MenuBandSlidesDownByFiveUnitsAFrame) {
  Start();
  Show("HELLO");
  SetMenu(true);
  std::vector<float> slides;
  for (int frame = 0; frame < 17; ++frame) {
    DrawFrame();
    slides.push_back(Slide());
  }
  std::vector<float> expected;
  // The slide starts at -80 and gains 5 in each frame: -75 after the first and 0 after the
  // sixteenth, where it stays.
  for (int frame = 1; frame <= 17; ++frame) expected.push_back(frame < 16 ? -80.0f + 5.0f * static_cast<float>(frame) : 0.0f);
  EXPECT_EQ(slides, expected);
  SetMenu(false);
  DrawFrame();
  // One frame without a menu takes the band straight back to its start, so the next menu slides in
  // from the top again.
  EXPECT_EQ(Slide(), -80.0f);
  // An empty message leaves the band where it is.
  SetMenu(true);
  SetCurrent("");
  DrawFrame();
  // With a menu and a message this frame would have given -75. With no message the frame ends
  // before the band is moved.
  EXPECT_EQ(Slide(), -80.0f);
}

// ---- Drawing ------------------------------------------------------------------------

struct PlainCase {
  int width, height;
  bool widescreen;
  std::uint8_t widescreenOption;
  float gameBoxWidth;
};

TEST_F(HelpTextBoxTest, PlainMessageWithoutAMenu) {
  const PlainCase cases[] = {
      {1920, 1080, false, 0, 200.0f}, {1280, 1024, false, 0, 200.0f}, {2560, 1080, false, 0, 200.0f},
      {720, 1280, false, 0, 200.0f},  {1920, 1080, true, 0, 200.0f},  {1920, 1080, true, 1, 200.0f},
      {1920, 1080, false, 0, 300.0f},
  };
  for (const PlainCase& c : cases) {
    Restart("");
    game().SetScreen(c.width, c.height);
    game().Set<std::uint8_t>(kWidescreenActive, c.widescreen ? 1 : 0);
    game().Set<std::uint8_t>(kMenuManager + 0x4B, c.widescreenOption);
    game().Set<float>(kHelpBoxWidth, c.gameBoxWidth);
    Show("HELLO");
    DrawFrame();

    // A game width of 200 stands for the plug-in's own 421 units; a different width, such as 300,
    // is used as it is.
    const float width = c.gameBoxWidth == 200.0f ? 421.0f : c.gameBoxWidth;
    // Only borders on screen together with option 0 push the text down, by 56 · 0.6 = 33.6 units
    // on top of the usual 40.
    const float offset = c.widescreen && c.widescreenOption == 0 ? 56.0f : 0.0f;
    std::vector<std::string> expected = PlainPrologue(255.0f);
    Add(expected, {
        Call("TextSetWrapX", P(kLeft + width - kBorder) - 4.0f),
        Call("TextSetBackground", 1, 1),
        Call("TextPrint", P(kLeft + kBorder) + 4.0f, P(offset * 0.6f) + P(40.0f), "HELLO"),
        Call("TextSetWrapX", ScreenW()),
        Call("TextSetAlpha", 255.0f),
    });
    EXPECT_EQ(Drawn(), expected) << c.width << "x" << c.height << " widescreen " << c.widescreen << " option "
                                 << int{c.widescreenOption} << " width " << c.gameBoxWidth;
  }
}

TEST_F(HelpTextBoxTest, PlainMessageWithAMenuIsOneLineInTheBand) {
  Start();
  // Fading out: the text's background fades, the band does not.
  Show("GO~n~HERE~N~NOW~n~", 3, 300);
  SetMenu(true);
  DrawFrame();
  // The band has moved for one frame, from -80 to -75, before it is drawn.
  const float slide = -75.0f;
  std::vector<std::string> expected = PlainPrologue(kAlphaAt260);
  // The band is drawn before the text so that it lies behind it, and the text's own background is
  // off. The band's alpha stays 255 although the message is fading. Both kinds of line break
  // become one space, including the break at the end.
  Add(expected, {
      Call("TextSetWrapX", ScreenW()),
      Call("TextSetBackground", 0, 0),
      Call("DrawFilledRect", RectArg{0.0f, P(slide), ScreenW(), P(55.0f + slide)}, RgbaArg{0, 0, 0, 255}),
      Call("TextPrint", P(18.0f), P(10.0f + slide), "GO HERE NOW "),
      Call("TextSetWrapX", ScreenW()),
      Call("TextSetAlpha", 255.0f),
  });
  EXPECT_EQ(Drawn(), expected);
  // The game's text is left as it is.
  EXPECT_EQ(Text(kHelpMessageShown), "GO~n~HERE~N~NOW~n~");
}

// The breaks are replaced in two rounds: every "~n~" left to right, then
// every "~N~" of what is left.
TEST_F(HelpTextBoxTest, MenuTextReplacesSmallBreaksFirstThenCapitalOnes) {
  // In "~n~N~" the first round takes the leading "~n~" and leaves " N~", in which the second round
  // finds no complete break. A replacement is not joined with what follows to form a new one.
  const std::pair<const char*, const char*> cases[] = {
      {"~N~n~", "~N "},        // the small break wins the shared '~'
      {"~n~N~", " N~"},
      {"~N~N~", " N~"},
      {"A~~n~~N~~B", "A~  ~B"},
      {"~N", "~N"},
  };
  Start();
  for (const auto& c : cases) {
    Show(c.first, 3, 300);
    SetMenu(true);
    log().Clear();
    DrawFrame();
    const std::vector<std::string> printed = log().Of({"TextPrint"});
    ASSERT_EQ(printed.size(), 1u) << c.first;
    // The slide is read after the frame because the game is not restarted between cases, so the
    // band is further down in each of them.
    EXPECT_EQ(printed[0], Call("TextPrint", P(18.0f), P(10.0f + Slide()), c.second)) << c.first;
  }
}

TEST_F(HelpTextBoxTest, MenuTextIsReadAtMostToTheEndOfTheGameBuffer) {
  Start();
  Show("");
  // A shown text without a terminator, followed in memory by the last message.
  std::string full = "~n~" + std::string(kMessageSize - 3, 'a');
  game().Write(kHelpMessageShown, full.data(), kMessageSize);
  // Current and last are equal, so the frame sees no new message and does not overwrite the
  // unterminated text.
  WriteGameText(kHelpMessageCurrent, "NEXT");
  WriteGameText(kHelpMessageLast, "NEXT");
  // The next buffer must follow directly: reading beyond the end would then add "NEXT" to the
  // printed text, which the last check would show.
  ASSERT_EQ(kHelpMessageShown + kMessageSize, kHelpMessageLast);
  SetMenu(true);
  DrawFrame();
  EXPECT_EQ(log().Of({"TextPrint"}),
            std::vector<std::string>{Call("TextPrint", P(18.0f), P(10.0f - 75.0f), " " + std::string(397, 'a'))});
}

struct BlockingCase {
  const char* name;
  std::uint32_t address;
  bool statistic;
  int printed;
};

TEST_F(HelpTextBoxTest, BlockingTextsHidePlainMessagesOnly) {
  const BlockingCase cases[] = {
      {"first text", kBlockingTextA, false, 0},
      {"second text", kBlockingTextB, false, 0},
      {"flag", kBlockingFlag, false, 0},
      {"flag, statistic change", kBlockingFlag, true, 2},
  };
  for (const BlockingCase& c : cases) {
    Restart("");
    if (c.statistic) {
      ShowStatistic(5, 100, 1.0f, "+1");
    } else {
      Show("HELLO");
    }
    // One nonzero byte serves for all three addresses: it makes a text non-empty and sets the
    // flag. The statistic change still prints its two texts, name and sign.
    game().Set<std::uint8_t>(c.address, 'X');
    DrawFrame();
    EXPECT_EQ(log().Count("TextPrint"), c.printed) << c.name;
    if (!c.statistic) {
      // The common set-up runs even for a hidden message, and the alpha still has to be set back
      // to 255 at the end.
      const std::vector<std::string> expected = {
          Call("TextSetAlpha", 255.0f),
          Call("TextSetProportional", 1),
          Call("TextSetScale", S(0.7f), S(1.5f)),
          Call("TextSetAlpha", 255.0f),
      };
      EXPECT_EQ(Drawn(), expected) << c.name;
    }
  }
}

TEST_F(HelpTextBoxTest, StatisticChangeWithoutAMenu) {
  Start();
  ShowStatistic(5, 1000, 10.0f, "+10", 3, 300);
  SetStat(5, 300.0f);
  game().SetText("STAT005", "STAMINA");
  DrawFrame();

  const float alpha = kAlphaAt260;
  const auto a = WholePart(alpha);
  // The name starts at 226 units plus 4 pixels, and the double gives this name a width of 70. Bar
  // and sign text are placed from the end of the name, so a longer name moves both to the right.
  const float nameEnd = P(kLeft + kBorder) + 70.0f + 4.0f;
  const float y = P(40.0f);
  std::vector<std::string> expected = StatisticPrologue(alpha, "STAT005");
  Add(expected, {
      Call("TextSetBackground", 1, 1),
      Call("TextGetWidth", "STAMINA", 1, 0),
      Call("TextSetWrapX", P(164.0f) + nameEnd + 4.0f),
      Call("TextPrint", P(kLeft + kBorder) + 4.0f, y, "STAMINA"),
      Call("StatGetValue", 5),
      Call("TextSetBackground", 0, 0),
  });
  // A value of 300 out of 1000 fills 30 percent. The change of 10 would be only 1 percent and is
  // raised to the minimum of 3. The share is calculated in the same order as in the expected
  // single-precision result, so the factors should not be rearranged.
  Add(expected, DeltaBarCalls(HudColour(4, a), HudColour(1, a), P(10.0f) + nameEnd, P(3.0f) + y + P(3.0f),
                              P(140.0f), P(20.0f), 1.0f / 1000.0f * 300.0f * 100.0f, 3.0f));
  // The bar starts 10 units after the name and is 140 wide, so the sign text at 152 leaves a gap
  // of 2.
  expected.push_back(Call("TextPrint", nameEnd + P(152.0f), y, "+10"));
  expected.push_back(Call("TextSetWrapX", ScreenW()));
  expected.push_back(Call("TextSetAlpha", 255.0f));
  EXPECT_EQ(Drawn(), expected);
}

TEST_F(HelpTextBoxTest, StatisticChangeWithAMenu) {
  Start();
  ShowStatistic(42, 200, 20.0f, "-20");
  SetStat(42, 50.0f);
  SetMenu(true);
  DrawFrame();

  const float slide = -75.0f;
  // In the band the text has no box of its own, so the 4 pixels of margin on each side drop out.
  const float nameEnd = P(18.0f) + 70.0f;  // the name is the key itself
  const float y = P(10.0f);
  std::vector<std::string> expected = StatisticPrologue(255.0f, "STAT042");
  Add(expected, {
      Call("TextSetBackground", 0, 0),
      Call("TextGetWidth", "STAT042", 1, 0),
      Call("TextSetWrapX", ScreenW()),
      Call("DrawFilledRect", RectArg{0.0f, P(slide), ScreenW(), P(55.0f + slide)}, RgbaArg{0, 0, 0, 255}),
      Call("TextPrint", P(18.0f), P(10.0f + slide), "STAT042"),
      Call("StatGetValue", 42),
      Call("TextSetBackground", 0, 0),
  });
  // The bar and the sign text do not slide.
  const float share = 1.0f / 200.0f;
  // A value of 50 out of 200 fills 25 percent and the change of 20 marks 10. A text that begins
  // with a minus takes HUD colour 0 for the mark, where a plus takes colour 1.
  Add(expected, DeltaBarCalls(HudColour(4, 255), HudColour(0, 255), P(10.0f) + nameEnd, P(3.0f) + y + P(3.0f),
                              P(140.0f), P(20.0f), share * 50.0f * 100.0f, share * 20.0f * 100.0f));
  expected.push_back(Call("TextPrint", nameEnd + P(152.0f), y, "-20"));
  expected.push_back(Call("TextSetWrapX", ScreenW()));
  expected.push_back(Call("TextSetAlpha", 255.0f));
  EXPECT_EQ(Drawn(), expected);
}

// The number is padded with zeros to three digits but never cut, so the largest 16-bit id gives
// five digits.
TEST_F(HelpTextBoxTest, StatisticKeysHaveThreeDigits) {
  const std::pair<std::uint16_t, const char*> cases[] = {
      {5, "STAT005"}, {9, "STAT009"}, {10, "STAT010"}, {42, "STAT042"},
      {99, "STAT099"}, {100, "STAT100"}, {230, "STAT230"}, {65535, "STAT65535"},
  };
  for (const auto& c : cases) {
    Restart("");
    ShowStatistic(c.first, 100, 1.0f, "+1");
    DrawFrame();
    EXPECT_EQ(log().Of({"TextLookup"}), std::vector<std::string>{Call("TextLookup", c.second)}) << c.first;
  }
}

TEST_F(HelpTextBoxTest, StatisticChangeIsNotDrawnWithWidescreenBorders) {
  Start();
  ShowStatistic(5, 100, 1.0f, "+1");
  game().Set<std::uint8_t>(kWidescreenActive, 1);
  DrawFrame();
  // Only the common set-up and the final alpha remain: no name is looked up and no bar is drawn.
  const std::vector<std::string> expected = {
      Call("TextSetAlpha", 255.0f),
      Call("TextSetProportional", 1),
      Call("TextSetScale", S(0.7f), S(1.5f)),
      Call("TextSetAlpha", 255.0f),
  };
  EXPECT_EQ(Drawn(), expected);
}

struct PercentCase {
  std::uint16_t max;
  float value, change;
  float fill, marked;  // percent of the bar
};

TEST_F(HelpTextBoxTest, StatisticBarHasItsMinimumsAndANaNGivesWayToThem) {
  // The share is 1 / maximum · value · 100, so 2 out of 4 fills 50 percent. With a maximum of 0
  // the quotient is infinite: times 5 it stays infinite and gives a full bar, times 0 it is NaN
  // and the minimum of 2 or 3 percent is used.
  const float infinity = std::numeric_limits<float>::infinity();
  const PercentCase cases[] = {
      {1000, 0.0f, 0.0f, 2.0f, 3.0f},  // a value of 0 fills 2 %, a change of 0 marks 3 %
      {4, 2.0f, 1.0f, 50.0f, 25.0f},
      {8, 3.0f, 0.5f, 37.5f, 6.25f},
      {3, 1.0f, 1.0f, 1.0f / 3.0f * 1.0f * 100.0f, 1.0f / 3.0f * 1.0f * 100.0f},
      {100, 150.0f, 150.0f, 150.0f, 150.0f},  // a full bar, the mark as wide as the bar
      {0, 0.0f, 0.0f, 2.0f, 3.0f},            // 0/0: NaN gives way to the minimums
      {0, 5.0f, 0.0f, infinity, 3.0f},
  };
  for (const PercentCase& c : cases) {
    Restart("");
    ShowStatistic(5, c.max, c.change, "+");
    SetStat(5, c.value);
    DrawFrame();
    const float nameEnd = P(kLeft + kBorder) + 70.0f + 4.0f;
    const std::vector<std::string> expected = DeltaBarCalls(HudColour(4, 255), HudColour(1, 255), P(10.0f) + nameEnd,
                                                            P(3.0f) + P(40.0f) + P(3.0f), P(140.0f), P(20.0f),
                                                            c.fill, c.marked);
    EXPECT_EQ(log().Of({"DrawFilledRect"}), expected) << c.max << " " << c.value << " " << c.change;
  }
}

struct GroupCase {
  const char* name;
  bool character;
  // False clears the character's pointer to the player data, which holds the group index.
  bool playerData;
  std::int32_t group;
  std::uint32_t members;
  float value;
  // Whether the group's record may be asked for its size; otherwise the value counts as 0.
  bool counted;
};

TEST_F(HelpTextBoxTest, GroupSizeStatisticReadsNothingThroughANullOrNegativeIndex) {
  const GroupCase cases[] = {
      {"group of seven", true, true, 2, 7, 7.0f, true},
      {"group 0", true, true, 0, 3, 3.0f, true},
      {"no character", false, false, 0, 0, 0.0f, false},
      {"no player data", true, false, 0, 0, 0.0f, false},
      {"negative group", true, true, -1, 0, 0.0f, false},
  };
  for (const GroupCase& c : cases) {
    Restart("");
    ShowStatistic(336, 10, 1.0f, "+1");
    SetStat(336, 9.0f);  // not used for this statistic
    if (c.character) {
      const std::uint32_t character = MakeCharacter();
      const std::uint32_t playerData = game().Read<std::uint32_t>(character + 0x480);
      // The index is written through the pointer before the next line may clear it, so the order
      // matters.
      game().Set<std::int32_t>(playerData + 0x38, c.group);
      if (!c.playerData) game().Set<std::uint32_t>(character + 0x480, 0);
      SetPlayerCharacter(0, character);
    }
    // A negative index has no record, so no size is set for it; the address would lie before the
    // table.
    if (c.group >= 0) SetGroupSize(c.group, c.members);
    DrawFrame();

    std::vector<std::string> expected;
    // Records are 0x2D4 bytes apart, so group 2 starts 0x5A8 bytes into the table.
    if (c.counted) expected.push_back(Call("GroupRecordCount", Hex{kGroupRecords + 0x2D4 * std::uint32_t(c.group)}));
    // The general statistic read is part of the filter: the value 9 stored above must not be
    // fetched, not even when there is no group to count.
    EXPECT_EQ(log().Of({"GroupRecordCount", "StatGetValue"}), expected) << c.name;
    const float share = 1.0f / 10.0f;
    // Seven members out of 10 fill 70 percent. Without a group the value is 0 and the bar shows
    // the minimum of 2.
    const float fill = std::fmax(share * c.value * 100.0f, 2.0f);
    const float nameEnd = P(kLeft + kBorder) + 70.0f + 4.0f;
    EXPECT_EQ(log().Of({"DrawFilledRect"}),
              DeltaBarCalls(HudColour(4, 255), HudColour(1, 255), P(10.0f) + nameEnd, P(3.0f) + P(40.0f) + P(3.0f),
                            P(140.0f), P(20.0f), fill, share * 1.0f * 100.0f))
        << c.name;
  }
}

// ---- Replacing in a fixed buffer -----------------------------------------------------------

struct ReplaceCase {
  // The size includes the terminator: seven characters exactly fill a buffer of 8. In the row that
  // stops early, the second replacement would need 9 characters and a terminator.
  std::uint32_t capacity;
  const char* text;
  const char* from;
  const char* to;
  const char* result;
  // False when a replacement no longer fits. Those made before it stay in the text, which remains
  // terminated.
  bool complete;
};

TEST_F(HelpTextBoxTest, ReplaceAllWorksInPlaceWithinItsBuffer) {
  const ReplaceCase cases[] = {
      {16, "a~n~b~n~c", "~n~", " ", "a b c", true},
      {16, "~n~~n~", "~n~", " ", "  ", true},
      {16, "~n~n~", "~n~", " ", " n~", true},  // scanning goes on after the replacement
      {16, "~N~", "~n~", " ", "~N~", true},
      {16, "abc", "", "x", "abc", true},       // an empty pattern changes nothing
      {16, "aaa", "a", "aa", "aaaaaa", true},  // a replacement is not scanned again
      {8, "a-b-c", "-", "---", "a---b-c", false},  // the second one would not fit
      {8, "ab-", "-", "-----", "ab-----", true},   // exactly fills the buffer
  };
  Start();
  const auto routine =
      static_cast<std::uint32_t>(plugin().Symbol("hud::ReplaceAll(char*, unsigned int, char const*, char const*)"));
  ASSERT_NE(routine, 0u);
  for (const ReplaceCase& c : cases) {
    const std::uint32_t buffer = game().Allocate(c.capacity + 8);
    // The buffer and the 8 bytes behind it are filled with '#', so a write past the capacity
    // changes a known byte.
    std::vector<char> guard(c.capacity + 8, '#');
    game().Write(buffer, guard.data(), guard.size());
    WriteGameText(buffer, c.text);
    RunSetup setup;
    setup.args = {buffer, c.capacity, game().Text(c.from), game().Text(c.to)};
    const RunResult result = game().CallRoutine(routine, setup);
    EXPECT_EQ(Text(buffer), c.result) << c.text << " " << c.from;
    // A bool comes back in the lowest byte of EAX and the other bits have no defined value, so
    // they are masked off.
    EXPECT_EQ(result.after.eax & 0xFF, c.complete ? 1u : 0u) << c.text << " " << c.from;
    EXPECT_EQ(game().Bytes(buffer + c.capacity, 8), std::vector<std::uint8_t>(8, '#')) << c.text;
  }
  // A text without a terminator inside the buffer is left alone.
  const std::uint32_t buffer = game().Allocate(8);
  // All 8 bytes are text. The routine must not look for the end beyond its buffer; it reports
  // failure and changes nothing, even though both breaks lie inside.
  game().Write(buffer, "a~n~b~n~", 8);
  RunSetup setup;
  setup.args = {buffer, 8, game().Text("~n~"), game().Text(" ")};
  EXPECT_EQ(game().CallRoutine(routine, setup).after.eax & 0xFF, 0u);
  // The length is given explicitly, because without a terminator the text cannot be read as a C
  // string.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(buffer)), 8), "a~n~b~n~");
}

}  // namespace
}  // namespace testbed
