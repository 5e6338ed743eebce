// The game's HUD colour table, as the colour file fills it.
#pragma once

#include <cstdint>

#include "core/host.h"

namespace host {

constexpr int kHudColourCount = 15;

// Stores one colour of the table (on HudColours).
inline constexpr Method<0x58FD20, void(HudColourTable*, int index, std::uint8_t r, std::uint8_t g,
                                       std::uint8_t b, std::uint8_t a)>
    HudColourSet{};

}  // namespace host
