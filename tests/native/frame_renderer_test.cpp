// The preview's renderer: a tiny recorded frame against a picture built here
// from literal rectangles, pixel for pixel; texts where their alignment puts
// them; the PNG file read back.
#include "frame_renderer.h"

#include "config/hud_settings.h"
#include "outline_keys.h"

#include <gtest/gtest.h>

#include <fstream>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "stb_image.h"

namespace preview {
namespace {

constexpr std::uint32_t kBackground = 0xFF102030;  // red 0x30, green 0x20, blue 0x10

struct Rgb {
  int r, g, b;
};

// The expected picture, painted by hand: source over target with 8-bit
// alpha, rounded to the nearest.
class Expected {
 public:
  Expected(int w, int h) : w_(w), pixels_(static_cast<std::size_t>(w * h), Rgb{0x30, 0x20, 0x10}) {}
  void Fill(int x0, int x1, int y0, int y1, Rgb c, int a) {  // inclusive pixel ranges
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        Rgb& p = pixels_[static_cast<std::size_t>(y * w_ + x)];
        p = {(c.r * a + p.r * (255 - a) + 127) / 255, (c.g * a + p.g * (255 - a) + 127) / 255,
             (c.b * a + p.b * (255 - a) + 127) / 255};
      }
    }
  }
  std::uint32_t At(int x, int y) const {
    const Rgb& p = pixels_[static_cast<std::size_t>(y * w_ + x)];
    return 0xFF000000u | static_cast<std::uint32_t>(p.b) << 16 | static_cast<std::uint32_t>(p.g) << 8 |
           static_cast<std::uint32_t>(p.r);
  }

 private:
  int w_;
  std::vector<Rgb> pixels_;
};

// Every pixel of the columns [x0, x1) and rows [y0, y1) as expected.
void ExpectPixels(const Picture& picture, const Expected& expected, int x0, int x1, int y0, int y1) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) EXPECT_EQ(picture.At(x, y), expected.At(x, y)) << x << ", " << y;
  }
}

RenderOptions Plain() {
  RenderOptions options;
  options.background = kBackground;
  return options;
}

TEST(FrameRendererTest, RectanglesCoverThePixelsWhoseCentresTheyHoldAndBlend) {
  const std::vector<std::string> calls = {
      "RenderStateSet(7, 2)",  // not drawing: ignored
      "DrawFilledRect([0.5 0.5 4.5 3.5], (255,0,0,255))",
      "DrawFilledRect([2.5 -0.5 7.5 1.5], (0,0,255,128))",  // over the red, past the edge
      "DrawFilledRect([6.5 5.5 5.5 3.5], (0,255,0,255))",   // given right to left, bottom to top
      "DrawFilledRect([1 4 2.2 5], (255,255,255,255))",     // edges on and between centres
      "DrawFilledRect([3 3 3 5], (255,255,255,255))",       // no width: nothing
  };
  const Picture picture = RenderFrame(calls, 8, 6, Plain());

  Expected expected(8, 6);
  expected.Fill(1, 4, 1, 3, {255, 0, 0}, 255);
  expected.Fill(3, 7, 0, 1, {0, 0, 255}, 128);
  expected.Fill(6, 6, 4, 5, {0, 255, 0}, 255);
  expected.Fill(1, 2, 4, 4, {255, 255, 255}, 255);
  ExpectPixels(picture, expected, 0, 8, 0, 6);
}

TEST(FrameRendererTest, GradientCornersAreTopLeftTopRightBottomLeftBottomRight) {
  // Black, red, blue, magenta: red grows to the right, blue downwards.
  const Picture picture =
      RenderFrame({"DrawGradientRect([-0.5 -0.5 3.5 3.5], (0,0,0,255), (255,0,0,255), (0,0,255,255), (255,0,255,255))"},
                  4, 4, Plain());
  // Pixel centres at 1/8, 3/8, 5/8 and 7/8 of the way: 255 times those, rounded.
  const std::uint32_t steps[4] = {32, 96, 159, 223};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(picture.At(x, y), 0xFF000000u | steps[y] << 16 | steps[x]) << x << ", " << y;
  }
}

