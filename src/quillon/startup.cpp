#include "quillon/startup.h"

#include <cstdarg>
#include <cstdio>

#include "config/hud_colours.h"
#include "config/settings_file.h"
#include "core/events.h"
#include "core/game_version.h"
#include "core/log.h"
#include "frontend/frontend_install.h"
#include "frontend/loading_screens.h"
#include "frontend/menu_table_install.h"
#include "hud/captions.h"
#include "hud/help_text_box.h"
#include "hud/mission_timers.h"
#include "hud/player_panel.h"
#include "hud/progress_bars.h"
#include "hud/radar.h"
#include "hud/reload_notice.h"
#include "hud/script_menu.h"
#include "hud/stats_box.h"
#include "host/system.h"
#include "quillon/plugin_log.h"
#include "textures/sprites.h"
#include "textures/texture_dictionary.h"

namespace quillon {
namespace {

using config::HudSettingsRecord;

void ColoursInstall();

struct FeatureSwitch {
  bool HudSettingsRecord::*enabled;
  const char* key;
  void (*install)();
};

#define QUILLON_SWITCH(key, install) {&HudSettingsRecord::key, #key, install}

// The feature switches in the order start-up tests them, each with what
// start-up does for it. Each installer patches the game once; nothing is
// ever unpatched, and no switch is tested again after start-up.
constexpr FeatureSwitch kFeatureSwitches[] = {
    QUILLON_SWITCH(ENABLE_COLORS, ColoursInstall),
    QUILLON_SWITCH(ENABLE_PLAYER_INFO, hud::PlayerPanelInstall),
    QUILLON_SWITCH(ENABLE_RADAR, hud::RadarInstall),
    QUILLON_SWITCH(ENABLE_SUBTITLES, hud::SubtitlesInstall),
    QUILLON_SWITCH(ENABLE_RADIO_NAMES, hud::RadioNamesInstall),
    QUILLON_SWITCH(ENABLE_AREA_NAMES, hud::AreaNamesInstall),
    QUILLON_SWITCH(ENABLE_VEHICLE_NAMES, hud::VehicleNamesInstall),
    QUILLON_SWITCH(ENABLE_STATS_BOX, hud::StatsBoxInstall),
    QUILLON_SWITCH(ENABLE_TEXT_BOX, hud::HelpTextBoxInstall),
    QUILLON_SWITCH(ENABLE_TIMERS, hud::MissionTimersInstall),
    QUILLON_SWITCH(ENABLE_PROGRESS_BARS, hud::ProgressBarsInstall),
    QUILLON_SWITCH(ENABLE_MENU_SYSTEM, hud::ScriptMenuInstall),
    QUILLON_SWITCH(ENABLE_LOADING_SCREENS, frontend::LoadingScreensInstall),
    QUILLON_SWITCH(ENABLE_MENU_PAGES, frontend::MenuTableInstall),
    QUILLON_SWITCH(ENABLE_FRONTEND, frontend::FrontendInstall),
};

#undef QUILLON_SWITCH

constexpr std::int32_t kReloadEveryFrame = -1;

bool g_started = false;
// The settings as start-up read them: the switches in effect.
HudSettingsRecord g_startup;
// Whether the reload key was down at the last poll.
bool g_keyHeld = false;

bool g_gameRoutinesUsable = false;

void ColoursInstall() {
  const core::FileView file(config::HudColoursPath());
  config::ReadHudColours(file);
  TellRead(ColoursFile, file, "", true);
}

const char* ReloadedFiles() {
  return g_startup.ENABLE_COLORS ? "Quillon\\quillon.dat and Quillon\\hudcolor.dat" : "Quillon\\quillon.dat";
}

void TellReloadKey(std::int32_t key) {
  if (key == 0) {
    core::LogLine("Reload key: none (RELOAD_SETTINGS 0): the settings are read at start-up only");
  } else if (key == kReloadEveryFrame) {
    core::LogFormat("Reload key: none, RELOAD_SETTINGS -1 reads %s again on every frame; each change is logged",
                    ReloadedFiles());
  } else {
    core::LogFormat("Reload key: %d; while it is held, %s %s read again; each press also releases the texture "
                    "dictionaries",
                    static_cast<int>(key), ReloadedFiles(), g_startup.ENABLE_COLORS ? "are" : "is");
  }
}

// The switches that the file now sets otherwise than start-up read them;
// the first of them in `first`.
int ChangedSwitches(const char** first) {
  int changed = 0;
  for (const FeatureSwitch& feature : kFeatureSwitches) {
    if (config::HudSettings.*feature.enabled == g_startup.*feature.enabled) continue;
    if (changed++ == 0) *first = feature.key;
  }
  return changed;
}

void TellChangedSwitches(const char* prefix) {
  for (const FeatureSwitch& feature : kFeatureSwitches) {
    const bool now = config::HudSettings.*feature.enabled;
    if (now == g_startup.*feature.enabled) continue;
    core::LogFormat("%s%s is now %s in the file, %s since the game started: a switch takes effect when the game "
                    "is restarted",
                    prefix, feature.key, now ? "on" : "off", now ? "off" : "on");
  }
}

// Appends to `text` (`size` bytes, `length` of them written) as snprintf
// would; once it is full, nothing more.
void Append(char* text, std::size_t size, int& length, const char* format, ...) __attribute__((format(printf, 4, 5)));
void Append(char* text, std::size_t size, int& length, const char* format, ...) {
  if (length < 0 || static_cast<std::size_t>(length) >= size) return;
  va_list values;
  va_start(values, format);
  length += std::vsnprintf(text + length, size - static_cast<std::size_t>(length), format, values);
  va_end(values);
}

// "Quillon: settings reloaded, 2 warnings (see Quillon\quillon.log)".
void ShowNotice() {
  char text[hud::kReloadNoticeLength + 1];
  const bool read = SettingsFile.read;
  const int warnings = (read ? SettingsFile.warnings : 0) + (g_startup.ENABLE_COLORS ? ColoursFile.warnings : 0);
  const char* first = nullptr;
  const int changed = read ? ChangedSwitches(&first) : 0;
  int length = std::snprintf(text, sizeof text, "%s",
                             read ? "Quillon: settings reloaded" : "Quillon: quillon.dat could not be read, settings kept");
  if (warnings > 0) Append(text, sizeof text, length, ", %d warning%s", warnings, warnings == 1 ? "" : "s");
  if (changed == 1) Append(text, sizeof text, length, ", %s needs a restart", first);
  if (changed > 1) Append(text, sizeof text, length, ", %d switches need a restart", changed);
  if ((!read || warnings > 0 || changed > 0) && core::LogActive()) {
    Append(text, sizeof text, length, " (see Quillon\\quillon.log)");
  }
  hud::ReloadNoticeShow(text);
}

// One reload: the settings, the colours when they are on, and on the first
// frame of a key press the texture dictionaries. The log tells of a press
// and of a file that changed; a frame that reads what the last one read
// tells nothing.
void Reload(std::int32_t key, bool pressed) {
  char prefix[40];
  if (key == kReloadEveryFrame) {
    std::snprintf(prefix, sizeof prefix, "Reload (every frame): ");
  } else {
    std::snprintf(prefix, sizeof prefix, "Reload (key %d): ", static_cast<int>(key));
  }
  // What a read found is told for the log and counted for the notice; with
  // neither, the files are not fingerprinted or checked.
  bool notice = false;
  bool tell = false;
  {
    const core::FileView file(config::HudSettingsPath());
    config::ReloadHudSettings(file, config::HudSettings);
    notice = key != kReloadEveryFrame && config::HudSettings.RELOAD_NOTICE;
    tell = notice || core::LogActive();
    if (tell && TellRead(SettingsFile, file, prefix, pressed) && file.read()) TellChangedSwitches(prefix);
  }
  if (g_startup.ENABLE_COLORS) {
    const core::FileView file(config::HudColoursPath());
    config::ReloadHudColours(file);
    if (tell) TellRead(ColoursFile, file, prefix, pressed);
  }
  if (pressed) {
    textures::ReleaseDictionariesForReload();
    core::LogFormat("%sthe texture dictionaries are read again at their next use", prefix);
  }
  if (notice) ShowNotice();
}

}  // namespace

void Load() {
  g_gameRoutinesUsable = core::GameVersionSupported();
  LogLoad();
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

  {
    const core::FileView file(config::HudSettingsPath());
    config::ReadHudSettings(file, config::HudSettings);
    TellRead(SettingsFile, file, "", true);
  }
  g_startup = config::HudSettings;
  textures::RegisterTextureDictionaries();
  for (const FeatureSwitch& feature : kFeatureSwitches) {
    if (!(config::HudSettings.*feature.enabled)) {
      core::LogFormat("%s: off", feature.key);
      continue;
    }
    const int failedBefore = FailedWrites();
    feature.install();
    const int failed = FailedWrites() - failedBefore;
    if (failed == 0) {
      core::LogFormat("%s: on", feature.key);
    } else {
      core::LogFormat("%s: on, but %d of its writes failed (above): it may not work", feature.key, failed);
    }
  }
  const std::int32_t key = config::HudSettings.RELOAD_SETTINGS;
  if (key != 0) {
    hud::ReloadNoticeInstall();
    core::SubscribeAfter(ReloadPollEvent, PollReloadKey);
  }
  TellReloadKey(key);
}

void PollReloadKey() {
  const std::int32_t key = config::HudSettings.RELOAD_SETTINGS;
  if (key == 0) return;
  if (key == kReloadEveryFrame) {
    g_keyHeld = false;
    Reload(key, false);
    return;
  }
  const bool held = host::KeyState(key) < 0;
  const bool pressed = held && !g_keyHeld;
  g_keyHeld = held;
  if (held) Reload(key, pressed);
}

}  // namespace quillon
