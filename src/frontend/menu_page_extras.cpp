#include "frontend/menu_page_extras.h"

#include "config/units.h"
#include "frontend/menu_layout.h"
#include "host/hud_colours.h"
#include "host/menu_manager.h"
#include "host/text_printer.h"
#include "host/text_table.h"
#include "hud/decimal_text.h"
#include "textures/sprites.h"
#include "textures/texture_dictionary.h"

namespace frontend {

using config::ScaledUnits;
using config::UnitsToPixels;

char StatsNumberText[12];

namespace {

constexpr int kFirstStation = 1;
constexpr int kLastStation = 12;
constexpr std::size_t kMapShadeTexture = 10;

}  // namespace

void RadioIconsDraw() {
  host::MenuManagerRecord& menu = host::MenuManager();
  const float x0 = HalfWidth() - UnitsToPixels(141.25f);
  const float y0 = HalfHeight() + UnitsToPixels(135.0f);
  const float d = ScaledUnits(58.125f);
  const float g = UnitsToPixels(2.0f);
  float o = UnitsToPixels(0.5f);
  for (int i = kFirstStation; i <= kLastStation; ++i) {
    const bool selected = i == menu.radioStation;
    host::Rect frame{};
    if (selected) {
      const VertexAlphaOn alpha;
      frame = host::MakeRect(x0 - g + o, y0 - g, x0 - g + o + UnitsToPixels(4.0f) + d,
                             y0 - g + UnitsToPixels(4.0f) + d);
      const host::Rgba colour = {255, 255, 255, 100};
      host::DrawFilledRect(&frame, &colour);
    }
    const host::Rect icon = host::MakeRect(x0 + o, y0, x0 + o + d, y0 + d);
    const host::Rgba tint = {255, 255, 255, static_cast<std::uint8_t>(selected ? 255 : 50)};
    host::SpriteDraw(&menu.radioIcons[i], &icon, &tint);
    if (selected) {
      const VertexAlphaOn alpha;
      const host::Rgba top = {255, 255, 255, 50};
      const host::Rgba bottom = {255, 255, 255, 0};
      host::DrawGradientRect(&frame, &top, &top, &bottom, &bottom);
    }
    o = o + d;
  }
}

void MapPageDraw() {
  const VertexAlphaOn alpha;
  const float w = hud::ScreenWidth();
  const float h = hud::ScreenHeight();
  hud::FillRect(0.0f, 0.0f, w, h, kBlack);
  host::GameMapDraw(host::MenuManager.get());

  // A shade 535 units high along the bottom, 600 units wider than the screen
  // on both sides.
  const float left = -UnitsToPixels(600.0f);
  const float top = h - UnitsToPixels(535.0f);
  textures::DrawLent(textures::ScratchSprite,
                     textures::GetDictionaryTexture(textures::BackgroundDictionary, kMapShadeTexture), left, top,
                     w - UnitsToPixels(600.0f) + UnitsToPixels(1200.0f), top + ScaledUnits(535.0f),
                     {255, 255, 255, 240});
}

void StatsPageDraw() {
  host::GameStatsListDraw(host::MenuManager.get());
  const char* const rating = host::StatsRatingTextGet();

  MenuTextBegin();
  host::TextSetEdge(0);
  host::TextSetColour(host::HudColour(4, 255));
  host::TextSetAlignment(host::kAlignLeft);
  host::TextSetFontStyle(3);
  host::TextSetScale(ScaledUnits(0.8f), ScaledUnits(1.5f));

  *hud::PutDecimal(host::ScratchText(), host::StatsRatingValueGet()) = '\0';
  host::TextFromAscii(host::ScratchText(), StatsNumberText);

  // The number follows the rating text 19 units after its end; a rating
  // without text prints only the number.
  const float y = hud::ScreenHeight() - UnitsToPixels(60.0f);
  float width = 0.0f;
  if (rating != nullptr) {
    host::TextPrint(StatsColumn(), y, rating);
    width = host::TextGetWidth(rating, 1, 0);
  }
  host::TextPrint(HalfWidth() - UnitsToPixels(537.5f) + width, y, StatsNumberText);
}

}  // namespace frontend
