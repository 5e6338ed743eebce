// Script menus: the game's panels drawn as a translucent strip down the left
// side, a large title and a list that scrolls to keep the selected row in
// view.
#pragma once

#include <cstdint>

#include "host/binding.h"
#include "host/sprites.h"

namespace hud {

// A translucent fill: render states 7 and 12 saved and set for translucency,
// the four edges of `rect` snapped in place, then a plain fill in `colour`
// or, with `gradient`, a fill that runs from opaque at one end to the
// colour's alpha at the other; the render states put back.
void RectFillSnapped(host::Rect* rect, bool gradient, const host::Rgba* colour);

// The game's panel display routine, replaced from its first byte: the slot
// byte is the first argument; further arguments are ignored; the caller
// removes them.
void __cdecl ScriptMenuDraw(std::uint8_t slot);

void ScriptMenuInstall();

}  // namespace hud
