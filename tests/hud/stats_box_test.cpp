// The statistics box, drawn after the game's per-frame call at 0x53E4FF
// while the player, on foot, asks for the statistics display.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/hud/hud_test_support.h"
#include "testbed/fixture.h"
#include "testbed/routines_core.h"
#include "testbed/routines_stats.h"

namespace testbed {
namespace {

// Runs the plugin's statistics box against the test game, one frame at a time, and compares the
// logged game calls with a list computed from the layout. Start has to come before a frame: it
// writes the settings before the plugin loads, then gives the player a weapon and the statistics.
// RunFrame empties the log and runs the call site once, and ExpectedFrame turns a Box into the
// ordered calls that frame should make. Because whole lists of text are compared, a changed order,
// count or argument of a draw call fails the test.
constexpr int kWeaponType = 24;
constexpr int kWeaponSlot = 2;

// The statistics the game answers, the weapon skills among them.
const std::map<int, float> kStats = {
    {64, 1000.0f}, {225, 500.0f}, {22, 0.0f}, {23, 999.0f}, {21, 1.0f}, {25, 250.0f},
    {69, 10.0f},   {70, 20.0f},   {71, 123.4f}, {72, 40.0f}, {73, 50.0f}, {74, 60.0f},
    {75, 70.0f},   {76, 80.0f},   {77, 90.0f},  {78, 100.0f}, {79, 110.0f},
};

// k is the distance in layout units below the first row. At 1920 x 1080 a unit is 1.2 pixels, so
// with by = 10 the labels run from y = 1080 - 294 = 786 for k = 0 to 1080 - 78 = 1002 for k = 180.
struct Row {
  float k;
  const char* label;
  float scaleX;
  int statistic;  // 0: the weapon skill
};
const Row kRows[] = {
    {0.0f, "STAT068", 0.5f, 64},  {30.0f, "STAT225", 0.35f, 225}, {60.0f, "CURWSKL", 0.4f, 0},
    {90.0f, "STAT022", 0.5f, 22}, {120.0f, "STAT023", 0.4f, 23},  {150.0f, "STAT021", 0.5f, 21},
    {180.0f, "STAT025", 0.4f, 25},
};

const RgbaArg kOpaque = {0, 0, 0, 255};
const RgbaArg kTranslucent = {0, 0, 0, 130};

// What a frame of the box should look like.
struct Box {
  int width = 1920, height = 1080;
  float bx = 10.0f, by = 10.0f;  // STATS_BOX_POSN
  // 71 belongs to model 348, which Start puts in the player's hand, so a default Box describes the
  // frame right after Start.
  int skill = 71;                // the weapon skill statistic; -1: none
  std::string title = "FEH_STA";
};

class StatsBoxTest : public GameTest {
 protected:
  // The bars go to the game's own routine and the HUD colours stay the
  // game's, so that both show in the log as the box passes them.
  void Start(const std::string& settings = "") {
    WriteSettings("ENABLE_PROGRESS_BARS 0\nENABLE_COLORS 0\n" + settings);
    LoadQuillon();
    StartGame();
    character_ = MakeCharacter();
    SetPlayerCharacter(0, character_);
    game().Set<std::uint8_t>(character_ + 0x718, kWeaponSlot);
    // Slots are 28 bytes apart, so slot 2 has its weapon type at 0x5A0 + 56 = 0x5D8. The slot
    // number written above must be the same one, or the box would look up another weapon.
    game().Set<std::int32_t>(character_ + 0x5A0 + 28 * kWeaponSlot, kWeaponType);
    HoldWeapon(348);
    for (const auto& stat : kStats) SetStat(stat.first, stat.second);
    SetStatsDisplayRequested(true);
    game().Set<std::uint8_t>(kCurrentWeekDay, 3);
    game().SetText("DAY_3", "Wednesday");
    // These differ from the 2 and 1 the panel sets for itself, so the two calls after the
    // rectangle prove that the old values were saved and put back.
    game().renderStates()[7] = 1;
    game().renderStates()[12] = 0;
  }
  // The model the weapon information of skill 1 gives; other skills give 0.
  void HoldWeapon(int model) { game().Set<std::int32_t>(WeaponInfoRecord(kWeaponType, 1) + 0x0C, model); }
  // Clearing first keeps the calls of setup and of earlier frames out of the comparison, so one
  // test can run many frames.
  void RunFrame() {
    log().Clear();
    game().RunSite(kStatsBoxSite);
  }
  std::uint8_t Shown() { return plugin().Global<std::uint8_t>("hud::StatsBoxShown"); }

  std::vector<std::string> ExpectedFrame(const Box& f) const;

