// The three texture dictionaries in dist/Quillon, as a player installs them:
// every number the plug-in draws is there, in the game's visiting order, in a
// format the game loads, at its size, without dark fringes; the pictures
// serve under white text; and painting them again gives the same bytes, as
// does the committed contact sheet.
#include "txd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

const char* const kFiles[] = {"menu_slider.txd", "quillscs.txd", "menu_background.txd"};

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Shipped(const char* file) { return std::string(QUILLON_DIST_DIR "/Quillon/") + file; }

struct Drawn {
  const char* file;
  unsigned number;
  const char* name;
  bool screen;  // drawn over the whole screen or more: clamped at its edges
};

// Every number a drawing routine asks for, and the texture it must get.
const Drawn kDrawn[] = {
    {"menu_slider.txd", 0, "slider_knob", false},
    {"menu_slider.txd", 1, "slider_fill", false},
    {"menu_slider.txd", 2, "slider_track", false},
    {"quillscs.txd", 0, "loading_coast", true},
    {"quillscs.txd", 1, "loading_city", true},
    {"quillscs.txd", 2, "loading_desert", true},
    {"quillscs.txd", 3, "loading_mountains", true},
    {"quillscs.txd", 4, "loading_bay", true},
    {"quillscs.txd", 5, "loading_hills", true},
    {"quillscs.txd", 7, "logo", false},
    {"quillscs.txd", 8, "notice_background", true},
    {"menu_background.txd", 0, "panel_main_menu", false},
    {"menu_background.txd", 1, "panel_options", false},
    {"menu_background.txd", 2, "panel_other", false},
    {"menu_background.txd", 5, "panel_new_game", false},
    {"menu_background.txd", 6, "panel_game_menu", false},
    {"menu_background.txd", 7, "panel_language", false},
    {"menu_background.txd", 8, "panel_brief", false},
    {"menu_background.txd", 9, "background_drift", true},
    {"menu_background.txd", 10, "background_overlay", true},
};

// Numbers no one draws, which hold a transparent stand-in.
const Drawn kUnused[] = {
    {"quillscs.txd", 6, nullptr, false},
    {"menu_background.txd", 3, nullptr, false},
    {"menu_background.txd", 4, nullptr, false},
};

// The pictures stretched over a 1920-pixel screen: at least 1024 x 512.
const Drawn kLargePictures[] = {
    {"quillscs.txd", 0, "loading_coast", true},     {"quillscs.txd", 1, "loading_city", true},
    {"quillscs.txd", 2, "loading_desert", true},    {"quillscs.txd", 3, "loading_mountains", true},
    {"quillscs.txd", 4, "loading_bay", true},       {"quillscs.txd", 5, "loading_hills", true},
    {"quillscs.txd", 8, "notice_background", true},
};

// Straight-alpha R, G, B, A texels of a texture, decoded.
Bytes Texels(const txd::Texture& texture) {
  Bytes out(txd::DecodedBytes(texture));
  EXPECT_TRUE(txd::Decode(texture, txd::Channels::Rgba, out.data(), out.size())) << texture.name;
  return out;
}

// The layouts the shipped files may use, with the header values the game's
// driver needs for each: 32-bit A8R8G8B8, or opaque DXT1 or DXT5 blocks.
struct Layout {
  std::uint32_t d3dFormat;
  std::uint32_t raster;
  std::uint8_t depth;
  std::uint8_t opaqueFlags, translucentFlags;  // 0xFF: not allowed
  std::size_t blockBytes;                      // 0: 4 bytes a pixel
};
constexpr Layout kLayouts[] = {
    {21, 0x0500, 32, 0x00, 0x01, 0},
    {0x31545844, 0x0200, 16, 0x08, 0xFF, 8},   // "DXT1"
    {0x35545844, 0x0300, 16, 0x09, 0x09, 16},  // "DXT5"
};
const Layout* LayoutOf(const txd::Texture& t) {
  for (const Layout& layout : kLayouts) {
    if (layout.d3dFormat == t.d3dFormat) return &layout;
  }
  return nullptr;
}
std::size_t LevelBytes(const txd::Texture& t) {
  const Layout* layout = LayoutOf(t);
  if (layout == nullptr) return 0;
  if (layout->blockBytes == 0) return t.width * t.height * 4u;
  return (t.width / 4u) * (t.height / 4u) * layout->blockBytes;
}