// A framed box over the pixels 10..29 x 10..24.
void ExpectFramedBox(const Picture& picture) {
  Expected expected(40, 30);
  expected.Fill(10, 29, 10, 24, {200, 100, 50}, 51);  // a fifth of the alpha inside
  expected.Fill(10, 29, 10, 11, {200, 100, 50}, 255);
  expected.Fill(10, 29, 23, 24, {200, 100, 50}, 255);
  expected.Fill(10, 11, 12, 22, {200, 100, 50}, 255);
  expected.Fill(28, 29, 12, 22, {200, 100, 50}, 255);
  // The frame, the pixels around it and the inside below the label.
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool frame = (x >= 10 && x <= 29 && y >= 10 && y <= 24) &&
                         (x <= 11 || x >= 28 || y <= 11 || y >= 23);
      const bool outside = x < 10 || x > 29 || y < 10 || y > 24;
      if (frame || outside || y == 22) {
        EXPECT_EQ(picture.At(x, y), expected.At(x, y)) << x << ", " << y;
      }
    }
  }
}

TEST(FrameRendererTest, SpritesAreFramedBoxes) {
  // The same box by a rectangle, by a rectangle with texture coordinates, by
  // its corner and size.
  for (const char* call : {"SpriteDraw(0x10, [9.5 9.5 29.5 24.5], (200,100,50,255))",
                           "SpriteDrawUv(0x10, [9.5 9.5 29.5 24.5], (200,100,50,255), 0, 0, 1, 0, 0, 1, 1, 1)",
                           "SpriteDrawAt(0x10, 9.5, 9.5, 20, 15, (200,100,50,255))"}) {
    SCOPED_TRACE(call);
    ExpectFramedBox(RenderFrame({call}, 40, 30, Plain()));
  }
}

// Two by two: red, green / blue, white half transparent.
const TextureMap kTwoByTwo = {{"tex", {2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}}}};

TEST(FrameRendererTest, ANamedTextureIsPaintedOverTheSpriteAndTinted) {
  RenderOptions options = Plain();
  options.textures = &kTwoByTwo;
  const Picture picture = RenderFrame({"PreviewTexture('tex')", "SpriteDraw(0x10, [0.5 0.5 2.5 2.5], (255,255,255,255))",
                                       "PreviewTexture('tex')", "SpriteDrawAt(0x10, 5.5, 0.5, 2, 2, (255,0,255,128))",
                                       "SpriteDraw(0x10, [0.5 5.5 2.5 7.5], (255,255,255,255))",  // no texture named
                                       // The left column of the texture (u 0 to 0.5, v 0 at the top), one pixel wide.
                                       "PreviewTexture('tex')",
                                       "SpriteDrawUv(0x10, [3.5 5.5 4.5 7.5], (255,255,255,255), 0, 1, 0.5, 1, 0, 0, 0.5, 0)"},
                                      8, 8, options);
  Expected expected(8, 8);
  expected.Fill(1, 1, 1, 1, {255, 0, 0}, 255);
  expected.Fill(2, 2, 1, 1, {0, 255, 0}, 255);
  expected.Fill(1, 1, 2, 2, {0, 0, 255}, 255);
  expected.Fill(2, 2, 2, 2, {255, 255, 255}, 128);
  // One pixel each, multiplied by magenta at half alpha: red stays, green
  // turns black, blue stays, at alpha 128; white turns magenta at alpha 64.
  expected.Fill(6, 6, 1, 1, {255, 0, 0}, 128);
  expected.Fill(7, 7, 1, 1, {0, 0, 0}, 128);
  expected.Fill(7, 7, 2, 2, {255, 0, 255}, 64);
  expected.Fill(6, 6, 2, 2, {0, 0, 255}, 128);
  ExpectPixels(picture, expected, 0, 8, 0, 5);
  // Without a texture the sprite is a framed box again.
  EXPECT_NE(picture.At(1, 6), expected.At(1, 6));
  expected.Fill(4, 4, 6, 6, {255, 0, 0}, 255);
  expected.Fill(4, 4, 7, 7, {0, 0, 255}, 255);
  ExpectPixels(picture, expected, 3, 8, 6, 8);
}

