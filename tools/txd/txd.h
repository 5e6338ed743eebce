// Texture dictionaries in the game's PC format (RenderWare 3.6, Direct3D 9
// native textures): a reader that checks every size against the bytes it has,
// and a writer of uncompressed 32-bit A8R8G8B8 textures with one level.
//
// The game adds each texture it reads at the head of the dictionary's list,
// so it visits them in reverse file order; a texture's number is its place in
// that visiting order. Number 0 is the file's last texture.
//
// No allocation, no exceptions: the reader fills a caller's record with views
// into the caller's buffer, the writer writes into a caller's buffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace txd {

constexpr std::uint32_t kChunkStruct = 0x01;
constexpr std::uint32_t kChunkExtension = 0x03;
constexpr std::uint32_t kChunkTextureNative = 0x15;
constexpr std::uint32_t kChunkDictionary = 0x16;
constexpr std::uint32_t kStamp = 0x1803FFFF;  // RenderWare 3.6.0.3, build 0xFFFF
constexpr std::uint32_t kPlatformD3D9 = 9;
constexpr std::uint16_t kDeviceD3D9 = 2;
constexpr std::uint32_t kFilterLinearWrap = 0x1102;  // linear filter, U and V wrap
constexpr std::uint32_t kRaster8888 = 0x0500;
constexpr std::uint32_t kD3DFormatA8R8G8B8 = 21;
constexpr std::uint8_t kRasterTypeTexture = 4;
constexpr std::uint8_t kFlagAlpha = 0x01;

constexpr std::size_t kNameSize = 32;  // with the terminating zero
constexpr std::size_t kMaxTextures = 64;
constexpr std::uint16_t kMaxSide = 4096;
constexpr std::size_t kChunkHeaderSize = 12;
constexpr std::size_t kNativeFixedSize = 88;

enum class Error : std::uint8_t {
  None,
  Truncated,           // the data ends inside a chunk header or a fixed field
  NotADictionary,      // the first chunk is not a texture dictionary
  UnsupportedVersion,  // a chunk's version is outside 3.4.0.0 to 3.6.0.3
  ChunkPastEnd,        // a chunk's size runs past the chunk that holds it
  MissingStruct,       // no struct chunk where one must be
  CountBeyondChunks,   // fewer texture chunks than the dictionary's count
  TooManyTextures,     // more textures than the reader holds
  UnknownPlatform,     // a native texture of another platform than D3D9
  BadName,             // a name without its terminating zero
  BadSize,             // a width or height of zero, above kMaxSide or not a power of two
  UnsupportedFormat,   // a raster format the reader does not know, or fields that disagree
  BadLevels,           // no level, or more levels than the size allows
  BadLevelSize,        // a level's byte count does not match its size and format
};

// A clear sentence for each error.
const char* ErrorText(Error error);

struct Texture {
  std::uint32_t platform;
  std::uint32_t filter;  // filter mode and addressing word
  char name[kNameSize];
  char maskName[kNameSize];
  std::uint32_t rasterFormat;
  std::uint32_t d3dFormat;
  std::uint16_t width;
  std::uint16_t height;
  std::uint8_t depth;
  std::uint8_t levels;
  std::uint8_t rasterType;
  std::uint8_t flags;
  const std::uint8_t* pixels;  // level 0, rows packed; 8888: B, G, R, A per pixel
  std::size_t pixelBytes;
  std::uint32_t nativeStamp;  // stamps of the texture's native chunk and its struct
  std::uint32_t structStamp;
};

struct Dictionary {
  std::uint32_t stamp;  // the dictionary chunk's stamp
  std::uint16_t deviceId;
  std::size_t count;
  Texture textures[kMaxTextures];  // in file order
};

struct ReadResult {
  Error error;
  std::size_t offset;  // where in the data the fault was found
};

// Reads a whole dictionary file. The textures' pixels point into `data`.
ReadResult Read(const std::uint8_t* data, std::size_t size, Dictionary& out);

// The texture the game gives number `number` (reverse file order); null past the end.
const Texture* TextureByNumber(const Dictionary& dictionary, std::size_t number);

// Short name of a raster format ("8888", "565", ...), "?" when unknown.
const char* FormatName(std::uint32_t rasterFormat);

// One picture for the writer: straight (not premultiplied) alpha, B, G, R, A
// per pixel, rows packed.
struct Picture {
  const char* name;  // at most 31 characters
  std::uint16_t width;
  std::uint16_t height;
  const std::uint8_t* bgra;
};

// Bytes of the file that Write makes of these pictures.
std::size_t FileSize(const Picture* pictures, std::size_t count);

// Writes the pictures in the order given (the last one becomes number 0).
// Returns the bytes written, or 0 when a picture is not writable (name too
// long, size not a power of two up to kMaxSide, more than kMaxTextures) or
// the buffer is too small.
std::size_t Write(const Picture* pictures, std::size_t count, std::uint8_t* out, std::size_t capacity);

}  // namespace txd