class ShippedTextures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (std::size_t i = 0; i < 3; ++i) {
      bytes_[i] = ReadBytes(Shipped(kFiles[i]));
      result_[i] = txd::Read(bytes_[i].data(), bytes_[i].size(), dictionaries_[i]);
    }
  }
  static std::size_t Index(const std::string& file) {
    for (std::size_t i = 0; i < 3; ++i) {
      if (file == kFiles[i]) return i;
    }
    return 0;
  }
  // Texture `number` as the game numbers it: it visits the file backwards.
  static const txd::Texture* Numbered(const std::string& file, unsigned number) {
    const txd::Dictionary& d = dictionaries_[Index(file)];
    return number < d.count ? &d.textures[d.count - 1 - number] : nullptr;
  }

  static Bytes bytes_[3];
  static txd::ReadResult result_[3];
  static txd::Dictionary dictionaries_[3];
};
Bytes ShippedTextures::bytes_[3];
txd::ReadResult ShippedTextures::result_[3];
txd::Dictionary ShippedTextures::dictionaries_[3];

TEST_F(ShippedTextures, EachFileReadsWhole) {
  const std::size_t counts[] = {3, 9, 11};
  std::size_t total = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_FALSE(bytes_[i].empty()) << Shipped(kFiles[i]) << " is missing: `make` paints it";
    EXPECT_EQ(result_[i].error, txd::Error::None) << kFiles[i] << ": " << txd::ErrorText(result_[i].error);
    EXPECT_EQ(dictionaries_[i].count, counts[i]) << kFiles[i];
    total += bytes_[i].size();
  }
  EXPECT_LE(total, 3000000u) << "all three dictionaries together";
}

TEST_F(ShippedTextures, LargePicturesHaveTheirSize) {
  for (const Drawn& drawn : kLargePictures) {
    const txd::Texture* texture = Numbered(drawn.file, drawn.number);
    ASSERT_NE(texture, nullptr) << drawn.name;
    EXPECT_GE(texture->width, 1024) << drawn.name;
    EXPECT_GE(texture->height, 512) << drawn.name;
  }
}

TEST_F(ShippedTextures, EveryDrawnNumberGivesItsTexture) {
  for (const Drawn& drawn : kDrawn) {
    const txd::Texture* texture = Numbered(drawn.file, drawn.number);
    ASSERT_NE(texture, nullptr) << drawn.file << " " << drawn.number;
    EXPECT_STREQ(texture->name, drawn.name) << drawn.file << " " << drawn.number;
  }
}

TEST_F(ShippedTextures, UnusedNumbersHoldASmallTransparentTexture) {
  for (const Drawn& unused : kUnused) {
    const txd::Texture* texture = Numbered(unused.file, unused.number);
    ASSERT_NE(texture, nullptr) << unused.file << " " << unused.number;
    EXPECT_LE(texture->width * texture->height, 16) << unused.file << " " << unused.number;
    const Bytes texels = Texels(*texture);
    for (std::size_t i = 3; i < texels.size(); i += 4) EXPECT_EQ(texels[i], 0);
  }
}

