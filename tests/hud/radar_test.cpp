// The radar through the real plug-in in the game double: its patches, the
// radar-to-screen transform, the ring, the aircraft ring, the plane radar and
// the altitude gauge, at the top and mirrored to the bottom, with the
// statistics box shown and not.
#if !defined(QUILLON_PORTABLE_HOST)
#include <windows.h>
#endif

#include <cmath>
#include <string>
#include <vector>

#include "tests/hud/hud_test_support.h"
#include "testbed/routines_panel.h"

namespace testbed {
namespace {

constexpr RgbaArg kWhite = {255, 255, 255, 255};
constexpr RgbaArg kBlack = {0, 0, 0, 255};
constexpr RgbaArg kGrey = {120, 120, 120, 255};

// Layout units added to x when the radar is at the bottom and gives way to the statistics. It is
// added before scaling, since scaling the two parts separately could truncate differently.
constexpr float kShift = 270.0f;

// Halves whose width and height differ, so that a swapped key shows.
constexpr char kLayout[] =
    "RADAR_POSN 105 130\n"
    "RADAR_WIDTH_HALF 93\n"
    "RADAR_HEIGHT_HALF 81\n"
    "RADAR_BORDER_WIDTH_HALF 96\n"
    "RADAR_BORDER_HEIGHT_HALF 88\n"
    "RELOAD_SETTINGS -1\n";

// The four 0xE8 entries replace calls within game code; the 0xE9 entry is a jump at the start of a
// routine, so whoever calls that routine lands in the plug-in. The order of the entries is also
// the expected order of the writes.
const BranchSite kRadarBranches[] = {
    {kRadarRingSite, 0xE8, "hud::RadarRingDraw(host::Sprite*, host::Rect const*, host::Rgba const*)"},
    {kPlaneRingSite, 0xE8,
     "hud::PlaneRingDraw(host::Sprite*, float, float, float, float, float, float, float, float, host::Rgba const*)"},
    {kPlaneRadarSite, 0xE8, "hud::PlaneRadarDraw()"},
    {kPlaneRadarLevelSite, 0xE8, "hud::PlaneRadarLevelDraw()"},
    {kRadarPointRoutine, 0xE9, "hud::RadarPointToScreen(hud::RadarPoint*, hud::RadarPoint const*)"},
};

// The game's ring code around a site: rewritten, its sixteen bytes are NOPs.
std::vector<std::uint8_t> RingCode(bool rewritten) {
  std::vector<std::uint8_t> bytes;
  for (int offset = 0; offset < 24; ++offset) {
    // The range starts four bytes before the site, so offsets 4 to 19 are the sixteen rewritten
    // bytes. The four on either side must keep their values, which shows a write that runs over.
    const bool inside = offset >= 4 && offset < 20;
    bytes.push_back(rewritten && inside ? 0x90 : RingCodeByte(offset));
  }
  return bytes;
}

class RadarInstallTest : public GameTest {};

#if !defined(QUILLON_PORTABLE_HOST)
TEST_F(RadarInstallTest, WritesEverySiteInOrderWithItsExactBytes) {
  WriteSettings(OnlySwitches(false, true));
  Plugin& quillon = LoadQuillon();
  // Cleared between loading and starting, so the writes compared below are those made as the game
  // starts.
  log().Clear();
  StartGame();

  std::vector<std::string> expected;
  for (const BranchSite& branch : kRadarBranches) expected.push_back(PatchWrite(branch.site, 5));
  for (std::uint32_t site : kRingCodeSites) expected.push_back(PatchWrite(site, 16));
  EXPECT_EQ(PatchWrites(), expected);
  ExpectBranchesInto(quillon, kRadarBranches);
  for (std::uint32_t site : kRingCodeSites) {
    EXPECT_EQ(game().Bytes(site - 4, 24), RingCode(true)) << std::hex << site;
  }
}
#endif

TEST_F(RadarInstallTest, SwitchedOffPatchesNothing) {
  WriteSettings(OnlySwitches(false, false));
  LoadQuillon();
  // Taken after loading but before the start, the step in which the switched-on plug-in writes its
  // patches.
  const auto before = BranchSiteBytes(kRadarBranches);
  StartGame();
  EXPECT_EQ(BranchSiteBytes(kRadarBranches), before);
  for (std::uint32_t site : kRingCodeSites) EXPECT_EQ(game().Bytes(site - 4, 24), RingCode(false));
}

// ---- Drawing --------------------------------------------------------------------

class RadarTest : public GameTest {
 protected:
  // The base set-up must run first, as the game double is used right after it. The three blocks
  // are given no contents: the tests expect the plug-in's own positions and colours, and only the
  // sprite's address is passed through.
  void SetUp() override {
    GameTest::SetUp();
    WriteSettings(OnlySwitches(false, true) + kLayout);
    LoadQuillon();
    StartGame();
    sprite_ = game().Allocate(16);
    gameRect_ = game().Allocate(16);
    gameColour_ = game().Allocate(4);
  }
  // The placement, through a reload as a player would change it.
  void Place(bool top, const std::string& more = "") {
    // Writes the complete settings again, layout included, so nothing from an earlier placement
    // carries over. The frame that follows lets the plug-in pick them up, so call this before
    // running a site.
    WriteSettings(OnlySwitches(false, true) + kLayout + more + "RADAR_TOP " + (top ? "1" : "0") + "\n");
    Frame();
  }
  // Sets the plug-in's flag directly. It is separate from SetStatsDisplayRequested, and the gauge
  // test sets the two to different values to tell them apart.
  void SetStatsBoxShown(bool shown) { plugin().Global<std::uint8_t>("hud::StatsBoxShown") = shown ? 1 : 0; }

