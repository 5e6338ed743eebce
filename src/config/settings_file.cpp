#include "config/settings_file.h"

#include "core/file_view.h"
#include "core/plugin_folder.h"

namespace config {

HudSettingsRecord HudSettings = kDefaultHudSettings;

namespace {

// The joined path is worked out once: the folder never changes.
char g_path[core::kMaxPathLength + 1];
bool g_pathKnown = false;

}  // namespace

void ReadHudSettings(HudSettingsRecord& settings) {
  if (!g_pathKnown) {
    core::PluginPath("Quillon\\quillon.dat", g_path, sizeof g_path);
    g_pathKnown = true;
  }
  const core::FileView file(g_path);
  ParseHudSettings(file.data(), file.size(), settings);
}

}  // namespace config
