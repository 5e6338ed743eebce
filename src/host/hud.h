// The game's own HUD state that the restyled elements read.
#pragma once

#include <cstdint>

#include "host/binding.h"
#include "host/sprites.h"

namespace host {

// The HUD item that flashes; a flashing element is hidden in blinking frames.
inline constexpr Global<std::int16_t, 0xBAB1DC> HudFlashingItem{};

// The HUD's icon of a weapon without a model.
inline constexpr Global<Sprite, 0xBAB1FC> HudUnarmedIcon{};

}  // namespace host