  std::uint32_t character_ = 0;
};

// Every length follows the shorter screen side, while y is taken from the height. A row's calls
// depend on whether it has a statistic, and the title's on its width; the rest of the list is
// fixed.
std::vector<std::string> StatsBoxTest::ExpectedFrame(const Box& f) const {
  const float m = static_cast<float>(std::min(f.width, f.height));
  const float h = static_cast<float>(f.height);
  const Screen screen{f.width, f.height};
  auto S = [&](float v) { return screen.S(v); };
  auto P = [&](float v) { return screen.P(v); };

  // by counts up from the bottom of the screen. With by = 10 at 1920 x 1080 the top is 1080 - 318
  // = 762, and the height of 306 pixels puts the lower edge at 1068, 12 pixels above the screen's
  // bottom.
  const float top = h - P(f.by + 255.0f);
  const float left = P(f.bx);
  std::vector<std::string> calls = {
      Call("GameHudStep"),
      Call("PlayerCharacterFind", -1),
      Call("PadGet", 0),
      Call("PadStatsDisplayRequested", Hex{PadRecord(0)}, Hex{character_}),
      Call("PlayerVehicleFind", -1, 0),
      Call("WeaponInfoGet", kWeaponType, 1),
      // The panel: its rectangle re-read in memory order, so top and bottom trade places.
      "RenderStateGet(7, _)",
      "RenderStateGet(12, _)",
      Call("RenderStateSet", 7, 2),
      Call("RenderStateSet", 12, 1),
      Call("DrawGradientRect", RectArg{Snap(left), Snap(top + S(255.0f)), Snap(left + S(260.0f)), Snap(top)},
           kOpaque, kTranslucent, kOpaque, kTranslucent),
      Call("RenderStateSet", 7, 1),
      Call("RenderStateSet", 12, 0),
      // The title.
      Call("TextSetProportional", 1),
      Call("TextSetAlignment", 1),
      Call("TextSetFontStyle", 0),
      Call("TextSetEdge", 2),
      Call("TextSetScale", S(1.7f), S(2.9f)),
      Call("TextLookup", "FEH_STA"),
      Call("TextGetWidth", f.title, 1, 0),
  };
  const float titleWidth = 10.0f * static_cast<float>(f.title.size());
  if (titleWidth > S(225.0f)) {
    // Only the horizontal scale shrinks. For 28 characters it is 270 * 1.7 / 280 * 1.2, about 1.97
    // instead of the usual 2.04; the vertical scale is passed again unchanged.
    calls.push_back(Call("TextSetScale", S(225.0f) * 1.7f / titleWidth * m / 900.0f, S(2.9f)));
  }
  for (const std::string& call :
       {Call("TextSetColour", RgbaArg{255, 255, 255, 225}), Call("TextSetDropColour", kOpaque),
        Call("TextPrint", P(f.bx + 15.0f), h - P(f.by + 255.0f + 35.0f), f.title), Call("TextSetAlignment", 1),
        Call("TextSetFontStyle", 2), Call("TextSetEdge", 0)}) {
    calls.push_back(call);
  }
  // The rows; the bars in the colour of HUD colour 4 as the game holds it.
  for (const Row& row : kRows) {
    const int statistic = row.statistic == 0 ? f.skill : row.statistic;
    // Without a skill statistic the row keeps its place and label, but label and bar are dimmed to
    // alpha 50.
    const int alpha = statistic < 0 ? 50 : 255;
    const RgbaArg colour = {40, 41, 42, alpha};
    calls.push_back(Call("TextSetColour", RgbaArg{255, 255, 255, alpha}));
    calls.push_back(Call("TextSetScale", S(row.scaleX), S(1.2f)));
    calls.push_back(Call("TextLookup", row.label));
    calls.push_back(Call("TextPrint", P(f.bx + 10.0f), h - P(f.by + 255.0f - 20.0f - row.k), row.label));
    calls.push_back("HudColourGet(_, 4, " + std::to_string(alpha) + ")");
    float progress = 0.0f;
    // A negative statistic must never reach the game's lookup, so that row has no StatGetValue
    // call and an empty bar.
    if (statistic >= 0) {
      calls.push_back(Call("StatGetValue", statistic));
      // Statistics run to 1000 and bars to 100: 250 gives 25 and 123.4 gives 12.34. The product is
      // formed in double and narrowed once, since a different last digit could change the logged
      // text.
      progress = static_cast<float>(static_cast<double>(kStats.at(statistic)) * 0.001 * 100.0);
    }
    // The bar starts 5 units below its label's y and 110 units left of the panel's right edge. Its
    // size is cut to whole pixels: 120 x 18 at 1920 x 1080.
    calls.push_back(Call("DrawProgressBar", P(f.bx + 260.0f - 110.0f), h - P(f.by + 255.0f - 25.0f - row.k),
                         static_cast<int>(P(100.0f)), static_cast<int>(P(15.0f)), progress, 0, 0, 0, colour,
                         colour));
  }
  // The day.
  for (const std::string& call :
       {Call("TextSetAlignment", 2), Call("TextSetFontStyle", 3), Call("TextSetColour", RgbaArg{255, 255, 255, 255}),
        Call("TextSetScale", S(0.9f), S(1.3f)), Call("TextLookup", "DAY_3"),
        Call("TextPrint", P(f.bx + 260.0f - 10.0f), h - P(f.by + 255.0f - 20.0f - 205.0f), "Wednesday")}) {
    calls.push_back(call);
  }
  return calls;
}

// Everything but the rectangles the box builds along the way.
std::vector<std::string> Drawn(const CallLog& log) { return log.Without({"RectInit"}); }

TEST_F(StatsBoxTest, TheBoxSitsWhereItsPositionSaysAtEveryResolution) {
  struct Case {
    const char* settings;
    Box frame;
  };
  const Case cases[] = {
      {"", {1920, 1080, 10.0f, 10.0f}},
      {"", {1280, 1024, 10.0f, 10.0f}},
      {"", {2560, 1080, 10.0f, 10.0f}},
      {"", {720, 1280, 10.0f, 10.0f}},
      {"STATS_BOX_POSN 0 0\n", {1920, 1080, 0.0f, 0.0f}},
      {"STATS_BOX_POSN 0 0\n", {1280, 1024, 0.0f, 0.0f}},
      {"STATS_BOX_POSN 37.5 -12\n", {1280, 1024, 37.5f, -12.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.settings) + std::to_string(c.frame.width) + "x" + std::to_string(c.frame.height));
    // Settings take effect through Start, so each case needs a fresh fixture; the fixture's own
    // SetUp has already run once by now.
    TearDown();
    SetUp();
    Start(c.settings);
    // The size changes after the plugin has started, so the box has to scale from the screen it
    // finds when it draws.
    game().SetScreen(c.frame.width, c.frame.height);
    // Counted after all setup, so that the check below covers the frame alone: drawing the box may
    // not allocate.
    const int allocations = system().allocations;
    RunFrame();
    EXPECT_EQ(Drawn(log()), ExpectedFrame(c.frame));
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(system().allocations, allocations);
  }
}

// Snap moves whole pixels back by a half: 0 becomes -0.5, 1080 becomes 1079.5, and the top at 1080
// - 306 = 774 becomes 773.5.
TEST_F(StatsBoxTest, AtPositionZeroThePanelTouchesTheLeftAndBottomScreenEdges) {
  Start("STATS_BOX_POSN 0 0\n");
  RunFrame();
  // Bottom 1080 and left 0 on the pixel grid; 260 and 255 units are 312 and 306 pixels.
  EXPECT_EQ(log().Of({"DrawGradientRect"}),
            std::vector<std::string>{Call("DrawGradientRect", RectArg{-0.5f, 1079.5f, 311.5f, 773.5f}, kOpaque,
                                          kTranslucent, kOpaque, kTranslucent)});
}

TEST_F(StatsBoxTest, TheWeaponSkillRowFollowsTheWeaponInHand) {
  struct Case {
    int model;
    int skill;  // -1: the row is dimmed and its bar empty
  };
  // The models don't map by one fixed offset: 346 and 353 are 277 above their statistic, 355 is
  // 278 and 358 is 279 above, because 354 and 357 have no skill. 345 and 359 lie just outside the
  // range.
  const Case cases[] = {{346, 69}, {353, 76}, {355, 77}, {358, 79}, {354, -1}, {357, -1},
                        {345, -1}, {359, -1}, {0, -1}};
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    HoldWeapon(c.model);
    RunFrame();
    Box frame;
    frame.skill = c.skill;
    EXPECT_EQ(Drawn(log()), ExpectedFrame(frame));
  }
}

TEST_F(StatsBoxTest, ALongTitleIsSqueezedToItsWidth) {
  // 10 pixels a character; 225 units are 270 pixels on 1920 x 1080.
  Start();
  // 27 characters are exactly 270 pixels and still fit, as the limit itself isn't squeezed; 28 is
  // the first length that is.
  for (const std::string& title : {std::string(26, 'S'), std::string(27, 'S'), std::string(28, 'S'),
                                   std::string(60, 'S')}) {
    SCOPED_TRACE(title.size());
    game().SetText("FEH_STA", title);
    RunFrame();
    Box frame;
    frame.title = title;
    EXPECT_EQ(Drawn(log()), ExpectedFrame(frame));
    // One scale for the title, seven for the rows and one for the day make 9; squeezing sets the
    // title's scale a second time.
    EXPECT_EQ(log().Count("TextSetScale"), title.size() > 27 ? 10 : 9);
  }
}

TEST_F(StatsBoxTest, TheBoxShowsOnlyWhileThePlayerOnFootAsksForIt) {
  struct Case {
    const char* name;
    bool character, vehicle, requested;
    std::uint8_t shown;
  };
  // In this order, so that the flag also falls back to 0 after a shown frame.
  const Case cases[] = {
      {"on foot, asked for", true, false, true, 1},
      {"in a vehicle, asked for", true, true, true, 0},
      {"on foot again", true, false, true, 1},
      {"not asked for", true, false, false, 0},
      {"in a vehicle, not asked for", true, true, false, 0},
      {"asked for again", true, false, true, 1},
      {"no player yet", false, false, true, 0},
  };
  // Started once for all cases: a restart would reset the flag and hide one that stays set after
  // the box has gone.
  Start();
  const std::uint32_t vehicle = MakeVehicle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetPlayerCharacter(0, c.character ? character_ : 0);
    SetPlayerVehicle(c.vehicle ? vehicle : 0);
    SetStatsDisplayRequested(c.requested);
    RunFrame();
    EXPECT_EQ(Shown(), c.shown);
    if (c.shown) {
      EXPECT_EQ(Drawn(log()), ExpectedFrame(Box{}));
      continue;
    }
    // Nothing is drawn: only the queries that decide it.
    for (const std::string& call : log().all()) {
      const std::string name = CallName(call);
      EXPECT_TRUE(name == "GameHudStep" || name == "PlayerCharacterFind" || name == "PadGet" ||
                  name == "PadStatsDisplayRequested" || name == "PlayerVehicleFind")
          << call;
    }
    // The request query takes the character as an argument, so it must not be made while there is
    // none.
    if (!c.character) {
      EXPECT_EQ(log().Count("PadStatsDisplayRequested"), 0);
    }
  }
}

