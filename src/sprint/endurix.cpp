#include "sprint/endurix.h"

#include <cstdint>
#include <cstring>

#include "core/file_view.h"
#include "core/log.h"
#include "host/players.h"
#include "core/module_folder.h"
#include "core/patch.h"
#include "core/plugin_folder.h"
#include "sprint/ini_reader.h"

namespace sprint {

bool DisableForBikes = false;
bool SprintPulse[kPulseCount] = {};

namespace {

constexpr core::HostAddress kSprintQuerySite = 0x60A68D;

constexpr char kIniName[] = "Endurix.ini";
constexpr std::int32_t kDisableForBikesDefault = 0;

char g_iniPath[core::kMaxPathLength + 1];

// Endurix.ini in the folder of this module. False when the module's path
// cannot be obtained whole; the file then counts as missing.
bool FindIniPath() {
  if (!core::OwnModuleFolder(g_iniPath, sizeof g_iniPath)) return false;
  const std::size_t folderLength = std::strlen(g_iniPath);
  if (folderLength + sizeof kIniName > sizeof g_iniPath) return false;
  std::memcpy(g_iniPath + folderLength, kIniName, sizeof kIniName);
  return true;
}

// Reads DisableForBikes and tells the log what was read.
bool ReadDisableForBikes() {
  if (!FindIniPath()) return false;
  const core::FileView file(g_iniPath);
  const std::int32_t value =
      ReadIniInteger(file.data(), file.size(), "Settings", "DisableForBikes", kDisableForBikesDefault);
  const bool on = value == 1;
  const char* meaning = on ? "on: in a vehicle the sprint control works as in the game, tap it"
                           : "off: holding the control keeps sprinting everywhere, in vehicles too";
  if (!file.read()) {
    core::LogFormat("Endurix.ini could not be read (missing, or held by another program): DisableForBikes is 0, "
                    "the default (%s)", meaning);
  } else if (value != ReadIniInteger(file.data(), file.size(), "Settings", "DisableForBikes", 1 - kDisableForBikesDefault)) {
    // Either default comes back: the entry is missing or not a number.
    core::LogFormat("Endurix.ini read: no DisableForBikes number in [Settings], so 0, the default (%s)", meaning);
  } else {
    core::LogFormat("Endurix.ini read: DisableForBikes = %d (%s)", static_cast<int>(value), meaning);
  }
  return on;
}


// The supported executable calls PadSprintTap at the query site. Any other
// executable has other code there, which is left alone: a call written into
// it would break the game.
bool SiteCallsPadSprintTap() {
  const std::uintptr_t target = core::BranchTarget(kSprintQuerySite, core::kCallOpcode);
  return target != 0 && target == core::RelocateSite(host::PadSprintTap.address);
}

// Loading the module reads the ini file and installs the query.
struct Endurix {
  Endurix() {
    core::LogOpenBesideModule("Endurix.log", false);
    core::LogLine("Endurix " QUILLON_VERSION);
    core::SetPatchFailureHandler(core::LogPatchFailure);
    core::LogGameExecutable("", "");
    DisableForBikes = ReadDisableForBikes();
    if (!SiteCallsPadSprintTap()) {
      core::LogFormat("Sprint query not taken over: 0x%06X does not call the game's sprint tap routine (0x%06X) "
                      "in this executable, so it is left alone",
                      static_cast<unsigned>(kSprintQuerySite), static_cast<unsigned>(host::PadSprintTap.address));
    } else if (core::Apply({core::Call(kSprintQuerySite, SprintPulseQuery)})) {
      core::LogFormat("Sprint query taken over at 0x%06X: holding the control keeps sprinting",
                      static_cast<unsigned>(kSprintQuerySite));
    }
  }
} g_endurix;

}  // namespace

bool __thiscall SprintPulseQuery(host::Pad* pad) {
  // The first pad belongs to the first player; any other is the second's.
  const int player = pad == host::PadGet(0) ? 0 : 1;
  if (DisableForBikes) {
    const host::Character* character = host::PlayerCharacterFind(player);
    if (character != nullptr && (character->flags & host::kCharacterInVehicle) != 0) {
      return host::PadSprintTap(pad);
    }
  }
  if (!host::PadSprintHeld(pad)) return false;
  bool& pulse = SprintPulse[player];
  pulse = !pulse;
  return pulse;
}

}  // namespace sprint