// The header values the game's driver needs for each texture's format, the
// addressing its use asks for, and names the game's lookups can hold and
// tell apart.
TEST_F(ShippedTextures, EveryTextureHasTheFormatTheGameLoads) {
  for (std::size_t f = 0; f < 3; ++f) {
    const txd::Dictionary& d = dictionaries_[f];
    EXPECT_EQ(d.stamp, 0x1803FFFFu);
    EXPECT_EQ(d.deviceId, 2);
    for (std::size_t i = 0; i < d.count; ++i) {
      const txd::Texture& t = d.textures[i];
      const std::string where = std::string(kFiles[f]) + " " + t.name;
      const Layout* layout = LayoutOf(t);
      ASSERT_NE(layout, nullptr) << where << ": D3D format " << t.d3dFormat;
      const Bytes texels = Texels(t);
      bool translucent = false;
      for (std::size_t p = 3; p < texels.size(); p += 4) translucent = translucent || texels[p] != 255;
      bool screen = false;
      for (const Drawn& drawn : kDrawn) screen = screen || (drawn.file == std::string(kFiles[f]) && drawn.name == std::string(t.name) && drawn.screen);
      const struct {
        const char* field;
        std::uint32_t actual, expected;
      } fields[] = {
          {"platform", t.platform, 9},
          {"filter word", t.filter, screen ? 0x3302u : 0x1102u},
          {"raster format", t.rasterFormat, layout->raster},
          {"depth", t.depth, layout->depth},
          {"levels", t.levels, 1},
          {"raster type", t.rasterType, 4},
          {"flags", t.flags, translucent ? layout->translucentFlags : layout->opaqueFlags},
          {"native chunk stamp", t.nativeStamp, 0x1803FFFF},
          {"struct chunk stamp", t.structStamp, 0x1803FFFF},
          {"level bytes", static_cast<std::uint32_t>(t.pixelBytes), static_cast<std::uint32_t>(LevelBytes(t))},
      };
      for (const auto& field : fields) EXPECT_EQ(field.actual, field.expected) << where << ": " << field.field;
      EXPECT_LE(t.width, 2048) << where;
      EXPECT_LE(t.height, 2048) << where;
      EXPECT_EQ(t.width & (t.width - 1), 0) << where;
      EXPECT_EQ(t.height & (t.height - 1), 0) << where;
      if (layout->blockBytes != 0) {
        EXPECT_EQ(t.width % 4, 0) << where;
        EXPECT_EQ(t.height % 4, 0) << where;
      }
      EXPECT_STREQ(t.maskName, "") << where;
      for (std::size_t j = 0; j < i; ++j) EXPECT_STRCASENE(t.name, d.textures[j].name) << where;
    }
  }
}

// Linear filtering blends a transparent texel with its neighbours that show:
// none may be visibly darker than their mean weighted by alpha, as one stored
// black would be. Packed into blocks, a few are darker by up to 15 levels of
// luminance (the slider track's rim), which their neighbours' own partial
// alpha hides.
TEST_F(ShippedTextures, TransparentTexelsCastNoDarkFringe) {
  for (std::size_t f = 0; f < 3; ++f) {
    for (std::size_t i = 0; i < dictionaries_[f].count; ++i) {
      const txd::Texture& t = dictionaries_[f].textures[i];
      const Bytes texels = Texels(t);
      auto luminance = [&texels](std::size_t n) {
        return 0.299 * texels[n * 4] + 0.587 * texels[n * 4 + 1] + 0.114 * texels[n * 4 + 2];
      };
      std::size_t fringes = 0;
      for (std::size_t y = 0; y < t.height; ++y) {
        for (std::size_t x = 0; x < t.width; ++x) {
          if (texels[(y * t.width + x) * 4 + 3] != 0) continue;
          double blended = 0, alpha = 0;
          for (std::size_t ny = y == 0 ? 0 : y - 1; ny <= y + 1 && ny < t.height; ++ny) {
            for (std::size_t nx = x == 0 ? 0 : x - 1; nx <= x + 1 && nx < t.width; ++nx) {
              const std::size_t n = ny * t.width + nx;
              blended += texels[n * 4 + 3] * luminance(n);
              alpha += texels[n * 4 + 3];
            }
          }
          if (alpha > 0 && luminance(y * t.width + x) < blended / alpha - 15) ++fringes;
        }
      }
      EXPECT_EQ(fringes, 0u) << kFiles[f] << " " << t.name;
    }
  }
}