  // The game's drawing calls at the patched sites, with the arguments of the
  // replaced calls.
  std::vector<std::string> RunRing() {
    log().Clear();
    RunSetup setup;
    setup.args = {gameRect_, gameColour_};
    // The replaced call is a member call, with the object in ecx and only the rectangle and colour
    // on the stack.
    setup.registers.ecx = sprite_;
    game().RunSite(kRadarRingSite, setup);
    return log().Of({"SpriteDraw", "DrawFilledRect"});
  }
  std::vector<std::string> RunPlaneRing() {
    log().Clear();
    RunSetup setup;
    // Recognisable corner values 0, 10, ... 70 that appear in no expected quad, so a ring that
    // passed on the game's corners would fail.
    for (int i = 0; i < 8; ++i) setup.args.push_back(Slot(10.0f * static_cast<float>(i)));
    setup.args.push_back(gameColour_);
    setup.registers.ecx = sprite_;
    game().RunSite(kPlaneRingSite, setup);
    return log().Of({"SpriteDrawQuad"});
  }
  std::vector<std::string> RunPlainSite(std::uint32_t site) {
    log().Clear();
    RunSetup setup;
    setup.args = {gameRect_, gameColour_};
    game().RunSite(site, setup);
    return log().Of({"SpriteDraw", "DrawFilledRect"});
  }

  // The vehicle the player sits in, its matrix's right and up z.
  std::uint32_t SetVehicleWithMatrix(float rightZ, float upZ) {
    // The vehicle holds the pointer to its matrix at 0x14. In the matrix, the z of the right
    // vector is at 0x08, that of the up vector at 0x28, and the gauge tests write the altitude at
    // 0x38.
    const std::uint32_t vehicle = MakeVehicle();
    const std::uint32_t matrix = game().Allocate(0x40);
    game().Set<std::uint32_t>(vehicle + 0x14, matrix);
    game().Set<float>(matrix + 0x08, rightZ);
    game().Set<float>(matrix + 0x28, upZ);
    SetPlayerVehicle(vehicle);
    return vehicle;
  }

