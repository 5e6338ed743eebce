// Start-up of the plug-in and the reload key.
#pragma once

namespace quillon {

// Run once, after the game's initialisation call: reads the settings,
// registers the texture dictionaries and installs every switched-on feature.
void Startup();

// Run after the game's per-frame call at 0x53E981 while a reload key is set.
void PollReloadKey();

}  // namespace quillon
