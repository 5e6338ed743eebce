#include "compress.h"

#include <stb_dxt.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace txd {

namespace {

// Texels of less alpha keep their colour only as exactly as their alpha
// allows (the painter's pixels are premultiplied bytes).
constexpr std::uint8_t kClearAlpha = 16;

// Calls visit(n) for the texel `at` and each of its up to 8 neighbours.
template <typename Visit>
void Neighbourhood(std::size_t at, std::size_t width, std::size_t height, Visit visit) {
  const std::size_t x = at % width, y = at / width;
  for (std::size_t ny = y > 0 ? y - 1 : 0; ny <= y + 1 && ny < height; ++ny) {
    for (std::size_t nx = x > 0 ? x - 1 : 0; nx <= x + 1 && nx < width; ++nx) visit(ny * width + nx);
  }
}

// The colour of texel `at` in `to`: the mean colour of `from` over its
// neighbourhood, each texel weighted by weight(n).
template <typename Weight>
void MeanColour(const std::uint8_t* from, std::uint8_t* to, std::size_t at, std::size_t width, std::size_t height,
                Weight weight) {
  std::uint64_t sum[3] = {0, 0, 0}, total = 0;
  Neighbourhood(at, width, height, [&](std::size_t n) {
    const std::uint64_t w = weight(n);
    for (std::size_t c = 0; c < 3; ++c) sum[c] += from[n * 4 + c] * w;
    total += w;
  });
  for (std::size_t c = 0; c < 3; ++c) to[at * 4 + c] = static_cast<std::uint8_t>((sum[c] + total / 2) / total);
}

// ---- Refining a colour block ---------------------------------------------------
// stb's colour blocks come from the principal axis and a projection onto it.
// Each is refined here against the decoder's own colours: every texel takes
// the colour of its block nearest to it, and the end points move one step of
// 5:6:5 at a time while that lowers the block's weighted squared error.

struct Texel {
  int c[3];    // R, G, B
  int weight;  // how much its error counts
};

// The block's error with end points c0, c1 and, in `indices`, the nearest
// colour of each texel. DXT1 with c0 <= c1 holds three colours and a
// transparent one, which an opaque block does not use.
std::uint64_t BlockError(const Texel texels[16], std::uint32_t c0, std::uint32_t c1, Format format,
                         std::uint32_t& indices) {
  const bool four = format != Format::Dxt1 || c0 > c1;
  std::uint8_t palette[4][4];
  BlockPalette(format, static_cast<std::uint16_t>(c0), static_cast<std::uint16_t>(c1), palette);
  std::uint64_t total = 0;
  indices = 0;
  for (int i = 0; i < 16; ++i) {
    std::uint64_t best = ~std::uint64_t{0};
    std::uint32_t bestIndex = 0;
    for (std::uint32_t k = 0; k < (four ? 4u : 3u); ++k) {
      std::uint64_t e = 0;
      for (int c = 0; c < 3; ++c) {
        const int d = texels[i].c[c] - palette[k][c];
        e += static_cast<std::uint64_t>(d * d);
      }
      if (e < best) {
        best = e;
        bestIndex = k;
      }
    }
    total += best * static_cast<std::uint64_t>(texels[i].weight);
    indices |= bestIndex << (2 * i);
  }
  return total;
}

void RefineColourBlock(const Texel texels[16], Format format, std::uint8_t* block) {
  std::uint32_t ends[2] = {static_cast<std::uint32_t>(block[0] | block[1] << 8),
                           static_cast<std::uint32_t>(block[2] | block[3] << 8)};
  std::uint32_t indices = 0;
  std::uint64_t best = BlockError(texels, ends[0], ends[1], format, indices);
  constexpr int kFields[3][2] = {{11, 5}, {5, 6}, {0, 5}};
  for (bool improved = true; improved && best != 0;) {
    improved = false;
    for (int end = 0; end < 2; ++end) {
      for (const auto& field : kFields) {
        for (int step : {-1, 1}) {
          const std::uint32_t mask = ((1u << field[1]) - 1) << field[0];
          const int value = static_cast<int>((ends[end] & mask) >> field[0]) + step;
          if (value < 0 || value >= (1 << field[1])) continue;
          std::uint32_t candidate[2] = {ends[0], ends[1]};
          candidate[end] = (candidate[end] & ~mask) | static_cast<std::uint32_t>(value) << field[0];
          std::uint32_t candidateIndices = 0;
          const std::uint64_t e = BlockError(texels, candidate[0], candidate[1], format, candidateIndices);
          if (e < best) {
            best = e;
            ends[0] = candidate[0];
            ends[1] = candidate[1];
            improved = true;
          }
        }
      }
    }
  }
  BlockError(texels, ends[0], ends[1], format, indices);
  const std::uint32_t words[2] = {ends[0] | ends[1] << 16, indices};
  for (int w = 0; w < 2; ++w) {
    for (int b = 0; b < 4; ++b) block[w * 4 + b] = static_cast<std::uint8_t>(words[w] >> (8 * b));
  }
}

// ---- Packing a DXT5 alpha block -------------------------------------------------
// Each texel takes the nearest of the block's eight alphas. Both kinds of
// block are tried: eight steps between the end points, and six steps between
// them with 0 and 255 besides, which keeps a hard edge between clear and
// solid texels exact while the steps serve the edge's soft texels. The end
// points are searched near the lowest and highest alpha of the texels they
// serve; the block of least weighted squared error is kept. Clear and solid
// texels decode as painted in either kind.

std::uint64_t AlphaError(const int alpha[16], const int weight[16], std::uint8_t a0, std::uint8_t a1,
                         std::uint64_t& indices) {
  std::uint8_t palette[8];
  AlphaPalette(a0, a1, palette);
  std::uint64_t total = 0;
  indices = 0;
  for (int i = 0; i < 16; ++i) {
    int best = 1 << 30;
    std::uint64_t bestIndex = 0;
    for (std::uint64_t k = 0; k < 8; ++k) {
      const int d = alpha[i] - palette[k];
      if (d * d < best) {
        best = d * d;
        bestIndex = k;
      }
    }
    total += static_cast<std::uint64_t>(best) * static_cast<std::uint64_t>(weight[i]);
    indices |= bestIndex << (3 * i);
  }
  return total;
}

void PackAlphaBlock(const int alpha[16], const int weight[16], std::uint8_t* block) {
  constexpr int kReach = 8;  // how far inwards from the texels' range the end points are tried
  int low = 255, high = 0, innerLow = 255, innerHigh = 0;
  for (int i = 0; i < 16; ++i) {
    low = std::min(low, alpha[i]);
    high = std::max(high, alpha[i]);
    if (alpha[i] != 0 && alpha[i] != 255) {
      innerLow = std::min(innerLow, alpha[i]);
      innerHigh = std::max(innerHigh, alpha[i]);
    }
  }
  if (innerLow > innerHigh) innerLow = innerHigh = 0;  // only 0 and 255: six steps hold them exactly
  std::uint64_t best = ~std::uint64_t{0}, bestIndices = 0;
  std::uint8_t ends[2] = {0, 0};
  auto consider = [&](int a0, int a1) {
    std::uint64_t indices = 0;
    const std::uint64_t e =
        AlphaError(alpha, weight, static_cast<std::uint8_t>(a0), static_cast<std::uint8_t>(a1), indices);
    if (e < best) {
      best = e;
      bestIndices = indices;
      ends[0] = static_cast<std::uint8_t>(a0);
      ends[1] = static_cast<std::uint8_t>(a1);
    }
  };
  // Eight steps, a0 > a1: an end point at 0 or 255 stays, so that clear
  // texels stay clear and solid ones solid.
  const int highReach = high == 255 ? 0 : kReach, lowReach = low == 0 ? 0 : kReach;
  for (int a0 = high; a0 >= high - highReach; --a0) {
    for (int a1 = low; a1 <= low + lowReach && a1 < a0; ++a1) consider(a0, a1);
  }
  for (int a0 = innerLow; a0 <= innerLow + kReach && a0 <= 255; ++a0) {  // six steps: a0 <= a1
    for (int a1 = innerHigh; a1 >= innerHigh - kReach && a1 >= a0; --a1) consider(a0, a1);
  }
  block[0] = ends[0];
  block[1] = ends[1];
  for (int b = 0; b < 6; ++b) block[2 + b] = static_cast<std::uint8_t>(bestIndices >> (8 * b));
}

// Linear filtering blends a transparent texel with the texels beside it
// that show, so its colour, which never shows by itself, is the one of its
// block's four closest to theirs: the mean of its 8 neighbours as decoded,
// weighted by their alpha. Closest in R, G and B, where a darker colour
// counts as twice as far: a dark rim round a bright shape is what shows, a
// slightly brighter one reads as its edge. Texels without a neighbour that
// shows keep theirs.
void MatchClearTexels(Format format, std::size_t width, std::size_t height, std::uint8_t* blocks) {
  std::vector<std::uint8_t> decoded(width * height * 4);
  DecodeLevel(format, width, height, blocks, LevelBytes(format, width, height), Channels::Rgba, decoded.data(),
              decoded.size());
  std::vector<std::uint8_t> target(decoded);
  constexpr std::int64_t kLuminance[3] = {299, 587, 114};  // thousandths, R, G, B
  for (std::size_t top = 0; top < height; top += 4) {
    for (std::size_t left = 0; left < width; left += 4, blocks += 16) {
      std::uint8_t* colours = blocks + 8;
      std::uint8_t palette[4][4];
      BlockPalette(format, static_cast<std::uint16_t>(colours[0] | colours[1] << 8),
                   static_cast<std::uint16_t>(colours[2] | colours[3] << 8), palette);
      for (std::size_t i = 0; i < 16; ++i) {
        const std::size_t at = (top + i / 4) * width + left + i % 4;
        if (decoded[at * 4 + 3] != 0) continue;
        bool shown = false;
        Neighbourhood(at, width, height, [&](std::size_t n) { shown = shown || decoded[n * 4 + 3] != 0; });
        if (!shown) continue;
        MeanColour(decoded.data(), target.data(), at, width, height,
                   [&decoded](std::size_t n) { return decoded[n * 4 + 3]; });
        std::int64_t best = std::numeric_limits<std::int64_t>::max();
        std::uint8_t bestIndex = 0;
        for (std::uint8_t k = 0; k < 4; ++k) {
          std::int64_t squares = 0, shortfall = 0;  // of luminance, in thousandths of a level
          for (std::size_t c = 0; c < 3; ++c) {
            const std::int64_t d = target[at * 4 + c] - palette[k][c];
            squares += d * d;
            shortfall += kLuminance[c] * d;
          }
          const std::int64_t e = shortfall > 0 ? 4 * squares : squares;  // a darker colour counts twice as far
          if (e < best) {
            best = e;
            bestIndex = k;
          }
        }
        std::uint8_t& row = colours[4 + i / 4];
        const unsigned shift = 2 * (i % 4);
        row = static_cast<std::uint8_t>((row & ~(3u << shift)) | static_cast<unsigned>(bestIndex) << shift);
      }
    }
  }
}

}  // namespace