// Start isn't used here because it switches the restyled bars and colours off. The statistics are
// all 500, which fills half of each 120 pixel bar: 60 pixels.
TEST_F(StatsBoxTest, ItsBarsAreTheRestyledBarsWhenThoseAreOn) {
  WriteSettings("");
  LoadQuillon();
  StartGame();
  const std::uint32_t character = MakeCharacter();
  SetPlayerCharacter(0, character);
  SetStatsDisplayRequested(true);
  for (int statistic : {64, 225, 22, 23, 21, 25}) SetStat(statistic, 500.0f);
  RunFrame();
  EXPECT_EQ(log().Count("DrawProgressBar"), 0);
  // Six half bars of background and fill, and the empty weapon skill bar's
  // background (fists: no skill statistic) in white at alpha 50, halved.
  const std::vector<std::string> fills = log().Of({"DrawFilledRect"});
  // Six rows give a background and a fill each, the empty weapon skill bar only a background: 6 *
  // 2 + 1 = 13.
  ASSERT_EQ(fills.size(), 13u);
  const float x = 192.0f;           // P(10 + 150)
  const float y = 1080.0f - 288.0f;  // H − P(10 + 230)
  EXPECT_EQ(fills[0], Call("DrawFilledRect", RectArg{Snap(x), Snap(y), Snap(x + 120.0f), Snap(y + 18.0f)},
                           RgbaArg{255, 255, 255, 127}));
  EXPECT_EQ(fills[1], Call("DrawFilledRect", RectArg{Snap(x), Snap(y), Snap(x + 60.0f), Snap(y + 18.0f)},
                           RgbaArg{255, 255, 255, 255}));
  // The first two rows take entries 0 to 3, so entry 4 is the weapon skill row, 60 units or 72
  // pixels below the first.
  EXPECT_EQ(fills[4], Call("DrawFilledRect", RectArg{Snap(x), Snap(y + 72.0f), Snap(x + 120.0f), Snap(y + 90.0f)},
                           RgbaArg{255, 255, 255, 25}));
}

TEST_F(StatsBoxTest, InstalledOnlyWhenSwitchedOn) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    TearDown();
    SetUp();
    Start(on ? "" : "ENABLE_STATS_BOX 0\n");
    const std::vector<std::uint8_t> branch = game().Bytes(kStatsDisplayBranch, 2);
    // 0xEB is the x86 short jump that is always taken. Only the opcode is replaced; the
    // displacement byte stays, so the branch keeps its target.
    EXPECT_EQ(branch[0], on ? 0xEB : kStatsDisplayBranchOpcode);
    EXPECT_EQ(branch[1], kStatsDisplayBranchDisplacement);
    EXPECT_EQ(plugin().Contains(game().BranchTarget(kStatsBoxSite)), on);
    RunFrame();
    EXPECT_EQ(Shown(), on ? 1 : 0);
    if (!on) {
      EXPECT_EQ(log().all(), std::vector<std::string>{Call("GameHudStep")});
    }
  }
}

}  // namespace
}  // namespace testbed