// Walks the chunks itself: every chunk carries the game's stamp, and the
// sizes add up as the format's rules say.
TEST_F(ShippedTextures, ChunkSizesAddUpAndEveryChunkIsStamped) {
  for (std::size_t f = 0; f < 3; ++f) {
    const Bytes& b = bytes_[f];
    ASSERT_GT(b.size(), 40u);
    auto u32 = [&b](std::size_t at) {
      return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | static_cast<std::uint32_t>(b[at + 3]) << 24;
    };
    std::size_t expected = 12 + 16 + 12;  // dictionary header, its struct, the trailing extension
    for (std::size_t i = 0; i < dictionaries_[f].count; ++i) {
      const txd::Texture& t = dictionaries_[f].textures[i];
      expected += 12 + 12 + (88 + 4 + LevelBytes(t)) + 12;
    }
    EXPECT_EQ(b.size(), expected) << kFiles[f];
    EXPECT_EQ(u32(4), b.size() - 12) << kFiles[f];
    std::size_t chunks = 0;
    for (std::size_t at = 12; at + 12 <= b.size();) {  // the dictionary's children and the textures' children
      EXPECT_EQ(u32(at + 8), 0x1803FFFFu) << kFiles[f] << " chunk at " << at;
      ++chunks;
      at += u32(at) == 0x15 ? 12 : 12 + u32(at + 4);
    }
    EXPECT_EQ(chunks, 2 + 3 * dictionaries_[f].count) << kFiles[f];
  }
}

