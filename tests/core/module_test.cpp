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
  const std::set<std::string> system = {"kernel32.dll", "user32.dll", "msvcrt.dll"};
  for (const std::string& dll : quillon.ImportedDlls()) EXPECT_TRUE(system.count(dll)) << dll;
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

}  // namespace
}  // namespace testbed
