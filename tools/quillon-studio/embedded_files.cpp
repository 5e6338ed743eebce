#include "embedded_files.h"

#include <fstream>
#include <iterator>

#include "stb_image.h"

namespace studio {
namespace {

// Where the link puts the files in the module's file system (cmake/Wasm.cmake).
constexpr char kFolder[] = "/embedded/";

std::uint32_t Little32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

}  // namespace

bool Gunzip(std::string_view packed, std::string& out) {
  // RFC 1952: the magic, the method (8: deflate), the flags, then optional
  // fields before the deflate stream; the unpacked size in the last four bytes.
  enum : unsigned { kText = 1, kHeaderCrc = 2, kExtra = 4, kName = 8, kComment = 16 };
  if (packed.size() < 18 || static_cast<unsigned char>(packed[0]) != 0x1F ||
      static_cast<unsigned char>(packed[1]) != 0x8B || packed[2] != 8) {
    return false;
  }
  const auto flags = static_cast<unsigned char>(packed[3]);
  std::size_t at = 10;
  if ((flags & kExtra) != 0) {
    at += 2 + (static_cast<unsigned char>(packed[at]) | static_cast<std::size_t>(static_cast<unsigned char>(packed[at + 1])) << 8);
  }
  for (unsigned field : {kName, kComment}) {
    if ((flags & field) == 0) continue;
    while (at < packed.size() && packed[at] != '\0') ++at;
    ++at;
  }
  if ((flags & kHeaderCrc) != 0) at += 2;
  if (at + 8 > packed.size()) return false;
  out.assign(Little32(packed, packed.size() - 4), '\0');
  // The decoder may look a few bytes past the stream's end: the trailer is there.
  const int size = stbi_zlib_decode_noheader_buffer(out.data(), static_cast<int>(out.size()), packed.data() + at,
                                                    static_cast<int>(packed.size() - at));
  if (size < 0 || static_cast<std::size_t>(size) != out.size()) {
    out.clear();
    return false;
  }
  return true;
}

std::string EmbeddedFile(std::string_view name) {
  std::ifstream file(std::string(kFolder) + std::string(name) + ".gz", std::ios::binary);
  const std::string packed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::string bytes;
  return Gunzip(packed, bytes) ? bytes : std::string();
}

}  // namespace studio