// Relative luminance of sRGB bytes, and the contrast of white over it.
double Channel(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(double r, double g, double b) { return 0.2126 * Channel(r) + 0.7152 * Channel(g) + 0.0722 * Channel(b); }
double WhiteContrast(double luminance) { return 1.05 / (luminance + 0.05); }

// White notice text lies on the notice background; the menu's white text on
// the overlay (drawn with alpha 250), over the drifting picture (alpha 40 at
// most) over black. Everywhere, white text keeps a contrast of 4.5:1.
TEST_F(ShippedTextures, WhiteTextReadsOnTheNoticeBackgroundAndTheMenu) {
  const txd::Texture* notice = Numbered("quillscs.txd", 8);
  const txd::Texture* overlay = Numbered("menu_background.txd", 10);
  const txd::Texture* drift = Numbered("menu_background.txd", 9);
  ASSERT_TRUE(notice && overlay && drift);
  const Bytes noticeTexels = Texels(*notice), overlayTexels = Texels(*overlay), driftTexels = Texels(*drift);
  double darkest = 100;  // the lowest contrast found
  for (std::size_t p = 0; p < noticeTexels.size(); p += 4) {
    const double l = Luminance(noticeTexels[p] / 255.0, noticeTexels[p + 1] / 255.0, noticeTexels[p + 2] / 255.0);
    darkest = std::min(darkest, WhiteContrast(l));
  }
  EXPECT_GE(darkest, 4.5) << "notice background";

  double brightest = 0;  // the drifting picture's brightest channel, at alpha 40
  for (std::size_t p = 0; p < driftTexels.size(); p += 4) {
    for (std::size_t c = 0; c < 3; ++c) brightest = std::max(brightest, driftTexels[p + c] / 255.0);
  }
  const double under = brightest * 40 / 255;
  darkest = 100;
  double coverage = 0;
  for (std::size_t p = 0; p < overlayTexels.size(); p += 4) {
    const double a = overlayTexels[p + 3] / 255.0 * 250 / 255;
    coverage += a;
    double rgb[3];
    for (std::size_t c = 0; c < 3; ++c) rgb[c] = overlayTexels[p + c] / 255.0 * a + under * (1 - a);
    darkest = std::min(darkest, WhiteContrast(Luminance(rgb[0], rgb[1], rgb[2])));
  }
  EXPECT_GE(darkest, 4.5) << "menu under the overlay";
  coverage /= static_cast<double>(overlayTexels.size() / 4);
  EXPECT_GT(coverage, 0.3) << "the overlay is a veil, not a clear pane";
  EXPECT_LT(coverage, 0.95) << "the drifting picture still shows through";
}

// The painter, run again in this build into a scratch folder, once: its
// report, or empty when it failed.
const std::string& PaintAgain() {
  static const std::string report = [] {
    const std::string scratch = QUILLON_SCRATCH_DIR;
    if (std::system(("rm -rf '" + scratch + "' && mkdir -p '" + scratch + "'").c_str()) != 0) return std::string();
    if (std::system(("'" QUILLON_PAINTER "' '" + scratch + "' > '" + scratch + "/report.txt'").c_str()) != 0) {
      return std::string();
    }
    std::ifstream in(scratch + "/report.txt");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  return report;
}

// Painting again, in this build, gives the shipped files byte for byte, and
// the tool's contact sheet of them is the committed one.
TEST_F(ShippedTextures, PaintingAgainReproducesTheFilesAndTheSheet) {
  ASSERT_FALSE(PaintAgain().empty());
  const std::string scratch = QUILLON_SCRATCH_DIR;
  std::string sheetCommand = "'" QUILLON_TXD_TOOL "' --sheet '" + scratch + "/textures.png'";
  for (const char* file : kFiles) {
    EXPECT_EQ(ReadBytes(scratch + "/" + file), ReadBytes(Shipped(file))) << file;
    sheetCommand += " '" + scratch + "/" + file + "'";
  }
  ASSERT_EQ(std::system(sheetCommand.c_str()), 0);
  const Bytes sheet = ReadBytes(scratch + "/textures.png");
  EXPECT_FALSE(sheet.empty());
  EXPECT_TRUE(sheet == ReadBytes(QUILLON_SOURCE_DIR "/docs/textures.png"))
      << "docs/textures.png differs from the sheet of the painted files: renew it with "
         "`cmake --build --preset tools --target sheet`";
}

// The painter measures each packed texture against the painted one and keeps
// it packed only at its goal: 42 dB for the sharp shapes of the logo and the
// menu's panels with their emblems and text, 38 dB for the rest. Its report
// holds each texture to the goal of its kind, and every one is packed.
TEST_F(ShippedTextures, EveryTextureIsPackedAtTheGoalOfItsKind) {
  const struct {
    const char* name;
    double goalDb;
  } goals[] = {
      {"slider_knob", 38},       {"slider_fill", 38},        {"slider_track", 38},
      {"loading_coast", 38},     {"loading_city", 38},       {"loading_desert", 38},
      {"loading_mountains", 38}, {"loading_bay", 38},        {"loading_hills", 38},
      {"logo", 42},              {"notice_background", 38},  {"panel_main_menu", 42},
      {"panel_options", 42},     {"panel_other", 42},        {"panel_new_game", 42},
      {"panel_game_menu", 42},   {"panel_language", 42},     {"panel_brief", 42},
      {"background_drift", 38},  {"background_overlay", 38},
  };
  std::istringstream report(PaintAgain());
  ASSERT_FALSE(report.str().empty());
  std::size_t found = 0;
  for (std::string line; std::getline(report, line);) {
    // "  7 logo   256 x 256  DXT5   65536 bytes   DXT5 42.1 dB (goal 42 dB)..."
    char name[32], stored[8], packed[8];
    double db = 0, goal = 0;
    if (std::sscanf(line.c_str(), " %*u %31s %*u x %*u %7s %*u bytes %7s %lf dB (goal %lf dB)", name, stored, packed,
                    &db, &goal) != 5) {
      continue;
    }
    for (const auto& g : goals) {
      if (g.name != std::string(name)) continue;
      ++found;
      EXPECT_EQ(goal, g.goalDb) << line;
      EXPECT_GE(db, g.goalDb) << line;
      EXPECT_STREQ(stored, packed) << line;
    }
  }
  EXPECT_EQ(found, std::size(goals));
}

}  // namespace
