// The colour file Quillon\hudcolor.dat in the plug-in folder: the fifteen
// colours of the game's HUD colour table.
#pragma once

namespace config {

// Reads the colour file and stores all fifteen colours into the game's
// table, each from the file or from its default (all of them when the file
// cannot be opened). Run once, at start-up.
void ReadHudColours();

}  // namespace config
