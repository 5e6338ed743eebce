/*
 * Reads, decodes and writes texture dictionaries, which are nested little-endian chunks with a
 * header of type, size and version stamp before each payload. Read walks the chunks with Cursor,
 * and ReadNative checks one texture's fields and level sizes; pixels stay in the caller's buffer,
 * which must outlive the Dictionary. Decode and DecodeLevel expand one level to four bytes per
 * pixel through Pixel or DecodeBlock. Write checks every Picture, computes the exact file size,
 * and only then emits bytes through Writer. The two format tables and LevelBytes serve both
 * directions, so a change there alters what is accepted and what is written.
 */
#include "txd.h"

#include <cstring>

namespace txd {
namespace {

// Both bounds are inclusive and are in the form VersionOf returns, not the packed form stored in a
// chunk header.
constexpr std::uint32_t kOldestVersion = 0x34000;
constexpr std::uint32_t kNewestVersion = 0x36003;

// Assembles the bytes by hand, so neither the host's byte order nor the alignment of p matters.
// Each byte is widened to unsigned before its shift, as p[3] << 24 on a promoted int could reach
// the sign bit.
std::uint32_t Load32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Load16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Unpacks a header stamp into a comparable version. A stamp with an empty upper half is the short
// form and is just shifted: 0x0340 gives 0x34000. Otherwise the version sits in the upper half and
// the lower half is ignored: 0x1803FFFF gives 0x6000 from the first mask, 0x36000 after the
// addition, and 0x36003 with the low six bits.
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

// The uncompressed formats: raster format, the D3D format that must go with
// it, and the depth the game's driver gives it.
struct FormatInfo {
  Format format;
  std::uint32_t raster;
  std::uint32_t d3dFormat;
  std::uint8_t depth;
  const char* name;
};
constexpr FormatInfo kFormats[] = {
    {Format::A1R5G5B5, 0x0100, 25, 16, "1555"}, {Format::R5G6B5, 0x0200, 23, 16, "565"},
    {Format::A4R4G4B4, 0x0300, 26, 16, "4444"}, {Format::L8, 0x0400, 50, 8, "LUM8"},
    {Format::A8R8G8B8, 0x0500, 21, 32, "8888"}, {Format::X8R8G8B8, 0x0600, 22, 32, "888"},
    {Format::X1R5G5B5, 0x0A00, 24, 16, "555"},
};

// The block formats: the FourCC in the D3D format field, the raster formats
// that go with it (the game's own files: 565 or 1555 for DXT1, 4444 for DXT3
// and DXT5) and the bytes of a 4 x 4 block. The depth is 16.
struct BlockFormatInfo {
  Format format;
  std::uint32_t fourCc;
  // HeaderOf writes the first entry for an opaque picture and the second for one with alpha, so
  // their order matters. FormatOf accepts either one.
  std::uint32_t rasters[2];
  std::size_t blockBytes;
  const char* name;
};
constexpr BlockFormatInfo kBlockFormats[] = {
    {Format::Dxt1, kFourCcDxt1, {kRaster565, kRaster1555}, 8, "DXT1"},
    {Format::Dxt3, kFourCcDxt3, {kRaster4444, kRaster4444}, 16, "DXT3"},
    {Format::Dxt5, kFourCcDxt5, {kRaster4444, kRaster4444}, 16, "DXT5"},
};
constexpr std::uint8_t kBlockDepth = 16;

// Expects the raster value without its mipmap bits, because the comparison is exact; callers mask
// them off first.
const FormatInfo* FindFormat(std::uint32_t raster) {
  for (const FormatInfo& format : kFormats) {
    if (format.raster == raster) return &format;
  }
  return nullptr;
}
const FormatInfo* FindFormat(Format wanted) {
  for (const FormatInfo& format : kFormats) {
    if (format.format == wanted) return &format;
  }
  return nullptr;
}
const BlockFormatInfo* FindBlockFormat(Format wanted) {
  for (const BlockFormatInfo& format : kBlockFormats) {
    if (format.format == wanted) return &format;
  }
  return nullptr;
}
const BlockFormatInfo* FindBlockFormat(std::uint32_t fourCc) {
  for (const BlockFormatInfo& format : kBlockFormats) {
    if (format.fourCc == fourCc) return &format;
  }
  return nullptr;
}

// The format the header's fields give, or Unknown when they disagree.
Format FormatOf(const Texture& texture) {
  // The mipmap bits say nothing about the pixel layout, so they are removed before the table
  // lookups. ReadNative checks them separately against the level count.
  const std::uint32_t raster = texture.rasterFormat & ~(kRasterAutoMipmap | kRasterMipmaps);
  if ((texture.flags & kFlagCompressed) != 0) {
    const BlockFormatInfo* block = FindBlockFormat(texture.d3dFormat);
    if (block == nullptr || texture.depth != kBlockDepth) return Format::Unknown;
    return raster == block->rasters[0] || raster == block->rasters[1] ? block->format : Format::Unknown;
  }
  const FormatInfo* format = FindFormat(raster);
  if (format == nullptr || format->d3dFormat != texture.d3dFormat || format->depth != texture.depth) {
    return Format::Unknown;
  }
  return format->format;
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
      // Compares with the bytes that remain instead of computing begin + size first, since a huge
      // size could wrap that sum on a 32-bit host.
      if (size > end_ - begin) return {Error::ChunkPastEnd, pos_};
      const std::size_t at = pos_;
      // Moves past the chunk before its type is tested, so a skipped chunk and a found one both
      // leave the cursor on the next header. The next call to Find therefore continues with the
      // following sibling.
      pos_ = begin + size;
      if (Load32(header) != type) continue;
      chunk = {type, Load32(header + 8), begin, begin + size};
      // Only a chunk of the wanted type has its version checked; chunks skipped on the way may
      // carry any stamp.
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

// Fills one texture from the payload of its native chunk. Errors carry the data offset of the
// field at fault, and on an error the texture may be partly filled, so Read counts it only after
// success. Children after the struct chunk are not examined here.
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
  // Both names must contain a zero within their field before they are copied, so that name and
  // maskName can be used as C strings.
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

  // Must come before the size and level checks: the minimum side and LevelBytes both depend on the
  // format found here.
  texture.format = FormatOf(texture);
  if (texture.format == Format::Unknown || texture.rasterType != kRasterTypeTexture) {
    return {Error::UnsupportedFormat, fieldsAt + 72};
  }
  const bool blocks = FindBlockFormat(texture.format) != nullptr;
  if (!IsPowerOfTwo(texture.width) || !IsPowerOfTwo(texture.height) || texture.width > kMaxSide ||
      texture.height > kMaxSide || (blocks && (texture.width < 4 || texture.height < 4))) {
    return {Error::BadSize, fieldsAt + 80};
  }
  // Without the mipmap flag the driver makes one level but still reads every
  // stored level into the next one: a second level crashes the game.
  if (texture.levels == 0 || texture.levels > MaxLevels(texture.width, texture.height) ||
      (texture.levels > 1 && (texture.rasterFormat & kRasterMipmaps) == 0)) {
    return {Error::BadLevels, fieldsAt + 85};
  }

  std::size_t pos = body.begin + kNativeFixedSize;
  for (std::uint32_t level = 0; level < texture.levels; ++level) {
    // The loop keeps pos <= body.end. This test makes room for the level's 4-byte length, which
    // also keeps body.end - pos - 4 below from wrapping.
    if (body.end - pos < 4) return {Error::Truncated, pos};
    const std::size_t bytes = Load32(data + pos);
    // Each level halves both sides, but neither drops below 1. A 256 x 64 texture has 9 levels,
    // and level 7 is 2 x 1 because 64 >> 7 is 0.
    const std::size_t w = std::size_t{texture.width} >> level != 0 ? std::size_t{texture.width} >> level : 1;
    const std::size_t h = std::size_t{texture.height} >> level != 0 ? std::size_t{texture.height} >> level : 1;
    if (bytes != LevelBytes(texture.format, w, h)) return {Error::BadLevelSize, pos};
    if (bytes > body.end - pos - 4) return {Error::ChunkPastEnd, pos};
    // Only the largest level is kept for decoding. The smaller ones are still walked, so that
    // their lengths are checked and pos ends where the struct should end.
    if (level == 0) {
      texture.pixels = data + pos + 4;
      texture.pixelBytes = bytes;
    }
    pos += 4 + bytes;
  }
  // The game's reader does not seek to the struct's end: more bytes would
  // throw off its search for the next chunk.
  if (pos != body.end) return {Error::BadStructSize, body.begin - kChunkHeaderSize + 4};
  return {Error::None, native.begin};
}

// ---- Decoding --------------------------------------------------------------

struct Colour {
  std::uint8_t r, g, b, a;
};

void Store(std::uint8_t* out, Channels order, Colour c) {
  out[0] = order == Channels::Bgra ? c.b : c.r;
  out[1] = c.g;
  out[2] = order == Channels::Bgra ? c.r : c.b;
  out[3] = c.a;
}

// The field of `bits` bits (1, 4, 5 or 6) at `shift`, widened to 8 bits by
// repeating its top bits.
std::uint8_t Widen(std::uint32_t value, int shift, int bits) {
  const std::uint32_t field = (value >> shift) & ((1u << bits) - 1);
  if (bits == 1) return field != 0 ? 255 : 0;
  return static_cast<std::uint8_t>(field << (8 - bits) | field >> (2 * bits - 8));
}

Colour From565(std::uint32_t v) { return {Widen(v, 11, 5), Widen(v, 5, 6), Widen(v, 0, 5), 255}; }

// Weighted mean rounded to nearest, by adding half the total before dividing. Mix(255, 2, 0, 1) is
// (510 + 1) / 3 = 170. The weights must not both be zero.
std::uint8_t Mix(std::uint32_t a, std::uint32_t wa, std::uint32_t b, std::uint32_t wb) {
  const std::uint32_t total = wa + wb;
  return static_cast<std::uint8_t>((a * wa + b * wb + total / 2) / total);
}
// The result is opaque whatever the alpha of a and b. BlockPalette sets its transparent entry
// itself, and DecodeBlock overwrites alpha for DXT3 and DXT5.
Colour Mix(Colour a, std::uint32_t wa, Colour b, std::uint32_t wb) {
  return {Mix(a.r, wa, b.r, wb), Mix(a.g, wa, b.g, wb), Mix(a.b, wa, b.b, wb), 255};
}

// One uncompressed pixel.
Colour Pixel(Format format, const std::uint8_t* p) {
  switch (format) {
    case Format::A8R8G8B8: return {p[2], p[1], p[0], p[3]};
    case Format::X8R8G8B8: return {p[2], p[1], p[0], 255};
    case Format::L8: return {p[0], p[0], p[0], 255};
    default: break;
  }
  const std::uint32_t v = Load16(p);
  switch (format) {
    case Format::R5G6B5: return From565(v);
    case Format::X1R5G5B5: return {Widen(v, 10, 5), Widen(v, 5, 5), Widen(v, 0, 5), 255};
    case Format::A1R5G5B5: return {Widen(v, 10, 5), Widen(v, 5, 5), Widen(v, 0, 5), Widen(v, 15, 1)};
    default: return {Widen(v, 8, 4), Widen(v, 4, 4), Widen(v, 0, 4), Widen(v, 12, 4)};  // A4R4G4B4
  }
}

// The 16 texels of a block, row by row.
void DecodeBlock(Format format, const std::uint8_t* block, Colour texels[16]) {
  // DXT3 and DXT5 blocks hold 8 bytes of alpha before the same 8-byte colour part that makes up a
  // whole DXT1 block.
  const std::uint8_t* colourBlock = format == Format::Dxt1 ? block : block + 8;
  std::uint8_t rgba[4][4];
  BlockPalette(format, Load16(colourBlock), Load16(colourBlock + 2), rgba);
  Colour palette[4];
  for (int k = 0; k < 4; ++k) palette[k] = {rgba[k][0], rgba[k][1], rgba[k][2], rgba[k][3]};
  const std::uint32_t indices = Load32(colourBlock + 4);
  // Two bits per texel, lowest first: texel 5 takes bits 10 and 11.
  for (int i = 0; i < 16; ++i) texels[i] = palette[(indices >> (2 * i)) & 3];

  if (format == Format::Dxt3) {
    for (int i = 0; i < 16; ++i) {
      // Four bits per texel, the low half of each byte first: texel 5 is the high half of
      // block[2]. Multiplying by 17 spreads 0 to 15 over 0 to 255, so 8 becomes 136.
      texels[i].a = static_cast<std::uint8_t>(((block[i / 2] >> (4 * (i % 2))) & 15) * 17);
    }
  } else if (format == Format::Dxt5) {
    std::uint8_t alphas[8];
    AlphaPalette(block[0], block[1], alphas);
    std::uint64_t bits = 0;
    // Bytes 2 to 7 form one 48-bit little-endian number, hence the loop from the last byte down.
    // Three-bit indices cross byte borders: texel 5 takes bits 15 to 17, from block[3] and
    // block[4].
    for (int i = 7; i >= 2; --i) bits = bits << 8 | block[i];
    for (int i = 0; i < 16; ++i) texels[i].a = alphas[(bits >> (3 * i)) & 7];
  }
}

// ---- Writing ---------------------------------------------------------------

std::size_t PixelBytes(const Picture& picture) { return LevelBytes(picture.format, picture.width, picture.height); }
std::size_t StructSize(const Picture& picture) { return kNativeFixedSize + 4 + PixelBytes(picture); }
// The payload of a native chunk: struct header, struct and the header of an empty extension. The
// native chunk's own header is not included; FileSize adds it.
std::size_t NativeSize(const Picture& picture) { return kChunkHeaderSize + StructSize(picture) + kChunkHeaderSize; }

// Applies the side limits ReadNative enforces and limits the formats to A8R8G8B8 and the block
// formats. The name must be shorter than its field, which leaves room for the terminating zero in
// Writer::Name. The length of the pixel data is not known here: the caller must supply
// PixelBytes(picture) bytes.
bool Writable(const Picture& picture) {
  const bool blocks = FindBlockFormat(picture.format) != nullptr;
  return picture.name != nullptr && std::strlen(picture.name) < kNameSize && picture.data != nullptr &&
         (picture.format == Format::A8R8G8B8 || blocks) && IsPowerOfTwo(picture.width) &&
         IsPowerOfTwo(picture.height) && picture.width <= kMaxSide && picture.height <= kMaxSide &&
         (!blocks || (picture.width >= 4 && picture.height >= 4));
}

// Appends without any bounds check. Write compares FileSize with the capacity beforehand, so the
// size functions must change together with the fields written.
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
  // The size is that of the payload alone, without these 12 bytes.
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

// Whether a picture has a texel that is not opaque.
bool HasAlpha(const Picture& picture) {
  const std::size_t bytes = PixelBytes(picture);
  if (picture.format == Format::A8R8G8B8) {
    for (std::size_t i = 3; i < bytes; i += 4) {
      if (picture.data[i] != 255) return true;
    }
    return false;
  }
  // DXT3 and DXT5 count as having alpha without a look at their blocks.
  if (picture.format != Format::Dxt1) return true;
  for (std::size_t at = 0; at < bytes; at += 8) {  // a three-colour block that uses its fourth colour
    const std::uint8_t* block = picture.data + at;
    // The same comparison as in BlockPalette: four opaque colours need c0 > c1, so equal endpoints
    // already select the mode in which index 3 is transparent.
    if (Load16(block) > Load16(block + 2)) continue;
    const std::uint32_t indices = Load32(block + 4);
    for (int i = 0; i < 16; ++i) {
      if (((indices >> (2 * i)) & 3) == 3) return true;
    }
  }
  return false;
}

struct Header {
  std::uint32_t raster;
  std::uint32_t d3dFormat;
  std::uint8_t depth;
  std::uint8_t flags;
};

// Alpha changes the raster format only for DXT1, whose two table entries differ; A8R8G8B8 keeps
// its raster and only loses or gains the alpha flag. The picture must have passed Writable, as the
// pointer from FindFormat is used without a null test.
Header HeaderOf(const Picture& picture) {
  const bool alpha = HasAlpha(picture);
  if (const BlockFormatInfo* block = FindBlockFormat(picture.format)) {
    return {block->rasters[alpha ? 1 : 0], block->fourCc, kBlockDepth,
            static_cast<std::uint8_t>(kFlagCompressed | (alpha ? kFlagAlpha : 0))};
  }
  const FormatInfo* format = FindFormat(picture.format);
  return {format->raster, format->d3dFormat, format->depth, alpha ? kFlagAlpha : std::uint8_t{0}};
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
    case Error::BadSize:
      return "a texture's width or height is zero, too large, not a power of two, or under 4 in a block format";
    case Error::UnsupportedFormat: return "a texture's raster format is unknown or its format fields disagree";
    case Error::BadLevels:
      return "a texture has no level, more levels than its size allows, or several levels without the mipmap flag";
    case Error::BadLevelSize: return "a level's byte count does not match the texture's size and format";
    case Error::BadStructSize: return "a struct chunk is longer than what it holds";
  }
  // Reached only for a value that matches no case above.
  return "unknown error";
}

const char* FormatName(Format format) {
  if (const BlockFormatInfo* block = FindBlockFormat(format)) return block->name;
  const FormatInfo* info = FindFormat(format);
  return info != nullptr ? info->name : "?";
}

// Gives 0 for a format in neither table, which DecodeLevel treats as failure. Block formats round
// each side up to whole blocks, with at least one: a 2 x 1 DXT1 level takes 8 bytes, and a 16 x 8
// DXT5 level takes 4 * 2 * 16 = 128.
std::size_t LevelBytes(Format format, std::size_t width, std::size_t height) {
  if (const BlockFormatInfo* block = FindBlockFormat(format)) {
    const std::size_t across = (width + 3) / 4, down = (height + 3) / 4;
    return (across != 0 ? across : 1) * (down != 0 ? down : 1) * block->blockBytes;
  }
  const FormatInfo* info = FindFormat(format);
  return info != nullptr ? width * height * info->depth / 8 : 0;
}

// On an error, out.count still tells how many textures were read completely, and entries from that
// index on must not be used. Anything after the counted textures or after the dictionary chunk is
// ignored.
ReadResult Read(const std::uint8_t* data, std::size_t size, Dictionary& out) {
  out.stamp = 0;
  out.deviceId = 0;
  out.count = 0;
  if (size < kChunkHeaderSize) return {Error::Truncated, 0};
  // Tested before the search, because Find would skip a first chunk of another type and accept a
  // dictionary further on.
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
  // The game reads the struct, with its declared size, into 4 bytes of its stack.
  if (header.end - header.begin > 4) return {Error::BadStructSize, header.begin - kChunkHeaderSize + 4};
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

// Numbers run backwards through the file: with 3 textures, number 0 is textures[2] and number 2 is
// textures[0]. The range test also covers an empty dictionary, so the subtraction cannot wrap.
const Texture* TextureByNumber(const Dictionary& dictionary, std::size_t number) {
  if (number >= dictionary.count) return nullptr;
  return &dictionary.textures[dictionary.count - 1 - number];
}

// Sees only the raster format, without flags or FourCC, so it cannot name a block format; the
// overload taking a Format can.
const char* FormatName(std::uint32_t rasterFormat) {
  const FormatInfo* format = FindFormat(rasterFormat & ~(kRasterAutoMipmap | kRasterMipmaps));
  return format != nullptr ? format->name : "?";
}

void BlockPalette(Format format, std::uint16_t c0, std::uint16_t c1, std::uint8_t palette[4][4]) {
  Colour colours[4] = {From565(c0), From565(c1), {}, {}};
  // The order of the raw 16-bit endpoints selects the mode, for DXT1 only. With c0 = 0xF800 and c1
  // = 0x001F, entry 2 is (170, 0, 85) and entry 3 is (85, 0, 170). Swapped in a DXT1 block, they
  // give (128, 0, 128) and a transparent black.
  if (format != Format::Dxt1 || c0 > c1) {
    colours[2] = Mix(colours[0], 2, colours[1], 1);
    colours[3] = Mix(colours[0], 1, colours[1], 2);
  } else {
    colours[2] = Mix(colours[0], 1, colours[1], 1);
    colours[3] = {0, 0, 0, 0};
  }
  for (int k = 0; k < 4; ++k) {
    palette[k][0] = colours[k].r;
    palette[k][1] = colours[k].g;
    palette[k][2] = colours[k].b;
    palette[k][3] = colours[k].a;
  }
}

void AlphaPalette(std::uint8_t a0, std::uint8_t a1, std::uint8_t alphas[8]) {
  alphas[0] = a0;
  alphas[1] = a1;
  // With a0 > a1, six steps lie between the endpoints: 255 and 0 give 219 for entry 2 and 36 for
  // entry 7. Otherwise there are four steps, and entries 6 and 7 are fixed at 0 and 255: 0 and 255
  // give 51 for entry 2.
  if (a0 > a1) {
    for (std::uint32_t k = 1; k < 7; ++k) alphas[k + 1] = Mix(a0, 7 - k, a1, k);
  } else {
    for (std::uint32_t k = 1; k < 5; ++k) alphas[k + 1] = Mix(a0, 5 - k, a1, k);
    alphas[6] = 0;
    alphas[7] = 255;
  }
}

std::size_t DecodedBytes(const Texture& texture) { return std::size_t{texture.width} * texture.height * 4; }

// Decodes the largest level only, and reads the buffer that was passed to Read through
// texture.pixels. DecodedBytes gives the capacity needed.
bool Decode(const Texture& texture, Channels order, std::uint8_t* out, std::size_t capacity) {
  return DecodeLevel(texture.format, texture.width, texture.height, texture.pixels, texture.pixelBytes, order, out,
                     capacity);
}

// Writes rows from the top without padding. All checks come before the first store, so out is
// untouched when this returns false.
bool DecodeLevel(Format format, std::size_t width, std::size_t height, const std::uint8_t* data, std::size_t bytes,
                 Channels order, std::uint8_t* out, std::size_t capacity) {
  const std::size_t needed = LevelBytes(format, width, height);
  if (needed == 0 || data == nullptr || bytes < needed) return false;
  // The zero test guards the division: a block format counts at least one block even for a width
  // of 0, so needed alone does not rule that out.
  if (width != 0 && capacity / 4 / width < height) return false;  // width x height x 4 bytes, without overflow
  if (const BlockFormatInfo* block = FindBlockFormat(format)) {
    const std::uint8_t* in = data;
    for (std::size_t top = 0; top < height; top += 4) {
      for (std::size_t left = 0; left < width; left += 4, in += block->blockBytes) {
        Colour texels[16];
        DecodeBlock(format, in, texels);
        // Levels smaller than a block still store a whole one. The bounds on y and x drop the
        // surplus: a 2 x 1 level stores 2 of the 16 texels.
        for (std::size_t y = top; y < top + 4 && y < height; ++y) {
          for (std::size_t x = left; x < left + 4 && x < width; ++x) {
            Store(out + (y * width + x) * 4, order, texels[(y - top) * 4 + (x - left)]);
          }
        }
      }
    }
    return true;
  }
  // The lookup cannot fail here: needed was not 0 and the format is not a block format, so it is
  // in kFormats.
  const std::size_t step = FindFormat(format)->depth / 8;
  for (std::size_t i = 0; i < width * height; ++i) Store(out + i * 4, order, Pixel(format, data + i * step));
  return true;
}

// Must match what Write emits, byte for byte. With no pictures it counts three headers and the
// 4-byte struct, 40 bytes in all.
std::size_t FileSize(const Picture* pictures, std::size_t count) {
  std::size_t size = kChunkHeaderSize + kChunkHeaderSize + 4;
  for (std::size_t i = 0; i < count; ++i) size += kChunkHeaderSize + NativeSize(pictures[i]);
  return size + kChunkHeaderSize;
}

// Returns the bytes written, or 0 when it refuses; every check precedes the first write, so out is
// then unchanged. One unsuitable picture rejects the whole dictionary.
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
    const Header header = HeaderOf(picture);
    w.Header(kChunkTextureNative, NativeSize(picture));
    w.Header(kChunkStruct, StructSize(picture));
    w.U32(kPlatformD3D9);
    w.U32(picture.filter);
    w.Name(picture.name);
    w.Name("");
    w.U32(header.raster);
    w.U32(header.d3dFormat);
    w.U16(picture.width);
    w.U16(picture.height);
    w.U8(header.depth);
    // One level per texture, the only count ReadNative accepts without the mipmap flag.
    w.U8(1);
    w.U8(kRasterTypeTexture);
    w.U8(header.flags);
    w.U32(static_cast<std::uint32_t>(PixelBytes(picture)));
    // The data is copied as it stands: block formats must already be compressed, and A8R8G8B8 must
    // already be in blue, green, red, alpha order.
    w.Bytes(picture.data, PixelBytes(picture));
    w.Header(kChunkExtension, 0);
  }
  w.Header(kChunkExtension, 0);
  return size;
}

}  // namespace txd
