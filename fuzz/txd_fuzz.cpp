// Fuzz target of the texture dictionary reader: the input is a whole file.
// Beyond not crashing, hanging or reading outside the input, the reader must
// keep these properties:
//   - what it accepts stays inside the input: every texture's pixels lie in
//     it, with as many bytes as the texture's size and format give, and every
//     name is terminated;
//   - every texture it accepts decodes;
//   - a file it accepts whose textures the writer can write (8888 or DXT1,
//     DXT3, DXT5, one level) is written again, read back with the same names,
//     sizes, formats, filter words and pixels, and written once more to the
//     same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "txd.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

txd::Dictionary g_first;
txd::Dictionary g_again;
std::vector<std::uint8_t> g_decoded;

bool Writable(txd::Format format) {
  return format == txd::Format::A8R8G8B8 || format == txd::Format::Dxt1 || format == txd::Format::Dxt3 ||
         format == txd::Format::Dxt5;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, unsigned long size) {
  if (txd::Read(data, size, g_first).error != txd::Error::None) return 0;
  Check(g_first.count <= txd::kMaxTextures);
  Check(txd::TextureByNumber(g_first, g_first.count) == nullptr);
  bool writable = true;
  std::vector<txd::Picture> pictures;
  for (std::size_t i = 0; i < g_first.count; ++i) {
    const txd::Texture& t = g_first.textures[i];
    Check(std::memchr(t.name, 0, sizeof t.name) != nullptr);
    Check(t.pixels >= data && t.pixelBytes <= size && t.pixels + t.pixelBytes <= data + size);
    Check(t.pixelBytes == txd::LevelBytes(t.format, t.width, t.height));
    Check(txd::TextureByNumber(g_first, g_first.count - 1 - i) == &t);
    g_decoded.resize(txd::DecodedBytes(t));
    Check(txd::Decode(t, txd::Channels::Rgba, g_decoded.data(), g_decoded.size()));
    writable = writable && Writable(t.format) && t.levels == 1;
    pictures.push_back({t.name, t.width, t.height, t.pixels, t.format, t.filter});
  }
  if (!writable) return 0;

  std::vector<std::uint8_t> written(txd::FileSize(pictures.data(), pictures.size()));
  Check(txd::Write(pictures.data(), pictures.size(), written.data(), written.size()) == written.size());
  Check(txd::Read(written.data(), written.size(), g_again).error == txd::Error::None);
  Check(g_again.count == g_first.count);
  std::vector<txd::Picture> again;
  for (std::size_t i = 0; i < g_again.count; ++i) {
    const txd::Texture& a = g_first.textures[i];
    const txd::Texture& b = g_again.textures[i];
    Check(std::strcmp(a.name, b.name) == 0 && a.width == b.width && a.height == b.height);
    Check(a.format == b.format && a.filter == b.filter);
    Check(a.pixelBytes == b.pixelBytes && std::memcmp(a.pixels, b.pixels, a.pixelBytes) == 0);
    again.push_back({b.name, b.width, b.height, b.pixels, b.format, b.filter});
  }
  std::vector<std::uint8_t> rewritten(written.size());
  Check(txd::Write(again.data(), again.size(), rewritten.data(), rewritten.size()) == written.size());
  Check(rewritten == written);
  return 0;
}
