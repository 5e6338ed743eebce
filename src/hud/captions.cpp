#include "hud/captions.h"

#include "config/settings_file.h"
#include "config/units.h"
#include "host/clocks_and_screen.h"
#include "host/text_printer.h"
#include "core/patch.h"
#include "hud/drawing.h"

namespace hud {
namespace {

using config::HudSettings;

// The area and vehicle names: right-aligned from the right edge, measured up
// from the bottom edge, in the colour the game chose.
void CornerNameStart(int font) {
  host::TextSetBackground(0, 0);
  host::TextSetAlignment(host::kAlignRight);
  host::TextSetProportional(1);
  host::TextSetJustify(0);
  host::TextSetFontStyle(font);
}

void CornerNamePrint(const config::Pair& position, const char* text) {
  const config::Units units;
  host::TextPrint(ScreenWidth() - units.Pixels(position.x), ScreenHeight() - units.Pixels(position.y), text);
}

}  // namespace

void __cdecl SubtitlePrint(float, float, const char* text) {
  const config::Units units;
  host::TextSetBackground(0, 0);
  host::TextSetAlignment(host::kAlignCentre);
  host::TextSetProportional(1);
  host::TextSetJustify(0);
  host::TextSetColour({255, 255, 255, 255});
  host::TextSetFontStyle(1);
  host::TextSetEdge(2);
  host::TextSetCentreWidth(ScreenWidth() - units.Pixels(350.0f));
  TextScaleSet(units, HudSettings.SUBTITLES_SCALE);
  const float bottom =
      host::WidescreenActive() != 0 ? HudSettings.SUBTITLES_WIDESCREEN_POSN_Y : HudSettings.SUBTITLES_POSN_Y;
  host::TextPrintFromBottom(ScreenWidth() * 0.5f, ScreenHeight() - units.Pixels(bottom), text);
}

void __cdecl AreaNamePrint(float, float, const char* text) {
  CornerNameStart(0);
  host::TextSetEdge(3);
  TextScaleSet(HudSettings.AREA_NAME_SCALE);
  CornerNamePrint(HudSettings.AREA_NAME_POSN, text);
}

void __cdecl VehicleNamePrint(float, float, const char* text) {
  CornerNameStart(2);  // the outline stays as the game set it
  TextScaleSet(HudSettings.VEHICLE_NAME_SCALE);
  CornerNamePrint(HudSettings.VEHICLE_NAME_POSN, text);
}

void __cdecl RadioNameScaleSet() { TextScaleSet(HudSettings.RADIO_NAME_SCALE); }

// At the top the name is centred across the screen; at the bottom it starts
// at the left and may run to the right edge.
void __cdecl RadioNameAlignSet() {
  if (HudSettings.RADIO_NAME_TOP) {
    host::TextSetAlignment(host::kAlignCentre);
    host::TextSetCentreWidth(ScreenWidth());
  } else {
    host::TextSetAlignment(host::kAlignLeft);
    host::TextSetWrapX(ScreenWidth());
  }
}

void __cdecl RadioNamePrint(float, float, const char* text) {
  const config::Units units;
  if (HudSettings.RADIO_NAME_TOP) {
    host::TextPrint(ScreenWidth() * 0.5f, units.Pixels(HudSettings.RADIO_NAME_TOP_POSN_Y), text);
  } else {
    host::TextPrint(units.Pixels(HudSettings.RADIO_NAME_POSN.x),
                    ScreenHeight() - units.Pixels(HudSettings.RADIO_NAME_POSN.y), text);
  }
}

void SubtitlesInstall() { core::Apply({core::Call(0x58C68A, SubtitlePrint)}); }

void RadioNamesInstall() {
  core::Apply({
      core::Call(0x4E9F3F, RadioNameScaleSet),
      core::Call(0x4E9F4D, RadioNameAlignSet),
      core::Call(0x4E9FF1, RadioNamePrint),
  });
}

void AreaNamesInstall() { core::Apply({core::Call(0x58AE5D, AreaNamePrint)}); }

void VehicleNamesInstall() { core::Apply({core::Call(0x58B156, VehicleNamePrint)}); }

}  // namespace hud
