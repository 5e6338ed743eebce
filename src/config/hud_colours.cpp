#include "config/hud_colours.h"

#include <cstdint>
#include <string_view>

#include "config/settings_parser.h"
#include "config/stream_extract.h"
#include "core/file_view.h"
#include "host/binding.h"
#include "host/hud_colours.h"
#include "host/sprites.h"
#include "core/plugin_folder.h"

namespace config {
namespace {

struct ColourKey {
  std::string_view key;
  host::Rgba fallback;
};

// The keys of the colour file in the order of the game's colour indices.
constexpr ColourKey kColourKeys[host::kHudColourCount] = {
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
  for (int i = 0; i < host::kHudColourCount; ++i) {
    if (kColourKeys[i].key == key) return i;
  }
  return -1;
}

// Up to four integers, red, green, blue and alpha, each keeping its low 8
// bits; reading stops at the first thing that is not an integer, and a
// component that was not read keeps its value.
void ReadColour(std::string_view value, host::Rgba& colour) {
  std::uint8_t* const components[] = {&colour.r, &colour.g, &colour.b, &colour.a};
  StreamReader numbers(value.data(), value.data() + value.size());
  for (std::uint8_t* component : components) {
    std::int32_t number;
    if (!numbers.Extract(number)) break;
    *component = static_cast<std::uint8_t>(number);
  }
}

char g_path[core::kMaxPathLength + 1];

}  // namespace

void ReadHudColours() {
  core::PluginPath("Quillon\\hudcolor.dat", g_path, sizeof g_path);
  const core::FileView file(g_path);

  // The first line of each key counts.
  std::string_view values[host::kHudColourCount];
  bool seen[host::kHudColourCount] = {};
  SettingLines lines(file.data(), file.size());
  while (lines.Next()) {
    const int index = FindColourKey(lines.key());
    if (index < 0 || seen[index]) continue;
    seen[index] = true;
    values[index] = lines.Value();
  }

  host::Rgba colours[host::kHudColourCount];
  for (int i = 0; i < host::kHudColourCount; ++i) {
    const host::Rgba& fallback = kColourKeys[i].fallback;
    host::ColourSetRgba(&colours[i], fallback.r, fallback.g, fallback.b, fallback.a);
    if (seen[i]) ReadColour(values[i], colours[i]);
  }
  // Every index is stored, read from the file or not.
  for (int i = 0; i < host::kHudColourCount; ++i) {
    const host::Rgba& colour = colours[i];
    host::HudColourSet(host::HudColours.get(), i, colour.r, colour.g, colour.b, colour.a);
  }
}

}  // namespace config
