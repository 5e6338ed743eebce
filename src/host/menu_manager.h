// The game's front-end menu manager: its record, its routines, and the menu
// globals kept beside it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/binding.h"
#include "host/sprites.h"

namespace host {

constexpr int kRadioStationIcons = 13;  // icons 1..12; entry 0 is not used

// One mission pack of the menu's list: its id, then its name.
struct MissionPackRecord {
  std::uint8_t id;
  char name[260];
};
static_assert(sizeof(MissionPackRecord) == 0x105, "the game's mission pack entry");
// Entries 2 to 11 of the mission pack page show packs 0 to 9.
constexpr int kMissionPacksShown = 10;

struct MenuManagerRecord {
  std::uint8_t statsTwoState;  // 0x00; changed by the statistics page entries
  std::uint8_t unknown01[0x04 - 0x01];
  float statsValue;  // 0x04; 0, 150.0 or 30.0
  std::uint8_t unknown08[0x21 - 0x08];
  std::uint8_t hudShown;  // 0x21
  std::uint8_t unknown22[0x24 - 0x22];
  std::int32_t radarMode;  // 0x24; 0 map, 1 blips, 2 off
  std::uint8_t unknown28[0x31 - 0x28];
  std::uint8_t toggle31;    // 0x31
  std::uint8_t leaveMenu;   // 0x32; 1: leave the menu
  std::uint8_t unknown33[0x38 - 0x33];
  std::int32_t redefinedKey;  // 0x38; the key code of the control being redefined
  std::int32_t brightness;  // 0x3C; 0..384
  float drawDistance;       // 0x40; 0.925..1.8
  std::uint8_t subtitles;   // 0x44
  std::uint8_t unknown45[0x4A - 0x45];
  std::uint8_t toggle4A;          // 0x4A
  std::uint8_t widescreenOption;  // 0x4B
  std::uint8_t frameLimiter;      // 0x4C
  std::uint8_t audioArt;          // 0x4D
  std::uint8_t unknown4E;
  std::int8_t sfxVolume;    // 0x4F; 0..64
  std::int8_t musicVolume;  // 0x50; 0..64
  std::uint8_t audioBas;    // 0x51
  std::int8_t radioStation;  // 0x52
  std::uint8_t unknown53;
  std::int32_t selectedEntry;  // 0x54
  std::uint8_t unknown58;
  std::uint8_t mapMode;  // 0x59; non-zero while the front-end map is drawn
  std::uint8_t unknown5A[0x5C - 0x5A];
  std::uint8_t menuActive;  // 0x5C; while zero the background animation is reset
  std::uint8_t unknown5D[0x64 - 0x5D];
  float mapScale;    // 0x64
  float mapOriginX;  // 0x68
  float mapOriginY;  // 0x6C
  float mapPointX;   // 0x70; the map point whose name the map page shows
  float mapPointY;   // 0x74
  std::uint8_t unknown78[0x84 - 0x78];
  std::uint8_t language;  // 0x84; 0..4
  std::uint8_t unknown85[0x90 - 0x85];
  std::int32_t dword90;  // 0x90
  std::uint8_t unknown94[0xB0 - 0x94];
  std::int8_t threeStep;         // 0xB0; 0..2
  std::uint8_t joypadFlags[6];   // 0xB1..0xB6
  std::uint8_t byteB7;           // 0xB7
  std::uint8_t mouseShown;       // 0xB8; also set to 1 after a video mode change
  std::uint8_t unknownB9[0xC4 - 0xB9];
  std::uint8_t toggleC4;  // 0xC4
  std::uint8_t toggleC5;  // 0xC5
  std::uint8_t unknownC6[0xC8 - 0xC6];
  std::int32_t appliedAntiAliasing;  // 0xC8
  std::int32_t chosenAntiAliasing;   // 0xCC
  std::uint8_t controllerMode;       // 0xD0; 0 or 1
  std::uint8_t unknownD1[0xD4 - 0xD1];
  std::int32_t appliedVideoMode;  // 0xD4
  std::int32_t chosenVideoMode;   // 0xD8
  std::uint8_t unknownDC[0xE8 - 0xDC];
  std::uint8_t toggleE8;            // 0xE8
  std::uint8_t alternativeMessage;  // 0xE9
  std::uint8_t unknownEA;
  std::uint8_t languageChanged;  // 0xEB
  std::uint8_t unknownEC[0xF0 - 0xEC];
  std::int32_t* pressedKey;  // 0xF0; where the game's menu input writes the pressed key
  std::uint8_t unknownF4[0xF8 - 0xF4];
  Sprite radioIcons[kRadioStationIcons];       // 0xF8 + 4 * station
  std::uint8_t unknown12C[0x154 - 0x12C];
  Sprite mouseCursor;           // 0x154
  Sprite mouseCursorAlt;        // 0x158
  std::uint8_t unknown15C;
  std::uint8_t currentPage;     // 0x15D
  std::uint8_t unknown15E;
  std::uint8_t chosenSaveSlot;  // 0x15F; 0..7
  std::uint8_t chosenGame;      // 0x160
  MissionPackRecord missionPacks[kMissionPacksShown];  // 0x161
  std::uint8_t unknownB93[0x1AEB - 0xB93];
  std::uint8_t scanNotice;  // 0x1AEB; non-zero: show the user-track scan notice once
  std::uint8_t unknown1AEC[0x1B08 - 0x1AEC];
  std::uint16_t word1B08;  // 0x1B08
  std::uint8_t unknown1B0A[0x1B0C - 0x1B0A];
  std::int32_t dword1B0C;  // 0x1B0C
  std::uint8_t unknown1B10[0x1B14 - 0x1B10];
  std::uint8_t byte1B14;  // 0x1B14
  std::uint8_t unknown1B15[0x1B78 - 0x1B15];
};
static_assert(offsetof(MenuManagerRecord, statsValue) == 0x04 && offsetof(MenuManagerRecord, hudShown) == 0x21 &&
                  offsetof(MenuManagerRecord, radarMode) == 0x24 && offsetof(MenuManagerRecord, toggle31) == 0x31 &&
                  offsetof(MenuManagerRecord, leaveMenu) == 0x32 && offsetof(MenuManagerRecord, redefinedKey) == 0x38 &&
                  offsetof(MenuManagerRecord, brightness) == 0x3C &&
                  offsetof(MenuManagerRecord, drawDistance) == 0x40 && offsetof(MenuManagerRecord, subtitles) == 0x44 &&
                  offsetof(MenuManagerRecord, toggle4A) == 0x4A &&
                  offsetof(MenuManagerRecord, widescreenOption) == 0x4B &&
                  offsetof(MenuManagerRecord, frameLimiter) == 0x4C && offsetof(MenuManagerRecord, audioArt) == 0x4D &&
                  offsetof(MenuManagerRecord, sfxVolume) == 0x4F && offsetof(MenuManagerRecord, musicVolume) == 0x50 &&
                  offsetof(MenuManagerRecord, audioBas) == 0x51 && offsetof(MenuManagerRecord, radioStation) == 0x52 &&
                  offsetof(MenuManagerRecord, selectedEntry) == 0x54 && offsetof(MenuManagerRecord, mapMode) == 0x59 &&
                  offsetof(MenuManagerRecord, menuActive) == 0x5C && offsetof(MenuManagerRecord, mapScale) == 0x64 &&
                  offsetof(MenuManagerRecord, mapOriginY) == 0x6C && offsetof(MenuManagerRecord, mapPointX) == 0x70 &&
                  offsetof(MenuManagerRecord, mapPointY) == 0x74 && offsetof(MenuManagerRecord, language) == 0x84 &&
                  offsetof(MenuManagerRecord, dword90) == 0x90 && offsetof(MenuManagerRecord, threeStep) == 0xB0 &&
                  offsetof(MenuManagerRecord, joypadFlags) == 0xB1 && offsetof(MenuManagerRecord, byteB7) == 0xB7 &&
                  offsetof(MenuManagerRecord, mouseShown) == 0xB8 && offsetof(MenuManagerRecord, toggleC4) == 0xC4 &&
                  offsetof(MenuManagerRecord, toggleC5) == 0xC5 &&
                  offsetof(MenuManagerRecord, appliedAntiAliasing) == 0xC8 &&
                  offsetof(MenuManagerRecord, chosenAntiAliasing) == 0xCC &&
                  offsetof(MenuManagerRecord, controllerMode) == 0xD0 &&
                  offsetof(MenuManagerRecord, appliedVideoMode) == 0xD4 &&
                  offsetof(MenuManagerRecord, chosenVideoMode) == 0xD8 && offsetof(MenuManagerRecord, toggleE8) == 0xE8 &&
                  offsetof(MenuManagerRecord, alternativeMessage) == 0xE9 &&
                  offsetof(MenuManagerRecord, languageChanged) == 0xEB && offsetof(MenuManagerRecord, pressedKey) == 0xF0 &&
                  offsetof(MenuManagerRecord, radioIcons) == 0xF8 && offsetof(MenuManagerRecord, mouseCursor) == 0x154 &&
                  offsetof(MenuManagerRecord, mouseCursorAlt) == 0x158 &&
                  offsetof(MenuManagerRecord, currentPage) == 0x15D &&
                  offsetof(MenuManagerRecord, chosenSaveSlot) == 0x15F &&
                  offsetof(MenuManagerRecord, chosenGame) == 0x160 &&
                  offsetof(MenuManagerRecord, missionPacks) == 0x161 &&
                  offsetof(MenuManagerRecord, missionPacks[1]) == 0x161 + 0x105 &&
                  offsetof(MenuManagerRecord, scanNotice) == 0x1AEB &&
                  offsetof(MenuManagerRecord, word1B08) == 0x1B08 && offsetof(MenuManagerRecord, dword1B0C) == 0x1B0C &&
                  offsetof(MenuManagerRecord, byte1B14) == 0x1B14 && sizeof(MenuManagerRecord) == 0x1B78,
              "the game's menu manager");

inline constexpr Global<MenuManagerRecord, 0xBA6748> MenuManager{};

// ---- Routines on the menu manager (object in ECX, the callee removes the rest) ----

// Opens a page; -2 goes back.
inline constexpr Method<0x573680, void(MenuManagerRecord*, std::int8_t page)> MenuPageSwitch{};
inline constexpr Method<0x57C660, void(MenuManagerRecord*)> MenuSettingsSave{};
inline constexpr Method<0x573260, void(MenuManagerRecord*, std::int32_t flag)> MenuLanguageApply{};
inline constexpr Method<0x573330, void(MenuManagerRecord*)> MenuGameStart{};
inline constexpr Method<0x573A00, void(MenuManagerRecord*, std::int8_t direction)> MenuRadioStationStep{};
inline constexpr Method<0x573AE0, void(MenuManagerRecord*, std::int8_t page)> MenuDefaultsRestore{};
inline constexpr Method<0x57D520, void(MenuManagerRecord*)> MenuNewGameChoose{};
inline constexpr Method<0x57F300, void(MenuManagerRecord*)> GameControlsPageDraw{};
inline constexpr Method<0x576320, void(MenuManagerRecord*)> GameBriefPageDraw{};
inline constexpr Method<0x575130, void(MenuManagerRecord*)> GameMapDraw{};
inline constexpr Method<0x574900, void(MenuManagerRecord*)> GameStatsListDraw{};

// ---- What the menu pages show -------------------------------------------------

inline constexpr Cdecl<0x5D0F40, const char*(std::int32_t slot)> SaveSlotNameGet{};
inline constexpr Cdecl<0x55A210, const char*()> StatsRatingTextGet{};
inline constexpr Cdecl<0x559080, std::int32_t()> StatsRatingValueGet{};
// The game's place-name object, whose routine names the place at a map point
// (without reading the object); the routine removes its two floats.
struct PlaceNameRecord;
inline constexpr Global<PlaceNameRecord, 0xBA18F4> PlaceName{};
inline constexpr Method<0x571D90, const char*(PlaceNameRecord*, float x, float y)> MapPointNameGet{};

// The map legend: the codes of the marker kinds the map shows (175 at most;
// the radar tiles' data follows the list) and how many there are.
constexpr int kLegendListSize = 175;
inline constexpr Global<std::int16_t[kLegendListSize], 0xBA8318> LegendList{};
inline constexpr Global<std::uint16_t, 0xBA86B8> LegendCount{};
// Draws the game's icon of a marker code and prints the code's name itself;
// the code travels in a 32-bit slot. Only codes -5 to 63 have an icon (0 to
// 63 index 64 sprites unchecked), and codes 0, 1, 2, 4 and 56 have no name
// (the routine's name pointer stays unset): pass it no other code.
inline constexpr Cdecl<0x5828A0, void(std::int32_t x, std::int32_t y, std::int16_t code)> LegendIconDraw{};

// ---- Menu globals ----------------------------------------------------------------

inline constexpr Global<std::uint8_t, 0xB72910> StartGameChoice{};
inline constexpr Global<float, 0xB6EC1C> MouseSensitivity{};
inline constexpr Global<std::uint8_t, 0xBA6745> MouseVerticalFlag{};
inline constexpr Global<std::uint8_t, 0xC1CC02> MouseOptionFlagMst{};
inline constexpr Global<std::uint8_t, 0xC1CC03> MouseOptionFlagMfl{};
inline constexpr Global<std::uint8_t, 0xB6EC2E> ControllerModeFlag{};
inline constexpr Global<std::uint8_t, 0xB73418> MapCursorAltFlag{};

}  // namespace host
