/*
 * Holds the colour keys with their defaults, finds a key's index by name, and overwrites a colour
 * with the integers in a text value.
 */
#include "config/colour_values.h"

#include "config/stream_extract.h"

namespace config {

// An entry's position is the index FindColourKey returns, which ReadHudColours uses as the game's
// colour index, so the order must stay.
const ColourKey kColourKeys[kColourKeyCount] = {
    {"HUD_COLOUR_RED", {255, 38, 41, 255}},
    {"HUD_COLOUR_GREEN", {82, 157, 67, 255}},
    {"HUD_COLOUR_BLUEDARK", {50, 60, 127, 255}},
    {"HUD_COLOUR_BLUELIGHT", {172, 203, 241, 255}},
    {"HUD_COLOUR_WHITE", {255, 255, 255, 255}},
    {"HUD_COLOUR_BLACK", {0, 0, 0, 255}},
    {"HUD_COLOUR_ORANGE", {215, 146, 24, 255}},
    {"HUD_COLOUR_PURPLE", {168, 110, 252, 255}},
    {"HUD_COLOUR_GREY", {150, 150, 150, 255}},
    {"HUD_COLOUR_REDDARK", {104, 15, 17, 255}},
    {"HUD_COLOUR_GREENDARK", {38, 71, 31, 255}},
    {"HUD_COLOUR_ORANGELIGHT", {226, 192, 99, 255}},
    {"HUD_COLOUR_GREYDARK", {74, 90, 107, 255}},
    {"HUD_COLOUR_BLUE", {20, 25, 200, 255}},
    {"HUD_COLOUR_YELLOW", {255, 255, 0, 255}},
};

int FindColourKey(std::string_view key) {
  for (int i = 0; i < kColourKeyCount; ++i) {
    if (kColourKeys[i].key == key) return i;
  }
  return -1;
}

void ReadColour(std::string_view value, Colour& colour) {
  std::uint8_t* const components[] = {&colour.r, &colour.g, &colour.b, &colour.a};
  StreamReader numbers(value.data(), value.data() + value.size());
  for (std::uint8_t* component : components) {
    std::int32_t number;
    // A failed read ends the loop, so "10 20" sets red and green only. The cast below wraps: 300
    // becomes 44, -1 becomes 255.
    if (!numbers.Extract(number)) break;
    *component = static_cast<std::uint8_t>(number);
  }
}

}  // namespace config