void BleedTransparent(std::uint8_t* bgra, std::size_t width, std::size_t height) {
  const std::size_t count = width * height;
  const std::vector<std::uint8_t> painted(bgra, bgra + count * 4);
  for (std::size_t at = 0; at < count; ++at) {
    const std::uint8_t alpha = painted[at * 4 + 3];
    if (alpha == 0 || alpha >= kClearAlpha) continue;
    MeanColour(painted.data(), bgra, at, width, height, [&painted](std::size_t n) { return painted[n * 4 + 3]; });
  }
  // Rings outwards from the texels that show: each texel of ring n takes the
  // mean of its neighbours in ring n - 1 (in ring 0 weighted by alpha).
  constexpr std::uint32_t kUnreached = std::numeric_limits<std::uint32_t>::max();
  std::vector<std::uint32_t> ring(count, kUnreached);
  std::vector<std::size_t> frontier, next;
  for (std::size_t at = 0; at < count; ++at) {
    if (bgra[at * 4 + 3] != 0) {
      ring[at] = 0;
      frontier.push_back(at);
    }
  }
  for (std::uint32_t distance = 1; !frontier.empty(); ++distance) {
    next.clear();
    for (std::size_t at : frontier) {
      Neighbourhood(at, width, height, [&](std::size_t n) {
        if (ring[n] != kUnreached) return;
        ring[n] = distance;
        next.push_back(n);
      });
    }
    for (std::size_t at : next) {
      MeanColour(bgra, bgra, at, width, height, [&](std::size_t n) -> std::uint64_t {
        if (ring[n] != distance - 1) return 0;
        return distance == 1 ? bgra[n * 4 + 3] : 1;
      });
    }
    frontier.swap(next);
  }
}