// Stretched, a texture is filtered linearly between the texels round each
// pixel's centre, as the game's renderer draws: clamped at the edges, or
// wrapping round to the other edge, as the texture's addressing says.
TEST(FrameRendererTest, StretchedTexturesAreFilteredBetweenTheirTexels) {
  struct Case {
    const char* what;
    TextureImage texture;
    std::vector<std::vector<int>> red;  // the red of each pixel painted, row by row
  };
  // Black and white side by side, over four pixels: their centres fall a
  // quarter and three quarters of the way between the texel centres.
  const std::vector<std::uint8_t> blackWhite = {0, 0, 0, 255, 255, 255, 255, 255};
  // One white texel of four, top left, over four by four pixels.
  const std::vector<std::uint8_t> oneWhite = {255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
  const Case cases[] = {
      {"clamped", {2, 1, blackWhite, true, true}, {{0, 64, 191, 255}}},
      {"wrapping", {2, 1, blackWhite, false, true}, {{64, 64, 191, 191}}},
      {"both ways", {2, 2, oneWhite, true, true}, {{255, 191, 64, 0}, {191, 143, 48, 0}, {64, 48, 16, 0}, {0, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    const TextureMap textures = {{"tex", c.texture}};
    RenderOptions options = Plain();
    options.background = 0xFF000000;
    options.textures = &textures;
    const int rows = static_cast<int>(c.red.size());
    const Picture picture =
        RenderFrame({rows == 1 ? "PreviewImage([-0.5 -0.5 3.5 0.5], 'tex')" : "PreviewImage([-0.5 -0.5 3.5 3.5], 'tex')"},
                    4, rows, options);
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(static_cast<int>(picture.At(x, y) & 0xFF), c.red[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)])
            << c.what << " " << x << ", " << y;
      }
    }
  }
}

// What the preview paints itself: a texture over a rectangle as it is, the
// stand-in of a sprite the preview named, a texture over a quadrilateral.
TEST(FrameRendererTest, PreviewImagesNamedSpritesAndQuadsTakeTheirTextures) {
  RenderOptions options = Plain();
  options.textures = &kTwoByTwo;
  const Picture picture = RenderFrame({"PreviewImage([0.5 0.5 2.5 2.5], 'tex')",
                                       "PreviewName(0x20, 'tex')", "SpriteDraw(0x20, [2.5 0.5 4.5 2.5], (255,255,255,255))",
                                       // Corners bottom left, bottom right, top left, top right of the texture.
                                       "SpriteDrawQuad(0x20, 4.5, 2.5, 6.5, 2.5, 4.5, 0.5, 6.5, 0.5, (255,255,255,255))"},
                                      8, 4, options);
  Expected expected(8, 4);
  for (int x0 : {1, 3, 5}) {
    expected.Fill(x0, x0, 1, 1, {255, 0, 0}, 255);
    expected.Fill(x0 + 1, x0 + 1, 1, 1, {0, 255, 0}, 255);
    expected.Fill(x0, x0, 2, 2, {0, 0, 255}, 255);
    expected.Fill(x0 + 1, x0 + 1, 2, 2, {255, 255, 255}, 128);
  }
  ExpectPixels(picture, expected, 0, 8, 0, 4);
}

// The backdrop covers the picture, dimmed so that the HUD stands out.
TEST(FrameRendererTest, TheBackdropIsAFrameOfItsOwnDimmed) {
  RenderOptions options = Plain();
  options.backdrop = true;
  const Picture picture = RenderFrame({}, 160, 90, options);
  int unpainted = 0, brightest = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t p = picture.At(x, y);
      unpainted += p == kBackground ? 1 : 0;
      for (int shift : {0, 8, 16}) brightest = std::max(brightest, static_cast<int>(p >> shift & 0xFF));
    }
  }
  EXPECT_EQ(unpainted, 0);
  EXPECT_LE(brightest, 160);  // 62 % of full
  EXPECT_GT(brightest, 100);
}

