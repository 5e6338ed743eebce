// What the painter does to a picture before it is written: transparent
// texels take the colour of the texels that show nearest to them, pictures
// are packed into blocks that the decoder gives back closely, and PSNR
// measures the difference as the game would show it.
#include "compress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Bgra {
  std::uint8_t b, g, r, a;
};
Bytes Pixels(const std::vector<Bgra>& texels) {
  Bytes out;
  for (const Bgra& t : texels) out.insert(out.end(), {t.b, t.g, t.r, t.a});
  return out;
}

constexpr Bgra kClear = {0, 0, 0, 0};

TEST(BleedTransparent, GivesTransparentTexelsTheColourOfTheNearestThatShow) {
  const struct {
    const char* what;
    std::size_t width;
    std::vector<Bgra> before, after;
  } cases[] = {
      {"one row from a red texel", 3, {{0, 0, 255, 255}, kClear, kClear}, {{0, 0, 255, 255}, {0, 0, 255, 0}, {0, 0, 255, 0}}},
      {"between white and blue, weighted by alpha: (255 x 255 + 0 x 85) / 340 = 191",
       3,
       {{255, 255, 255, 255}, kClear, {255, 0, 0, 85}},
       {{255, 255, 255, 255}, {255, 191, 191, 0}, {255, 0, 0, 85}}},
      {"two steps away: the mean of the ring before, not weighted by alpha",
       5,
       {{0, 0, 200, 255}, kClear, kClear, kClear, {100, 0, 0, 51}},
       {{0, 0, 200, 255}, {0, 0, 200, 0}, {50, 0, 100, 0}, {100, 0, 0, 0}, {100, 0, 0, 51}}},
      {"a texel that barely shows takes its neighbourhood's colour: (255 x 255) / 256 = 254",
       3,
       {{255, 255, 255, 255}, {0, 0, 0, 1}, kClear},
       {{255, 255, 255, 255}, {254, 254, 254, 1}, {254, 254, 254, 0}}},
      {"nothing shows: left as it is", 2, {{1, 2, 3, 0}, {4, 5, 6, 0}}, {{1, 2, 3, 0}, {4, 5, 6, 0}}},
  };
  for (const auto& c : cases) {
    Bytes pixels = Pixels(c.before);
    txd::BleedTransparent(pixels.data(), c.width, c.before.size() / c.width);
    EXPECT_EQ(pixels, Pixels(c.after)) << c.what;
  }
}

// The picture packed, then decoded.
Bytes Packed(txd::Format format, const Bytes& pixels, std::size_t width, std::size_t height) {
  Bytes blocks(txd::LevelBytes(format, width, height));
  EXPECT_TRUE(txd::Compress(format, pixels.data(), width, height, blocks.data()));
  Bytes out(width * height * 4);
  EXPECT_TRUE(txd::DecodeLevel(format, width, height, blocks.data(), blocks.size(), txd::Channels::Bgra, out.data(),
                               out.size()));
  return out;
}

// A picture of 8 x 8: colours that 5:6:5 holds exactly, two to a block.
Bytes TwoColoursABlock() {
  std::vector<Bgra> texels;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool left = x % 4 < 2;
      texels.push_back(y < 4 ? (left ? Bgra{255, 255, 255, 255} : Bgra{0, 0, 0, 255})
                             : (left ? Bgra{0, 0, 255, 255} : Bgra{255, 0, 0, 255}));
    }
  }
  return Pixels(texels);
}

TEST(Compress, PacksExactColoursExactly) {
  const Bytes pixels = TwoColoursABlock();
  for (txd::Format format : {txd::Format::Dxt1, txd::Format::Dxt3, txd::Format::Dxt5}) {
    EXPECT_EQ(Packed(format, pixels, 8, 8), pixels) << txd::FormatName(format);
  }
}

