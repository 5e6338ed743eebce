#include "frontend/menu_background.h"

#include <cstddef>
#include <cstdint>

#include "config/units.h"
#include "frontend/menu_layout.h"
#include "frontend/menu_page_table.h"
#include "host/menu_manager.h"
#include "host/sprites.h"
#include "hud/drawing.h"
#include "textures/sprites.h"
#include "textures/texture_dictionary.h"

namespace frontend {

float BgOffsetX = 0.0f;
float BgOffsetY = 0.0f;
std::int32_t BgAlpha = 0;
std::uint8_t BgPhase1 = 0;
std::uint8_t BgPhase2 = 0;
std::int32_t PanelFade = 0;

namespace {

using config::ScaledUnits;
using config::UnitsToPixels;

// Textures of the background dictionary.
constexpr std::size_t kPictureTexture = 9;
constexpr std::size_t kOverlayTexture = 10;
constexpr std::size_t kDefaultPanelTexture = 2;

struct PagePanel {
  int page;
  std::size_t texture;
};
constexpr PagePanel kPagePanels[] = {{kMainMenuPage, 0}, {kOptionsPage, 1}, {kNewGamePage, 5},
                                     {kGameMenuPage, 6},  {kLanguagePage, 7}, {kBriefPage, 8}};

constexpr int kPanelLessPage = kStatsPage;

constexpr std::int32_t kFullPictureAlpha = 40;
constexpr std::uint8_t kOverlayAlpha = 250;
constexpr std::int32_t kPanelOpaque = 255;
constexpr std::int32_t kPanelFadeStep = 5;

// The picture is this much larger than the screen.
constexpr float kPictureExtraWidth = 900.0f;
constexpr float kPictureExtraHeight = 1024.0f;

// The panel, left of the centre.
constexpr float kPanelFromCentreX = 556.5f;
constexpr float kPanelFromCentreY = 421.85f;
constexpr float kPanelWidth = 375.0f;
constexpr float kPanelHeight = 837.0f;

std::size_t PanelTexture(std::uint8_t page) {
  for (const PagePanel& panel : kPagePanels) {
    if (panel.page == page) return panel.texture;
  }
  return kDefaultPanelTexture;
}

// White at that alpha.
host::Rgba White(std::uint8_t alpha) { return {255, 255, 255, alpha}; }

host::Texture* BackgroundTexture(std::size_t number) {
  return textures::GetDictionaryTexture(textures::BackgroundDictionary, number);
}

int Phase() {
  if (BgPhase1 != 0) return 1;
  if (BgPhase2 != 0) return 2;
  return 0;
}

void FadeIn() {
  if (BgAlpha != kFullPictureAlpha) BgAlpha = BgAlpha + 1;
}
void FadeOut() { BgAlpha = BgAlpha - 1; }

// One step at the end of a phase: while the picture shows, it fades out by
// one step (false); once it is gone, it starts to fade in again (true), and
// the caller moves it to the next phase's offsets.
bool FadeOutOrStartFadeIn() {
  if (BgAlpha != 0) {
    FadeOut();
    return false;
  }
  FadeIn();
  return true;
}

}  // namespace

void MenuBackgroundAnimate(int phase) {
  if (host::MenuManager().menuActive == 0) {
    BgOffsetX = 0.0f;
    BgOffsetY = 0.0f;
    BgAlpha = 0;
    return;
  }
  switch (phase) {
    case 0:  // drifting up
      if (BgOffsetY >= UnitsToPixels(750.0f)) {
        if (!FadeOutOrStartFadeIn()) return;
        BgOffsetX = 640.0f;
        BgOffsetY = 1024.0f;
        BgPhase1 = 1;
      } else {
        FadeIn();
        if (BgOffsetY != UnitsToPixels(1024.0f)) BgOffsetY = BgOffsetY + 0.3f;
      }
      break;
    case 1:  // drifting down
      if (BgOffsetY <= UnitsToPixels(330.0f)) {
        if (!FadeOutOrStartFadeIn()) return;
        BgOffsetX = 800.0f;
        BgOffsetY = 0.0f;
        BgPhase1 = 0;
        BgPhase2 = 1;
      } else {
        FadeIn();
        if (BgOffsetY != UnitsToPixels(0.0f)) BgOffsetY = BgOffsetY - 0.3f;
      }
      break;
    case 2:  // drifting diagonally
      if (BgOffsetX < UnitsToPixels(40.0f) || BgOffsetY >= UnitsToPixels(800.0f)) {
        if (!FadeOutOrStartFadeIn()) return;
        BgOffsetX = 0.0f;
        BgOffsetY = 0.0f;
        BgPhase1 = 0;
        BgPhase2 = 0;
      } else {
        FadeIn();
        if (BgOffsetX != UnitsToPixels(900.0f)) BgOffsetX = BgOffsetX - 0.3f;
        if (BgOffsetY != UnitsToPixels(1024.0f)) BgOffsetY = BgOffsetY + 0.4f;
      }
      break;
    default:
      break;
  }
}

void MenuBackgroundDraw() {
  const float w = hud::ScreenWidth();
  const float h = hud::ScreenHeight();
  const std::uint8_t page = host::MenuManager().currentPage;

  if (page != kMapPage) {
    host::RenderStateSet(host::kRenderStateVertexAlpha, 1);  // left on for the page drawing
    // The offsets are taken as layout units.
    const float dx = UnitsToPixels(BgOffsetX);
    const float dy = UnitsToPixels(BgOffsetY);
    textures::DrawLent(textures::ScratchSprite, BackgroundTexture(kPictureTexture), -dx, -dy,
                       w - dx + UnitsToPixels(kPictureExtraWidth), h - dy + UnitsToPixels(kPictureExtraHeight),
                       White(static_cast<std::uint8_t>(BgAlpha & 0xFF)));
    textures::DrawLent(textures::ScratchSprite, BackgroundTexture(kOverlayTexture), 0.0f, 0.0f, w, h,
                       White(kOverlayAlpha));
    MenuBackgroundAnimate(Phase());
  }

  host::Texture* panel = BackgroundTexture(PanelTexture(page));
  if (PanelFade != kPanelOpaque) PanelFade = PanelFade + kPanelFadeStep;
  if (page != kPanelLessPage) {
    const float x = w / 2.0f - UnitsToPixels(kPanelFromCentreX);
    const float y = h / 2.0f - UnitsToPixels(kPanelFromCentreY);
    textures::DrawLent(textures::ScratchSprite, panel, x, y, x + ScaledUnits(kPanelWidth),
                       y + ScaledUnits(kPanelHeight), White(static_cast<std::uint8_t>(PanelFade & 0xFF)));
  }
}

}  // namespace frontend
