// The game's pads, players, their characters, vehicles and weapons, and the
// statistics they keep.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/binding.h"

namespace host {

struct Pad;  // a controller record

struct Vector {
  float x, y, z;
};

// An entity's placement: three axes and the position.
struct Matrix {
  Vector right;
  float unknown0C;
  Vector forward;
  float unknown1C;
  Vector up;
  float unknown2C;
  Vector position;
  float unknown3C;
};
static_assert(offsetof(Matrix, right) + offsetof(Vector, z) == 0x08 &&
                  offsetof(Matrix, up) + offsetof(Vector, z) == 0x28 && offsetof(Matrix, position) == 0x30,
              "the game's matrix layout");

struct WantedRecord {
  std::uint8_t unknown00[0x2C];
  std::uint32_t level;  // 0x2C
};
static_assert(offsetof(WantedRecord, level) == 0x2C, "the game's wanted record");

// The player data of a player's character.
struct PlayerData {
  WantedRecord* wanted;  // 0x00
  std::uint8_t unknown04[0x38 - 0x04];
  std::int32_t groupIndex;  // 0x38
  std::uint8_t unknown3C[0x44 - 0x3C];
  float breath;  // 0x44
};
static_assert(offsetof(PlayerData, wanted) == 0x00 && offsetof(PlayerData, groupIndex) == 0x38 &&
                  offsetof(PlayerData, breath) == 0x44,
              "the game's player data");

// One weapon slot of a character.
struct WeaponSlot {
  std::int32_t type;  // 0x00
  std::uint8_t unknown04[4];
  std::uint32_t ammoInClip;  // 0x08
  std::uint32_t ammoTotal;   // 0x0C
  std::uint8_t unknown10[28 - 0x10];
};
static_assert(sizeof(WeaponSlot) == 28 && offsetof(WeaponSlot, ammoInClip) == 0x08 &&
                  offsetof(WeaponSlot, ammoTotal) == 0x0C,
              "the game's weapon slot");

constexpr int kWeaponSlotCount = 13;

// A character (a ped); the player's is found with PlayerCharacterFind.
struct Character {
  std::uint8_t unknown000[0x04];
  Vector position;  // 0x04, used when there is no matrix
  std::uint8_t unknown010[0x04];
  Matrix* matrix;  // 0x14
  std::uint8_t unknown018[0x46C - 0x18];
  std::uint32_t flags;  // 0x46C; bit 0x100: in a vehicle
  std::uint8_t unknown470[0x480 - 0x470];
  PlayerData* playerData;  // 0x480
  std::uint8_t unknown484[0x540 - 0x484];
  float health;  // 0x540
  std::uint8_t unknown544[0x548 - 0x544];
  float armour;  // 0x548
  std::uint8_t unknown54C[0x5A0 - 0x54C];
  WeaponSlot weapons[kWeaponSlotCount];  // 0x5A0
  std::uint8_t unknown6FC[0x718 - (0x5A0 + kWeaponSlotCount * 28)];
  std::uint8_t currentSlot;  // 0x718
};
static_assert(offsetof(Character, position) == 0x04 && offsetof(Character, matrix) == 0x14 &&
                  offsetof(Character, flags) == 0x46C && offsetof(Character, playerData) == 0x480 &&
                  offsetof(Character, health) == 0x540 && offsetof(Character, armour) == 0x548 &&
                  offsetof(Character, weapons) == 0x5A0 && offsetof(Character, currentSlot) == 0x718,
              "the game's character record");

constexpr std::uint32_t kCharacterInVehicle = 0x100;

struct Vehicle {
  std::uint8_t unknown000[0x04];
  Vector position;  // 0x04, used when there is no matrix
  std::uint8_t unknown010[0x04];
  Matrix* matrix;  // 0x14
  std::uint8_t unknown018[0x22 - 0x18];
  std::uint16_t model;  // 0x22
  std::uint8_t unknown024[0x594 - 0x24];
  std::uint32_t vehicleClass;  // 0x594
};
static_assert(offsetof(Vehicle, position) == 0x04 && offsetof(Vehicle, matrix) == 0x14 &&
                  offsetof(Vehicle, model) == 0x22 && offsetof(Vehicle, vehicleClass) == 0x594,
              "the game's vehicle record");

// One entry of PlayerRecords, 0x190 bytes.
struct PlayerRecord {
  Character* character;  // 0x00
  std::uint8_t unknown004[0x14F - 0x04];
  std::uint8_t maxHealth;  // 0x14F
  std::uint8_t maxArmour;  // 0x150
  std::uint8_t unknown151[0x190 - 0x151];
};
static_assert(sizeof(PlayerRecord) == 0x190 && offsetof(PlayerRecord, maxHealth) == 0x14F &&
                  offsetof(PlayerRecord, maxArmour) == 0x150,
              "the game's player record");

// The weapon information of one weapon type.
struct WeaponInfo {
  std::int32_t fireType;  // 0x00; 5 = melee
  std::uint8_t unknown04[0x0C - 0x04];
  std::int32_t model;  // 0x0C
  std::uint8_t unknown10[0x14 - 0x10];
  std::uint32_t slot;  // 0x14
  std::uint8_t unknown18[0x20 - 0x18];
  std::uint16_t clipSize;  // 0x20
};
static_assert(offsetof(WeaponInfo, model) == 0x0C && offsetof(WeaponInfo, slot) == 0x14 &&
                  offsetof(WeaponInfo, clipSize) == 0x20,
              "the game's weapon information");

// One entry of the game's character groups, 0x2D4 bytes.
struct GroupRecord {
  std::uint8_t unknown[0x2D4];
};
static_assert(sizeof(GroupRecord) == 0x2D4, "the game's group entry");

// ---- Pads ---------------------------------------------------------------------

inline constexpr Cdecl<0x53FB70, Pad*(int number)> PadGet{};

// The controls manager: the controller configuration behind the pads.
struct ControlsManagerRecord;
inline constexpr Global<ControlsManagerRecord, 0xB70198> ControlsManager{};
// Rewrites the whole configuration with the game's default controls.
inline constexpr Method<0x531F20, void(ControlsManagerRecord*)> ControllerDefaultsRestore{};
// True while that pad's sprint control is held.
inline constexpr Method<0x5407A0, bool(Pad*)> PadSprintHeld{};
// The game's own answer to the sprint query made at 0x60A68D: true when the
// control has just been pressed.
inline constexpr Method<0x5407F0, bool(Pad*)> PadSprintTap{};
// Non-zero while the player asks for the statistics display.
inline constexpr Method<0x5408B0, std::int16_t(Pad*, Character* character)> PadStatsDisplayRequested{};

// ---- Players --------------------------------------------------------------------

inline constexpr Global<PlayerRecord[2], 0xB7CD98> PlayerRecords{};
inline constexpr Cdecl<0x56E210, Character*(int player)> PlayerCharacterFind{};
inline constexpr Cdecl<0x56E0D0, Vehicle*(int player, std::uint8_t flag)> PlayerVehicleFind{};
inline constexpr Method<0x5E6580, std::uint8_t(Character*)> CharacterWeaponSkillGet{};
inline constexpr Cdecl<0x743C60, WeaponInfo*(int weaponType, int skill)> WeaponInfoGet{};
inline constexpr Cdecl<0x43D1F0, bool()> RampageActive{};

inline constexpr Global<GroupRecord, 0xC09928> GroupRecords{};  // the first entry
inline constexpr Method<0x5F6AA0, std::uint32_t(GroupRecord*)> GroupRecordCount{};

// ---- Statistics -------------------------------------------------------------------

inline constexpr Cdecl<0x558E40, float(int statistic)> StatGetValue{};
inline constexpr Cdecl<0x559AF0, float(int modifier)> StatModifierGet{};
// The game's day of the week, the number in the text key "DAY_<n>".
inline constexpr Global<std::uint8_t, 0xB7014E> CurrentWeekDay{};

}  // namespace host
