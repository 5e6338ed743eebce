// The plug-in module as the game's loader sees it, and the game-version gate.
#include <set>

#include "testbed/fixture.h"
#include "testbed/routines_core.h"

namespace testbed {
namespace {

class ModuleTest : public GameTest {};

TEST_F(ModuleTest, ExportsNothingAndImportsSystemDllsOnly) {
  Plugin& quillon = LoadQuillon();
  EXPECT_EQ(quillon.ExportCount(), 0);
  EXPECT_EQ(quillon.NonSystemImports(), std::vector<std::string>{});
}

TEST_F(ModuleTest, LoadingHooksTheThreeLoadTimeEvents) {
  Plugin& quillon = LoadQuillon();
  for (std::uint32_t site : {kInitialiseSite, kReleaseAllSite}) {
    EXPECT_EQ(game().Bytes(site, 1)[0], 0xE8) << std::hex << site;
    EXPECT_TRUE(quillon.Contains(game().BranchTarget(site))) << std::hex << site;
  }
  EXPECT_EQ(game().Bytes(kReleaseIdleSite, 1)[0], 0xE9);
  EXPECT_TRUE(quillon.Contains(game().BranchTarget(kReleaseIdleSite)));
  // The per-frame events are subscribed by start-up, not at load.
  EXPECT_EQ(game().BranchTarget(kReloadPollSite), game().RoutineAddress("GameFrameStep"));
  EXPECT_EQ(game().BranchTarget(kStatsBoxSite), game().RoutineAddress("GameHudStep"));
}

// The game's image placed elsewhere: every hook lands on the moved site, and
// the image base is asked for once.
TEST_F(ModuleTest, EventHooksMoveWithTheGamesImageBase) {
  constexpr std::uint32_t kRelocation = 0x10000;
  system().gameModule = reinterpret_cast<HMODULE>(0x400000 + kRelocation);
  game().WriteSite(kInitialiseSite + kRelocation, 0xE8, "GameInitialise");
  game().WriteSite(kReleaseAllSite + kRelocation, 0xE8, "GameTexturesRelease");
  game().WriteSite(kReleaseIdleSite + kRelocation, 0xE9, "GameIdleStep");
  game().WriteSite(kReloadPollSite + kRelocation, 0xE8, "GameFrameStep");
  WriteSettings("RELOAD_SETTINGS -1\n");
  Plugin& quillon = LoadQuillon();
  game().RunSite(kInitialiseSite + kRelocation);
  game().RunSite(kReloadPollSite + kRelocation);

  for (std::uint32_t site : {kInitialiseSite, kReleaseAllSite, kReleaseIdleSite, kReloadPollSite}) {
    EXPECT_TRUE(quillon.Contains(game().BranchTarget(site + kRelocation))) << std::hex << site;
    EXPECT_FALSE(quillon.Contains(game().BranchTarget(site))) << std::hex << site;
  }
  EXPECT_EQ(log().Count("GameInitialise"), 1);
  EXPECT_EQ(log().Occurrences("CreateFileA('<plugin>\\Quillon\\quillon.dat')"), 2);  // start-up and one reload
  EXPECT_EQ(system().moduleHandleNullCalls, 1);
}

// With any other executable the plug-in must not touch the game at all.
struct OtherExecutable {
  const char* name;
  bool marker;                 // 38079 written at 0x82457C
  std::uint32_t otherValue;    // written instead when there is no marker
  bool unreadable;             // the marker's page cannot be read
};

class VersionGateTest : public GameTest, public ::testing::WithParamInterface<OtherExecutable> {};

TEST_P(VersionGateTest, NothingIsHookedPatchedOrRead) {
  const OtherExecutable& executable = GetParam();
  game().Reset(executable.marker);
  if (!executable.marker) game().Set<std::uint32_t>(kVersionMarkerAddress, executable.otherValue);
  if (executable.unreadable) game().SetProtection(kVersionMarkerAddress & ~0xFFFu, 0x1000, PAGE_NOACCESS);
  const std::vector<std::uint8_t> before = game().Bytes(0x500000, 0x300000);
  WriteSettings("RELOAD_SETTINGS -1\n");

  LoadQuillon();
  StartGame();
  Frame();

  EXPECT_EQ(game().Bytes(0x500000, 0x300000), before);
  EXPECT_EQ(log().Count("VirtualProtect"), 0);
  // No file is read; the log is written (what it says: log_test.cpp).
  EXPECT_EQ(log().Of({"CreateFileA"}), std::vector<std::string>{"CreateFileA('<plugin>\\Quillon\\quillon.log')"});
  EXPECT_EQ(log().Of({"GameInitialise", "GameFrameStep"}),
            (std::vector<std::string>{Call("GameInitialise"), Call("GameFrameStep")}));
}

INSTANTIATE_TEST_SUITE_P(OtherExecutables, VersionGateTest,
                         ::testing::Values(OtherExecutable{"NoMarker", false, 0xCCCCCCCC, false},
                                           OtherExecutable{"AnotherVersion", false, 38078, false},
                                           OtherExecutable{"UnreadableMarker", true, 0, true}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace testbed
