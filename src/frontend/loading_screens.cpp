/*
 * Takes over the game's splash screens and loading bar. SplashesPrepare chooses texts, alphas and
 * picture numbers and leaves them in shared variables, which SplashRender reads on each frame to
 * draw either the notice screen or a picture. LoadingBarDraw keeps no state and only works out a
 * new position and size for the bar. LoadingScreensInstall hooks all three into the game.
 */
#include "frontend/loading_screens.h"

#include <cstdlib>

#include "config/units.h"
#include "core/numeric.h"
#include "core/patch.h"
#include "host/loading_screens.h"
#include "host/sprites.h"
#include "host/system.h"
#include "host/text_printer.h"
#include "hud/drawing.h"
#include "textures/sprites.h"
#include "textures/texture_dictionary.h"

namespace frontend {
namespace {

using config::ScaledUnits;    // S
using config::UnitsToPixels;  // P
using core::Snap;
using core::Truncate;         // t

// The legal notice: paragraph A on a screen of its own, B and C together.
constexpr char kNoticeParagraphA[] =
    "Quillon is an independent modification, made by players for their own copy of the game. It is not "
    "made, endorsed or supported by the game's publisher or developer, and it comes without any warranty.";
constexpr char kNoticeParagraphB[] =
    "All names, marks and artwork of the game remain the property of their owners. Quillon only changes "
    "how the game is shown on this computer and contains none of the game's own files.";
constexpr char kNoticeParagraphC[] =
    "You use this modification at your own risk. Pass it on free of charge only, together with this "
    "notice, and never with any part of the game itself.";
constexpr char kNoText[] = "";

// Numbers of the textures of Quillon\quillscs.txd.
constexpr int kPictureCount = 6;  // 0 to 5: the loading pictures
constexpr int kLogoTexture = 7;
constexpr int kNoticeBackgroundTexture = 8;
constexpr int kNoTexture = -1;

// Pixels per drawing: from 3000 the slide reaches 0 after 15 steps.
constexpr float kSlideStep = 200.0f;
constexpr float kNoticeLowered = 50.0f;
constexpr std::uint8_t kOpaque = 255;

constexpr int kTextureAddressState = 2;
constexpr std::uintptr_t kAddressClamp = 3;

// The operand the game reads through 0x590BA9: zero, and never written.
std::uint32_t SplashOperandZero = 0;

// The texture each slot of SplashSprites shows, chosen by the preparation;
// each drawing takes the texture afresh from the dictionary.
int SplashPictures[textures::kSplashSpriteCount] = {kNoTexture, kNoTexture, kNoTexture, kNoTexture,
                                                     kNoTexture, kNoTexture, kNoTexture};

// The check must come before the cast, since -1 as an unsigned index would become a huge number.
host::Texture* LoadingTexture(int number) {
  if (number == kNoTexture) return nullptr;
  return textures::GetDictionaryTexture(textures::LoadingDictionary, static_cast<std::size_t>(number));
}

// The pictures' colour: grey `level` in all four bytes.
host::Rgba Grey(std::uint8_t level) { return {level, level, level, level}; }

// The two widths at which the pictures cover a centred area and the bar is
// centred.
bool HasCentredPictureArea(std::int32_t width) { return width == 2560 || width == 3840; }

// Splash 0: the notice texts over the sliding background, or the logo.
void NoticeScreenDraw(float W, float H) {
  // The slide moves the background and both texts but not the logo, which stays centred. At a
  // slide of 400 the background's left edge is at 399.5 and the texts start 400 pixels further
  // right.
  const float slide = SplashSlide;
  textures::DrawLent(textures::ScratchSprite, LoadingTexture(kNoticeBackgroundTexture), Truncate(slide) - 0.5f,
                     -0.5f, Snap(W + slide), Snap(H), Grey(NoticeBackgroundAlpha));

  host::TextSetScale(ScaledUnits(0.841f), ScaledUnits(1.83f));
  float x;
  // Up to 1280 pixels wide the text keeps 62 units from both screen edges. Wider screens get a
  // column measured from the centre, 722 units to its left and 725 to its right, so lines don't
  // grow with the screen.
  if (host::ScreenWidth() <= 1280) {
    host::TextSetWrapX(W - UnitsToPixels(62.0f) + slide);
    x = UnitsToPixels(62.0f) + slide;
  } else {
    host::TextSetWrapX(W * 0.5f + UnitsToPixels(725.0f) + slide);
    x = W * 0.5f + slide - UnitsToPixels(722.0f);
  }
  // The first text starts 225 units above the middle. An offset of 50, used when paragraph A
  // stands alone, brings it down to 175 above.
  host::TextPrint(x, H * 0.5f - UnitsToPixels(225.0f) + UnitsToPixels(NoticeOffsetY), NoticeTextFirst);
  host::TextPrint(x, H * 0.5f, NoticeTextSecond);

  // 48 units is half the logo's 96, which centres it on the screen.
  const float x1 = Snap(W * 0.5f - UnitsToPixels(48.0f));
  const float y1 = Snap(H * 0.5f - UnitsToPixels(48.0f));
  const float size = UnitsToPixels(96.0f);
  textures::DrawLent(textures::ScratchSprite, LoadingTexture(kLogoTexture), x1, y1, x1 + size - 0.5f,
                     y1 + size - 0.5f, Grey(NoticeLogoAlpha));
}

// Splashes 1 to 6: the slot's picture over the screen, or over a centred
// area of 1600 by 900 units.
void PictureDraw(int slot, float W, float H) {
  host::Sprite& sprite = textures::SplashSprites[slot];
  // 800 units is half of the 1600-unit area, so the picture is centred across. Its height is
  // always the full screen height H.
  if (HasCentredPictureArea(host::ScreenWidth())) {
    const float left = W * 0.5f - UnitsToPixels(800.0f);
    textures::DrawLent(sprite, LoadingTexture(SplashPictures[slot]), left, 0.0f, left + UnitsToPixels(1600.0f), H,
                       Grey(kOpaque));
  } else {
    textures::DrawLent(sprite, LoadingTexture(SplashPictures[slot]), 0.0f, 0.0f, W, H, Grey(kOpaque));
  }
}

}  // namespace

// These starting values keep the texts valid pointers and the notice screen's images at zero alpha
// until SplashesPrepare has run.
const char* NoticeTextFirst = kNoText;
const char* NoticeTextSecond = kNoText;
float NoticeOffsetY = 0.0f;
std::uint8_t NoticeBackgroundAlpha = 0;
std::uint8_t NoticeLogoAlpha = 0;
float SplashSlide = 3000.0f;

void __cdecl SplashesPrepare(std::uint8_t notices, std::uint8_t variant) {
  // Reseeding from the performance counter varies the pictures drawn below from one preparation to
  // the next.
  std::srand(static_cast<unsigned>(host::PerformanceCounter()));

  if (notices != 0) {
    if (variant == 1) {
      NoticeTextFirst = kNoticeParagraphA;
      NoticeTextSecond = kNoText;
      NoticeOffsetY = kNoticeLowered;
    } else {
      NoticeTextFirst = kNoticeParagraphB;
      NoticeTextSecond = kNoticeParagraphC;
      NoticeOffsetY = 0.0f;
    }
    NoticeBackgroundAlpha = kOpaque;
    NoticeLogoAlpha = 0;
    // Clears whatever an earlier preparation chose, so no slot keeps an old picture number while
    // notices are shown.
    for (int& picture : SplashPictures) picture = kNoTexture;
    return;
  }

  NoticeTextFirst = kNoText;
  NoticeTextSecond = kNoText;
  NoticeOffsetY = 0.0f;
  NoticeBackgroundAlpha = 0;
  // The reverse of the notice case: splash 0 now has empty texts, a background at alpha 0 and an
  // opaque logo, which makes it the title screen.
  NoticeLogoAlpha = kOpaque;
  SplashPictures[0] = kNoTexture;
  // The remainder lies in 0 to 5, the picture textures. Each slot draws on its own, so the same
  // picture can come up in several slots.
  for (int slot = 1; slot <= 5; ++slot) SplashPictures[slot] = std::rand() % kPictureCount;
  std::rand();  // slot 6's draw; it stays without a picture
  SplashPictures[6] = kNoTexture;
}

void __cdecl SplashRender() {
  host::SpriteFrameBegin();
  host::RenderStateSet(kTextureAddressState, kAddressClamp);

  host::TextSetProportional(1);
  host::TextSetBackground(0, 0);
  host::TextSetJustify(0);
  host::TextSetEdge(1);
  host::TextSetAlignment(host::kAlignLeft);
  host::TextSetFontStyle(1);
  host::TextSetEdge(1);
  host::TextSetColour(hud::kWhite);

  // Stepped before the early return below, so the slide advances even on calls that draw nothing.
  // The first drawing therefore uses at most 2800, not 3000.
  if (SplashSlide > 0.0f) SplashSlide -= kSlideStep;
  if (host::LoadingScreenReadyToDelete() != 0) return;

  const float W = hud::ScreenWidth();
  const float H = hud::ScreenHeight();
  // Painted first on every frame, so the sides of a centred picture are black, as is the whole
  // screen for a splash number outside the handled range.
  hud::FillRect(-0.5f, -0.5f, Snap(W), Snap(H), hud::kBlack);
  // The number comes from the game and indexes SplashSprites and SplashPictures, hence the range
  // check before PictureDraw.
  const std::int32_t splash = host::SplashNumber();
  if (splash == 0) {
    NoticeScreenDraw(W, H);
  } else if (splash > 0 && splash < textures::kSplashSpriteCount) {
    PictureDraw(splash, W, H);
  }
}

// The game's own position and size are left unnamed because all four are worked out anew here.
void __cdecl LoadingBarDraw(float, float, std::uint16_t, std::uint8_t, float progress, std::int8_t change,
                            std::uint8_t showPercent, std::uint8_t border, host::Rgba colour,
                            host::Rgba changeColour) {
  const float W = hud::ScreenWidth();
  const float H = hud::ScreenHeight();
  // The bar routine takes the height as one byte, so 20 units must come to less than 256 pixels.
  const auto height = static_cast<std::uint8_t>(core::TruncateToInt32(UnitsToPixels(20.0f)));
  float x;
  std::uint16_t width;
  if (HasCentredPictureArea(host::ScreenWidth())) {
    // 782 is half of 1564, which centres the bar. It ends 18 units inside each side of the
    // 1600-unit picture, the same margin the other branch keeps from the screen edges.
    x = W * 0.5f - UnitsToPixels(782.0f);
    width = static_cast<std::uint16_t>(core::TruncateToInt32(UnitsToPixels(1564.0f)));
  } else {
    x = UnitsToPixels(18.0f);
    width = static_cast<std::uint16_t>(core::TruncateToInt32(W - UnitsToPixels(36.0f)));
  }
  // With its top 30 units above the bottom edge and a height of 20, the bar leaves 10 units free
  // below it.
  host::DrawProgressBar(x, H - UnitsToPixels(30.0f), width, height, progress, change, showPercent, border, colour,
                        changeColour);
}

void LoadingScreensInstall() {
  // The two jumps replace whole game routines, while the call entry changes only the one call at
  // 0x590480. SplashOperandZero has static storage, so the address written into the game's code
  // stays valid while the module is loaded.
  core::Apply({
      core::Pointer(0x590BA9, &SplashOperandZero),
      core::Dword(0x748B0E, 5),
      core::Jump(0x5900B0, SplashesPrepare),
      core::Jump(0x58FF60, SplashRender),
      core::Call(0x590480, LoadingBarDraw),
  });
}

}  // namespace frontend
