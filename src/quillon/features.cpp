/*
 * Pairs switches of the settings record with installer functions in a table, then walks that table
 * once. Each row holds a pointer to a bool member and a plain function, so one loop serves all
 * features and the row order is the install order. The decisions rest on config::HudSettings,
 * which has to be filled before the loop tests it.
 */
#include "quillon/features.h"

#include <initializer_list>

#include "config/hud_colours.h"
#include "config/settings_file.h"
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
#include "textures/texture_dictionary.h"

namespace quillon {
namespace {

using config::HudSettingsRecord;

// The member pointer names a field, not its value, so the table can be built before any settings
// are read; a row gets its value only when applied to a record.
struct FeatureSwitch {
  bool HudSettingsRecord::*enabled;
  void (*install)();
};

// The feature switches in the order start-up tests them, each with what
// start-up does for it.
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

}  // namespace

void StartFeatures() {
  // Has to come first: the loop below tests the record that this call fills.
  config::ReadHudSettings(config::HudSettings);
  textures::RegisterTextureDictionaries();
  for (const FeatureSwitch& feature : kFeatureSwitches) {
    // Tested as the row is reached, so an installer that changed HudSettings would affect the rows
    // after it.
    if (config::HudSettings.*feature.enabled) feature.install();
  }
}

}  // namespace quillon
