// What the HUD tests share: the screens they run on, the tests' own model of
// layout units and snapped edges, settings that leave only the
// elements under test installed, and game records for them.
#pragma once

#if !defined(QUILLON_PORTABLE_HOST)
#include <windows.h>
#endif

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/feature_switches.h"
#include "tests/support/layout_model.h"
#include "testbed/fixture.h"
#include "testbed/routines_core.h"
#include "testbed/routines_panel.h"

namespace testbed {

// Wide, nearly square, ultra-wide and a portrait window (the width counts).
constexpr Screen kScreens[] = {{1920, 1080}, {1280, 1024}, {2560, 1080}, {720, 1280}};

// Every feature switch off but these two, as chosen.
inline std::string OnlySwitches(bool playerInfo, bool radar) {
  std::vector<std::string> on;
  if (playerInfo) on.push_back("ENABLE_PLAYER_INFO");
  if (radar) on.push_back("ENABLE_RADAR");
  return SwitchesOn(on);
}

// ---- Patches ----

// A CALL or JMP the plug-in writes at a site of the game, into the routine
// of that (demangled) name.
struct BranchSite {
  std::uint32_t site;
  std::uint8_t opcode;
  const char* routine;
};

template <std::size_t N>
void ExpectBranchesInto(const Plugin& plugin, const BranchSite (&branches)[N]) {
  for (const BranchSite& branch : branches) {
    EXPECT_EQ(Game().Bytes(branch.site, 1)[0], branch.opcode) << branch.routine;
    EXPECT_EQ(Game().BranchTarget(branch.site), plugin.Symbol(branch.routine)) << branch.routine;
  }
}

// The five bytes at each site.
template <std::size_t N>
std::vector<std::vector<std::uint8_t>> BranchSiteBytes(const BranchSite (&branches)[N]) {
  std::vector<std::vector<std::uint8_t>> bytes;
  for (const BranchSite& branch : branches) bytes.push_back(Game().Bytes(branch.site, 5));
  return bytes;
}

// Every patch write of the log, in order: a protection change of its bytes
// to PAGE_EXECUTE_READWRITE (the change back is left out). The Windows
// double's alone: the portable host has no page protections to watch.
#if !defined(QUILLON_PORTABLE_HOST)
inline std::vector<std::string> PatchWrites() {
  const std::string writable = ", " + FormatArg(Hex{PAGE_EXECUTE_READWRITE}) + ")";
  std::vector<std::string> writes;
  for (const std::string& call : Game().log().all()) {
    if (CallName(call) == "VirtualProtect" && call.size() > writable.size() &&
        call.compare(call.size() - writable.size(), writable.size(), writable) == 0) {
      writes.push_back(call);
    }
  }
  return writes;
}

inline std::string PatchWrite(std::uint32_t address, int size) {
  return Call("VirtualProtect", Hex{address}, size, Hex{PAGE_EXECUTE_READWRITE});
}
#endif

}  // namespace testbed
