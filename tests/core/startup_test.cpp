// Start-up and the reload key.
#include <cstdint>
#include <cstring>

#include "config/hud_settings.h"
#include "testbed/fixture.h"
#include "testbed/routines_core.h"
#include "tests/support/feature_switches.h"
#include "tests/support/reload_key.h"

namespace testbed {
namespace {

constexpr const char* kSettingsOpen = "CreateFileA('<plugin>\\Quillon\\quillon.dat')";
constexpr std::int16_t kKeyToggled = 0x0001;

class StartupTest : public GameTest {
 protected:
  const config::HudSettingsRecord& settings() {
    return plugin().Global<config::HudSettingsRecord>("config::HudSettings");
  }
  // P(v) through the plug-in's own conversion, on the double's 1920 × 1080.
  float UnitsToPixels(float v) {
    RunSetup setup;
    setup.args = {Slot(v)};
    setup.returnsFloat = true;
    return game().CallRoutine(static_cast<std::uint32_t>(plugin().Symbol("config::UnitsToPixels(float)")), setup)
        .floatResult;
  }
  int SettingsReads() { return log().Occurrences(kSettingsOpen); }
  bool ReloadPollHooked() { return plugin().Contains(game().BranchTarget(kReloadPollSite)); }
};

TEST_F(StartupTest, ReadsTheSettingsRegistersTheDictionariesThenInstallsAndSubscribes) {
  WriteSettings("RELOAD_SETTINGS 82\n");
  LoadQuillon();
  EXPECT_EQ(UnitsToPixels(900.0f), 1080.0f);  // 1/900 of the smaller side from the start
  log().Clear();
  StartGame();

  EXPECT_EQ(UnitsToPixels(900.0f), 1080.0f);
  // The settings are read first; the reload poll is hooked last.
  const std::vector<std::string> startup = log().Of({"CreateFileA", "VirtualProtect"});
  EXPECT_EQ(log().Occurrences(kSettingsOpen), 1);
  ASSERT_FALSE(startup.empty());
  EXPECT_EQ(startup.front(), kSettingsOpen);
#if !defined(QUILLON_PORTABLE_HOST)  // the portable host writes the game's code without VirtualProtect
  ASSERT_GE(startup.size(), 3u);
  EXPECT_EQ(startup[startup.size() - 2], Call("VirtualProtect", Hex{kReloadPollSite}, 5, Hex{PAGE_EXECUTE_READWRITE}));
#endif
  EXPECT_TRUE(ReloadPollHooked());
  const struct {
    const char* record;
    const char* file;
  } dictionaries[] = {{"textures::SliderDictionary", "Quillon\\menu_slider.txd"},
                      {"textures::LoadingDictionary", "Quillon\\quillscs.txd"},
                      {"textures::BackgroundDictionary", "Quillon\\menu_background.txd"}};
  for (const auto& dictionary : dictionaries) {
    EXPECT_EQ(std::string(&plugin().Global<char>(dictionary.record)), folder_ + dictionary.file);
  }
}

TEST_F(StartupTest, WithEverySwitchOffNothingIsPatched) {
  WriteSettings(SwitchesOn({}));
  LoadQuillon();
  const auto before = game().Bytes(0x401000, 0x400000);
  log().Clear();
  StartGame();
  EXPECT_EQ(log().Of({"CreateFileA", "VirtualProtect"}), std::vector<std::string>{kSettingsOpen});
  EXPECT_EQ(game().Bytes(0x401000, 0x400000), before);
  EXPECT_EQ(std::string(&plugin().Global<char>("textures::BackgroundDictionary")),
            folder_ + "Quillon\\menu_background.txd");
}

#if !defined(QUILLON_PORTABLE_HOST)  // a failing VirtualProtect is the Wine double's stand-in
// A patch whose bytes cannot be made writable is skipped; start-up goes on
// with the rest of that feature, the other features and the reload poll.
TEST_F(StartupTest, ASkippedPatchDoesNotStopStartup) {
  constexpr std::uint32_t kRadarRingSite = 0x58AA25;  // the radar's first patch
  constexpr std::uint32_t kRadarPointSite = 0x583480;
  constexpr std::uint32_t kProgressBarSite = 0x728640;
  system().protectFailures = {{kRadarRingSite, kRadarRingSite + 5}};
  WriteSettings("RELOAD_SETTINGS 82\n");
  LoadQuillon();
  const auto ring = game().Bytes(kRadarRingSite, 5);
  StartGame();
  EXPECT_EQ(game().Bytes(kRadarRingSite, 5), ring);
  EXPECT_TRUE(plugin().Contains(game().BranchTarget(kRadarPointSite)));
  EXPECT_TRUE(plugin().Contains(game().BranchTarget(kProgressBarSite)));
  EXPECT_TRUE(ReloadPollHooked());
}
#endif

TEST_F(StartupTest, WithoutAReloadKeyTheFileIsNeverReadAgain) {
  WriteSettings("RELOAD_SETTINGS 0\n");
  LoadQuillon();
  StartGame();
  WriteSettings("RELOAD_SETTINGS -1\n");
  system().keyStates[kReloadKey] = kKeyDown;
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FALSE(ReloadPollHooked());
  EXPECT_EQ(SettingsReads(), 1);
}

TEST_F(StartupTest, MinusOneRereadsTheFileEveryFrame) {
  WriteSettings("RELOAD_SETTINGS -1\nCLOCK_POSN 1 2\n");
  LoadQuillon();
  StartGame();
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(SettingsReads(), 4);
  WriteSettings("RELOAD_SETTINGS -1\nCLOCK_POSN 3 4\n");
  Frame();
  EXPECT_EQ(settings().CLOCK_POSN.x, 3.0f);
  EXPECT_EQ(settings().CLOCK_POSN.y, 4.0f);
}

TEST_F(StartupTest, AKeyCodeRereadsTheFileWhileTheKeyIsHeld) {
  WriteSettings("RELOAD_SETTINGS 82\n");
  LoadQuillon();
  StartGame();
  const struct {
    std::int16_t state;
    int frames;
    int reads;  // expected reads during those frames
  } steps[] = {{0, 2, 0}, {kKeyDown, 3, 3}, {kKeyToggled, 2, 0}, {static_cast<std::int16_t>(kKeyDown | kKeyToggled), 1, 1}, {0, 1, 0}};
  for (const auto& step : steps) {
    system().keyStates[kReloadKey] = step.state;
    const int before = SettingsReads();
    for (int i = 0; i < step.frames; ++i) Frame();
    EXPECT_EQ(SettingsReads() - before, step.reads) << "key state " << step.state;
  }
  EXPECT_EQ(log().Count("GetKeyState"), 9);
}

TEST_F(StartupTest, AReloadThatSetsTheKeyToZeroEndsReloading) {
  WriteSettings("RELOAD_SETTINGS -1\n");
  LoadQuillon();
  StartGame();
  WriteSettings("RELOAD_SETTINGS 0\n");
  Frame();
  WriteSettings("RELOAD_SETTINGS -1\n");
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(SettingsReads(), 2);
  EXPECT_TRUE(ReloadPollHooked());  // subscribed, doing nothing
}

// Each reload reads the key again: a new key counts from the next frame.
TEST_F(StartupTest, AReloadReadsTheKeyAgain) {
  WriteSettings("RELOAD_SETTINGS -1\n");
  LoadQuillon();
  StartGame();
  WriteSettings("RELOAD_SETTINGS 82\n");
  Frame();  // read on the old key, which now names R
  log().Clear();
  for (int i = 0; i < 2; ++i) Frame();
  EXPECT_EQ(SettingsReads(), 0);
  EXPECT_EQ(log().Count("GetKeyState"), 2);
  system().keyStates[kReloadKey] = kKeyDown;
  Frame();
  EXPECT_EQ(SettingsReads(), 1);
}

TEST_F(StartupTest, AKeyOutsideThe32BitRangeReloadsOnEveryFrame) {
  WriteSettings("RELOAD_SETTINGS 99999999999\n");
  LoadQuillon();
  StartGame();
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(SettingsReads(), 4);
  EXPECT_EQ(log().Count("GetKeyState"), 0);
}

// A reload changes values only: no switch is tested again, nothing is
// installed or removed.
TEST_F(StartupTest, AReloadChangesNoPatch) {
  WriteSettings("RELOAD_SETTINGS -1\nENABLE_RADAR 0\n");
  LoadQuillon();
  StartGame();
  const auto before = game().Bytes(0x401000, 0x8FF000 - 0x1000);
  log().Clear();
  WriteSettings("RELOAD_SETTINGS -1\nENABLE_RADAR 1\nENABLE_PROGRESS_BARS 0\nRADAR_POSN 1 1\n");
  for (int i = 0; i < 2; ++i) Frame();
  EXPECT_EQ(log().Count("VirtualProtect"), 0);
  EXPECT_EQ(game().Bytes(0x401000, 0x8FF000 - 0x1000), before);
  EXPECT_FALSE(settings().ENABLE_PROGRESS_BARS);
  EXPECT_EQ(UnitsToPixels(900.0f), 1080.0f);
}

}  // namespace
}  // namespace testbed
