#include "text_table.h"

namespace preview {

// The order is free, as the search does not rely on sorting, but of two entries with the same key
// only the first would ever be found. Both views of an entry point at string literals, which live
// for the whole run.
const StandInText kStandInTexts[] = {
    // ---- The statistics box and the statistic names ----
    {"FEH_STA", "Stats"},
    {"STAT068", "Respect"},
    {"STAT225", "Lung capacity"},
    {"CURWSKL", "Weapon skill"},
    {"STAT022", "Stamina"},
    {"STAT023", "Muscle"},
    {"STAT021", "Fat"},
    {"STAT025", "Sex appeal"},
    {"DAY_1", "Monday"},
    {"DAY_2", "Tuesday"},
    {"DAY_3", "Wednesday"},
    {"DAY_4", "Thursday"},
    {"DAY_5", "Friday"},
    {"DAY_6", "Saturday"},
    {"DAY_7", "Sunday"},

    // ---- The sample scenes' own texts (keys of the preview) ----
    {"PV_HELP", "Hold the sprint key to keep running. Visit the gym to build up stamina."},
    {"PV_FLY", "Fly through the red markers before the time runs out."},
    {"PV_SHOP", "Use the arrow keys to choose, Enter to buy."},
    {"PV_SUB", "You want me to drive all the way out there?"},
    {"PV_AREA", "Harbour Row"},
    {"PV_CAR", "Cruiser"},
    {"PV_PLANE", "Skylark"},
    {"PV_RADIO", "Palm Coast FM"},
    {"PV_TIME", "Time"},
    {"PV_HEALTH", "Damage"},
    {"PV_MT", "Gun Shop"},
    {"PV_M1", "Pistol"},
    {"PV_M2", "Buy ~1~ rounds"},
    {"PV_M3", "Leave"},
};
// Follows the table by itself when entries are added or removed.
const std::size_t kStandInTextCount = sizeof kStandInTexts / sizeof kStandInTexts[0];

std::string_view FindStandInText(std::string_view key) {
  for (const StandInText& entry : kStandInTexts) {
    if (entry.key == key) return entry.text;
  }
  return {};
}

}  // namespace preview
