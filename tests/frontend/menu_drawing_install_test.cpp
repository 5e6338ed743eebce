// What the front-end switch installs into the game: its jump, calls, bytes,
// no-operations and 32-bit values, in their order.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/frontend/menu_drawing_support.h"
#include "tests/hud/hud_test_support.h"

namespace testbed {
namespace {

// Checks the game's code bytes after the plug-in has loaded, with the front-end switch on and, in
// a second fixture, with it off. With it on, the fixture has already started the game, so the
// tests only read: branch targets, bytes with their neighbours, and the log of patch writes. The
// site tables serve both the content checks and the order check.
class MenuDrawingInstallTest : public MenuFixture {};

// Rows stand in the expected order of writing. 0xE9 is a near jump and 0xE8 a near call, each an
// opcode byte and a 32-bit offset, hence the extent of 5 in the order test.
const BranchSite kBranches[] = {
    {0x57B750, 0xE9, "frontend::MenuFrameDraw()"},
    {0x57FEAB, 0xE8, "_ZN8frontend16MenuEntryScreenYEf@4"},
    {0x57B66F, 0xE8, "_ZN8frontend17MenuActionProcessEjPhj@12"},
    {0x57B702, 0xE8, "_ZN8frontend17MenuActionProcessEjPhj@12"},
    {0x5764E7, 0xE8, "frontend::BriefLinePrint(float, float, char const*)"},
    {0x574DC1, 0xE8, "frontend::StatsNamePrint(float, float, char const*)"},
    {0x574E4D, 0xE8, "frontend::StatsValuePrint(float, float, char const*)"},
    {0x574F54, 0xE8,
     "frontend::StatsBarDraw(float, float, unsigned short, unsigned char, float, signed char, unsigned char, "
     "unsigned char, host::Rgba, host::Rgba)"},
};

// The first nine are written before the two single zero bytes and the last four after them, so a
// new entry also moves the loop bounds 9 and 13.
constexpr std::uint32_t kDwordSites[] = {0x575E12, 0x575DC2, 0x575D6F, 0x575D1F, 0x575CCE, 0x575C84, 0x575C40,
                                         0x575BF6, 0x575F89, 0x582DEE, 0x5750BA, 0x57511B, 0x574957};

TEST_F(MenuDrawingInstallTest, TheJumpAndCallsLeadIntoTheMenuDrawing) { ExpectBranchesInto(plugin(), kBranches); }

TEST_F(MenuDrawingInstallTest, TheBytesNoOperationsAndValuesAreWrittenInPlace) {
  using Bytes = std::vector<std::uint8_t>;
  // add esp, 24 and two no-operations; six more; around them nothing changes.
  EXPECT_EQ(game().Bytes(0x5760A0, 7), (Bytes{0xCC, 0x83, 0xC4, 0x18, 0x90, 0x90, 0xCC}));
  EXPECT_EQ(game().Bytes(0x5761D2, 8), (Bytes{0xCC, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0xCC}));
  EXPECT_EQ(game().Bytes(0x5762E7, 3), (Bytes{0xCC, 0x00, 0xCC}));
  EXPECT_EQ(game().Bytes(0x5762FD, 3), (Bytes{0xCC, 0x00, 0xCC}));
  for (std::uint32_t site : kDwordSites) {
    // The value 5, low byte first, must stand between two untouched 0xCC bytes, so a write too
    // wide or off by one fails.
    EXPECT_EQ(game().Bytes(site - 1, 6), (Bytes{0xCC, 5, 0, 0, 0, 0xCC})) << std::hex << site;
  }
}

TEST_F(MenuDrawingInstallTest, EveryWriteIsMadeInTheTablesOrderWithItsOwnExtent) {
  std::vector<std::string> expected;
  for (const BranchSite& branch : kBranches) expected.push_back(PatchWrite(branch.site, 5));
  // One write per byte is expected: joined writes would leave the same bytes but fail here.
  for (std::uint32_t site : {0x5760A1u, 0x5760A2u, 0x5760A3u, 0x5760A4u, 0x5760A5u, 0x5761D3u, 0x5761D4u, 0x5761D5u,
                             0x5761D6u, 0x5761D7u, 0x5761D8u}) {
    expected.push_back(PatchWrite(site, 1));
  }
  for (int i = 0; i < 9; ++i) expected.push_back(PatchWrite(kDwordSites[i], 4));
  expected.push_back(PatchWrite(0x5762E8, 1));
  expected.push_back(PatchWrite(0x5762FE, 1));
  for (int i = 9; i < 13; ++i) expected.push_back(PatchWrite(kDwordSites[i], 4));

  const std::vector<std::string> writes = PatchWrites();
  // Earlier writes are skipped. If the first expected one never occurs, first ends at
  // writes.size() and the assertion stops the test before an iterator passes the end.
  std::size_t first = 0;
  while (first < writes.size() && writes[first] != expected.front()) ++first;
  ASSERT_LE(first + expected.size(), writes.size());
  EXPECT_EQ(std::vector<std::string>(writes.begin() + static_cast<std::ptrdiff_t>(first),
                                     writes.begin() + static_cast<std::ptrdiff_t>(first + expected.size())),
            expected);
}

class MenuDrawingOffTest : public GameTest {};

TEST_F(MenuDrawingOffTest, WithTheSwitchOffTheGameKeepsItsMenuDrawing) {
  WriteSettings("ENABLE_FRONTEND 0\n");
  LoadQuillon();
  StartGame();
  EXPECT_EQ(game().Bytes(kMenuFrameRoutine, 1)[0], 0x68);  // the double's routine
  // With the switch off these calls still reach the game's own routines.
  EXPECT_EQ(game().BranchTarget(kEntryScreenYSite), game().RoutineAddress("EntryScreenY"));
  EXPECT_EQ(game().BranchTarget(kStatsBarSite), game().RoutineAddress("DrawProgressBar"));
  EXPECT_EQ(game().Bytes(0x5760A1, 1)[0], 0xCC);
}

}  // namespace
}  // namespace testbed
