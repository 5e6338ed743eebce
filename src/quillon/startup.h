// Start-up of the plug-in and the reload key.
#pragma once

namespace quillon {

// What the module does when it is loaded (its static initialisation in the
// game, quillon/module_windows.cpp): opens the log, subscribes the load-time
// events (on the supported executable only; see core/events.h), then
// constructs the sprite objects. Unload, at exit, destroys them again. On another executable the
// module calls no routine of the game, neither at load nor at exit.
void Load();
void Unload();

// Run once, after the game's initialisation call: reads the settings,
// registers the texture dictionaries and installs every switched-on feature.
void Startup();

// Run after the game's per-frame call at 0x53E981 while a reload key is set.
void PollReloadKey();

}  // namespace quillon
