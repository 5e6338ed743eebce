// The game's front-end menu manager record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/binding.h"

namespace host {

// The fields the HUD reads (the front-end menu reads more).
struct MenuManagerRecord {
  std::uint8_t unknown00[0x24];
  std::int32_t radarMode;  // 0x24; 0 map, 1 blips, 2 off
  std::uint8_t unknown28[0x4B - 0x28];
  std::uint8_t widescreenOption;  // 0x4B
  std::uint8_t unknown4C[0x59 - 0x4C];
  std::uint8_t mapMode;  // 0x59; non-zero while the front-end map is drawn
  std::uint8_t unknown5A[0x64 - 0x5A];
  float mapScale;    // 0x64
  float mapOriginX;  // 0x68
  float mapOriginY;  // 0x6C
};
static_assert(offsetof(MenuManagerRecord, radarMode) == 0x24 && offsetof(MenuManagerRecord, widescreenOption) == 0x4B &&
                  offsetof(MenuManagerRecord, mapMode) == 0x59 && offsetof(MenuManagerRecord, mapScale) == 0x64 &&
                  offsetof(MenuManagerRecord, mapOriginY) == 0x6C,
              "the game's menu manager");

inline constexpr Global<MenuManagerRecord, 0xBA6748> MenuManager{};

}  // namespace host
