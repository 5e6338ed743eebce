#include "txd.h"

#include <cstring>

namespace txd {
namespace {

constexpr std::uint32_t kOldestVersion = 0x34000;
constexpr std::uint32_t kNewestVersion = 0x36003;

std::uint32_t Load32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Load16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t VersionOf(std::uint32_t stamp) {
  if ((stamp >> 16) == 0) return stamp << 8;
  return (((stamp >> 14) & 0x3FF00) + 0x30000) | ((stamp >> 16) & 0x3F);
}

bool IsPowerOfTwo(std::uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

// Levels a texture of this size can hold: floor(log2(larger side)) + 1.
std::uint32_t MaxLevels(std::uint32_t width, std::uint32_t height) {
  std::uint32_t side = width > height ? width : height;
  std::uint32_t levels = 0;
  for (; side != 0; side >>= 1) ++levels;
  return levels;
}

struct FormatInfo {
  std::uint32_t raster;
  std::uint32_t d3dFormat;
  std::uint8_t depth;
  const char* name;
};
constexpr FormatInfo kFormats[] = {
    {0x0100, 25, 16, "1555"}, {0x0200, 23, 16, "565"}, {0x0300, 26, 16, "4444"}, {0x0400, 50, 8, "LUM8"},
    {0x0500, 21, 32, "8888"}, {0x0600, 22, 32, "888"}, {0x0A00, 24, 16, "555"},
};
constexpr std::uint32_t kRasterAutoMipmap = 0x1000;
constexpr std::uint32_t kRasterMipmaps = 0x8000;
constexpr std::uint8_t kFlagCompressed = 0x08;

const FormatInfo* FindFormat(std::uint32_t raster) {
  for (const FormatInfo& format : kFormats) {
    if (format.raster == raster) return &format;
  }
  return nullptr;
}

struct Chunk {
  std::uint32_t type;
  std::uint32_t stamp;
  std::size_t begin;  // payload, as offsets into the data
  std::size_t end;
};

// Walks the chunks of one parent's payload, as the game's chunk search does:
// chunks of other types are skipped by their size.
class Cursor {
 public:
  Cursor(const std::uint8_t* data, std::size_t begin, std::size_t end) : data_(data), pos_(begin), end_(end) {}

  // The next chunk of `type`. At the parent's end: `atEnd` (the caller says
  // which error that is).
  ReadResult Find(std::uint32_t type, Error atEnd, Chunk& chunk) {
    for (;;) {
      if (pos_ == end_) return {atEnd, pos_};
      if (end_ - pos_ < kChunkHeaderSize) return {Error::Truncated, pos_};
      const std::uint8_t* header = data_ + pos_;
      const std::size_t size = Load32(header + 4);
      const std::size_t begin = pos_ + kChunkHeaderSize;
      if (size > end_ - begin) return {Error::ChunkPastEnd, pos_};
      const std::size_t at = pos_;
      pos_ = begin + size;
      if (Load32(header) != type) continue;
      chunk = {type, Load32(header + 8), begin, begin + size};
      const std::uint32_t version = VersionOf(chunk.stamp);
      if (version < kOldestVersion || version > kNewestVersion) return {Error::UnsupportedVersion, at};
      return {Error::None, at};
    }
  }

 private:
  const std::uint8_t* data_;
  std::size_t pos_;
  std::size_t end_;
};

ReadResult ReadNative(const std::uint8_t* data, const Chunk& native, Texture& texture) {
  Cursor children(data, native.begin, native.end);
  Chunk body{};
  ReadResult found = children.Find(kChunkStruct, Error::MissingStruct, body);
  if (found.error != Error::None) return found;
  const std::size_t fieldsAt = body.begin;
  if (body.end - body.begin < kNativeFixedSize) return {Error::Truncated, fieldsAt};
  const std::uint8_t* p = data + body.begin;

  texture = Texture{};
  texture.nativeStamp = native.stamp;
  texture.structStamp = body.stamp;
  texture.platform = Load32(p);
  if (texture.platform != kPlatformD3D9) return {Error::UnknownPlatform, fieldsAt};
  texture.filter = Load32(p + 4);
  if (std::memchr(p + 8, 0, kNameSize) == nullptr) return {Error::BadName, fieldsAt + 8};
  if (std::memchr(p + 40, 0, kNameSize) == nullptr) return {Error::BadName, fieldsAt + 40};
  std::memcpy(texture.name, p + 8, kNameSize);
  std::memcpy(texture.maskName, p + 40, kNameSize);
  texture.rasterFormat = Load32(p + 72);
  texture.d3dFormat = Load32(p + 76);
  texture.width = Load16(p + 80);
  texture.height = Load16(p + 82);
  texture.depth = p[84];
  texture.levels = p[85];
  texture.rasterType = p[86];
  texture.flags = p[87];

  const FormatInfo* format = FindFormat(texture.rasterFormat & ~(kRasterAutoMipmap | kRasterMipmaps));
  if (format == nullptr || (texture.flags & kFlagCompressed) != 0 || format->d3dFormat != texture.d3dFormat ||
      format->depth != texture.depth || texture.rasterType != kRasterTypeTexture) {
    return {Error::UnsupportedFormat, fieldsAt + 72};
  }
  if (!IsPowerOfTwo(texture.width) || !IsPowerOfTwo(texture.height) || texture.width > kMaxSide ||
      texture.height > kMaxSide) {
    return {Error::BadSize, fieldsAt + 80};
  }
  if (texture.levels == 0 || texture.levels > MaxLevels(texture.width, texture.height)) {
    return {Error::BadLevels, fieldsAt + 85};
  }

  std::size_t pos = body.begin + kNativeFixedSize;
  for (std::uint32_t level = 0; level < texture.levels; ++level) {
    if (body.end - pos < 4) return {Error::Truncated, pos};
    const std::size_t bytes = Load32(data + pos);
    const std::size_t w = std::size_t{texture.width} >> level != 0 ? std::size_t{texture.width} >> level : 1;
    const std::size_t h = std::size_t{texture.height} >> level != 0 ? std::size_t{texture.height} >> level : 1;
    if (bytes != w * h * texture.depth / 8) return {Error::BadLevelSize, pos};
    if (bytes > body.end - pos - 4) return {Error::ChunkPastEnd, pos};
    if (level == 0) {
      texture.pixels = data + pos + 4;
      texture.pixelBytes = bytes;
    }
    pos += 4 + bytes;
  }
  return {Error::None, native.begin};
}

// ---- Writing ---------------------------------------------------------------

std::size_t PixelBytes(const Picture& picture) {
  return static_cast<std::size_t>(picture.width) * picture.height * 4;
}
std::size_t StructSize(const Picture& picture) { return kNativeFixedSize + 4 + PixelBytes(picture); }
std::size_t NativeSize(const Picture& picture) { return kChunkHeaderSize + StructSize(picture) + kChunkHeaderSize; }

bool Writable(const Picture& picture) {
  return picture.name != nullptr && std::strlen(picture.name) < kNameSize && picture.bgra != nullptr &&
         IsPowerOfTwo(picture.width) && IsPowerOfTwo(picture.height) && picture.width <= kMaxSide &&
         picture.height <= kMaxSide;
}

class Writer {
 public:
  explicit Writer(std::uint8_t* out) : p_(out) {}
  void U8(std::uint8_t value) { *p_++ = value; }
  void U16(std::uint16_t value) {
    U8(static_cast<std::uint8_t>(value));
    U8(static_cast<std::uint8_t>(value >> 8));
  }
  void U32(std::uint32_t value) {
    U16(static_cast<std::uint16_t>(value));
    U16(static_cast<std::uint16_t>(value >> 16));
  }
  void Header(std::uint32_t type, std::size_t size) {
    U32(type);
    U32(static_cast<std::uint32_t>(size));
    U32(kStamp);
  }
  void Bytes(const void* bytes, std::size_t size) {
    std::memcpy(p_, bytes, size);
    p_ += size;
  }
  void Name(const char* name) {
    std::memset(p_, 0, kNameSize);
    std::memcpy(p_, name, std::strlen(name));
    p_ += kNameSize;
  }

 private:
  std::uint8_t* p_;
};

bool HasAlpha(const Picture& picture) {
  const std::size_t bytes = PixelBytes(picture);
  for (std::size_t i = 3; i < bytes; i += 4) {
    if (picture.bgra[i] != 255) return true;
  }
  return false;
}

}  // namespace

const char* ErrorText(Error error) {
  switch (error) {
    case Error::None: return "no error";
    case Error::Truncated: return "the file ends inside a chunk header or a fixed field";
    case Error::NotADictionary: return "the file does not start with a texture dictionary chunk";
    case Error::UnsupportedVersion: return "a chunk has a version the game does not load";
    case Error::ChunkPastEnd: return "a chunk's size runs past the end of the chunk that holds it";
    case Error::MissingStruct: return "a struct chunk is missing";
    case Error::CountBeyondChunks: return "the dictionary counts more textures than it holds";
    case Error::TooManyTextures: return "the dictionary counts more textures than the reader holds";
    case Error::UnknownPlatform: return "a texture is not a Direct3D 9 native texture";
    case Error::BadName: return "a texture name lacks its terminating zero";
    case Error::BadSize: return "a texture's width or height is zero, too large or not a power of two";
    case Error::UnsupportedFormat: return "a texture's raster format is unknown or its format fields disagree";
    case Error::BadLevels: return "a texture has no level or more levels than its size allows";
    case Error::BadLevelSize: return "a level's byte count does not match the texture's size and format";
  }
  return "unknown error";
}

ReadResult Read(const std::uint8_t* data, std::size_t size, Dictionary& out) {
  out.stamp = 0;
  out.deviceId = 0;
  out.count = 0;
  if (size < kChunkHeaderSize) return {Error::Truncated, 0};
  if (Load32(data) != kChunkDictionary) return {Error::NotADictionary, 0};
  Cursor file(data, 0, size);
  Chunk dictionary{};
  ReadResult result = file.Find(kChunkDictionary, Error::NotADictionary, dictionary);
  if (result.error != Error::None) return result;
  out.stamp = dictionary.stamp;

  Cursor children(data, dictionary.begin, dictionary.end);
  Chunk header{};
  result = children.Find(kChunkStruct, Error::MissingStruct, header);
  if (result.error != Error::None) return result;
  if (header.end - header.begin < 4) return {Error::Truncated, header.begin};
  const std::size_t count = Load16(data + header.begin);
  out.deviceId = Load16(data + header.begin + 2);
  if (count > kMaxTextures) return {Error::TooManyTextures, header.begin};

  for (std::size_t i = 0; i < count; ++i) {
    Chunk native{};
    result = children.Find(kChunkTextureNative, Error::CountBeyondChunks, native);
    if (result.error != Error::None) return result;
    result = ReadNative(data, native, out.textures[i]);
    if (result.error != Error::None) return result;
    out.count = i + 1;
  }
  return {Error::None, 0};
}

const Texture* TextureByNumber(const Dictionary& dictionary, std::size_t number) {
  if (number >= dictionary.count) return nullptr;
  return &dictionary.textures[dictionary.count - 1 - number];
}

const char* FormatName(std::uint32_t rasterFormat) {
  const FormatInfo* format = FindFormat(rasterFormat & ~(kRasterAutoMipmap | kRasterMipmaps));
  return format != nullptr ? format->name : "?";
}

std::size_t FileSize(const Picture* pictures, std::size_t count) {
  std::size_t size = kChunkHeaderSize + kChunkHeaderSize + 4;
  for (std::size_t i = 0; i < count; ++i) size += kChunkHeaderSize + NativeSize(pictures[i]);
  return size + kChunkHeaderSize;
}

std::size_t Write(const Picture* pictures, std::size_t count, std::uint8_t* out, std::size_t capacity) {
  if (count > kMaxTextures) return 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!Writable(pictures[i])) return 0;
  }
  const std::size_t size = FileSize(pictures, count);
  if (size > capacity) return 0;

  Writer w(out);
  w.Header(kChunkDictionary, size - kChunkHeaderSize);
  w.Header(kChunkStruct, 4);
  w.U16(static_cast<std::uint16_t>(count));
  w.U16(kDeviceD3D9);
  for (std::size_t i = 0; i < count; ++i) {
    const Picture& picture = pictures[i];
    w.Header(kChunkTextureNative, NativeSize(picture));
    w.Header(kChunkStruct, StructSize(picture));
    w.U32(kPlatformD3D9);
    w.U32(kFilterLinearWrap);
    w.Name(picture.name);
    w.Name("");
    w.U32(kRaster8888);
    w.U32(kD3DFormatA8R8G8B8);
    w.U16(picture.width);
    w.U16(picture.height);
    w.U8(32);
    w.U8(1);
    w.U8(kRasterTypeTexture);
    w.U8(HasAlpha(picture) ? kFlagAlpha : 0);
    w.U32(static_cast<std::uint32_t>(PixelBytes(picture)));
    w.Bytes(picture.bgra, PixelBytes(picture));
    w.Header(kChunkExtension, 0);
  }
  w.Header(kChunkExtension, 0);
  return size;
}

}  // namespace txd
