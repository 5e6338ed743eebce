// The settings file Quillon\quillon.dat in the plug-in folder and the global
// record it fills.
#pragma once

#include "config/hud_settings.h"

namespace config {

extern HudSettingsRecord HudSettings;

// Reads the settings file into `settings`: every field from the file or from
// its default (all of them when the file cannot be opened). Never fails.
void ReadHudSettings(HudSettingsRecord& settings);

}  // namespace config