bool Compress(Format format, const std::uint8_t* bgra, std::size_t width, std::size_t height, std::uint8_t* out) {
  if ((format != Format::Dxt1 && format != Format::Dxt3 && format != Format::Dxt5) || width % 4 != 0 ||
      height % 4 != 0) {
    return false;
  }
  for (std::size_t top = 0; top < height; top += 4) {
    for (std::size_t left = 0; left < width; left += 4) {
      alignas(4) unsigned char rgba[64];  // the block's texels, row by row, R, G, B, A
      for (std::size_t i = 0; i < 16; ++i) {
        const std::uint8_t* p = bgra + ((top + i / 4) * width + left + i % 4) * 4;
        rgba[i * 4 + 0] = p[2];
        rgba[i * 4 + 1] = p[1];
        rgba[i * 4 + 2] = p[0];
        rgba[i * 4 + 3] = format == Format::Dxt1 ? 255 : p[3];
      }
      if (format == Format::Dxt3) {  // 4-bit alpha, rounded, then the colour block
        for (std::size_t i = 0; i < 8; ++i) {
          const unsigned low = (rgba[i * 8 + 3] * 15u + 127) / 255, high = (rgba[i * 8 + 7] * 15u + 127) / 255;
          out[i] = static_cast<std::uint8_t>(low | high << 4);
        }
        stb_compress_dxt_block(out + 8, rgba, 0, STB_DXT_HIGHQUAL);
      } else {
        stb_compress_dxt_block(out, rgba, format == Format::Dxt5 ? 1 : 0, STB_DXT_HIGHQUAL);
      }
      if (format == Format::Dxt5) {
        int alpha[16], weight[16];
        for (int i = 0; i < 16; ++i) {
          alpha[i] = rgba[i * 4 + 3];
          // An alpha step also changes the colour that shows: by the colour's size.
          weight[i] = 255 * 255;
          for (int c = 0; c < 3; ++c) weight[i] += rgba[i * 4 + c] * rgba[i * 4 + c];
        }
        PackAlphaBlock(alpha, weight, out);
      }
      // What shows of a texel is its colour times its alpha: against the alpha
      // as packed, a colour of c x a / packed alpha shows as painted.
      std::uint8_t packed[64];
      DecodeLevel(format, 4, 4, out, format == Format::Dxt1 ? 8 : 16, Channels::Rgba, packed, sizeof packed);
      Texel texels[16];
      for (std::size_t i = 0; i < 16; ++i) {
        const int a = rgba[i * 4 + 3], shown = format == Format::Dxt1 ? 255 : packed[i * 4 + 3];
        texels[i] = {{rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]}, shown * shown / 255 + 1};
        if (shown == 0 || shown == a) continue;
        for (std::size_t c = 0; c < 3; ++c) texels[i].c[c] = std::min(255, (rgba[i * 4 + c] * a + shown / 2) / shown);
      }
      RefineColourBlock(texels, format, format == Format::Dxt1 ? out : out + 8);
      out += format == Format::Dxt1 ? 8 : 16;
    }
  }
  if (format != Format::Dxt1) MatchClearTexels(format, width, height, out - LevelBytes(format, width, height));
  return true;
}

double Psnr(const std::uint8_t* painted, const std::uint8_t* decoded, std::size_t pixels, bool translucent) {
  double squares = 0;
  for (std::size_t i = 0; i < pixels * 4; i += 4) {
    const double a = translucent ? painted[i + 3] / 255.0 : 1, b = translucent ? decoded[i + 3] / 255.0 : 1;
    for (std::size_t c = 0; c < 3; ++c) {
      const double d = painted[i + c] * a - decoded[i + c] * b;
      squares += d * d;
    }
    if (translucent) {
      const double d = static_cast<double>(painted[i + 3]) - decoded[i + 3];
      squares += d * d;
    }
  }
  if (squares == 0) return std::numeric_limits<double>::infinity();
  const double mse = squares / static_cast<double>(pixels * (translucent ? 4 : 3));
  return 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace txd
