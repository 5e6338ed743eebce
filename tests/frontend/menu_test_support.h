// What the menu tests share: settings with only the menu's switches chosen,
// and the game's call of its menu action routine.
#pragma once

#include <cstdint>
#include <string>

#include "testbed/game_double.h"

namespace testbed {

constexpr std::uint32_t kMenuManagerAddress = 0xBA6748;

// Every feature switch off but the two of the menu, as chosen.
inline std::string MenuSwitches(bool pages, bool frontend) {
  std::string text;
  for (const char* key : {"ENABLE_COLORS", "ENABLE_PLAYER_INFO", "ENABLE_RADAR", "ENABLE_SUBTITLES",
                          "ENABLE_RADIO_NAMES", "ENABLE_AREA_NAMES", "ENABLE_VEHICLE_NAMES", "ENABLE_STATS_BOX",
                          "ENABLE_TEXT_BOX", "ENABLE_TIMERS", "ENABLE_PROGRESS_BARS", "ENABLE_MENU_SYSTEM",
                          "ENABLE_LOADING_SCREENS"}) {
    text += std::string(key) + " 0\n";
  }
  text += std::string("ENABLE_MENU_PAGES ") + (pages ? "1" : "0") + "\n";
  text += std::string("ENABLE_FRONTEND ") + (frontend ? "1" : "0") + "\n";
  return text;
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
