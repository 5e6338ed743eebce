// Progress bars: the restyled bar that replaces the game's bar routine, and
// the bar primitive it shares with the help text box.
#pragma once

#include <cstdint>

#include "host/binding.h"

namespace hud {

// The percentage text between its formatting and its printing.
extern char ProgressText[16];

// A translucent background (fill colour at half alpha), the filled part up
// to p percent of the width, and a change segment of q percent ending at the
// fill's end. Pixels; x, y the top left corner.
void DeltaBarDraw(const host::Rgba& fill, const host::Rgba& change, float x, float y, float width,
                  float height, float p, float q);

// The game's bar routine, replaced from its first byte: the same ten
// arguments (each in a 32-bit slot), removed by the caller.
void __cdecl ProgressBarDraw(float x, float y, std::uint16_t width, std::uint8_t height, float progress,
                             std::int8_t change, std::uint8_t showPercent, std::uint8_t border,
                             host::Rgba colour, host::Rgba changeColour);

// Every caller of the game's bar routine gets the restyled bar.
void ProgressBarsInstall();

}  // namespace hud
