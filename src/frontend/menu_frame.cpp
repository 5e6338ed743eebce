#include "frontend/menu_frame.h"

#include "config/units.h"
#include "frontend/map_legend.h"
#include "frontend/menu_background.h"
#include "frontend/menu_layout.h"
#include "frontend/menu_page.h"
#include "frontend/menu_page_extras.h"
#include "frontend/menu_page_table.h"
#include "host/hud_colours.h"
#include "host/menu_manager.h"
#include "host/system.h"
#include "host/text_printer.h"
#include "host/text_table.h"

namespace frontend {

using config::ScaledUnits;
using config::UnitsToPixels;
namespace {

int CurrentPage() { return host::MenuManager().currentPage; }

// The name of the place at the map point, at the bottom right.
void PlaceNameDraw() {
  host::MenuManagerRecord& menu = host::MenuManager();
  MenuTextBegin();
  host::TextSetEdge(3);
  host::TextSetDropColour(kBlack);
  host::TextSetColour(host::HudColour(4, 255));
  host::TextSetAlignment(host::kAlignRight);
  host::TextSetFontStyle(3);
  host::TextSetScale(ScaledUnits(0.8f), ScaledUnits(1.8f));
  const char* const name = host::MapPointNameGet(host::PlaceName.get(), menu.mapPointX, menu.mapPointY);
  if (name != nullptr) {
    host::TextPrint(hud::ScreenWidth() - UnitsToPixels(30.0f), hud::ScreenHeight() - UnitsToPixels(120.0f), name);
  }
}

// The user-track scan notice, drawn in the one frame after each request.
void ScanNoticeDraw() {
  host::MenuManagerRecord& menu = host::MenuManager();
  if (menu.scanNotice == 0) return;
  MenuTextBegin();
  host::TextSetFontStyle(1);
  host::TextSetAlignment(host::kAlignRight);
  host::TextSetEdge(2);
  host::TextSetDropColour(kBlack);
  host::TextSetColour(host::HudColour(4, 255));
  host::TextSetScale(ScaledUnits(0.6f), ScaledUnits(1.2f));
  host::TextPrintFromBottom(hud::ScreenWidth() - UnitsToPixels(10.0f), hud::ScreenHeight() + UnitsToPixels(35.0f),
                            host::TextLookup("FEA_SMP"));
  menu.scanNotice = 0;
}

// The mouse cursor at the system's cursor position, taken as it is.
void CursorDraw() {
  host::MenuManagerRecord& menu = host::MenuManager();
  if (menu.mouseShown == 0) return;
  host::CursorPoint cursor;
  if (!host::CursorPosition(cursor)) return;
  host::Sprite* const sprite =
      CurrentPage() == kMapPage && host::MapCursorAltFlag() != 0 ? &menu.mouseCursorAlt : &menu.mouseCursor;
  host::SpriteDrawAt(sprite, static_cast<float>(cursor.x), static_cast<float>(cursor.y), ScaledUnits(22.5f),
                     ScaledUnits(22.5f), &kWhite);
}

}  // namespace

void MenuFrameDraw() {
  host::MenuManagerRecord* const menu = host::MenuManager.get();
  hud::FillRect(0.0f, 0.0f, hud::ScreenWidth(), hud::ScreenHeight(), kBlack);
  MenuBackgroundDraw();

  if (CurrentPage() == kMapPage) {
    MapPageDraw();
    MapLegendDraw();
    PlaceNameDraw();
  } else if (CurrentPage() == kControlRedefinitionPage) {
    host::GameControlsPageDraw(menu);
  } else if (CurrentPage() == kQuitPage) {
    host::MenuSettingsSave(menu);
    host::EndProcess(0);
  } else {
    MenuPageDraw();
  }

  if (CurrentPage() == kStatsPage) {
    StatsPageDraw();
  } else if (CurrentPage() == kBriefPage) {
    host::GameBriefPageDraw(menu);
  } else if (CurrentPage() == kAudioPage) {
    RadioIconsDraw();
  }

  ScanNoticeDraw();
  CursorDraw();
}

}  // namespace frontend