// With outlines, a marked element's box is drawn round what it drew, two
// pixels out and two wide, and its label beside it on the side its x counts
// from: left of the clock (from the right edge), right of the statistics
// box (from the left edge).
TEST(FrameRendererTest, OutlinesFrameEachMarkedElementWithItsKeysBeside) {
  Font font;
  ASSERT_TRUE(font.Load(QUILLON_PREVIEW_FONT));
  RenderOptions options = Plain();
  options.font = &font;
  options.outline = true;
  struct Case {
    const char* element;
    bool labelLeft;
  };
  for (const Case& c : {Case{"clock", true}, Case{"stats-box", false}}) {
    const Picture picture = RenderFrame({"PreviewElement('" + std::string(c.element) + "')",
                                         "DrawFilledRect([399.5 40.5 419.5 50.5], (0,0,0,255))",
                                         "DrawFilledRect([409.5 45.5 429.5 60.5], (0,0,0,255))",
                                         "PreviewElement('')",
                                         "DrawFilledRect([9.5 9.5 19.5 19.5], (0,0,0,255))"},
                                        840, 120, options);
    // The box of both rectangles, pixels 400..429 x 41..60, framed in 398..431 x 39..62.
    const std::uint32_t frame = 0xFF40D6FF;  // the first outline colour, (255, 214, 64)
    for (int x : {398, 399, 430, 431}) EXPECT_EQ(picture.At(x, 50), frame) << c.element << " " << x;
    for (int y : {39, 40, 61, 62}) EXPECT_EQ(picture.At(415, y), frame) << c.element << " " << y;
    EXPECT_EQ(picture.At(415, 50), 0xFF000000u) << c.element;
    // The unmarked rectangle has no frame.
    EXPECT_EQ(picture.At(8, 15), kBackground) << c.element;
    // The label: painted on one side only, from the box's top.
    bool left = false, right = false;
    for (int y = 39; y < 80; ++y) {
      for (int x = 30; x < 390; ++x) left = left || picture.At(x, y) != kBackground;
      for (int x = 440; x < 840; ++x) right = right || picture.At(x, y) != kBackground;
    }
    EXPECT_EQ(left, c.labelLeft) << c.element;
    EXPECT_EQ(right, !c.labelLeft) << c.element;
  }
}

// The columns and rows a text changed.
struct Extent {
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};
Extent Painted(const Picture& picture) {
  Extent e;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (picture.At(x, y) == kBackground) continue;
      e.left = std::min(e.left, x), e.right = std::max(e.right, x);
      e.top = std::min(e.top, y), e.bottom = std::max(e.bottom, y);
    }
  }
  return e;
}

TEST(FrameRendererTest, TextsStandWhereTheirAlignmentPutsThem) {
  Font font;
  ASSERT_TRUE(font.Load(QUILLON_PREVIEW_FONT));
  RenderOptions options = Plain();
  options.font = &font;
  // Scale 2: lines 32 pixels high, from y = 10.
  const std::vector<std::string> style = {"TextSetScale(1, 2)", "TextSetColour((255,255,255,255))"};
  struct Case {
    const char* alignment;
    int leftAtLeast, leftAtMost, rightAtLeast, rightAtMost;
  };
  for (const Case& c : {Case{"TextSetAlignment(1)", 100, 104, 140, 260}, Case{"TextSetAlignment(2)", 0, 60, 95, 100},
                        Case{"TextSetAlignment(0)", 30, 85, 115, 170}}) {
    std::vector<std::string> calls = style;
    calls.push_back(c.alignment);
    calls.push_back("TextPrint(100, 10, 'HELLO')");
    const Extent e = Painted(RenderFrame(calls, 300, 60, options));
    EXPECT_GE(e.left, c.leftAtLeast) << c.alignment;
    EXPECT_LE(e.left, c.leftAtMost) << c.alignment;
    EXPECT_GE(e.right, c.rightAtLeast) << c.alignment;
    EXPECT_LE(e.right, c.rightAtMost) << c.alignment;
    EXPECT_GE(e.top, 10) << c.alignment;
    EXPECT_LT(e.bottom, 42) << c.alignment;
  }
  // A centred text is centred: as much on either side of x.
  std::vector<std::string> centred = style;
  centred.push_back("TextSetAlignment(0)");
  centred.push_back("TextPrint(150, 10, 'OHO')");
  const Extent e = Painted(RenderFrame(centred, 300, 60, options));
  EXPECT_NEAR(150 - e.left, e.right - 150, 2);
  // ~n~ breaks the line: the second line is 32 pixels lower.
  std::vector<std::string> twoLines = style;
  twoLines.push_back("TextPrint(10, 0, 'A~n~B')");
  EXPECT_GE(Painted(RenderFrame(twoLines, 300, 80, options)).bottom, 40);
}

