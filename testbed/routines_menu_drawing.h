// The game's routines, sites and globals of the menu drawing in the double:
// the game's own page drawing routines, what the pages show (save slot
// names, the statistics rating, place names, radio station names), the
// sprite routines with a position or texture coordinates, and the calls of
// the statistics and brief routines that the plug-in takes over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testbed/routines_menu.h"

namespace testbed {

constexpr std::uint32_t kMenuFrameRoutine = 0x57B750;
constexpr std::uint32_t kEntryScreenYSite = 0x57FEAB;
constexpr std::uint32_t kBriefLineSite = 0x5764E7;
constexpr std::uint32_t kStatsNameSite = 0x574DC1;
constexpr std::uint32_t kStatsValueSite = 0x574E4D;
constexpr std::uint32_t kStatsBarSite = 0x574F54;

constexpr std::uint32_t kMouseSensitivity = 0xB6EC1C;
constexpr std::uint32_t kMapCursorAltFlag = 0xB73418;

// The text SaveSlotNameGet returns for a slot (none set: the text "SLOT n";
// `isNull`: a null pointer).
void SetSaveSlotName(int slot, const std::string& name, bool isNull = false);
// What StatsRatingTextGet and StatsRatingValueGet return (null text when
// `isNull`).
void SetStatsRating(const std::string& text, std::int32_t value, bool isNull = false);
// The place name MapPointNameGet returns (null when `isNull`).
void SetPlaceName(const std::string& name, bool isNull = false);
// RadioStationNameGet writes "STATION n" (or the name set below) into its
// scratch object and returns it; for this station it returns null.
void SetNamelessStation(int station);
// The name RadioStationNameGet gives every station from now on until the
// next reset; empty: "STATION n".
void SetStationName(const std::string& name);
// A list of video mode texts for SetVideoModes (routines_menu.h): these
// texts, null for each null entry.
std::uint32_t MakeVideoModeTexts(const std::vector<const char*>& modes);

}  // namespace testbed