  std::uint32_t sprite_ = 0, gameRect_ = 0, gameColour_ = 0;
};

// A rectangle as the radar draws it: mirrored about the horizontal axis
// when the radar is at the bottom.
RectArg Placed(const Screen& u, bool top, RectArg rect) {
  // Both y values are flipped but not exchanged, so at the bottom y1 lies below y2 and the picture
  // is turned over with its place. At height 1080, y 50 to 156 becomes 1030 to 924.
  return top ? rect : RectArg{rect.x1, u.H() - rect.y1, rect.x2, u.H() - rect.y2};
}

// ---- The radar-to-screen transform ----

struct PointCase {
  float inX, inY;
};
const PointCase kPoints[] = {{0.0f, 0.0f}, {1.0f, 1.0f}, {-0.5f, 0.25f}};

struct ScreenPoint {
  float x, y;
};

class RadarPointTest : public RadarTest {
 protected:
  // The output address comes first, then the input. The call goes to the game's own routine
  // address and so passes through the jump patched in there.
  ScreenPoint Transform(float x, float y) {
    const std::uint32_t in = game().Allocate(8);
    const std::uint32_t out = game().Allocate(8);
    game().Set<float>(in, x);
    game().Set<float>(in + 4, y);
    RunSetup setup;
    setup.args = {out, in};
    game().CallRoutine(kRadarPointRoutine, setup);
    return {game().Read<float>(out), game().Read<float>(out + 4)};
  }
};

TEST_F(RadarPointTest, PointsLandAroundTheConfiguredCentreAndNorthStaysUp) {
  for (bool top : {true, false}) {
    Place(top);
    for (bool statsBox : {false, true}) {
      SetStatsBoxShown(statsBox);
      // The radar moves aside only at the bottom; at the top the statistics box has no effect.
      const bool shifted = !top && statsBox;
      for (const Screen& screen : kScreens) {
        game().SetScreen(screen.width, screen.height);
        const Screen u(screen);
        const float centreX = u.P(shifted ? 105.0f + kShift : 105.0f);
        // Only the centre is mirrored. The point's y is subtracted in both placements, which keeps
        // north up. At 1.2 pixels a unit, with scaled values truncated, the centre is 126, 156 at
        // the top, and the point (-0.5, 0.25) lands at 126 - 55.5 = 70.5 and 156 - 24.25 = 131.75.
        const float centreY = top ? u.P(130.0f) : u.H() - u.P(130.0f);
        for (const PointCase& p : kPoints) {
          const auto point = Transform(p.inX, p.inY);
          const std::string where = ScreenName(screen) + (top ? " top" : " bottom") +
                                    (statsBox ? " with the statistics box " : " ") + std::to_string(p.inX) + "," +
                                    std::to_string(p.inY);
          EXPECT_EQ(point.x, u.P(93.0f) * p.inX + centreX) << where;
          EXPECT_EQ(point.y, centreY - u.P(81.0f) * p.inY) << where;
        }
      }
    }
  }
}

TEST_F(RadarPointTest, FrontEndMapUsesItsOwnScaleAndOrigin) {
  // The byte at 0x59 selects the map, 0x64 is its scale, and 0x68 and 0x6C are its origin. The
  // point (10, 20) gives 300 + 10 * 2.5 = 325 and 400 - 20 * 2.5 = 350, whatever the radar's
  // placement or the statistics box.
  game().Set<std::uint8_t>(kMenuManager + 0x59, 1);
  game().Set<float>(kMenuManager + 0x64, 2.5f);
  game().Set<float>(kMenuManager + 0x68, 300.0f);
  game().Set<float>(kMenuManager + 0x6C, 400.0f);
  for (bool top : {true, false}) {
    Place(top);
    SetStatsBoxShown(!top);
    const auto point = Transform(10.0f, 20.0f);
    EXPECT_EQ(point.x, 325.0f) << top;
    EXPECT_EQ(point.y, 350.0f) << top;
  }
}

// ---- Ring ----

TEST_F(RadarTest, RingIsOneQuarterTextureMirroredIntoFourQuadrants) {
  for (bool top : {true, false}) {
    Place(top);
    for (bool statsBox : {false, true}) {
      SetStatsBoxShown(statsBox);
      const float x = !top && statsBox ? 105.0f + kShift : 105.0f;
      const float y = 130.0f;
      for (const Screen& screen : kScreens) {
        game().SetScreen(screen.width, screen.height);
        const Screen u(screen);
        const float cx = u.P(x);
        const float cy = u.P(y);
        // Each quarter runs from its outer corner to the centre, so the right-hand and lower ones
        // have reversed edges, which mirrors the texture. The outer edge is scaled as one sum: at
        // 1.2 pixels a unit, 105 - 96 = 9 gives 10, whereas scaling 105 and 96 separately would
        // give 126 - 115 = 11.
        const RectArg quarters[] = {
            {u.P(x - 96.0f), u.P(y - 88.0f), cx, cy},
            {u.P(x + 96.0f), u.P(y - 88.0f), cx, cy},
            {u.P(x - 96.0f), u.P(y + 88.0f), cx, cy},
            {u.P(x + 96.0f), u.P(y + 88.0f), cx, cy},
        };
        std::vector<std::string> expected;
        for (const RectArg& quarter : quarters) {
          expected.push_back(Call("SpriteDraw", Hex{sprite_}, Placed(u, top, quarter), kWhite));
        }
        EXPECT_EQ(RunRing(), expected) << ScreenName(screen) << (top ? " top" : " bottom") << statsBox;
      }
    }
  }
}

// ---- Aircraft ring ----

struct Corner {
  float x, y;
};

TEST_F(RadarTest, AircraftRingTiltsWithTheRollAndNeverMoves) {
  struct Roll {
    const char* name;
    float rightZ, upZ;
  };
  const Roll rolls[] = {{"level", 0.0f, 1.0f}, {"rolled", 0.5f, 0.8f}, {"upside down", -0.2f, -0.9f}};
  for (bool top : {true, false}) {
    Place(top);
    for (bool statsBox : {false, true}) {
      SetStatsBoxShown(statsBox);
      for (const Screen& screen : kScreens) {
        game().SetScreen(screen.width, screen.height);
        const Screen u(screen);
        // The centre leaves out kShift on purpose: unlike the plain ring, this one stays put when
        // the statistics box is shown.
        const float cx = u.P(105.0f), cy = u.P(130.0f), bw = u.P(96.0f), bh = u.P(88.0f);
        for (const Roll& roll : rolls) {
          SetVehicleWithMatrix(roll.rightZ, roll.upZ);
          // A level vehicle gives atan2(1, 0), a quarter turn, and so an angle of exactly 0 once
          // narrowed to float. The rolled case, 0.5 and 0.8, gives about 0.56 radians, or 32
          // degrees.
          float angle = static_cast<float>(std::atan2(static_cast<double>(roll.upZ), static_cast<double>(-roll.rightZ))) -
                        1.5707964f;
          // Mirroring reverses the sense of a rotation. Negating the angle beforehand makes the
          // ring tilt the same way on screen in both placements.
          if (!top) angle = -angle;
          const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
          const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
          Corner corners[4] = {{cx - bw, cy + bh}, {cx + bw, cy + bh}, {cx - bw, cy - bh}, {cx + bw, cy - bh}};
          for (Corner& p : corners) {
            const float dx = p.x - cx, dy = p.y - cy;
            // dx and dy are taken before p is overwritten, as both new coordinates need the old
            // ones. The order of the terms matters for an exact float match.
            p = {dx * c + cx + dy * s, cy - dx * s + dy * c};
          }
          const std::string where = ScreenName(screen) + (top ? " top " : " bottom ") + roll.name;
          // Fixes the level case independently of the rotation: no angle, and the corner exactly
          // where it started.
          if (roll.upZ == 1.0f) {
            EXPECT_EQ(angle, 0.0f) << where;
            EXPECT_EQ(corners[0].x, cx - bw) << where;
          }
          const Corner& a = corners[0];
          const Corner& b = corners[1];
          const Corner& cc = corners[2];
          const Corner& d = corners[3];
          const float h = u.H(), one = u.P(1.0f);
          // At the bottom the corner pairs change places as well as being flipped, so the lower
          // pair on screen still comes first and the texture stays upright. The flipped y values
          // also lie one scaled unit higher.
          const std::string quad =
              top ? Call("SpriteDrawQuad", Hex{sprite_}, a.x, a.y, b.x, b.y, cc.x, cc.y, d.x, d.y, kWhite)
                  : Call("SpriteDrawQuad", Hex{sprite_}, cc.x, h - cc.y - one, d.x, h - d.y - one, a.x,
                         h - a.y - one, b.x, h - b.y - one, kWhite);
          EXPECT_EQ(RunPlaneRing(), std::vector<std::string>{quad}) << where;
        }
      }
    }
  }
}

TEST_F(RadarTest, AircraftRingWithoutAVehicleOrMatrixDrawsNothing) {
  for (bool top : {true, false}) {
    Place(top);
    SetPlayerVehicle(0);
    EXPECT_TRUE(RunPlaneRing().empty()) << "no vehicle";
    // A new vehicle has no matrix until one is stored at 0x14, so the roll cannot be read and no
    // quad may be drawn.
    SetPlayerVehicle(MakeVehicle());
    EXPECT_TRUE(RunPlaneRing().empty()) << "no matrix";
  }
}

// ---- Plane radar ----

TEST_F(RadarTest, PlaneRadarBackgroundAndLightPartAreMirroredAndMoveAside) {
  for (bool top : {true, false}) {
    Place(top);
    for (bool statsBox : {false, true}) {
      SetStatsBoxShown(statsBox);
      const float shift = !top && statsBox ? kShift : 0.0f;
      for (const Screen& screen : kScreens) {
        game().SetScreen(screen.width, screen.height);
        const Screen u(screen);
        auto box = [&](float x, float y, float w, float h) {
          // Position and size are scaled separately and then added. At 1.2 pixels a unit the
          // background's right edge is 266 + 16 - 0.5 = 281.5, not the 282.5 that scaling 222 + 14
          // at once would give.
          return Placed(u, top, RectArg{u.P(x) - 0.5f, u.P(y) - 0.5f, u.P(x) + u.P(w) - 0.5f, u.P(y) + u.P(h) - 0.5f});
        };
        // The black background comes first, as the light part lies on top of it, inset by 3 units
        // on every side.
        const std::vector<std::string> expected = {
            Call("DrawFilledRect", box(222.0f + shift, 67.0f, 14.0f, 145.0f), kBlack),
            Call("DrawFilledRect", box(225.0f + shift, 70.0f, 8.0f, 139.0f), kGrey),
        };
        EXPECT_EQ(RunPlainSite(kPlaneRadarSite), expected)
            << ScreenName(screen) << (top ? " top" : " bottom") << statsBox;
      }
    }
  }
}

// ---- Altitude gauge ----

// The gauge with a light part 16 units high, at 1920 x 1080 (1.2 pixels a
// unit): at altitude 225 the fill is exactly 4 units high.
TEST_F(RadarTest, GaugeMarkerRestsOnTheBottomUntilTheFillPassesFourUnits) {
  struct Case {
    float altitude;
    bool top;
    RectArg fill;  // x1 0: no fill
    RectArg marker;
  };
  // The level is the altitude divided by 900, limited to 1, so 225 fills 16 * 0.25 = 4 units and
  // the marker still rests. At 226 it follows: the light part starts at 84 and is 19 pixels high,
  // so the marker's top is 84 + 19 * 0.749 = 98.2, truncated to 98 and drawn at 97.5.
  const Case cases[] = {
      {0.0f, true, {}, {262.5f, 98.5f, 284.5f, 102.5f}},
      {225.0f, true, {269.5f, 97.5f, 278.5f, 102.5f}, {262.5f, 98.5f, 284.5f, 102.5f}},
      {226.0f, true, {269.5f, 97.5f, 278.5f, 102.5f}, {262.5f, 97.5f, 284.5f, 101.5f}},
      {450.0f, true, {269.5f, 92.5f, 278.5f, 102.5f}, {262.5f, 92.5f, 284.5f, 96.5f}},
      {900.0f, true, {269.5f, 83.5f, 278.5f, 102.5f}, {262.5f, 83.5f, 284.5f, 87.5f}},
      {1800.0f, true, {269.5f, 83.5f, 278.5f, 102.5f}, {262.5f, 83.5f, 284.5f, 87.5f}},
      {0.0f, false, {}, {262.5f, 992.5f, 284.5f, 996.5f}},
      {225.0f, false, {269.5f, 991.5f, 278.5f, 996.5f}, {262.5f, 992.5f, 284.5f, 996.5f}},
      {226.0f, false, {269.5f, 991.5f, 278.5f, 996.5f}, {262.5f, 991.5f, 284.5f, 995.5f}},
      {450.0f, false, {269.5f, 986.5f, 278.5f, 996.5f}, {262.5f, 986.5f, 284.5f, 990.5f}},
      {900.0f, false, {269.5f, 977.5f, 278.5f, 996.5f}, {262.5f, 977.5f, 284.5f, 981.5f}},
  };
  const std::uint32_t vehicle = SetVehicleWithMatrix(0.0f, 1.0f);
  const std::uint32_t matrix = game().Read<std::uint32_t>(vehicle + 0x14);
  for (const Case& c : cases) {
    // Shrinks the light part to 8 by 16 units, which makes the 4-unit limit fall on a round
    // altitude.
    Place(c.top, "PLANE_RADAR_LIGHT_PART_SIZE 8 16\n");
    game().Set<float>(matrix + 0x38, c.altitude);
    std::vector<std::string> expected;
    if (c.fill.x1 != 0.0f) expected.push_back(Call("DrawFilledRect", c.fill, kWhite));
    expected.push_back(Call("DrawFilledRect", c.marker, kBlack));
    EXPECT_EQ(RunPlainSite(kPlaneRadarLevelSite), expected) << c.altitude << (c.top ? " top" : " bottom");
  }
}

// The gauge as drawn for a level f, with the gauge moved aside or not.
std::vector<std::string> Gauge(const Screen& u, bool top, float f, bool moved) {
  const float shift = moved ? kShift : 0.0f;
  const float lpx = u.P(225.0f + shift), lpy = u.P(70.0f), lw = u.P(8.0f), lh = u.P(139.0f);
  const float prx = u.P(222.0f + shift), prw = u.P(14.0f), three = u.P(3.0f), four = u.P(4.0f);
  // Lower end of the light part when the radar is at the bottom. The extra pixel is part of the
  // expected placement: 1080 + 1 - 84 = 997, drawn at 996.5.
  const float b = (u.H() + 1.0f) - lpy;
  std::vector<std::string> calls;
  // At level 0 there is no fill, but the marker is still drawn.
  if (f > 0.0f) {
    const RectArg fill = top ? RectArg{lpx - 0.5f, Truncated((1.0f - f) * lh + lpy) - 0.5f, lw + lpx - 0.5f,
                                       lh + lpy - 0.5f}
                             : RectArg{lpx - 0.5f, Truncated(b - lh * f) - 0.5f, lw + lpx - 0.5f, Truncated(b) - 0.5f};
    calls.push_back(Call("DrawFilledRect", fill, kWhite));
  }
  // Compared in layout units, not pixels, so the switch does not depend on the screen. With 139
  // units it comes at a level of about 0.029, an altitude of roughly 26.
  const bool followsFill = 139.0f * f > 4.0f;
  // The marker's top edge lies on the top of the fill, or four units above the gauge's lower end
  // while it rests. Truncation waits until the rectangle is built, because four is added to the
  // untruncated value.
  const float markerTop = top ? (followsFill ? lh * (1.0f - f) + lpy : lh + lpy - four)
                              : b - (followsFill ? lh * f : four);
  calls.push_back(Call("DrawFilledRect",
                       RectArg{prx - three - 0.5f, Truncated(markerTop) - 0.5f, prx + prw + three - 0.5f,
                               Truncated(four + markerTop) - 0.5f},
                       kBlack));
  return calls;
}

TEST_F(RadarTest, GaugeShowsTheAltitudeOfTheVehicleOrThePlayerAndMovesOnTheStatisticsRequest) {
  enum Entity { kVehicleMatrix, kVehicleRecord, kOnFoot, kNobody };
  struct Case {
    const char* name;
    Entity entity;
    float altitude;
    bool requested;    // the player asks for the statistics display
    bool statsBox;     // StatsBoxShown
    // Expected only for a request made on foot. The flag alone, or a request in a vehicle, leaves
    // the gauge where it is.
    bool movesAtBottom;
    float level;
  };
  const Case cases[] = {
      {"vehicle at 450: half", kVehicleMatrix, 450.0f, false, false, false, 0.5f},
      {"vehicle without a matrix: its record's position", kVehicleRecord, 675.0f, false, false, false, 0.75f},
      {"on foot at 225", kOnFoot, 225.0f, false, false, false, 0.25f},
      {"below the ground", kVehicleMatrix, -5.0f, false, false, false, 0.0f},
      {"above the full height", kVehicleMatrix, 1200.0f, false, false, false, 1.0f},
      {"nobody", kNobody, 0.0f, false, false, false, 0.0f},
      {"statistics requested on foot", kOnFoot, 450.0f, true, false, true, 0.5f},
      {"statistics requested in a vehicle", kVehicleMatrix, 450.0f, true, true, false, 0.5f},
      {"statistics box flag alone", kOnFoot, 450.0f, false, true, false, 0.5f},
      // Without a character the game is not asked (its routine reads the character).
      {"statistics requested by nobody", kNobody, 0.0f, true, false, false, 0.0f},
  };
  for (bool top : {true, false}) {
    Place(top);
    for (const Case& c : cases) {
      // Matrix and record positions differ, so the one read shows.
      const std::uint32_t entity = c.entity == kOnFoot ? MakeCharacter() : MakeVehicle();
      const std::uint32_t matrix = game().Allocate(0x40);
      // The record's z is a decoy unless the case reads it: at altitude 450 it holds 1450, which
      // would show a full gauge instead of half.
      game().Set<float>(entity + 0x0C, c.entity == kVehicleRecord ? c.altitude : 3.0f * c.altitude + 100.0f);
      game().Set<float>(matrix + 0x38, c.altitude);
      if (c.entity != kVehicleRecord) game().Set<std::uint32_t>(entity + 0x14, matrix);
      // The entity is handed over as vehicle or as character, with the other set to 0, so nothing
      // is left from the previous case. For nobody both are 0 and the entity goes unused.
      SetPlayerVehicle(c.entity == kVehicleMatrix || c.entity == kVehicleRecord ? entity : 0);
      SetPlayerCharacter(0, c.entity == kOnFoot ? entity : 0);
      SetStatsDisplayRequested(c.requested);
      SetStatsBoxShown(c.statsBox);
      for (const Screen& screen : kScreens) {
        game().SetScreen(screen.width, screen.height);
        const Screen u(screen);
        // The move is expected only at the bottom, so the same case checks at the top that a
        // request changes nothing.
        EXPECT_EQ(RunPlainSite(kPlaneRadarLevelSite), Gauge(u, top, c.level, c.movesAtBottom && !top))
            << c.name << " " << ScreenName(screen) << (top ? " top" : " bottom");
      }
    }
  }
}

// ---- Reload ----

TEST_F(RadarTest, ReloadedSettingsMoveTheRadarInTheNextFrame) {
  Place(true);
  // Leaves out kLayout, so the border halves return to 96 by 96; the expected quarter therefore
  // starts at 200 - 96 and not at 200 - 88.
  WriteSettings(OnlySwitches(false, true) + "RELOAD_SETTINGS -1\nRADAR_POSN 300 200\nRADAR_TOP 0\n");
  Frame();
  const Screen u(kScreens[0]);
  const std::vector<std::string> drawn = RunRing();
  // Stops the test here if the ring was not drawn in four parts, before the first one is read.
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn[0], Call("SpriteDraw", Hex{sprite_},
                           Placed(u, false, RectArg{u.P(300.0f - 96.0f), u.P(200.0f - 96.0f), u.P(300.0f), u.P(200.0f)}),
                           kWhite));
}

}  // namespace
}  // namespace testbed