TEST(FrameRendererTest, ThePngFileHoldsThePicture) {
  const Picture picture = RenderFrame({"DrawFilledRect([0.5 0.5 2.5 1.5], (10,200,30,255))"}, 4, 3, Plain());
  const std::string path = ::testing::TempDir() + "frame_renderer_test.png";
  ASSERT_TRUE(WritePng(path, picture));
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  ASSERT_EQ(w, 4);
  ASSERT_EQ(h, 3);
  EXPECT_EQ(std::vector<unsigned char>(pixels, pixels + 4 * 4 * 3), picture.rgba);
  stbi_image_free(pixels);
  EXPECT_FALSE(WritePng(::testing::TempDir() + "no-such-folder/x.png", picture));
  // The same bytes in memory.
  std::ifstream file(path, std::ios::binary);
  EXPECT_EQ(EncodePng(picture), std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
}

// Painting over a ground of the frame's size is RenderFrame's picture; the
// box round what each marked element drew comes with it, within the screen.
TEST(FrameRendererTest, PaintingOverTheGroundNamesEachElementsBox) {
  const std::vector<std::string> calls = {
      "PreviewElement('radar')", "DrawFilledRect([2.5 1.5 5.5 3.5], (255,0,0,255))",
      "DrawFilledRect([4.5 2.5 7.5 4.5], (0,255,0,255))", "PreviewElement('')",
      "PreviewElement('clock')", "PreviewElement('')",  // drew nothing
      "PreviewElement('money')", "DrawFilledRect([-3.5 6.5 2.5 12.5], (0,0,255,128))", "PreviewElement('')",
      "PreviewElement('radar')", "DrawFilledRect([1.5 0.5 2.5 1.5], (255,255,0,255))", "PreviewElement('')"};
  RenderOptions options = Plain();
  Picture picture = Ground(10, 8, options);
  std::vector<ElementBox> boxes = {{"stale", 0, 0, 1, 1}};
  PaintFrame(picture, calls, options, &boxes);
  EXPECT_EQ(picture.rgba, RenderFrame(calls, 10, 8, options).rgba);
  // Left, top, right, bottom, in the order of the marks.
  struct Drawn {
    const char* id;
    std::vector<float> edges;
  };
  const Drawn expected[] = {{"radar", {1.5f, 0.5f, 7.5f, 4.5f}}, {"money", {0.0f, 6.5f, 2.5f, 8.0f}}};
  ASSERT_EQ(boxes.size(), std::size(expected));
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i].id, expected[i].id);
    EXPECT_EQ((std::vector<float>{boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2}), expected[i].edges) << boxes[i].id;
  }
}

// The keys beside a box: each one a key of the settings file, with what its
// numbers are and from which edge they count.
TEST(OutlineKeysTest, EachElementNamesKeysOfTheSettingsFile) {
  for (std::size_t i = 0; i < kOutlineElementCount; ++i) {
    for (std::string_view key : kOutlineElements[i].keys) {
      if (key.empty()) continue;
      const std::string_view bare = key.substr(0, key.find(':'));
      const bool known = std::any_of(std::begin(config::kHudSettingFields), std::end(config::kHudSettingFields),
                                     [&](const config::SettingField& field) { return field.key == bare; });
      EXPECT_TRUE(known) << kOutlineElements[i].id << ": " << key;
    }
  }
  struct Case {
    const char* key;
    const char* line;
  };
  for (const Case& c : {Case{"CLOCK_POSN", "CLOCK_POSN  x from right, y from top"},
                        Case{"STATS_BOX_POSN", "STATS_BOX_POSN  x from left, y from bottom"},
                        Case{"RADAR_POSN", "RADAR_POSN  x from left, y from top (bottom with RADAR_TOP 0)"},
                        Case{"TEXT_BOX_POSN:y", "TEXT_BOX_POSN  y from top"},
                        Case{"SUBTITLES_POSN_Y", "SUBTITLES_POSN_Y  y from bottom"},
                        Case{"HEALTH_SCALE", "HEALTH_SCALE  width, height"},
                        Case{"RADAR_WIDTH_HALF", "RADAR_WIDTH_HALF  half width"},
                        Case{"CLOCK_SCALE", "CLOCK_SCALE  text scale"},
                        Case{"WANTED_LEVEL_STAR_SPACE", "WANTED_LEVEL_STAR_SPACE  spacing"},
                        Case{"MISSIONTIMERS_PROGRESSBAR_OFFSET", "MISSIONTIMERS_PROGRESSBAR_OFFSET  x offset, y offset"},
                        Case{"RADAR_TOP", "RADAR_TOP  1 top left, 0 bottom left"}}) {
    EXPECT_EQ(OutlineKeyLine(c.key), c.line);
  }
}

}  // namespace
}  // namespace preview
