// What the menu tests share: settings with only the menu's switches chosen,
// and the game's call of its menu action routine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testbed/game_double.h"
#include "tests/support/feature_switches.h"

namespace testbed {

constexpr std::uint32_t kMenuManagerAddress = 0xBA6748;

// Every feature switch off but the two of the menu, as chosen.
inline std::string MenuSwitches(bool pages, bool frontend) {
  std::vector<std::string> on;
  if (pages) on.push_back("ENABLE_MENU_PAGES");
  if (frontend) on.push_back("ENABLE_FRONTEND");
  return SwitchesOn(on);
}

// The game's code at one of its two calls of the action routine: three
// arguments, which the routine removes, and the menu manager in ECX.
inline void RunMenuActionCall(std::uint32_t site, std::uint32_t direction, std::uint32_t goBack, std::uint32_t accept,
                              std::uint32_t ecx = kMenuManagerAddress) {
  RunSetup setup;
  setup.args = {direction, goBack, accept};
  setup.registers.ecx = ecx;
  setup.cleanup = Cleanup::Callee;
  Game().RunSite(site, setup);
}

}  // namespace testbed
