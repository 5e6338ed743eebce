// The keys of the colour file Quillon\hudcolor.dat, their defaults, and the
// reading of one colour value. Portable: used by the plug-in and the settings
// checker alike.
#pragma once

#include <cstdint>
#include <string_view>

namespace config {

struct Colour {
  std::uint8_t r, g, b, a;
};

struct ColourKey {
  std::string_view key;
  Colour fallback;
};

inline constexpr int kColourKeyCount = 15;

// The keys of the colour file in the order of the game's colour indices.
extern const ColourKey kColourKeys[kColourKeyCount];

// The index of the colour named `key`, or -1.
int FindColourKey(std::string_view key);

// Up to four integers, red, green, blue and alpha, each keeping its low 8
// bits; reading stops at the first thing that is not an integer, and a
// component that was not read keeps its value.
void ReadColour(std::string_view value, Colour& colour);

}  // namespace config
