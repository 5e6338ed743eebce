// Addresses and helpers of the game's common routines and globals in the
// double.
#pragma once

#include <cstdint>
#include <vector>

#include "testbed/routines_textures.h"

namespace testbed {

// Event sites.
constexpr std::uint32_t kInitialiseSite = 0x5BF3A1;
constexpr std::uint32_t kReleaseAllSite = 0x53D910;
constexpr std::uint32_t kReleaseIdleSite = 0x71982E;
constexpr std::uint32_t kReloadPollSite = 0x53E981;
constexpr std::uint32_t kStatsBoxSite = 0x53E4FF;
// Test sites of the event probe (event_probe.asi): a call of a routine that
// leaves its two arguments to the caller, a call of one that removes them,
// and a jump into one; each returns a float.
constexpr std::uint32_t kProbeCallerCleanupSite = 0x405000;
constexpr std::uint32_t kProbeCalleeCleanupSite = 0x405010;
constexpr std::uint32_t kProbeJumpSite = 0x405020;

// Globals.
constexpr std::uint32_t kScreenWidth = 0xC17044;
constexpr std::uint32_t kScreenHeight = 0xC17048;
constexpr std::uint32_t kGameTimeMs = 0xB7CB84;
constexpr std::uint32_t kMillisecondCounter = 0xB7CB80;
constexpr std::uint32_t kScratchText = 0xB71670;
constexpr std::uint32_t kRenderEngine = 0xC97B24;
constexpr std::uint32_t kHudColours = 0xBAB22C;
constexpr int kHudColourCount = 15;
constexpr std::uint32_t kPlayerRecords = 0xB7CD98;  // 0x190 bytes each
constexpr std::uint32_t kMenuManager = 0xBA6748;
constexpr std::uint32_t kWidescreenActive = 0xB6F065;

// The player's character, kept in its PlayerRecords entry (player 0 also
// answers -1), and vehicle; 0: none.
void SetPlayerCharacter(int player, std::uint32_t character);
void SetPlayerVehicle(std::uint32_t vehicle);
// Pad record 0 or 1, as PadGet returns it.
std::uint32_t PadRecord(int number);

// A zeroed character record with its player data (byte 0x480) and wanted
// record (first field of the player data); a zeroed vehicle record.
std::uint32_t MakeCharacter();
std::uint32_t MakeVehicle();
// PlayerRecords entry n (its first field is the character pointer).
std::uint32_t PlayerRecordAddress(int player);

// The weapon information record WeaponInfoGet returns for a type; with a
// skill, the record for that skill only (other skills get the type's record).
std::uint32_t WeaponInfoRecord(int type, int skill = -1);
// What StatGetValue, StatModifierGet and PadStatsDisplayRequested answer.
void SetStat(int statistic, float value);
void SetStatModifier(int modifier, float value);
void SetStatsDisplayRequested(bool requested);

}  // namespace testbed
