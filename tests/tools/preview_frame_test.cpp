// The preview's frame: the real plug-in in the double draws what the HUD
// tests expect of each element, with the settings the modder gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hud_scene.h"
#include "testbed/fixture.h"

namespace preview {
namespace {

std::vector<std::string> Record(SceneOptions options) {
  options.plugin = testbed::BuildFolder() + "Quillon.asi";
  std::string error;
  const std::vector<std::string> calls = RecordHudFrame(options, error);
  EXPECT_EQ(error, "");
  return calls;
}

std::vector<std::string> Record(const std::string& settings) {
  SceneOptions options;
  options.settings = settings;
  return Record(options);
}

std::string ShippedFile(const char* name) {
  std::ifstream file(std::string(QUILLON_DIST_DIR "/Quillon/") + name, std::ios::binary);
  EXPECT_TRUE(file) << name << ": `make` paints it";
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The first call of that routine.
std::vector<std::string>::const_iterator First(const std::vector<std::string>& calls, const std::string& name) {
  return std::find_if(calls.begin(), calls.end(),
                      [&](const std::string& call) { return call.rfind(name + "(", 0) == 0; });
}

bool Has(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// 1920 x 1080: a layout unit is 1.2 pixels; positions truncate, and
// rectangle edges sit half a pixel before the whole pixel.
TEST(PreviewFrameTest, TheDefaultFrameDrawsEachElementWhereTheHudTestsPutIt) {
  const std::vector<std::string> calls = Record("");
  // Health 60 of 100: frame, half-alpha track, fill to 1733 - 0.4 * 204 = 1651.4 (HUD red).
  EXPECT_TRUE(Has(calls, "DrawFilledRect([1527.5 125.5 1733.5 142.5], (0,0,0,255))"));
  EXPECT_TRUE(Has(calls, "DrawFilledRect([1528.5 126.5 1732.5 141.5], (255,38,41,127))"));
  EXPECT_TRUE(Has(calls, "DrawFilledRect([1528.5 126.5 1650.5 141.5], (255,38,41,255))"));
  // The clock at 1920 - 183, 34 in 1.2 x 2.28; the money at 79.
  EXPECT_TRUE(Has(calls, "TextSetScale(1.2, 2.28)"));
  EXPECT_TRUE(Has(calls, "TextPrint(1737, 34, '12:34')"));
  EXPECT_TRUE(Has(calls, "TextPrint(1737, 79, '$4250')"));
  // Six wanted stars 55 pixels apart from 1920 - 21, at 194.
  EXPECT_TRUE(Has(calls, "TextPrint(1899, 194, ']')"));
  EXPECT_TRUE(Has(calls, "TextPrint(1624, 194, ']')"));
  // The radar map: 105, 130 from the top left, 93 units (111 pixels) each way.
  EXPECT_TRUE(Has(calls, "PreviewArea([15 45 237 267], (120,160,110,160), 'radar map (the game's)')"));
  // Every element drew.
  for (const char* text : {"'Casino'", "'Wednesday'", "'01:30'", "'Ganton'", "'Greenwood'", "'Radio Los Santos'",
                           "'You want me to drive all the way out there?'", "'93-7'"}) {
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [&](const std::string& call) { return call.find(text) != std::string::npos; }))
        << text;
  }
}

TEST(PreviewFrameTest, TheModdersSettingsPlaceTheElementsWhichAreAllOn) {
  // A switch turned off in the file stays on in the preview.
  const std::vector<std::string> calls = Record("ENABLE_PLAYER_INFO 0\nCLOCK_POSN 200 50\nCLOCK_SCALE 0.5 1\n");
  EXPECT_TRUE(Has(calls, "TextSetScale(0.6, 1.2)"));
  EXPECT_TRUE(Has(calls, testbed::Call("TextPrint", 1680.0f, 60.0f, "12:34")));
}

// A loading screen with the shipped pictures: the picture over the whole
// 16:9 screen holding a texture of the dictionary, the restyled bar at the
// bottom (21, 1044, 1877 by 24, a pixel of border) half full.
TEST(PreviewFrameTest, TheLoadingScreenDrawsAShippedPictureAndTheBar) {
  SceneOptions options;
  options.screen = Screen::Loading;
  options.loadingTextures = ShippedFile("quillscs.txd");
  const std::vector<std::string> calls = Record(options);
  const auto sprite = First(calls, "SpriteDraw");
  ASSERT_NE(sprite, calls.end());
  ASSERT_NE(sprite, calls.begin());
  EXPECT_EQ(sprite[-1].rfind("PreviewTexture('loading_", 0), 0u) << sprite[-1];
  EXPECT_NE(sprite->find(testbed::FormatArg(testbed::RectArg{0.0f, 0.0f, 1920.0f, 1080.0f})), std::string::npos) << *sprite;
  EXPECT_TRUE(Has(calls, "DrawFilledRect([19.5 1042.5 1898.5 1068.5], (0,0,0,255))"));
  // Half of 1877 pixels from 21 ends at 959.5, snapped to 958.5.
  EXPECT_TRUE(Has(calls, "DrawFilledRect([20.5 1043.5 958.5 1067.5], (255,255,255,255))"));
}

// The pause page: black first, the shipped background's drifting picture,
// the entries at W / 2 - 169 and H / 2 + P(row): 540 - 358, 540 - 268.
TEST(PreviewFrameTest, TheMenuDrawsThePausePageOverTheShippedBackground) {
  SceneOptions options;
  options.screen = Screen::Menu;
  options.sliderTextures = ShippedFile("menu_slider.txd");
  options.backgroundTextures = ShippedFile("menu_background.txd");
  const std::vector<std::string> calls = Record(options);
  const auto fill = First(calls, "DrawFilledRect");
  ASSERT_NE(fill, calls.end());
  EXPECT_EQ(*fill, "DrawFilledRect([0 0 1.92e+03 1.08e+03], (0,0,0,255))");
  EXPECT_TRUE(Has(calls, "PreviewTexture('background_drift')"));
  EXPECT_TRUE(Has(calls, "TextPrint(791, 182, 'FEP_RES')"));
  EXPECT_TRUE(Has(calls, "TextPrint(791, 272, 'FEH_MAP')"));
}

TEST(PreviewFrameTest, AMissingPlugInIsReported) {
  SceneOptions options;
  options.plugin = testbed::BuildFolder() + "NoSuch.asi";
  std::string error;
  EXPECT_TRUE(RecordHudFrame(options, error).empty());
  EXPECT_NE(error.find("NoSuch.asi"), std::string::npos) << error;
}

}  // namespace
}  // namespace preview
