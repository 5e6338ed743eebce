// The help text box: the game's short instructions in the upper left corner,
// with their queueing, fading and display time, the form that announces a
// change of a player statistic, and the box behind every text the game's
// printer draws with a background.
#pragma once

#include <cstddef>

#include "host/binding.h"
#include "host/sprites.h"

namespace hud {

// The black band behind the box while a script menu is on screen, in layout
// units: -80 while there is none, climbing by 5 a frame to 0 while one is.
extern float HelpBoxSlide;

// The left edge of the box in layout units: beside the radar when it is at
// the top and not switched off in the game's options, further right when the
// plane radar is beside it too.
float HelpBoxLeft();

// Replaces the game's rectangle fill behind printed text: the same
// arguments, removed by the caller. A gradient box in the incoming colour,
// grown by TEXT_BOX_BORDER_SIZE pixels on each side (shrunk when negative).
void __cdecl TextBoxBackgroundDraw(const host::Rect* rect, const host::Rgba* colour);

// Replaces the game's help box drawing, once a frame: no arguments, no result.
// Leaves the printer's wrap x at the screen width and its alpha at 255.
void __cdecl HelpTextDraw();

// Replaces every occurrence of `from` in the text, left to right, continuing
// after each replacement, in place in a buffer of `capacity` bytes. An empty
// `from` leaves the text as it is. A replacement that would not fit with its
// terminator is not made: the text keeps the replacements before it and the
// rest unchanged, and the result is false. A text without a terminator within
// `capacity` is left alone (false).
bool ReplaceAll(char* text, std::size_t capacity, const char* from, const char* to);

void HelpTextBoxInstall();

}  // namespace hud