// A ramp with a little noise, its colours near a line in each block: each
// channel stays within a sixth of the block's range (the texel lies between
// two of four colours on the line) and a 5-bit step, and DXT1 never uses its
// transparent colour.
TEST(Compress, KeepsOpaquePicturesOpaqueAndClose) {
  const std::size_t w = 32, h = 8;
  Bytes pixels;
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < w * h; ++i) {
    state = state * 1103515245 + 12345;
    const std::size_t noise = state >> 30;  // 0 to 3
    const std::size_t x = i % w;
    pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x * 8 + noise), static_cast<std::uint8_t>(x * 4 + noise),
                                 static_cast<std::uint8_t>(255 - x * 8 - noise), 255});
  }
  for (txd::Format format : {txd::Format::Dxt1, txd::Format::Dxt5}) {
    const Bytes decoded = Packed(format, pixels, w, h);
    int worst = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      if (i % 4 == 3) {
        EXPECT_EQ(decoded[i], 255) << txd::FormatName(format) << " texel " << i / 4;
        continue;
      }
      worst = std::max(worst, std::abs(decoded[i] - pixels[i]));
    }
    EXPECT_LE(worst, 16) << txd::FormatName(format);
  }
}

// Near-black noise, where a three-colour DXT1 block's transparent black
// would be the nearest colour for many texels: DXT1 keeps every texel opaque.
TEST(Compress, NeverUsesTheTransparentColourOfAnOpaquePicture) {
  const std::size_t w = 64, h = 64;
  Bytes pixels;
  std::uint32_t state = 99;
  for (std::size_t i = 0; i < w * h; ++i) {
    for (int c = 0; c < 3; ++c) {
      state = state * 1103515245 + 12345;
      pixels.push_back(static_cast<std::uint8_t>((state >> 16) % 12));
    }
    pixels.push_back(255);
  }
  const Bytes decoded = Packed(txd::Format::Dxt1, pixels, w, h);
  std::size_t transparent = 0;
  for (std::size_t i = 3; i < decoded.size(); i += 4) transparent += decoded[i] != 255 ? 1u : 0u;
  EXPECT_EQ(transparent, 0u);
}

TEST(Compress, KeepsAlphaToWhatEachFormatHolds) {
  // One block: alpha 0 to 255 in steps of 17 (what DXT3's 4 bits hold), white.
  std::vector<Bgra> texels;
  for (int i = 0; i < 16; ++i) texels.push_back({255, 255, 255, static_cast<std::uint8_t>(i * 17)});
  const Bytes ramp = Pixels(texels);
  const Bytes dxt3 = Packed(txd::Format::Dxt3, ramp, 4, 4);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(dxt3[i * 4 + 3], i * 17) << "DXT3 texel " << i;
  // DXT5 holds 8 steps between the block's lowest and highest alpha: within
  // a fourteenth of that range.
  const Bytes dxt5 = Packed(txd::Format::Dxt5, ramp, 4, 4);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(dxt5[i * 4 + 3], static_cast<double>(i * 17), 255.0 / 14) << "DXT5 texel " << i;
  EXPECT_EQ(dxt5[3], 0);
  EXPECT_EQ(dxt5[63], 255);
  // A hard edge beside soft texels: a block of six steps between 100 and 130
  // holds the soft ones within 2 and the clear and solid ones exactly, where
  // eight steps from 0 to 255 (36 apart) would miss them by up to 16.
  const std::uint8_t edge[16] = {0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 100, 110, 120, 130};
  texels.clear();
  for (std::uint8_t a : edge) texels.push_back({255, 255, 255, a});
  const Bytes hard = Packed(txd::Format::Dxt5, Pixels(texels), 4, 4);
  for (std::size_t i = 0; i < 16; ++i) {
    if (edge[i] == 0 || edge[i] == 255) EXPECT_EQ(hard[i * 4 + 3], edge[i]) << "DXT5 edge texel " << i;
    else EXPECT_NEAR(hard[i * 4 + 3], edge[i], 2) << "DXT5 edge texel " << i;
  }
  // 128 in 4 bits: (128 x 15 + 127) / 255 = 8, read back as 136.
  const Bytes half = Pixels(std::vector<Bgra>(16, Bgra{255, 255, 255, 128}));
  EXPECT_EQ(Packed(txd::Format::Dxt3, half, 4, 4)[3], 136);
  EXPECT_EQ(Packed(txd::Format::Dxt5, half, 4, 4)[3], 128);
  // What shows is colour times alpha: against 136 the white is stored as
  // 255 x 128 / 136 = 240, within what 5:6:5 and its thirds hold.
  const Bytes shown = Packed(txd::Format::Dxt3, half, 4, 4);
  for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(shown[c], 240, 2) << "channel " << c;
  EXPECT_EQ(Packed(txd::Format::Dxt5, half, 4, 4)[0], 255);
}

