// The game's script menu panels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/binding.h"

namespace host {

constexpr int kPanelColumns = 4;
constexpr int kPanelRows = 12;
constexpr std::size_t kTextKeySize = 10;

// One script menu panel as the game keeps it; the fields the HUD reads.
struct ScriptMenuPanelRecord {
  std::uint8_t unknown000[0x41];
  char items[kPanelColumns][kPanelRows][kTextKeySize];  // 0x041; first byte 0: no item
  std::uint8_t unknown221[0x224 - 0x221];
  std::int32_t firstNumbers[kPanelColumns][kPanelRows];   // 0x224
  std::int32_t secondNumbers[kPanelColumns][kPanelRows];  // 0x2E4
  std::uint8_t unknown3A4[0x3CC - 0x3A4];
  char title[kTextKeySize];  // 0x3CC
  std::uint8_t unknown3D6[0x3EE - 0x3D6];
  std::uint8_t columnStyles[kPanelColumns];  // 0x3EE
  std::uint8_t unknown3F2[0x3F6 - 0x3F2];
  std::int8_t rowCount;     // 0x3F6
  std::int8_t columnCount;  // 0x3F7
  std::uint8_t unknown3F8[0x414 - 0x3F8];
  std::uint8_t background;  // 0x414; non-zero: draw the background strip
  std::int8_t selectedRow;  // 0x415
};
static_assert(
    offsetof(ScriptMenuPanelRecord, items) == 0x041 && offsetof(ScriptMenuPanelRecord, items[1][0]) == 0x041 + 120 &&
        offsetof(ScriptMenuPanelRecord, items[0][1]) == 0x041 + 10 &&
        offsetof(ScriptMenuPanelRecord, firstNumbers) == 0x224 &&
        offsetof(ScriptMenuPanelRecord, firstNumbers[1][0]) == 0x224 + 4 * 12 &&
        offsetof(ScriptMenuPanelRecord, secondNumbers) == 0x2E4 && offsetof(ScriptMenuPanelRecord, title) == 0x3CC &&
        offsetof(ScriptMenuPanelRecord, columnStyles) == 0x3EE && offsetof(ScriptMenuPanelRecord, rowCount) == 0x3F6 &&
        offsetof(ScriptMenuPanelRecord, columnCount) == 0x3F7 && offsetof(ScriptMenuPanelRecord, background) == 0x414 &&
        offsetof(ScriptMenuPanelRecord, selectedRow) == 0x415,
    "the game's script menu panel");

constexpr int kPanelSlots = 2;

// The two panel slots; null while a slot holds no panel.
using ScriptMenuPanelSlots = ScriptMenuPanelRecord*[kPanelSlots];
inline constexpr Global<ScriptMenuPanelSlots, 0xBA82D8> ScriptMenuPanels{};

// A script menu is on screen while either byte is non-zero.
inline constexpr Global<std::uint8_t[2], 0xBA82E0> ScriptMenuActive{};

}  // namespace host
