// The settings file Quillon\quillon.dat in the plug-in folder and the global
// record it fills.
#pragma once

#include "config/hud_settings.h"

namespace config {

extern HudSettingsRecord HudSettings;

// Reads the settings file into `settings`: every field from the file or from
// its default (all of them when the file cannot be opened or read; an empty
// file that was read gives them too). Never fails; returns whether the file
// was read.
bool ReadHudSettings(HudSettingsRecord& settings);

// The same for a reload while the game runs, except that a file that cannot
// be opened or read (held by an editor while it saves, replaced by a rename,
// deleted) leaves `settings` as they are, the reload key among them.
void ReloadHudSettings(HudSettingsRecord& settings);

}  // namespace config
