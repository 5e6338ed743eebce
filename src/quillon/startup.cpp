#include "quillon/startup.h"

#include <initializer_list>

#include "config/hud_colours.h"
#include "config/settings_file.h"
#include "core/events.h"
#include "core/game_version.h"
#include "frontend/frontend_install.h"
#include "frontend/loading_screens.h"
#include "frontend/menu_table_install.h"
#include "hud/captions.h"
#include "hud/help_text_box.h"
#include "hud/mission_timers.h"
#include "hud/player_panel.h"
#include "hud/progress_bars.h"
#include "hud/radar.h"
#include "hud/script_menu.h"
#include "hud/stats_box.h"
#include "host/system.h"
#include "textures/sprites.h"
#include "textures/texture_dictionary.h"

namespace quillon {
namespace {

using config::HudSettingsRecord;

struct FeatureSwitch {
  bool HudSettingsRecord::*enabled;
  void (*install)();
};

// The feature switches in the order start-up tests them, each with what
// start-up does for it. Each installer patches the game once; nothing is
// ever unpatched, and no switch is tested again after start-up.
const std::initializer_list<FeatureSwitch> kFeatureSwitches = {
    {&HudSettingsRecord::ENABLE_COLORS, config::ReadHudColours},
    {&HudSettingsRecord::ENABLE_PLAYER_INFO, hud::PlayerPanelInstall},
    {&HudSettingsRecord::ENABLE_RADAR, hud::RadarInstall},
    {&HudSettingsRecord::ENABLE_SUBTITLES, hud::SubtitlesInstall},
    {&HudSettingsRecord::ENABLE_RADIO_NAMES, hud::RadioNamesInstall},
    {&HudSettingsRecord::ENABLE_AREA_NAMES, hud::AreaNamesInstall},
    {&HudSettingsRecord::ENABLE_VEHICLE_NAMES, hud::VehicleNamesInstall},
    {&HudSettingsRecord::ENABLE_STATS_BOX, hud::StatsBoxInstall},
    {&HudSettingsRecord::ENABLE_TEXT_BOX, hud::HelpTextBoxInstall},
    {&HudSettingsRecord::ENABLE_TIMERS, hud::MissionTimersInstall},
    {&HudSettingsRecord::ENABLE_PROGRESS_BARS, hud::ProgressBarsInstall},
    {&HudSettingsRecord::ENABLE_MENU_SYSTEM, hud::ScriptMenuInstall},
    {&HudSettingsRecord::ENABLE_LOADING_SCREENS, frontend::LoadingScreensInstall},
    {&HudSettingsRecord::ENABLE_MENU_PAGES, frontend::MenuTableInstall},
    {&HudSettingsRecord::ENABLE_FRONTEND, frontend::FrontendInstall},
};

constexpr std::int32_t kReloadEveryFrame = -1;

bool g_started = false;
bool g_gameRoutinesUsable = false;

}  // namespace

void Load() {
  g_gameRoutinesUsable = core::GameVersionSupported();
  core::SubscribeAfter(InitialiseEvent, Startup);
  core::SubscribeBefore(ReleaseAllEvent, textures::ReleaseAllDictionaries);
  core::SubscribeBefore(ReleaseIdleEvent, textures::ReleaseIdleDictionaries);
  if (g_gameRoutinesUsable) textures::ConstructSprites();
}

void Unload() {
  if (g_gameRoutinesUsable) textures::DestroySprites();
}

void Startup() {
  // The game passes its initialisation call once; should it pass it again,
  // nothing is installed twice.
  if (g_started) return;
  g_started = true;

  config::ReadHudSettings(config::HudSettings);
  textures::RegisterTextureDictionaries();
  for (const FeatureSwitch& feature : kFeatureSwitches) {
    if (config::HudSettings.*feature.enabled) feature.install();
  }
  if (config::HudSettings.RELOAD_SETTINGS != 0) core::SubscribeAfter(ReloadPollEvent, PollReloadKey);
}

void PollReloadKey() {
  const std::int32_t key = config::HudSettings.RELOAD_SETTINGS;
  if (key == 0) return;
  if (key == kReloadEveryFrame || host::KeyState(key) < 0) config::ReloadHudSettings(config::HudSettings);
}

}  // namespace quillon
