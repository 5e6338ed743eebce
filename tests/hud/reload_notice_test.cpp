// The notice after a reload key press: drawn over the HUD after the game's
// call at 0x53E4FF for 3 s of real time, fading over the last 500 ms.
#include <cstdint>
#include <string>
#include <vector>

#include "testbed/fixture.h"
#include "testbed/routines_core.h"
#include "tests/hud/hud_test_support.h"
#include "tests/support/reload_key.h"

namespace testbed {
namespace {

// Nothing else draws at the site; the colour file stays out of the counts.
constexpr const char* kQuiet = "ENABLE_STATS_BOX 0\nENABLE_COLORS 0\n";
const std::string kKeyed = std::string("RELOAD_SETTINGS 82\n") + kQuiet;

class ReloadNoticeTest : public GameTest {
 protected:
  void Start(const std::string& settings) {
    WriteSettings(settings);
    LoadQuillon();
    StartGame();
    game().renderStates()[7] = 1;
    game().renderStates()[12] = 0;
  }
  void SetClock(std::uint32_t milliseconds) { game().Set<std::uint32_t>(kMillisecondCounter, milliseconds); }
  void Press() {
    PressReloadKey(*this);
    Frame();
  }
  // The HUD's drawing point: what the plug-in drew there.
  std::vector<std::string> Draw() {
    log().Clear();
    game().RunSite(kStatsBoxSite);
    return log().Without({"GameHudStep", "RectInit"});
  }
};

// The notice's calls, by the tests' own model of the layout units.
std::vector<std::string> Notice(const Screen& s, const std::string& text, int textAlpha, int boxAlpha) {
  const float x = s.P(14.0f);
  const float y = s.P(10.0f);
  const float width = 10.0f * static_cast<float>(text.size());  // the double's text width
  return {
      Call("TextSetBackground", 0, 0),
      Call("TextSetProportional", 1),
      Call("TextSetJustify", 0),
      Call("TextSetAlignment", 1),
      Call("TextSetFontStyle", 1),
      Call("TextSetEdge", 0),
      Call("TextSetShadow", 0),
      Call("TextSetScale", s.S(0.45f), s.S(0.9f)),
      Call("TextSetWrapX", s.W()),
      Call("TextSetColour", RgbaArg{255, 255, 255, textAlpha}),
      Call("TextGetWidth", text, 1, 0),
      "RenderStateGet(7, _)",
      "RenderStateGet(12, _)",
      Call("RenderStateSet", 7, 2),
      Call("RenderStateSet", 12, 1),
      Call("DrawFilledRect",
           RectArg{Snap(x - s.P(6.0f)), Snap(y - s.P(6.0f)), Snap(x + width + s.P(6.0f)), Snap(y + s.P(20.4f))},
           RgbaArg{0, 0, 0, boxAlpha}),
      Call("RenderStateSet", 7, 1),
      Call("RenderStateSet", 12, 0),
      Call("TextPrint", x, y, text),
  };
}

const std::string kReloaded = "Quillon: settings reloaded";

TEST_F(ReloadNoticeTest, ShownForThreeSecondsAfterAPressFadingAtTheEnd) {
  Start(kKeyed);
  EXPECT_EQ(Draw(), std::vector<std::string>{}) << "no notice before a press";
  SetClock(1000);
  Press();
  const Screen screen{1920, 1080};
  const struct {
    std::uint32_t clock;
    int textAlpha, boxAlpha;  // -1: not drawn
  } frames[] = {{1000, 255, 170}, {3500, 255, 170}, {3750, 127, 85}, {3999, 0, 0}, {4000, -1, -1}, {4500, -1, -1}};
  for (const auto& frame : frames) {
    SetClock(frame.clock);
    const int allocations = system().allocations;
    EXPECT_EQ(Draw(), frame.textAlpha < 0 ? std::vector<std::string>{}
                                          : Notice(screen, kReloaded, frame.textAlpha, frame.boxAlpha))
        << frame.clock;
    EXPECT_EQ(system().allocations, allocations) << "a frame allocated";
  }
}

// Layout units: the same notice on every screen.
TEST_F(ReloadNoticeTest, SitsInTheTopLeftCornerInLayoutUnits) {
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.Name());
    TearDown();
    SetUp();
    game().SetScreen(screen.width, screen.height);
    Start(kKeyed);
    Press();
    EXPECT_EQ(Draw(), Notice(screen, kReloaded, 255, 170));
  }
}

// While the key is held the settings are read on every frame: the notice
// stays, three seconds from the last of them.
TEST_F(ReloadNoticeTest, AHeldKeyKeepsItUntilThreeSecondsAfterTheLastReload) {
  Start(kKeyed);
  system().keyStates[kReloadKey] = kKeyDown;
  for (std::uint32_t clock : {0u, 2000u, 4000u}) {
    SetClock(clock);
    Frame();
  }
  system().keyStates[kReloadKey] = 0;
  SetClock(6999);
  EXPECT_FALSE(Draw().empty());
  SetClock(7000);
  EXPECT_TRUE(Draw().empty());
}

TEST_F(ReloadNoticeTest, NeverShownForAReloadOnEveryFrameOrWithTheNoticeOff) {
  for (const std::string& settings : {std::string("RELOAD_SETTINGS -1\n") + kQuiet, kKeyed + "RELOAD_NOTICE 0\n"}) {
    SCOPED_TRACE(settings);
    TearDown();
    SetUp();
    Start(settings);
    Press();
    EXPECT_EQ(Draw(), std::vector<std::string>{});
  }
}

// What it says: the warnings of the file read, the switches that need a
// restart, or that the file could not be read; the log is named only when
// there is something to see in it and it is being written.
TEST_F(ReloadNoticeTest, SaysWhatTheReloadFound) {
  const struct {
    const char* name;
    std::string reloaded;  // the file the key reads; empty: removed
    bool logUnwritable;
    std::string text;
  } cases[] = {
      {"clean", kKeyed + "CLOCK_POSN 1 2\n", false, kReloaded},
      {"one warning", kKeyed + "CLOCK_POSN 1,2\n", false, kReloaded + ", 1 warning (see Quillon\\quillon.log)"},
      {"two warnings", kKeyed + "CLOCK_POSN 1,2\nRADR_TOP 1\n", false,
       kReloaded + ", 2 warnings (see Quillon\\quillon.log)"},
      {"a switch changed", kKeyed + "ENABLE_RADAR 0\n", false,
       kReloaded + ", ENABLE_RADAR needs a restart (see Quillon\\quillon.log)"},
      {"two switches and a warning", kKeyed + "ENABLE_RADAR 0\nENABLE_TIMERS 0\nRADR_TOP 1\n", false,
       kReloaded + ", 1 warning, 2 switches need a restart (see Quillon\\quillon.log)"},
      {"the file removed", "", false, "Quillon: quillon.dat could not be read, settings kept (see Quillon\\quillon.log)"},
#if !defined(QUILLON_PORTABLE_HOST)  // an unwritable folder is the Wine double's stand-in
      {"no log to see", kKeyed + "CLOCK_POSN 1,2\nRADR_TOP 1\n", true, kReloaded + ", 2 warnings"},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
#if !defined(QUILLON_PORTABLE_HOST)
    if (c.logUnwritable) system().unwritableFolders = {folder_};
#endif
    Start(kKeyed);
    if (c.reloaded.empty()) {
      RemoveFile("Quillon\\quillon.dat");
    } else {
      WriteSettings(c.reloaded);
    }
    Press();
    EXPECT_EQ(Draw(), Notice({1920, 1080}, c.text, 255, 170));
  }
}

}  // namespace
}  // namespace testbed
