// Texture dictionaries in the game's PC format (RenderWare 3.6, Direct3D 9
// native textures): a reader that checks every size against the bytes it has
// and refuses what the game's driver would fail on or crash with, a decoder of
// every format the reader accepts, and a writer of one-level textures in
// 32-bit A8R8G8B8 or in the block formats DXT1, DXT3 and DXT5.
//
// The game adds each texture it reads at the head of the dictionary's list,
// so it visits them in reverse file order; a texture's number is its place in
// that visiting order. Number 0 is the file's last texture.
//
// No allocation, no exceptions: the reader fills a caller's record with views
// into the caller's buffer, the decoder and the writer write into a caller's
// buffer.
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
constexpr std::uint32_t kFilterLinearWrap = 0x1102;   // linear filter, U and V wrap
constexpr std::uint32_t kFilterLinearClamp = 0x3302;  // linear filter, U and V clamp
constexpr std::uint32_t kRaster1555 = 0x0100;
constexpr std::uint32_t kRaster565 = 0x0200;
constexpr std::uint32_t kRaster4444 = 0x0300;
constexpr std::uint32_t kRaster8888 = 0x0500;
constexpr std::uint32_t kRasterAutoMipmap = 0x1000;
constexpr std::uint32_t kRasterMipmaps = 0x8000;
constexpr std::uint32_t kD3DFormatA8R8G8B8 = 21;
constexpr std::uint32_t kFourCcDxt1 = 0x31545844;  // "DXT1" read as a little-endian u32
constexpr std::uint32_t kFourCcDxt3 = 0x33545844;
constexpr std::uint32_t kFourCcDxt5 = 0x35545844;
constexpr std::uint8_t kRasterTypeTexture = 4;
constexpr std::uint8_t kFlagAlpha = 0x01;
constexpr std::uint8_t kFlagCompressed = 0x08;  // the D3D format field holds the real format (a FourCC)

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
  BadSize,             // a width or height of zero, above kMaxSide, not a power of two, or a block format's under 4
  UnsupportedFormat,   // a raster format the reader does not know, or fields that disagree
  BadLevels,           // no level, more levels than the size allows, or several without the mipmap flag
  BadLevelSize,        // a level's byte count does not match its size and format
  BadStructSize,       // a struct's size is more than what it holds
};

// A clear sentence for each error.
const char* ErrorText(Error error);

// How a texture's pixels are stored.
enum class Format : std::uint8_t {
  Unknown,
  A8R8G8B8,  // 4 bytes: B, G, R, A
  X8R8G8B8,  // 4 bytes: B, G, R, unused
  R5G6B5,    // little-endian u16
  X1R5G5B5,
  A1R5G5B5,
  A4R4G4B4,
  L8,        // 1 byte of luminance
  Dxt1,      // 4 x 4 blocks of 8 bytes
  Dxt3,      // 4 x 4 blocks of 16 bytes: explicit 4-bit alpha, then a DXT1 colour block
  Dxt5,      // 4 x 4 blocks of 16 bytes: interpolated alpha, then a DXT1 colour block
};

// Short name of a format ("8888", "565", "DXT1", ...).
const char* FormatName(Format format);
// Bytes of one level of width x height in `format` (0 for Unknown).
std::size_t LevelBytes(Format format, std::size_t width, std::size_t height);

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
  Format format;
  const std::uint8_t* pixels;  // level 0 as stored: rows packed, or rows of blocks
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

// ---- Decoding ------------------------------------------------------------------
// Level 0 of a texture as 8-bit straight-alpha pixels, 4 bytes each, rows
// packed, in the channel order asked for. Formats without alpha give 255.
//
// DXT colours: the two 5:6:5 end points widened by repeating their top bits;
// the colours between them are the exact thirds (or, in a DXT1 block whose
// first end point is not above the second, the half) rounded to the nearest
// byte; that DXT1 block's fourth colour is transparent black. DXT3 and DXT5
// colour blocks always hold four colours. DXT3 alpha is the 4-bit value x 17;
// DXT5 alpha between its end points is the exact seventh (or fifth) rounded.
enum class Channels : std::uint8_t { Bgra, Rgba };

// The four colours, R, G, B, A, that the 2-bit indices of a colour block
// with end points c0 and c1 choose from, in `format` (DXT1, DXT3 or DXT5).
void BlockPalette(Format format, std::uint16_t c0, std::uint16_t c1, std::uint8_t palette[4][4]);
// The eight alphas that the 3-bit indices of a DXT5 alpha block with end
// points a0 and a1 choose from: eight steps from a0 to a1 when a0 > a1, else
// six steps from a0 to a1, then 0 and 255.
void AlphaPalette(std::uint8_t a0, std::uint8_t a1, std::uint8_t alphas[8]);

// Bytes Decode writes: width x height x 4.
std::size_t DecodedBytes(const Texture& texture);

// False, writing nothing, when `capacity` is less than DecodedBytes, the
// format is unknown or the texture's level 0 is shorter than its format needs.
bool Decode(const Texture& texture, Channels order, std::uint8_t* out, std::size_t capacity);
// The same for one level of `bytes` bytes at `data` in `format`, as stored.
bool DecodeLevel(Format format, std::size_t width, std::size_t height, const std::uint8_t* data, std::size_t bytes,
                 Channels order, std::uint8_t* out, std::size_t capacity);

// ---- Writing -------------------------------------------------------------------
// One picture for the writer: level 0 already in its format. A8R8G8B8: B, G,
// R, A per pixel, straight (not premultiplied) alpha, rows packed; the alpha
// flag is set when a pixel is not opaque. DXT1, DXT3, DXT5: the blocks, row of
// blocks after row of blocks; DXT1 is written as opaque (raster 565) unless a
// block uses its transparent colour (raster 1555 with the alpha flag), DXT3
// and DXT5 as raster 4444 with the alpha flag.
struct Picture {
  const char* name;  // at most 31 characters
  std::uint16_t width;
  std::uint16_t height;
  const std::uint8_t* data;
  Format format = Format::A8R8G8B8;
  std::uint32_t filter = kFilterLinearWrap;
};

// Bytes of the file that Write makes of these pictures.
std::size_t FileSize(const Picture* pictures, std::size_t count);

// Writes the pictures in the order given (the last one becomes number 0).
// Returns the bytes written, or 0 when a picture is not writable (name too
// long, size not a power of two up to kMaxSide, a block format under 4, a
// format other than A8R8G8B8, DXT1, DXT3 and DXT5, more than kMaxTextures) or
// the buffer is too small.
std::size_t Write(const Picture* pictures, std::size_t count, std::uint8_t* out, std::size_t capacity);

}  // namespace txd
