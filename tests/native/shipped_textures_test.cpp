// The three texture dictionaries in dist/Quillon, as a player installs them:
// every number the plug-in draws is there, in the game's visiting order, in a
// format the game loads; the pictures serve under white text; and painting
// them again gives the same bytes, as does the committed contact sheet.
#include "txd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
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
};

// Every number a drawing routine asks for, and the texture it must get.
const Drawn kDrawn[] = {
    {"menu_slider.txd", 0, "slider_knob"},
    {"menu_slider.txd", 1, "slider_fill"},
    {"menu_slider.txd", 2, "slider_track"},
    {"quillscs.txd", 0, "loading_coast"},
    {"quillscs.txd", 1, "loading_city"},
    {"quillscs.txd", 2, "loading_desert"},
    {"quillscs.txd", 3, "loading_mountains"},
    {"quillscs.txd", 4, "loading_bay"},
    {"quillscs.txd", 5, "loading_hills"},
    {"quillscs.txd", 7, "logo"},
    {"quillscs.txd", 8, "notice_background"},
    {"menu_background.txd", 0, "panel_main_menu"},
    {"menu_background.txd", 1, "panel_options"},
    {"menu_background.txd", 2, "panel_other"},
    {"menu_background.txd", 5, "panel_new_game"},
    {"menu_background.txd", 6, "panel_game_menu"},
    {"menu_background.txd", 7, "panel_language"},
    {"menu_background.txd", 8, "panel_brief"},
    {"menu_background.txd", 9, "background_drift"},
    {"menu_background.txd", 10, "background_overlay"},
};

// Numbers no one draws, which hold a transparent stand-in.
const Drawn kUnused[] = {
    {"quillscs.txd", 6, nullptr},
    {"menu_background.txd", 3, nullptr},
    {"menu_background.txd", 4, nullptr},
};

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
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_FALSE(bytes_[i].empty()) << Shipped(kFiles[i]) << " is missing: `make` paints it";
    EXPECT_EQ(result_[i].error, txd::Error::None) << kFiles[i] << ": " << txd::ErrorText(result_[i].error);
    EXPECT_EQ(dictionaries_[i].count, counts[i]) << kFiles[i];
    EXPECT_LT(bytes_[i].size(), 4u << 20) << kFiles[i];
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
    for (std::size_t i = 3; i < texture->pixelBytes; i += 4) EXPECT_EQ(texture->pixels[i], 0);
  }
}

// The header values of a plain 32-bit texture the game's driver loads, and
// names the game's lookups can hold and tell apart.
TEST_F(ShippedTextures, EveryTextureHasTheFormatTheGameLoads) {
  for (std::size_t f = 0; f < 3; ++f) {
    const txd::Dictionary& d = dictionaries_[f];
    EXPECT_EQ(d.stamp, 0x1803FFFFu);
    EXPECT_EQ(d.deviceId, 2);
    for (std::size_t i = 0; i < d.count; ++i) {
      const txd::Texture& t = d.textures[i];
      const std::string where = std::string(kFiles[f]) + " " + t.name;
      bool translucent = false;
      for (std::size_t p = 3; p < t.pixelBytes; p += 4) translucent = translucent || t.pixels[p] != 255;
      const struct {
        const char* field;
        std::uint32_t actual, expected;
      } fields[] = {
          {"platform", t.platform, 9},
          {"filter word", t.filter, 0x1102},
          {"raster format", t.rasterFormat, 0x0500},
          {"D3D format", t.d3dFormat, 21},
          {"depth", t.depth, 32},
          {"levels", t.levels, 1},
          {"raster type", t.rasterType, 4},
          {"flags", t.flags, translucent ? 1u : 0u},
          {"native chunk stamp", t.nativeStamp, 0x1803FFFF},
          {"struct chunk stamp", t.structStamp, 0x1803FFFF},
          {"level bytes", static_cast<std::uint32_t>(t.pixelBytes), t.width * t.height * 4u},
      };
      for (const auto& field : fields) EXPECT_EQ(field.actual, field.expected) << where << ": " << field.field;
      EXPECT_LE(t.width, 1024) << where;
      EXPECT_LE(t.height, 1024) << where;
      EXPECT_EQ(t.width & (t.width - 1), 0) << where;
      EXPECT_EQ(t.height & (t.height - 1), 0) << where;
      EXPECT_STREQ(t.maskName, "") << where;
      for (std::size_t j = 0; j < i; ++j) EXPECT_STRCASENE(t.name, d.textures[j].name) << where;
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
      expected += 12 + 12 + (88 + 4 + t.width * t.height * 4u) + 12;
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
  double darkest = 100;  // the lowest contrast found
  for (std::size_t p = 0; p < notice->pixelBytes; p += 4) {
    const double l = Luminance(notice->pixels[p + 2] / 255.0, notice->pixels[p + 1] / 255.0, notice->pixels[p] / 255.0);
    darkest = std::min(darkest, WhiteContrast(l));
  }
  EXPECT_GE(darkest, 4.5) << "notice background";

  double brightest = 0;  // the drifting picture's brightest channel, at alpha 40
  for (std::size_t p = 0; p < drift->pixelBytes; p += 4) {
    for (int c = 0; c < 3; ++c) brightest = std::max(brightest, drift->pixels[p + static_cast<std::size_t>(c)] / 255.0);
  }
  const double under = brightest * 40 / 255;
  darkest = 100;
  double coverage = 0;
  for (std::size_t p = 0; p < overlay->pixelBytes; p += 4) {
    const double a = overlay->pixels[p + 3] / 255.0 * 250 / 255;
    coverage += a;
    double rgb[3];
    for (int c = 0; c < 3; ++c) rgb[c] = overlay->pixels[p + 2 - static_cast<std::size_t>(c)] / 255.0 * a + under * (1 - a);
    darkest = std::min(darkest, WhiteContrast(Luminance(rgb[0], rgb[1], rgb[2])));
  }
  EXPECT_GE(darkest, 4.5) << "menu under the overlay";
  coverage /= static_cast<double>(overlay->pixelBytes / 4);
  EXPECT_GT(coverage, 0.3) << "the overlay is a veil, not a clear pane";
  EXPECT_LT(coverage, 0.95) << "the drifting picture still shows through";
}

// Painting again, in this build, gives the shipped files byte for byte, and
// the tool's contact sheet of them is the committed one.
TEST_F(ShippedTextures, PaintingAgainReproducesTheFilesAndTheSheet) {
  const std::string scratch = QUILLON_SCRATCH_DIR;
  ASSERT_EQ(std::system(("rm -rf '" + scratch + "' && mkdir -p '" + scratch + "'").c_str()), 0);
  ASSERT_EQ(std::system(("'" QUILLON_PAINTER "' '" + scratch + "'").c_str()), 0);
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

}  // namespace
