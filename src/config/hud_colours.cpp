/*
 * Fills the game's HUD colour table from the colour file. One pass collects a value per key, the
 * next lays each over its key's default, and the table is written last. A reload checks the file
 * first.
 */
#include "config/hud_colours.h"

#include <string_view>

#include "config/colour_values.h"
#include "config/settings_parser.h"
#include "core/file_view.h"
#include "host/binding.h"
#include "host/hud_colours.h"
#include "host/sprites.h"
#include "core/plugin_folder.h"

namespace config {
namespace {

static_assert(kColourKeyCount == host::kHudColourCount, "one key per colour of the game's table");

char g_path[core::kMaxPathLength + 1];
bool g_pathKnown = false;

}  // namespace

const char* HudColoursPath() {
  if (!g_pathKnown) {
    core::PluginPath("Quillon\\hudcolor.dat", g_path, sizeof g_path);
    g_pathKnown = true;
  }
  return g_path;
}

void ReadHudColours() {
  const core::FileView file(HudColoursPath());
  ReadHudColours(file);
}

void ReloadHudColours(const core::FileView& file) {
  // Without this check an unreadable file would give no lines and reset the whole table to the
  // defaults.
  if (file.read()) ReadHudColours(file);
}

void ReadHudColours(const core::FileView& file) {
  // The first line of each key counts.
  std::string_view values[kColourKeyCount];
  bool seen[kColourKeyCount] = {};
  SettingLines lines(file.data(), file.size());
  while (lines.Next()) {
    const int index = FindColourKey(lines.key());
    if (index < 0 || seen[index]) continue;
    // Marked apart from the value, so a first line with an empty value still counts and later
    // lines of that key are ignored.
    seen[index] = true;
    values[index] = lines.Value();
  }

  host::Rgba colours[kColourKeyCount];
  for (int i = 0; i < kColourKeyCount; ++i) {
    const Colour& fallback = kColourKeys[i].fallback;
    host::ColourSetRgba(&colours[i], fallback.r, fallback.g, fallback.b, fallback.a);
    if (!seen[i]) continue;
    // Starts from the default, so a line with only red and green keeps the default blue and alpha.
    Colour colour{colours[i].r, colours[i].g, colours[i].b, colours[i].a};
    ReadColour(values[i], colour);
    colours[i] = {colour.r, colour.g, colour.b, colour.a};
  }
  // Every index is stored, read from the file or not.
  for (int i = 0; i < kColourKeyCount; ++i) {
    const host::Rgba& colour = colours[i];
    host::HudColourSet(host::HudColours.get(), i, colour.r, colour.g, colour.b, colour.a);
  }
}

}  // namespace config
