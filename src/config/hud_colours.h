// The colour file Quillon\hudcolor.dat in the plug-in folder: the fifteen
// colours of the game's HUD colour table.
#pragma once

#include "core/file_view.h"

namespace config {

// The absolute path of the colour file (worked out once).
const char* HudColoursPath();

// Reads the colour file and stores all fifteen colours into the game's
// table, each from the file or from its default (all of them when the file
// cannot be opened). Run at start-up.
void ReadHudColours();

// The same from a view of the file that the caller opened (at
// HudColoursPath).
void ReadHudColours(const core::FileView& file);

// For a reload: as ReadHudColours, except that a file that cannot be opened
// or read leaves the game's table as it is.
void ReloadHudColours(const core::FileView& file);

}  // namespace config
