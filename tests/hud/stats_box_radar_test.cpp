// The statistics box and the radar together: a radar at the bottom moves
// aside while the box is on screen.
#include "tests/hud/hud_test_support.h"

namespace testbed {
namespace {

constexpr std::uint32_t kRadarPointToScreen = 0x583480;

class StatsBoxRadarTest : public GameTest {
 protected:
  void Start(bool radarTop) {
    WriteSettings(std::string("ENABLE_COLORS 0\nENABLE_PROGRESS_BARS 0\nRADAR_TOP ") + (radarTop ? "1" : "0") + "\n");
    LoadQuillon();
    StartGame();
    SetPlayerCharacter(0, MakeCharacter());
  }
  // Where the radar puts the map centre in this frame (the box is drawn
  // first, so the radar sees this frame's decision).
  float CentreXAfterAFrame(bool requested, bool inVehicle) {
    SetStatsDisplayRequested(requested);
    SetPlayerVehicle(inVehicle ? MakeVehicle() : 0);
    game().RunSite(kStatsBoxSite);
    const std::uint32_t in = game().Allocate(8);
    const std::uint32_t out = game().Allocate(8);
    RunSetup setup;
    setup.args = {out, in};
    game().CallRoutine(kRadarPointToScreen, setup);
    return game().Read<float>(out);
  }
};

TEST_F(StatsBoxRadarTest, ARadarAtTheBottomMovesWhileTheBoxIsShown) {
  const Screen u(Screen{1920, 1080});
  const struct {
    bool radarTop, requested, inVehicle;
    float centreX;
  } frames[] = {
      {false, false, false, u.P(105.0f)},
      {false, true, false, u.P(105.0f + 270.0f)},
      {false, true, true, u.P(105.0f)},  // in a vehicle the box never shows
      {false, false, false, u.P(105.0f)},
      {true, true, false, u.P(105.0f)},  // at the top nothing moves
  };
  bool started = false, top = false;
  for (const auto& frame : frames) {
    if (!started || frame.radarTop != top) {
      Unload();
      game().Reset();
      Start(frame.radarTop);
      started = true;
      top = frame.radarTop;
    }
    EXPECT_EQ(CentreXAfterAFrame(frame.requested, frame.inVehicle), frame.centreX)
        << "top " << frame.radarTop << ", requested " << frame.requested << ", in a vehicle " << frame.inVehicle;
  }
}

}  // namespace
}  // namespace testbed
