// Subtitles and the area, vehicle and radio station names: the game still
// decides when and what to print; single calls of its HUD code are replaced
// so that each text goes to the configured place at the configured scale.
#pragma once

#include "host/binding.h"

namespace hud {

// Replacements of the game's print calls: the game's x and y are ignored;
// the caller removes the arguments.
void __cdecl SubtitlePrint(float x, float y, const char* text);
void __cdecl AreaNamePrint(float x, float y, const char* text);
void __cdecl VehicleNamePrint(float x, float y, const char* text);
void __cdecl RadioNamePrint(float x, float y, const char* text);
// Replacements of the game's scale and alignment calls for the radio station
// name; the site's arguments are not used.
void __cdecl RadioNameScaleSet();
void __cdecl RadioNameAlignSet();

void SubtitlesInstall();
void RadioNamesInstall();
void AreaNamesInstall();
void VehicleNamesInstall();

}  // namespace hud
