// The fifteen feature switches of the settings file, in the order start-up
// tests them, and settings that leave on only the switches a test names.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testbed {

constexpr const char* kFeatureSwitches[] = {
    "ENABLE_COLORS",        "ENABLE_PLAYER_INFO", "ENABLE_RADAR",         "ENABLE_SUBTITLES",
    "ENABLE_RADIO_NAMES",   "ENABLE_AREA_NAMES",  "ENABLE_VEHICLE_NAMES", "ENABLE_STATS_BOX",
    "ENABLE_TEXT_BOX",      "ENABLE_TIMERS",      "ENABLE_PROGRESS_BARS", "ENABLE_MENU_SYSTEM",
    "ENABLE_LOADING_SCREENS", "ENABLE_MENU_PAGES", "ENABLE_FRONTEND",
};

// A line for every feature switch: 1 for the named ones, 0 for the others.
inline std::string SwitchesOn(const std::vector<std::string>& on) {
  std::string text;
  std::size_t named = 0;
  for (const char* key : kFeatureSwitches) {
    bool isOn = false;
    for (const std::string& name : on) isOn = isOn || name == key;
    named += isOn ? 1 : 0;
    text += std::string(key) + (isOn ? " 1\n" : " 0\n");
  }
  if (named != on.size()) ADD_FAILURE() << "a name that is no feature switch among those to switch on";
  return text;
}

}  // namespace testbed
