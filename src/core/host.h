// The game boundary: the game's routines and globals that many elements use,
// each one named declaration with its host address and calling convention.
// Routines and globals are used at their plain addresses; only code sites
// are relocated (core/patch.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/numeric.h"

namespace host {

// A plain routine: the caller removes the arguments.
template <std::uintptr_t Address, typename Signature>
struct Cdecl;
template <std::uintptr_t Address, typename R, typename... A>
struct Cdecl<Address, R(A...)> {
  static constexpr std::uintptr_t address = Address;
  R operator()(A... args) const {
    return reinterpret_cast<R(__cdecl*)(A...)>(Address)(args...);
  }
};

// A method: the object in ECX, the callee removes the stack arguments.
template <std::uintptr_t Address, typename Signature>
struct Method;
template <std::uintptr_t Address, typename R, typename Object, typename... A>
struct Method<Address, R(Object*, A...)> {
  static constexpr std::uintptr_t address = Address;
  R operator()(Object* object, A... args) const {
    return reinterpret_cast<R(__thiscall*)(Object*, A...)>(Address)(object, args...);
  }
};

// A global of the game at a fixed address.
template <typename T, std::uintptr_t Address>
struct Global {
  static constexpr std::uintptr_t address = Address;
  T& operator()() const { return *reinterpret_cast<T*>(Address); }
  T* get() const { return reinterpret_cast<T*>(Address); }
};

// ---- Game records -------------------------------------------------------

// A colour: red, green, blue, alpha bytes; passed by value in one 32-bit slot.
struct Rgba {
  std::uint8_t r, g, b, a;
};
static_assert(sizeof(Rgba) == 4, "one 32-bit slot");

// A rectangle as the game keeps it: RectInit(x1, y1, x2, y2) stores
// x1 (left) at byte 0, y2 (bottom) at 4, x2 (right) at 8 and y1 (top) at 0xC.
struct Rect {
  float left;
  float bottom;
  float right;
  float top;
};
static_assert(offsetof(Rect, left) == 0x0 && offsetof(Rect, bottom) == 0x4 &&
                  offsetof(Rect, right) == 0x8 && offsetof(Rect, top) == 0xC,
              "the game's rectangle layout");

struct Sprite;           // the game's sprite object (one texture pointer)
struct HudColourTable;   // the game's table of HUD colours
struct TextTable;        // the game's text table
struct Pad;              // a controller record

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

// The front-end menu manager; the fields the HUD reads (the menu reads more).
struct MenuManagerRecord {
  std::uint8_t unknown00[0x4B];
  std::uint8_t widescreenOption;  // 0x4B
  std::uint8_t unknown4C[0x59 - 0x4C];
  std::uint8_t mapMode;  // 0x59
  std::uint8_t unknown5A[0x64 - 0x5A];
  float mapScale;    // 0x64
  float mapOriginX;  // 0x68
  float mapOriginY;  // 0x6C
};
static_assert(offsetof(MenuManagerRecord, widescreenOption) == 0x4B && offsetof(MenuManagerRecord, mapMode) == 0x59 &&
                  offsetof(MenuManagerRecord, mapScale) == 0x64 && offsetof(MenuManagerRecord, mapOriginY) == 0x6C,
              "the game's menu manager");

// The render engine's function table: byte 0x20 sets a render state, byte
// 0x24 reads one through a pointer.
struct RenderEngineTable {
  std::uint8_t unknown[0x20];
  int(__cdecl* setState)(int state, std::uintptr_t value);
  int(__cdecl* getState)(int state, void* value);
};
static_assert(offsetof(RenderEngineTable, setState) == 0x20 &&
                  offsetof(RenderEngineTable, getState) == 0x24,
              "the render engine's function table");

// ---- Text printer -------------------------------------------------------

inline constexpr Cdecl<0x719380, void(float xScale, float yScale)> TextSetScale{};
inline constexpr Cdecl<0x719430, void(Rgba colour)> TextSetColour{};
inline constexpr Cdecl<0x719490, void(int font)> TextSetFontStyle{};
inline constexpr Cdecl<0x7194D0, void(float x)> TextSetWrapX{};
inline constexpr Cdecl<0x7194E0, void(float width)> TextSetCentreWidth{};
inline constexpr Cdecl<0x7194F0, void(float x)> TextSetRightWrapX{};
inline constexpr Cdecl<0x719510, void(Rgba colour)> TextSetDropColour{};
inline constexpr Cdecl<0x719590, void(int edge)> TextSetEdge{};
inline constexpr Cdecl<0x7195B0, void(std::uint8_t on)> TextSetProportional{};
inline constexpr Cdecl<0x7195C0, void(std::uint8_t on, std::uint8_t flag)> TextSetBackground{};
inline constexpr Cdecl<0x719600, void(std::uint8_t on)> TextSetJustify{};
inline constexpr Cdecl<0x719610, void(int alignment)> TextSetAlignment{};
inline constexpr Cdecl<0x71A0E0, float(const char* text, std::uint8_t a, std::uint8_t b)>
    TextGetWidth{};
inline constexpr Cdecl<0x71A700, void(float x, float y, const char* text)> TextPrint{};

enum TextAlignment : int { kAlignCentre = 0, kAlignLeft = 1, kAlignRight = 2 };

// ---- Colours, rectangles, sprites -----------------------------------------

inline constexpr Method<0x7170C0, Rgba*(Rgba*, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                        std::uint8_t a)>
    ColourSetRgba{};
inline constexpr Global<HudColourTable, 0xBAB22C> HudColours{};
inline constexpr Method<0x58FEE0, Rgba*(HudColourTable*, Rgba* out, int index, std::uint8_t alpha)>
    HudColourGet{};
// HUD colour `index` of the game's table with the alpha given.
inline Rgba HudColour(int index, std::uint8_t alpha) {
  Rgba colour;
  HudColourGet(HudColours.get(), &colour, index, alpha);
  return colour;
}
inline constexpr Method<0x4041C0, void(Rect*, float x1, float y1, float x2, float y2)> RectInit{};
inline constexpr Method<0x728350, void(Sprite*, const Rect* rect, const Rgba* colour)> SpriteDraw{};
inline constexpr Cdecl<0x727B60, void(const Rect* rect, const Rgba* colour)> DrawFilledRect{};
inline constexpr Cdecl<0x727C10, void(const Rect* rect, const Rgba* c1, const Rgba* c2,
                                      const Rgba* c3, const Rgba* c4)>
    DrawGradientRect{};

// The game's progress bar; width and height travel in 32-bit slots.
inline constexpr Cdecl<0x728640, void(float x, float y, std::uint16_t width, std::uint8_t height,
                                      float progress, std::int8_t change, std::uint8_t showPercent,
                                      std::uint8_t border, Rgba colour, Rgba changeColour)>
    DrawProgressBar{};

// A rectangle built by the game's RectInit (x1, y1, x2, y2).
inline Rect MakeRect(float x1, float y1, float x2, float y2) {
  Rect rect;
  RectInit(&rect, x1, y1, x2, y2);
  return rect;
}

// The same with each edge snapped to the pixel grid (core::Snap).
inline Rect MakeSnappedRect(float x1, float y1, float x2, float y2) {
  return MakeRect(core::Snap(x1), core::Snap(y1), core::Snap(x2), core::Snap(y2));
}

// ---- Render states --------------------------------------------------------

inline constexpr Global<RenderEngineTable*, 0xC97B24> RenderEngine{};

inline void RenderStateSet(int state, std::uintptr_t value) {
  RenderEngine()->setState(state, value);
}
inline std::uintptr_t RenderStateGet(int state) {
  std::uintptr_t value = 0;
  RenderEngine()->getState(state, &value);
  return value;
}

// ---- Text table, pads, the player ----------------------------------------

inline constexpr Global<TextTable, 0xC1B340> GameTextTable{};
inline constexpr Method<0x6A0050, const char*(TextTable*, const char* key)> TextLookupMethod{};
inline const char* TextLookup(const char* key) { return TextLookupMethod(GameTextTable.get(), key); }

inline constexpr Cdecl<0x53FB70, Pad*(int number)> PadGet{};
inline constexpr Cdecl<0x56E210, Character*(int player)> PlayerCharacterFind{};
inline constexpr Cdecl<0x56E0D0, Vehicle*(int player, std::uint8_t flag)> PlayerVehicleFind{};

inline constexpr Cdecl<0x743C60, WeaponInfo*(int weaponType, int skill)> WeaponInfoGet{};
inline constexpr Cdecl<0x558E40, float(int statistic)> StatGetValue{};
inline constexpr Cdecl<0x559AF0, float(int modifier)> StatModifierGet{};
// Non-zero while the player asks for the statistics display.
inline constexpr Method<0x5408B0, std::int16_t(Pad*, Character* character)> PadStatsDisplayRequested{};

// ---- More of the text printer ---------------------------------------------

inline constexpr Cdecl<0x719500, void(float alpha)> TextSetAlpha{};
inline constexpr Cdecl<0x719570, void(int shadow)> TextSetShadow{};
inline constexpr Cdecl<0x7195E0, void(Rgba colour)> TextSetBackgroundColour{};
inline constexpr Cdecl<0x71A820, void(float x, float y, const char* text)> TextPrintFromBottom{};

// ---- Globals ----------------------------------------------------------------

inline constexpr Global<std::int32_t, 0xC17044> ScreenWidth{};
inline constexpr Global<std::int32_t, 0xC17048> ScreenHeight{};
inline constexpr Global<std::uint32_t, 0xB7CB84> GameTimeMs{};
inline constexpr Global<char[400], 0xB71670> ScratchText{};
inline constexpr Global<PlayerRecord[2], 0xB7CD98> PlayerRecords{};
inline constexpr Global<MenuManagerRecord, 0xBA6748> MenuManager{};
inline constexpr Global<std::uint8_t, 0xB6F065> WidescreenActive{};

}  // namespace host
