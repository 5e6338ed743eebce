// The game's table of HUD colours.
#pragma once

#include <cstdint>

#include "host/binding.h"

namespace host {

struct HudColourTable;

constexpr int kHudColourCount = 15;

inline constexpr Global<HudColourTable, 0xBAB22C> HudColours{};
inline constexpr Method<0x58FEE0, Rgba*(HudColourTable*, Rgba* out, int index, std::uint8_t alpha)>
    HudColourGet{};
// The colour of table entry `index` with its own alpha, written through `out`.
inline constexpr Method<0x58FEA0, Rgba*(HudColourTable*, Rgba* out, int index)> HudColourGetRgb{};
// Stores one colour of the table.
inline constexpr Method<0x58FD20, void(HudColourTable*, int index, std::uint8_t r, std::uint8_t g,
                                       std::uint8_t b, std::uint8_t a)>
    HudColourSet{};

// HUD colour `index` of the game's table with the alpha given.
inline Rgba HudColour(int index, std::uint8_t alpha) {
  Rgba colour;
  HudColourGet(HudColours.get(), &colour, index, alpha);
  return colour;
}

// HUD colour `index` with its own alpha.
inline Rgba HudColourRgb(int index) {
  Rgba colour;
  HudColourGetRgb(HudColours.get(), &colour, index);
  return colour;
}

}  // namespace host
