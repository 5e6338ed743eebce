// The plug-in's features and their switches: what start-up does once the
// game has passed its initialisation.
#pragma once

namespace quillon {

// Reads the settings file into HudSettings, registers the texture
// dictionaries, then runs the installer of every feature whose switch is on,
// in a fixed order. Each installer patches the game once; nothing is ever
// unpatched, and no switch is tested again.
void StartFeatures();

}  // namespace quillon
