/*
 * Places the game's menu rows, statistics and brief lines relative to the screen centre, in layout
 * units turned into pixels, so the x the game passes goes unused while its y still picks the row.
 * The print routines set the shared text state first and print last, because the printer works
 * with whatever was set before.
 */
#include "frontend/menu_replaced_calls.h"

#include "config/units.h"
#include "frontend/menu_layout.h"
#include "frontend/menu_slider.h"
#include "host/hud_colours.h"
#include "host/text_printer.h"

namespace frontend {

using config::ScaledUnits;
using config::UnitsToPixels;
namespace {

// The colour and size of the texts of the statistics and brief pages.
void PageTextStyle() {
  host::TextSetColour(host::HudColour(4, 255));
  host::TextSetScale(ScaledUnits(0.9f), ScaledUnits(1.7f));
}

void StatsTextStyle(host::TextAlignment alignment) {
  host::TextSetAlignment(alignment);
  host::TextSetFontStyle(1);
  host::TextSetEdge(2);
  PageTextStyle();
}

}  // namespace

float __stdcall MenuEntryScreenY(float y) { return HalfHeight() + UnitsToPixels(y + 32.5f); }

void __cdecl StatsNamePrint(float, float y, const char* text) {
  StatsTextStyle(host::kAlignLeft);
  host::TextPrint(HalfWidth() - UnitsToPixels(225.0f), y, text);
}

void __cdecl StatsValuePrint(float, float y, const char* text) {
  StatsTextStyle(host::kAlignRight);
  host::TextPrint(HalfWidth() + UnitsToPixels(556.5f), y - UnitsToPixels(35.0f), text);
}

void __cdecl BriefLinePrint(float, float y, const char* text) {
  // Alignment and font stay as the game set them.
  host::TextSetEdge(2);
  PageTextStyle();
  host::TextPrint(HalfWidth() - UnitsToPixels(141.0f), y, text);
}

void __cdecl StatsBarDraw(float, float y, std::uint16_t, std::uint8_t, float progress, std::int8_t, std::uint8_t,
                          std::uint8_t, host::Rgba, host::Rgba) {
  // The slider takes a fraction, so a progress of 50 becomes 0.5 and fills 132.5 of the 265 units.
  // The track ends at 285 + 265 = 550 units.
  MenuSliderDraw(HalfWidth() + UnitsToPixels(285.0f), y - UnitsToPixels(28.0f), ScaledUnits(265.0f), ScaledUnits(28.5f),
                 false, progress / 100.0f);
}

}  // namespace frontend
