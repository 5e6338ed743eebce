#include "frontend/menu_slider.h"

#include <cstddef>

#include "config/units.h"
#include "core/numeric.h"
#include "frontend/menu_layout.h"
#include "host/hud_colours.h"
#include "host/text_printer.h"
#include "hud/decimal_text.h"
#include "textures/sprites.h"
#include "textures/texture_dictionary.h"

namespace frontend {

using config::ScaledUnits;
using config::UnitsToPixels;

char SliderText[16];

namespace {

constexpr std::size_t kKnobTexture = 0;
constexpr std::size_t kFillTexture = 1;
constexpr std::size_t kTrackTexture = 2;

// Above this percentage the text sits over the fill at the left end; up to
// it (80 included), at the right end of the track.
constexpr float kTextOverFillAbove = 80.0f;

host::Texture* SliderTexture(std::size_t number) {
  return textures::GetDictionaryTexture(textures::SliderDictionary, number);
}

}  // namespace

void MenuSliderDraw(float x, float y, float width, float height, bool knob, float v) {
  host::Sprite& sprite = textures::SliderSprite;
  textures::DrawLent(sprite, SliderTexture(kTrackTexture), x, y, x + width, y + height, kWhite);

  // The fill shows the texture cut at v, not stretched.
  {
    const textures::SpriteLoan fill(sprite, SliderTexture(kFillTexture));
    const host::Rect rect = host::MakeRect(x, y, x + width * v, y + height);
    host::SpriteDrawUv(&sprite, &rect, &kWhite, 0.0f, 1.0f, v, 1.0f, 0.0f, 0.0f, v, 0.0f);
  }

  const float q = v * 100.0f;
  char* const end = hud::PutDecimal(SliderText, core::TruncateToInt32(q));
  end[0] = '%';
  end[1] = '\0';
  host::TextSetWrapX(hud::ScreenWidth());
  host::TextSetRightWrapX(0.0f);
  host::TextSetEdge(0);
  host::TextSetFontStyle(1);
  host::TextSetScale(height * 0.02f, height * 0.038f);
  if (q > kTextOverFillAbove) {
    host::TextSetAlignment(host::kAlignLeft);
    host::TextSetColour(host::HudColour(5, 200));
    host::TextPrint(x + UnitsToPixels(12.0f), y + UnitsToPixels(3.5f), SliderText);
  } else {
    host::TextSetAlignment(host::kAlignRight);
    host::TextSetColour(host::HudColour(4, 255));
    host::TextPrint(x + width - UnitsToPixels(12.0f), y + UnitsToPixels(3.5f), SliderText);
  }

  // The knob's left edge travels from x to 29 units short of the track's end.
  const textures::SpriteLoan knobTexture(sprite, SliderTexture(kKnobTexture));
  if (knob) host::SpriteDrawAt(&sprite, x + (width - UnitsToPixels(29.0f)) * v, y, height, height, &kWhite);
}

}  // namespace frontend
