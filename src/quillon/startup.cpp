#include "quillon/startup.h"

#include <windows.h>

#include "config/settings_file.h"
#include "core/events.h"
#include "core/game_version.h"
#include "quillon/features.h"
#include "textures/sprites.h"
#include "textures/texture_dictionary.h"

namespace quillon {
namespace {

constexpr std::int32_t kReloadEveryFrame = -1;

bool g_started = false;

// Loading the module subscribes the load-time events (on the supported
// executable only; see core/events.h), then constructs the sprite objects;
// at exit they are destroyed again. On another executable the module calls
// no routine of the game, neither at load nor at exit.
struct Plugin {
  Plugin() : gameRoutinesUsable(core::GameVersionSupported()) {
    core::SubscribeAfter(InitialiseEvent, Startup);
    core::SubscribeBefore(ReleaseAllEvent, textures::ReleaseAllDictionaries);
    core::SubscribeBefore(ReleaseIdleEvent, textures::ReleaseIdleDictionaries);
    if (gameRoutinesUsable) textures::ConstructSprites();
  }
  ~Plugin() {
    if (gameRoutinesUsable) textures::DestroySprites();
  }
  const bool gameRoutinesUsable;
} g_plugin;

}  // namespace

void Startup() {
  // The game passes its initialisation call once; should it pass it again,
  // nothing is installed twice.
  if (g_started) return;
  g_started = true;

  StartFeatures();
  if (config::HudSettings.RELOAD_SETTINGS != 0) core::SubscribeAfter(ReloadPollEvent, PollReloadKey);
}

void PollReloadKey() {
  const std::int32_t key = config::HudSettings.RELOAD_SETTINGS;
  if (key == 0) return;
  if (key == kReloadEveryFrame || GetKeyState(key) < 0) config::ReloadHudSettings(config::HudSettings);
}

}  // namespace quillon
