// What the texture painter does to a painted picture before it is written:
// transparent texels take the colour of the nearest texels that show, the
// picture is packed into 4 x 4 blocks, and the packed picture is measured
// against the painted one. Pixels are B, G, R, A, straight alpha, rows packed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "txd.h"

namespace txd {

// Gives every texel of alpha 0 the colour of the nearest texels of alpha
// above 0 (nearest in steps to any of the 8 neighbours), the average of them
// when several are as near, weighted by their alpha. Alpha stays 0. A picture
// without any texel that shows is left as it is.
void BleedTransparent(std::uint8_t* bgra, std::size_t width, std::size_t height);

// Packs a picture whose sides are multiples of 4 into DXT1 (colour only; the
// picture must be opaque), DXT3 or DXT5 blocks: LevelBytes(format, width,
// height) bytes into `out`. False for any other format or size. A texel that
// decodes fully transparent next to texels that show takes its block's colour
// closest to what linear filtering blends it with: their alpha-weighted mean,
// as decoded; a colour of less luminance counts as twice as far.
bool Compress(Format format, const std::uint8_t* bgra, std::size_t width, std::size_t height, std::uint8_t* out);

// Peak signal-to-noise ratio in dB of `decoded` against `painted`, over the
// channels that show: red, green and blue of an opaque picture; red, green and
// blue multiplied by alpha, and alpha, of a translucent one. Infinity when
// they agree.
double Psnr(const std::uint8_t* painted, const std::uint8_t* decoded, std::size_t pixels, bool translucent);

}  // namespace txd
