// The map legend's globals in the double.
#pragma once

#include <cstdint>
#include <string>

namespace testbed {

// The game's list of the 16-bit codes of the marker kinds the map shows, 175
// entries; after two bytes of padding come the radar tiles' texture
// dictionary slots (32-bit, 12 by 12) and then the 16-bit count of legend
// entries.
constexpr std::uint32_t kLegendList = 0xBA8318;
constexpr int kLegendListSize = 175;
constexpr std::uint32_t kRadarTileSlots = 0xBA8478;
constexpr int kRadarTileCount = 144;
constexpr std::uint32_t kLegendCount = 0xBA86B8;

// The text the game's legend routine prints as the name of a marker code
// (its own text of the code, which the double does not know): looked up in
// the game's text table under this key, which gives the key itself.
std::string GameMarkerName(int code);

// Whether the legend routine prints the name (on after every reset); the
// preview leaves it out unless asked, the call itself is recorded either way.
void SetLegendNamesPrinted(bool printed);

}  // namespace testbed
