/*
 * Opens the settings file, passes its bytes to ParseHudSettings to fill a record, and keeps the
 * file's path in a static buffer filled on first use.
 */
#include "config/settings_file.h"

#include "core/plugin_folder.h"

namespace config {

HudSettingsRecord HudSettings = kDefaultHudSettings;

namespace {

// The joined path is worked out once: the folder never changes.
char g_path[core::kMaxPathLength + 1];
bool g_pathKnown = false;

}  // namespace

const char* HudSettingsPath() {
  if (!g_pathKnown) {
    core::PluginPath("Quillon\\quillon.dat", g_path, sizeof g_path);
    g_pathKnown = true;
  }
  return g_path;
}

void ReadHudSettings(const core::FileView& file, HudSettingsRecord& settings) {
  // No check of file.read() here, unlike in ReloadHudSettings: a failed read must still reach the
  // parser, which then gives every field its default.
  ParseHudSettings(file.data(), file.size(), settings);
}

void ReloadHudSettings(const core::FileView& file, HudSettingsRecord& settings) {
  if (file.read()) ParseHudSettings(file.data(), file.size(), settings);
}

bool ReadHudSettings(HudSettingsRecord& settings) {
  const core::FileView file(HudSettingsPath());
  ReadHudSettings(file, settings);
  return file.read();
}

}  // namespace config
