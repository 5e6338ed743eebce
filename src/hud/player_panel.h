// The player info panel: weapon icon, ammunition, clock, money, health,
// armour and breath bars and wanted stars, each where the layout settings
// place it, measured from the top right screen corner. The game keeps
// deciding when each element shows, flashes or hides; these routines draw.
#pragma once

#include <cstdint>

#include "host/binding.h"
#include "host/players.h"

namespace hud {

// The index of the wanted star being drawn, stored just before it is printed.
extern std::uint32_t WantedStarIndex;
// 1/1024: with the screen height, what the game's text code scales by.
extern const float TextScaleFactor;

// A bar of `length` × `height` pixels whose right end is at `right`, filled
// from its left end to `fraction` of its length, in a frame `thickness`
// pixels wide; below a full bar the whole inner area at half alpha.
void HudBarDraw(const host::Rgba& fill, const host::Rgba& frame, float right, float top, float length,
                float height, float fraction, float thickness);

// The game's own panel routines, replaced from their first byte; the game's
// caller removes the arguments.
void __cdecl WeaponIconDraw(host::Character* character, float x, float y, float alpha);
void __cdecl AmmoDraw(host::Character* character);
void __cdecl HealthBarDraw(int player);
void __cdecl ArmourBarDraw(int player);
void __cdecl BreathBarDraw(int player);

// The game's calls that scale and print the clock, the money and a wanted
// star; the game has set every other text property.
void __cdecl ClockScaleSet(float xScale, float yScale);
void __cdecl ClockPrint(float x, float y, const char* text);
void __cdecl MoneyScaleSet(float xScale, float yScale);
void __cdecl MoneyPrint(float x, float y, const char* text);
void __cdecl WantedStarPrint(float x, float y, const char* text);

// Called inside the game's wanted-star loop: stores EDI, the star's index,
// into WantedStarIndex and changes no register and no flag.
void WantedStarIndexStore();

void PlayerPanelInstall();

}  // namespace hud
