#include "hud/script_menu.h"

#include "config/units.h"
#include "host/binding.h"
#include "host/messages.h"
#include "host/script_menus.h"
#include "host/sprites.h"
#include "host/text_printer.h"
#include "host/text_table.h"
#include "core/numeric.h"
#include "core/patch.h"
#include "hud/drawing.h"

namespace hud {
namespace {

using config::ScaledUnits;
using Panel = host::ScriptMenuPanelRecord;

constexpr host::Rgba kStripColour = {0, 0, 0, 130};
constexpr host::Rgba kHighlightColour = {255, 255, 255, 50};

// The selected rows that move the list up, one row each from the first.
constexpr int kFirstScrollingRow = 8;
constexpr int kLastScrollingRow = 20;

// The panel a slot points to, read again after each drawing call: the game
// may close or replace it meanwhile.
const Panel* PanelIn(std::uint8_t slot) { return host::ScriptMenuPanels()[slot]; }

// A count of the panel, within what the record holds.
int Within(std::int8_t count, int most) { return count < most ? count : most; }

bool GreenStyle(std::uint8_t style) { return style == 0 || style == 2; }

// Rows fade out toward the strip's top and the screen's bottom.
std::uint8_t RowAlpha(float y, float screenHeight) {
  const config::Units units;
  if (y < units.Pixels(110.0f)) return 0;
  if (y < units.Pixels(225.0f) || y > screenHeight - units.Pixels(50.0f)) return 50;
  return 255;
}

// One item of column c, row r at row position y; false when the slot lost
// its panel meanwhile.
bool ItemDraw(std::uint8_t slot, int c, int r, float x, float y, float screenHeight) {
  const config::Units units;
  const Panel* panel = PanelIn(slot);
  const std::uint8_t alpha = RowAlpha(y, screenHeight);
  const bool green = GreenStyle(panel->columnStyles[c]);
  host::TextSetColour(green ? host::Rgba{0, 120, 0, alpha} : host::Rgba{255, 255, 255, alpha});
  host::TextSetDropColour({0, 0, 0, alpha});
  if (!green && r == panel->selectedRow) {
    const float x0 = units.Pixels(3.0f);
    const float y0 = y - units.Pixels(20.0f);
    host::Rect bar = host::MakeRect(x0, y0, units.Pixels(497.0f) + x0, units.Pixels(80.0f) + y0);
    RectFillSnapped(&bar, false, &kHighlightColour);
    panel = PanelIn(slot);
    if (panel == nullptr) return false;
  }

  char* text = host::ScratchText();
  host::MessageInsertNumbers(host::TextLookup(panel->items[c][r]), panel->firstNumbers[c][r],
                             panel->secondNumbers[c][r], -1, -1, -1, -1, text);
  host::MessagePostProcess(text);
  host::TextSetProportional(1);
  host::TextSetAlignment(host::kAlignLeft);
  host::TextSetEdge(2);
  host::TextSetFontStyle(2);
  if (panel->columnCount == 2) {
    host::TextSetScale(units.Scaled(0.8f), units.Scaled(1.6f));
    SqueezeToFit(units, text, 0.8f, 1.6f, units.Scaled(418.0f));
    host::TextPrint(units.Pixels(30.0f) + x, y - units.Pixels(15.0f), text);
  } else {
    host::TextSetScale(units.Scaled(1.0f), units.Scaled(2.0f));
    SqueezeToFit(units, text, 1.0f, 2.0f, units.Scaled(418.0f));
    host::TextPrint(x, y, text);
  }
  return true;
}

// Every column starts at the same place, so the items of several columns
// print over one another; false when the slot lost its panel meanwhile.
bool ItemsDraw(std::uint8_t slot, float screenHeight) {
  const config::Units units;
  const Panel* panel = PanelIn(slot);
  if (panel->rowCount == 0 || panel->columnCount <= 0) return true;
  for (int c = 0; c < Within(panel->columnCount, host::kPanelColumns); ++c) {
    const float x = units.Pixels(60.0f);
    float y = units.Pixels(225.0f);
    const int selected = panel->selectedRow;
    if (selected >= kFirstScrollingRow && selected <= panel->rowCount && selected <= kLastScrollingRow) {
      y = y - units.Pixels(static_cast<float>(80 * (selected - (kFirstScrollingRow - 1))));
    }
    if (GreenStyle(panel->columnStyles[c])) y = y + units.Pixels(35.0f);
    for (int r = 0; r < Within(panel->rowCount, host::kPanelRows); ++r) {
      if (panel->items[c][r][0] == '\0') continue;  // takes no space
      if (!ItemDraw(slot, c, r, x, y, screenHeight)) return false;
      y = y + units.Pixels(80.0f);
      panel = PanelIn(slot);
      if (panel == nullptr) return false;
    }
  }
  return true;
}

void TitleDraw(const Panel* panel) {
  const config::Units units;
  host::TextSetProportional(1);
  host::TextSetAlignment(host::kAlignLeft);
  host::TextSetFontStyle(0);
  host::TextSetEdge(2);
  host::TextSetScale(units.Scaled(3.5f), units.Scaled(6.5f));
  const char* title = host::TextLookup(panel->title);
  SqueezeToFit(units, title, 3.5f, 6.5f, units.Scaled(464.0f));
  host::TextSetColour({255, 255, 255, 225});
  host::TextSetDropColour({0, 0, 0, 255});
  host::TextPrint(units.Pixels(13.0f), units.Pixels(30.5f), title);
}

}  // namespace

void RectFillSnapped(host::Rect* rect, bool gradient, const host::Rgba* colour) {
  const TranslucentDrawing translucent;
  SnapEdges(*rect);
  if (gradient) {
    const host::Rgba opaque = {colour->r, colour->g, colour->b, 255};
    host::DrawGradientRect(rect, &opaque, colour, &opaque, colour);
  } else {
    host::DrawFilledRect(rect, colour);
  }
}

void __cdecl ScriptMenuDraw(std::uint8_t slot) {
  // The game has two slots; a slot without a panel shows nothing.
  if (slot >= host::kPanelSlots) return;
  const Panel* panel = PanelIn(slot);
  if (panel == nullptr) return;
  const float screenHeight = ScreenHeight();

  if (panel->background != 0) {
    host::Rect strip = host::MakeRect(0.0f, 0.0f, ScaledUnits(502.0f), screenHeight);
    RectFillSnapped(&strip, true, &kStripColour);
    if (PanelIn(slot) == nullptr) return;
  }
  if (!ItemsDraw(slot, screenHeight)) return;
  TitleDraw(PanelIn(slot));
}

void ScriptMenuInstall() { core::Apply({core::Jump(0x580E00, ScriptMenuDraw)}); }

}  // namespace hud