// Two blocks: black and white texels, then a column of transparent ones
// stored black; beside them an opaque grey of 165. Linear filtering blends
// each transparent texel with white and grey: about 210. Of its block's
// colours (0, 85, 170, 255) it takes white, 45 away, rather than 170, 40
// away but darker, which counts twice as far. Both blocks keep what shows.
TEST(Compress, GivesTransparentTexelsTheColourFilteringBlendsThemWith) {
  constexpr Bgra kBlack = {0, 0, 0, 255}, kWhite = {255, 255, 255, 255}, kGrey = {165, 165, 165, 255};
  std::vector<Bgra> texels;
  for (int y = 0; y < 4; ++y) texels.insert(texels.end(), {kBlack, kWhite, kWhite, kClear, kGrey, kGrey, kGrey, kGrey});
  for (txd::Format format : {txd::Format::Dxt3, txd::Format::Dxt5}) {
    const Bytes decoded = Packed(format, Pixels(texels), 8, 4);
    for (std::size_t y = 0; y < 4; ++y) {
      const std::uint8_t* row = &decoded[y * 8 * 4];
      EXPECT_EQ(Bytes(row, row + 12), Pixels({kBlack, kWhite, kWhite})) << txd::FormatName(format) << " row " << y;
      EXPECT_EQ(Bytes(row + 12, row + 16), Pixels({{255, 255, 255, 0}})) << txd::FormatName(format) << " row " << y;
      for (std::size_t x = 4; x < 8; ++x) EXPECT_NEAR(row[x * 4 + 1], 165, 3) << txd::FormatName(format) << " row " << y;
    }
  }
}

TEST(Compress, RefusesWhatItCannotPack) {
  const Bytes pixels(8 * 8 * 4, 255);
  Bytes out(256, 0);
  EXPECT_FALSE(txd::Compress(txd::Format::Dxt1, pixels.data(), 6, 8, out.data())) << "width 6";
  EXPECT_FALSE(txd::Compress(txd::Format::Dxt5, pixels.data(), 8, 2, out.data())) << "height 2";
  EXPECT_FALSE(txd::Compress(txd::Format::A8R8G8B8, pixels.data(), 8, 8, out.data())) << "not a block format";
  EXPECT_EQ(out, Bytes(256, 0));
}

TEST(Psnr, MeasuresWhatShows) {
  const struct {
    const char* what;
    std::vector<Bgra> painted, decoded;
    bool translucent;
    double db;
  } cases[] = {
      {"alike", {{1, 2, 3, 255}}, {{1, 2, 3, 255}}, false, INFINITY},
      {"one channel off by 1: MSE 1/3, 10 log10(3 x 255^2)", {{1, 2, 3, 255}}, {{1, 2, 4, 255}}, false, 52.9020},
      {"half-transparent white read as opaque: premultiplied 128 against 255, alpha too: 20 log10(255/127)",
       {{255, 255, 255, 128}},
       {{255, 255, 255, 255}},
       true,
       6.0546},
      {"the colour of transparent texels does not show", {{10, 20, 30, 0}}, {{200, 100, 50, 0}}, true, INFINITY},
  };
  for (const auto& c : cases) {
    const double db = txd::Psnr(Pixels(c.painted).data(), Pixels(c.decoded).data(), c.painted.size(), c.translucent);
    if (std::isinf(c.db)) EXPECT_TRUE(std::isinf(db)) << c.what << ": " << db;
    else EXPECT_NEAR(db, c.db, 0.001) << c.what;
  }
}

}  // namespace
