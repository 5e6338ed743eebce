// The settings file Quillon\quillon.dat in the plug-in folder and the global
// record it fills.
#pragma once

#include "config/hud_settings.h"
#include "core/file_view.h"

namespace config {

extern HudSettingsRecord HudSettings;

// The absolute path of the settings file (worked out once).
const char* HudSettingsPath();

// Reads the settings file into `settings`: every field from the file or from
// its default (all of them when the file cannot be opened or read; an empty
// file that was read gives them too). Never fails; returns whether the file
// was read.
bool ReadHudSettings(HudSettingsRecord& settings);

// The same from a view of the file that the caller opened (at
// HudSettingsPath), for a caller that looks at the text too.
void ReadHudSettings(const core::FileView& file, HudSettingsRecord& settings);

// The same for a reload while the game runs, except that a file that cannot
// be opened or read (held by an editor while it saves, replaced by a rename,
// deleted) leaves `settings` as they are, the reload key among them.
void ReloadHudSettings(const core::FileView& file, HudSettingsRecord& settings);

}  // namespace config
