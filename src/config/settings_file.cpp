#include "config/settings_file.h"

#include "core/file_view.h"
#include "core/plugin_folder.h"

namespace config {

HudSettingsRecord HudSettings = kDefaultHudSettings;

namespace {

// The joined path is worked out once: the folder never changes.
char g_path[core::kMaxPathLength + 1];
bool g_pathKnown = false;

const char* SettingsPath() {
  if (!g_pathKnown) {
    core::PluginPath("Quillon\\quillon.dat", g_path, sizeof g_path);
    g_pathKnown = true;
  }
  return g_path;
}

}  // namespace

bool ReadHudSettings(HudSettingsRecord& settings) {
  const core::FileView file(SettingsPath());
  ParseHudSettings(file.data(), file.size(), settings);
  return file.read();
}

void ReloadHudSettings(HudSettingsRecord& settings) {
  const core::FileView file(SettingsPath());
  if (file.read()) ParseHudSettings(file.data(), file.size(), settings);
}

}  // namespace config
