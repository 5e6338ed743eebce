// Calls inside the game's menu code that the plug-in takes over: the row
// position of the menu input, and the printing and bars of the game's
// statistics and brief pages.
#pragma once

#include <cstdint>

#include "host/binding.h"

namespace frontend {

// The screen row of an entry at `y` layout units: half the screen height plus
// y + 32.5 units in whole pixels. It removes its argument itself; the result
// travels on the x87 stack.
float __stdcall MenuEntryScreenY(float y);

// In place of the game's text printing (x, y, text; removed by the caller):
// x is ignored.
void __cdecl StatsNamePrint(float x, float y, const char* text);
void __cdecl StatsValuePrint(float x, float y, const char* text);
void __cdecl BriefLinePrint(float x, float y, const char* text);

// In place of the game's bar routine on the statistics page, with its ten
// arguments (removed by the caller): a slider without knob at row y.
void __cdecl StatsBarDraw(float x, float y, std::uint16_t width, std::uint8_t height, float progress,
                          std::int8_t change, std::uint8_t showPercent, std::uint8_t border, host::Rgba colour,
                          host::Rgba changeColour);

}  // namespace frontend
