// The texture dictionary reader and writer: what is written reads back, the
// bytes follow the game's layout, and damaged files are refused with an error.
#include "txd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Pixels with a pattern of their own per picture, so that swapped or shifted
// pixels show.
Bytes Pattern(int width, int height, std::uint8_t seed, bool opaque) {
  // The bytes go in the order B, G, R, A. Sums past 255 wrap, which does no harm because the
  // pattern only has to differ from texel to texel. A translucent picture starts at alpha 254 and
  // counts down, so even its first pixel is not opaque and the writer has to set the alpha flag.
  Bytes pixels;
  for (int i = 0; i < width * height; ++i) {
    pixels.push_back(static_cast<std::uint8_t>(seed + i));
    pixels.push_back(static_cast<std::uint8_t>(seed * 3 + i));
    pixels.push_back(static_cast<std::uint8_t>(seed ^ i));
    pixels.push_back(opaque ? 255 : static_cast<std::uint8_t>(254 - i));
  }
  return pixels;
}

// Asks FileSize for the room first and expects Write to fill exactly that. The tests that build a
// file from pictures go through here, so a disagreement between the two functions shows up in each
// of them.
Bytes WriteFile(const std::vector<txd::Picture>& pictures) {
  Bytes file(txd::FileSize(pictures.data(), pictures.size()));
  EXPECT_EQ(txd::Write(pictures.data(), pictures.size(), file.data(), file.size()), file.size());
  return file;
}

// Reads a file and leaves the dictionary's pixel pointers aimed into `file`, not into the copy
// that was parsed. The caller must therefore keep `file` alive and unchanged for as long as it
// looks at pixels; a temporary will do only when header fields alone are checked.
txd::ReadResult ReadFile(const Bytes& file, txd::Dictionary& dictionary) {
  // An exact-size copy, so that a read past the end is seen by the sanitizer.
  auto* copy = new std::uint8_t[file.size()];
  // An empty vector may give a null data pointer, which memcpy must not be handed even for zero
  // bytes.
  if (!file.empty()) std::memcpy(copy, file.data(), file.size());
  const txd::ReadResult result = txd::Read(copy, file.size(), dictionary);
  // The pixels point into the copy: point them at the caller's bytes instead.
  for (std::size_t i = 0; i < dictionary.count; ++i) {
    // A texture without pixels keeps its null pointer, since subtracting `copy` from it would mean
    // nothing.
    if (dictionary.textures[i].pixels != nullptr) {
      // The offset within the copy is the offset within the caller's file, as both hold the same
      // bytes. This has to happen before the copy is deleted.
      dictionary.textures[i].pixels = file.data() + (dictionary.textures[i].pixels - copy);
    }
  }
  delete[] copy;
  return result;
}

// The pictures below keep bare pointers into these vectors. Objects at namespace scope in one file
// are built in the order they are declared, so the pixels must stay above the pictures that point
// at them, and nothing may resize them later.
const Bytes kFirstPixels = Pattern(4, 2, 10, false);
const Bytes kSecondPixels = Pattern(2, 2, 90, true);
// The first texture is translucent and the second opaque, so both values of the alpha flag occur.
// The second name has 31 characters, the most that a field of 32 bytes holds with its closing
// zero. The damage offsets further down depend on the first picture being 4 x 2 and uncompressed.
const std::vector<txd::Picture> kTwoPictures = {
    {"first", 4, 2, kFirstPixels.data()},
    {"second_texture_name_of_31_chars", 2, 2, kSecondPixels.data()},
};

// Blocks with known colours. DXT1, 8 x 4: a four-colour block (red and blue
// end points, the first row using each index once, the other rows red) and a
// three-colour block (blue and red, the first row using each index once, the
// fourth being transparent, the other rows blue).
const Bytes kDxt1Blocks = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0, 0x1F, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0};
// DXT5, 4 x 4: alpha end points 255 and 0, texels 0 to 7 using alpha index 0
// to 7, the others index 0; colour end points black and white (first below
// second, which DXT5 still reads as four colours), the first row using each
// colour index once.
const Bytes kDxt5Block = {255, 0, 0x88, 0xC6, 0xFA, 0, 0, 0, 0x00, 0x00, 0xFF, 0xFF, 0xE4, 0, 0, 0};
// Only the first picture names a filter; the second takes the default, so a test can tell the two
// apart. The DXT1 texture has to stay first, because the block damage cases write at the offsets
// of the first texture.
const std::vector<txd::Picture> kBlockPictures = {
    {"dxt1", 8, 4, kDxt1Blocks.data(), txd::Format::Dxt1, txd::kFilterLinearClamp},
    {"dxt5", 4, 4, kDxt5Block.data(), txd::Format::Dxt5},
};

// Write keeps the order of the array in the file, while TextureByNumber counts from the end: with
// two textures, number 0 is index 1 and number 1 is index 0. Code that mixes up the two numberings
// picks the wrong texture without any error.
TEST(TxdRoundTrip, WhatIsWrittenReadsBackInFileOrderAndNumberedBackwards) {
  const Bytes file = WriteFile(kTwoPictures);
  txd::Dictionary dictionary;
  ASSERT_EQ(ReadFile(file, dictionary).error, txd::Error::None);
  // Stops the test here on a wrong count, as the loop below indexes two textures.
  ASSERT_EQ(dictionary.count, 2u);
  EXPECT_EQ(dictionary.deviceId, 2);
  EXPECT_EQ(dictionary.stamp, 0x1803FFFFu);
  const struct {
    const char* name;
    std::uint16_t width, height;
    const Bytes* pixels;
    std::uint8_t flags;
  } expected[] = {{"first", 4, 2, &kFirstPixels, 1}, {"second_texture_name_of_31_chars", 2, 2, &kSecondPixels, 0}};
  for (std::size_t i = 0; i < 2; ++i) {
    const txd::Texture& t = dictionary.textures[i];
    EXPECT_STREQ(t.name, expected[i].name);
    EXPECT_STREQ(t.maskName, "");
    EXPECT_EQ(t.width, expected[i].width);
    EXPECT_EQ(t.height, expected[i].height);
    EXPECT_EQ(t.flags, expected[i].flags) << "alpha flag only where a pixel is not opaque";
    // Building a vector from the pointer and byte count compares the length as well as the
    // contents. The pointer leads into `file`, which is still in scope.
    EXPECT_EQ(Bytes(t.pixels, t.pixels + t.pixelBytes), *expected[i].pixels);
  }
  // The game visits the file backwards.
  EXPECT_STREQ(txd::TextureByNumber(dictionary, 0)->name, "second_texture_name_of_31_chars");
  EXPECT_STREQ(txd::TextureByNumber(dictionary, 1)->name, "first");
  // A number equal to the count is already out of range and gives null instead of wrapping round.
  EXPECT_EQ(txd::TextureByNumber(dictionary, 2), nullptr);
}

// The layout, byte for byte, built here from the format's rules.
class Model {
 public:
  void U8(std::uint8_t v) { bytes.push_back(v); }
  // The low byte goes first, and U32 is made of two U16 in the same order, so the model gives the
  // same bytes whatever the byte order of the machine running the test.
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v));
    U16(static_cast<std::uint16_t>(v >> 16));
  }
  // Writes only the 12 bytes of a chunk's header: type, size, version stamp. The caller must
  // follow it with exactly `size` bytes, and that size counts the headers of chunks nested inside
  // but not this header itself.
  void Chunk(std::uint32_t type, std::uint32_t size) {
    U32(type);
    U32(size);
    U32(0x1803FFFF);
  }
  // Fills the field of 32 bytes with zeros after the name. A name of 32 characters or more would
  // be cut without a closing zero, so the tests pass shorter ones.
  void Name(const std::string& name) {
    for (std::size_t i = 0; i < 32; ++i) U8(i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
  }
  Bytes bytes;
};

// The sizes add up from the inside. The struct is 88 bytes of fields, 4 of byte count and 8 of
// pixels: 100. The texture chunk holds a header, that struct and an empty extension: 12 + 100 + 12
// = 124. The dictionary holds 12 + 4 for its own struct, 12 + 124 for the texture and 12 for its
// extension: 164.
TEST(TxdWriter, WritesTheGamesLayout) {
  const Bytes pixels = {1, 2, 3, 255, 4, 5, 6, 128};  // 2 x 1, the second pixel translucent
  const txd::Picture picture{"px", 2, 1, pixels.data()};
  Model m;
  m.Chunk(0x16, 164);
  m.Chunk(0x01, 4);
  m.U16(1);  // textures
  m.U16(2);  // Direct3D 9
  m.Chunk(0x15, 12 + 100 + 12);
  m.Chunk(0x01, 100);
  m.U32(9);
  m.U32(0x1102);
  m.Name("px");
  m.Name("");
  // Raster format and Direct3D format describe the same pixels twice, and the reader refuses a
  // pair that disagrees, so they have to change together.
  m.U32(0x0500);
  m.U32(21);
  m.U16(2);
  m.U16(1);
  for (std::uint8_t b : Bytes{32, 1, 4, 1}) m.U8(b);  // depth, levels, type, alpha flag
  m.U32(8);
  for (std::uint8_t b : pixels) m.U8(b);
  // The first empty extension closes the texture chunk and the second closes the dictionary, so
  // their sizes belong to different parents.
  m.Chunk(0x03, 0);
  m.Chunk(0x03, 0);
  EXPECT_EQ(WriteFile({picture}), m.bytes);
}

// Outside the pixels a file with one texture takes 168 bytes: 28 up to the first texture, 24 of
// headers, 88 of fields, 4 of byte count and two extensions of 12. With 64 x 64 x 4 = 16384 bytes
// of pixels that makes 16552.
TEST(TxdWriter, OneTextureOf64By64HasTheSizeOfTheWorkedExample) {
  const Bytes pixels(64 * 64 * 4, 0xFF);
  const txd::Picture picture{"tex", 64, 64, pixels.data()};
  EXPECT_EQ(txd::FileSize(&picture, 1), 16552u);
  EXPECT_EQ(WriteFile({picture}).size(), 16552u);
}

// Each picture breaks one rule and is otherwise fit to write, so a result of 0 can be pinned on
// that rule. A new case should keep to this.
TEST(TxdWriter, RefusesWhatTheGameCannotLoad) {
  // Large enough for the tallest case, 1 x 8192 texels of 4 bytes, so that its height is the only
  // thing wrong with it.
  const Bytes pixels(8192 * 4, 0);
  const struct {
    const char* what;
    txd::Picture picture;
  } cases[] = {
      {"a name of 32 characters", {"name_of_thirty_two_characters_xx", 2, 2, pixels.data()}},
      {"width 3", {"n", 3, 2, pixels.data()}},
      {"width 0", {"n", 0, 2, pixels.data()}},
      {"height 8192", {"n", 1, 8192, pixels.data()}},
      {"no pixels", {"n", 2, 2, nullptr}},
      {"no name", {nullptr, 2, 2, pixels.data()}},
  };
  // 64 KiB is more than any case here would need: 1 x 8192 takes 32768 + 168 bytes, and 65
  // textures of one texel take 40 + 65 x 132 = 8620. A refusal therefore never comes from lack of
  // room, except in the last check, which is about room.
  std::uint8_t out[1 << 16];
  for (const auto& c : cases) {
    EXPECT_EQ(txd::Write(&c.picture, 1, out, sizeof out), 0u) << c.what;
  }
  const std::vector<txd::Picture> many(65, txd::Picture{"n", 1, 1, pixels.data()});
  EXPECT_EQ(txd::Write(many.data(), many.size(), out, sizeof out), 0u) << "65 textures";
  const Bytes file = WriteFile(kTwoPictures);
  EXPECT_EQ(txd::Write(kTwoPictures.data(), 2, out, file.size() - 1), 0u) << "one byte short";
}

// ---- Damaged files ------------------------------------------------------------------

// Where the fields of the two-picture file lie (first texture 4 x 2).
constexpr std::size_t kDictionarySize = 4;
// Two chunk headers of 12 bytes come before it, the dictionary's and its struct's. The count takes
// 2 bytes and the device id the next 2, which puts the first texture chunk at 28.
constexpr std::size_t kCount = 24;
constexpr std::size_t kNativeFirst = 28;
constexpr std::size_t kStructFirst = 40;
// Offsets inside the fields, as the cases below use them: platform 0, filter 4, name 8, mask name
// 40, raster format 72, Direct3D format 76, width 80, height 82, depth 84, levels 85, raster type
// 86, flags 87.
constexpr std::size_t kFieldsFirst = 52;
constexpr std::size_t kLevelFirst = kFieldsFirst + 88;
// Past the level's byte count, its 4 x 2 x 4 = 32 bytes of pixels and the texture's empty
// extension: 140 + 4 + 32 + 12 = 188. It holds for the two-picture file only, as the 32 comes from
// its first picture.
constexpr std::size_t kNativeSecond = kLevelFirst + 4 + 32 + 12;

// Overwrites four bytes in place, lowest first, and never lengthens the file. The caller must make
// sure that `at` + 4 does not pass the end.
void Put32(Bytes& file, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) file[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}
// Starts from the last byte, because each step shifts what it has up by 8 bits; the byte at `at`
// ends up lowest, matching Put32.
std::uint32_t Get32(const Bytes& file, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | file[at + static_cast<std::size_t>(i)];
  return value;
}
void Put16(Bytes& file, std::size_t at, std::uint16_t value) {
  file[at] = static_cast<std::uint8_t>(value);
  file[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Puts `bytes` zero bytes at `at`, the end of the struct chunk at `chunk`,
// and makes that struct, its texture chunk and the dictionary as much longer.
void Grow(Bytes& file, std::size_t chunk, std::size_t at, std::uint32_t bytes) {
  // The three size fields lie in front of `at`, so the insertion does not move them and they can
  // be mended afterwards. For the first texture they are at 44, 32 and 4. With the sizes agreeing
  // again, the only thing left for the reader to object to is the spare bytes themselves.
  file.insert(file.begin() + static_cast<std::ptrdiff_t>(at), bytes, 0);
  for (std::size_t size : {chunk + 4, chunk - 12 + 4, kDictionarySize}) {
    Put32(file, size, Get32(file, size) + bytes);
  }
}

// One way to spoil a file and the error it must give. `apply` is a plain function pointer, so its
// lambdas cannot capture anything and work from the fixed offsets alone. A case that names no
// fixture damages the two-picture file.
struct Damage {
  const char* what;
  void (*apply)(Bytes& file);
  txd::Error error;
  const std::vector<txd::Picture>* fixture = &kTwoPictures;
};

// A file can break several rules at once, and the expected error is the one the reader meets
// first, so these cases also pin the order of its checks. Values often miss by the least amount: a
// struct of 87 bytes where the fields take 88, or one that leaves 31 bytes for a level of 32. A
// struct size of 200 still ends inside the file, at 252 of 344, so only the limit of its texture
// chunk of 148 bytes can catch it.
const Damage kDamages[] = {
    {"empty", [](Bytes& f) { f.clear(); }, txd::Error::Truncated},
    {"11 bytes", [](Bytes& f) { f.resize(11); }, txd::Error::Truncated},
    {"a texture chunk first", [](Bytes& f) { Put32(f, 0, 0x15); }, txd::Error::NotADictionary},
    {"version 3.7", [](Bytes& f) { Put32(f, 8, 0x1C03FFFF); }, txd::Error::UnsupportedVersion},
    {"version 3.1 (old stamp)", [](Bytes& f) { Put32(f, 8, 0x310); }, txd::Error::UnsupportedVersion},
    {"a texture of version 3.3", [](Bytes& f) { Put32(f, kNativeSecond + 8, 0x0C03FFFF); }, txd::Error::UnsupportedVersion},
    {"dictionary one byte longer than the file",
     [](Bytes& f) { Put32(f, kDictionarySize, static_cast<std::uint32_t>(f.size() - 11)); }, txd::Error::ChunkPastEnd},
    {"file cut in the second texture", [](Bytes& f) { f.resize(kNativeSecond + 40); }, txd::Error::ChunkPastEnd},
    {"texture chunk past the dictionary", [](Bytes& f) { Put32(f, kNativeFirst + 4, 0x7FFFFFF0); }, txd::Error::ChunkPastEnd},
    {"struct past its texture chunk", [](Bytes& f) { Put32(f, kStructFirst + 4, 200); }, txd::Error::ChunkPastEnd},
    {"struct shorter than the fixed fields", [](Bytes& f) { Put32(f, kStructFirst + 4, 87); }, txd::Error::Truncated},
    {"struct shorter than the level", [](Bytes& f) { Put32(f, kStructFirst + 4, 88 + 4 + 31); }, txd::Error::ChunkPastEnd},
    {"dictionary without its struct", [](Bytes& f) { Put32(f, 12, 0x02); }, txd::Error::MissingStruct},
    {"dictionary struct of 3 bytes", [](Bytes& f) { Put32(f, 16, 3); }, txd::Error::Truncated},
    {"texture without its struct", [](Bytes& f) { Put32(f, kStructFirst, 0x02); }, txd::Error::MissingStruct},
    {"count 3 with 2 textures", [](Bytes& f) { Put16(f, kCount, 3); }, txd::Error::CountBeyondChunks},
    {"count 65", [](Bytes& f) { Put16(f, kCount, 65); }, txd::Error::TooManyTextures},
    {"platform 8 (Direct3D 8)", [](Bytes& f) { Put32(f, kFieldsFirst, 8); }, txd::Error::UnknownPlatform},
    {"platform 6 (PS2)", [](Bytes& f) { Put32(f, kFieldsFirst, 6); }, txd::Error::UnknownPlatform},
    {"name without its zero", [](Bytes& f) { std::memset(&f[kFieldsFirst + 8], 'a', 32); }, txd::Error::BadName},
    {"width 0", [](Bytes& f) { Put16(f, kFieldsFirst + 80, 0); }, txd::Error::BadSize},
    {"width 65535", [](Bytes& f) { Put16(f, kFieldsFirst + 80, 65535); }, txd::Error::BadSize},
    {"width 32768", [](Bytes& f) { Put16(f, kFieldsFirst + 80, 32768); }, txd::Error::BadSize},
    {"height 3", [](Bytes& f) { Put16(f, kFieldsFirst + 82, 3); }, txd::Error::BadSize},
    {"width 8 (level bytes too few)", [](Bytes& f) { Put16(f, kFieldsFirst + 80, 8); }, txd::Error::BadLevelSize},
    {"raster format 888 with format A8R8G8B8", [](Bytes& f) { Put32(f, kFieldsFirst + 72, 0x0600); }, txd::Error::UnsupportedFormat},
    {"palette raster", [](Bytes& f) { Put32(f, kFieldsFirst + 72, 0x2500); }, txd::Error::UnsupportedFormat},
    {"compressed flag", [](Bytes& f) { f[kFieldsFirst + 87] = 0x09; }, txd::Error::UnsupportedFormat},
    {"depth 16", [](Bytes& f) { f[kFieldsFirst + 84] = 16; }, txd::Error::UnsupportedFormat},
    {"raster type 1", [](Bytes& f) { f[kFieldsFirst + 86] = 1; }, txd::Error::UnsupportedFormat},
    {"no level", [](Bytes& f) { f[kFieldsFirst + 85] = 0; }, txd::Error::BadLevels},
    {"four levels of 4 x 2", [](Bytes& f) { f[kFieldsFirst + 85] = 4; }, txd::Error::BadLevels},
    {"two levels without the mipmap flag", [](Bytes& f) { f[kFieldsFirst + 85] = 2; }, txd::Error::BadLevels},
    {"a second level not there",
     [](Bytes& f) {
       f[kFieldsFirst + 85] = 2;
       // Sets the mipmap flag, 0x8000, on top of 0x0500. Without it the reader would stop at the
       // flag, as in the case of two levels without it, and never look for the missing level.
       Put32(f, kFieldsFirst + 72, 0x8500);
     },
     txd::Error::Truncated},
    {"dictionary struct of 5 bytes", [](Bytes& f) { Put32(f, 16, 5); }, txd::Error::BadStructSize},
    {"struct 4 bytes longer than its level", [](Bytes& f) { Grow(f, kStructFirst, kNativeSecond - 12, 4); },
     txd::Error::BadStructSize},
    {"level byte count 4 more", [](Bytes& f) { Put32(f, kLevelFirst, 36); }, txd::Error::BadLevelSize},
    {"level byte count huge", [](Bytes& f) { Put32(f, kLevelFirst, 0xFFFFFFFC); }, txd::Error::BadLevelSize},
};

// The block fixture: the DXT1 texture's fields and level, where the plain
// fixture has its first texture's.
const Damage kBlockDamages[] = {
    {"DXT1 with raster format 4444", [](Bytes& f) { Put32(f, kFieldsFirst + 72, 0x0300); }, txd::Error::UnsupportedFormat,
     &kBlockPictures},
    {"DXT1 with raster format 8888", [](Bytes& f) { Put32(f, kFieldsFirst + 72, 0x0500); }, txd::Error::UnsupportedFormat,
     &kBlockPictures},
    {"DXT1 without the compressed flag", [](Bytes& f) { f[kFieldsFirst + 87] = 0x01; }, txd::Error::UnsupportedFormat,
     &kBlockPictures},
    {"FourCC DXT2", [](Bytes& f) { Put32(f, kFieldsFirst + 76, 0x32545844); }, txd::Error::UnsupportedFormat,
     &kBlockPictures},
    {"DXT1 of depth 32", [](Bytes& f) { f[kFieldsFirst + 84] = 32; }, txd::Error::UnsupportedFormat, &kBlockPictures},
    {"DXT1 of height 2", [](Bytes& f) { Put16(f, kFieldsFirst + 82, 2); }, txd::Error::BadSize, &kBlockPictures},
    {"DXT1 of width 16 (level bytes too few)", [](Bytes& f) { Put16(f, kFieldsFirst + 80, 16); },
     txd::Error::BadLevelSize, &kBlockPictures},
    {"DXT1 level byte count of one block", [](Bytes& f) { Put32(f, kLevelFirst, 8); }, txd::Error::BadLevelSize,
     &kBlockPictures},
    {"DXT1 with two levels, no mipmap flag", [](Bytes& f) { f[kFieldsFirst + 85] = 2; }, txd::Error::BadLevels,
     &kBlockPictures},
    {"DXT1 struct 8 bytes longer", [](Bytes& f) { Grow(f, kStructFirst, kLevelFirst + 4 + 16, 8); },
     txd::Error::BadStructSize, &kBlockPictures},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Damage. Without it a failing case would be shown as raw bytes instead of by its description.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.what; }

class TxdDamageTest : public ::testing::TestWithParam<Damage> {};

// Each case writes its own fresh file, so one damage never carries over to the next.
TEST_P(TxdDamageTest, IsRefusedWithItsError) {
  Bytes file = WriteFile(*GetParam().fixture);
  GetParam().apply(file);
  txd::Dictionary dictionary;
  const txd::ReadResult result = ReadFile(file, dictionary);
  EXPECT_EQ(result.error, GetParam().error) << txd::ErrorText(result.error) << " at " << result.offset;
  // Catches an error code that was added to the reader but has no text of its own.
  EXPECT_STRNE(txd::ErrorText(result.error), "unknown error");
}

// Both tables run through the same test body, and the differing prefixes keep their names apart.
// ValuesIn copies the cases, but the copies still point at the shared fixtures.
INSTANTIATE_TEST_SUITE_P(Cases, TxdDamageTest, ::testing::ValuesIn(kDamages));
INSTANTIATE_TEST_SUITE_P(BlockCases, TxdDamageTest, ::testing::ValuesIn(kBlockDamages));

// The offset counts from the start of the file and names the first byte of the field at fault, not
// the start of its chunk: 52 for the platform, 140 for the level's byte count.
TEST(TxdReader, TellsWhereTheFaultIs) {
  Bytes file = WriteFile(kTwoPictures);
  Put32(file, kFieldsFirst, 8);
  txd::Dictionary dictionary;
  EXPECT_EQ(ReadFile(file, dictionary).offset, kFieldsFirst);
  file = WriteFile(kTwoPictures);
  Put32(file, kLevelFirst, 36);
  EXPECT_EQ(ReadFile(file, dictionary).offset, kLevelFirst);
}

// Every cut of the file, with the dictionary's size mended to the cut, is
// refused, until only the trailing extension (which the game never reads) is
// missing.
TEST(TxdReader, EveryCutInsideTheTexturesIsRefused) {
  const Bytes whole = WriteFile(kTwoPictures);
  // Adding on the left avoids a subtraction that could wrap below zero. The whole file has 344
  // bytes, so the last cut tried is 331; 332 is the first length that is accepted, and it is
  // checked after the loop.
  for (std::size_t cut = 0; cut + 12 < whole.size(); ++cut) {
    Bytes file(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    // Shorter cuts do not contain the size field. For cuts of 8 to 11 the subtraction wraps to a
    // huge size, but such a file lacks a whole chunk header and must be refused in any case.
    if (cut >= 8) Put32(file, kDictionarySize, static_cast<std::uint32_t>(cut - 12));
    txd::Dictionary dictionary;
    EXPECT_NE(ReadFile(file, dictionary).error, txd::Error::None) << cut;
  }
  Bytes file(whole.begin(), whole.end() - 12);
  Put32(file, kDictionarySize, static_cast<std::uint32_t>(file.size() - 12));
  txd::Dictionary dictionary;
  EXPECT_EQ(ReadFile(file, dictionary).error, txd::Error::None);
}

// Chunks of other types between the textures are skipped by their size, as
// the game's chunk search does.
TEST(TxdReader, SkipsOtherChunksBetweenTextures) {
  const Bytes whole = WriteFile(kTwoPictures);
  Bytes file(whole.begin(), whole.begin() + kNativeSecond);
  Model extra;
  // The odd length of 3 shows that chunks follow each other without padding. A reader that rounded
  // sizes up would miss the next texture.
  extra.Chunk(0x02, 3);
  for (std::uint8_t b : Bytes{'a', 'b', 0}) extra.U8(b);
  file.insert(file.end(), extra.bytes.begin(), extra.bytes.end());
  file.insert(file.end(), whole.begin() + kNativeSecond, whole.end());
  // The dictionary grew by 12 + 3 bytes and its size must say so, or the second texture would run
  // past its end. The texture count stays 2, since it counts textures and not chunks.
  Put32(file, kDictionarySize, static_cast<std::uint32_t>(file.size() - 12));
  txd::Dictionary dictionary;
  ASSERT_EQ(ReadFile(file, dictionary).error, txd::Error::None);
  EXPECT_STREQ(dictionary.textures[1].name, "second_texture_name_of_31_chars");
}

// ---- Block formats and decoding ------------------------------------------------------

TEST(TxdWriter, WritesTheGamesLayoutOfABlockTexture) {
  const txd::Picture picture{"b", 4, 4, kDxt5Block.data(), txd::Format::Dxt5, txd::kFilterLinearClamp};
  Model m;
  // Counted as for the uncompressed texture: one DXT5 block makes the struct 88 + 4 + 16 = 108,
  // the texture chunk 12 + 108 + 12 = 132 and the dictionary 12 + 4 + 12 + 132 + 12 = 172.
  m.Chunk(0x16, 172);
  m.Chunk(0x01, 4);
  m.U16(1);
  m.U16(2);
  m.Chunk(0x15, 12 + 108 + 12);
  m.Chunk(0x01, 108);
  m.U32(9);
  m.U32(0x3302);
  m.Name("b");
  m.Name("");
  m.U32(0x0300);      // 4444 goes with DXT5
  m.U32(0x35545844);  // "DXT5"
  m.U16(4);
  m.U16(4);
  for (std::uint8_t b : Bytes{16, 1, 4, 0x09}) m.U8(b);  // depth, levels, type, compressed with alpha
  m.U32(16);
  for (std::uint8_t b : kDxt5Block) m.U8(b);
  m.Chunk(0x03, 0);
  m.Chunk(0x03, 0);
  EXPECT_EQ(WriteFile({picture}), m.bytes);
}

// The header values the game's own textures of each format carry.
TEST(TxdWriter, GivesEachFormatItsHeaderValues) {
  // Index 0 is an end point of the block and never the transparent colour, so the writer has to
  // find this texture opaque: raster format 0x0200 and no alpha bit. The second block of
  // kDxt1Blocks has one transparent texel, and that alone changes both to 0x0100 and 0x09.
  const Bytes opaqueDxt1(8, 0);  // black, black: four colours, index 0 everywhere
  const Bytes dxt3(16, 0);
  const Bytes opaque8888 = Pattern(4, 4, 1, true);
  const struct {
    const char* what;
    txd::Picture picture;
    std::uint32_t raster, d3dFormat;
    std::uint8_t depth, flags;
  } cases[] = {
      {"8888, opaque", {"a", 4, 4, opaque8888.data()}, 0x0500, 21, 32, 0x00},
      {"DXT1, opaque", {"b", 4, 4, opaqueDxt1.data(), txd::Format::Dxt1}, 0x0200, 0x31545844, 16, 0x08},
      {"DXT1, a transparent texel", {"c", 4, 4, kDxt1Blocks.data() + 8, txd::Format::Dxt1}, 0x0100, 0x31545844, 16, 0x09},
      {"DXT3", {"d", 4, 4, dxt3.data(), txd::Format::Dxt3}, 0x0300, 0x33545844, 16, 0x09},
      {"DXT5", {"e", 4, 4, kDxt5Block.data(), txd::Format::Dxt5}, 0x0300, 0x35545844, 16, 0x09},
  };
  for (const auto& c : cases) {
    txd::Dictionary dictionary;
    // The file is a temporary and is gone after this statement, so the checks below may read
    // header fields but not pixels.
    ASSERT_EQ(ReadFile(WriteFile({c.picture}), dictionary).error, txd::Error::None) << c.what;
    const txd::Texture& t = dictionary.textures[0];
    EXPECT_EQ(t.rasterFormat, c.raster) << c.what;
    EXPECT_EQ(t.d3dFormat, c.d3dFormat) << c.what;
    EXPECT_EQ(t.depth, c.depth) << c.what;
    EXPECT_EQ(t.flags, c.flags) << c.what;
    // None of these pictures names a filter, so this is the default, whatever the format.
    EXPECT_EQ(t.filter, 0x1102u) << c.what;
    EXPECT_EQ(t.format, c.picture.format) << c.what;
  }
}

TEST(TxdWriter, RefusesBlockTexturesTheGameCannotLoad) {
  const Bytes blocks(64, 0);
  const txd::Picture cases[] = {
      {"width 2", 2, 4, blocks.data(), txd::Format::Dxt1},
      {"height 2", 8, 2, blocks.data(), txd::Format::Dxt5},
      {"no blocks", 4, 4, nullptr, txd::Format::Dxt3},
      {"a format it does not write", 4, 4, blocks.data(), txd::Format::A4R4G4B4},
  };
  // Room enough for any of the cases, so a refusal comes from the picture and not from the buffer.
  std::uint8_t out[1024];
  for (const txd::Picture& c : cases) EXPECT_EQ(txd::Write(&c, 1, out, sizeof out), 0u) << c.name;
}

// A DXT1 texture of 8 x 8 with the mipmap flag and its whole chain: the
// levels of 4, 2 and 1 texels still take a whole block.
TEST(TxdReader, ReadsABlockTextureWithItsMipmapChain) {
  // Builds the file by hand, with the byte count of the second level left open. The enclosing
  // sizes are computed from that count, so a wrong one leaves the chunks consistent and only the
  // level itself can be refused.
  auto file = [](std::uint32_t secondLevelBytes) {
    Model m;
    // 8 x 8 texels are four blocks of 8 bytes, 32 in all; 4 x 4 is one block, and 2 x 2 and 1 x 1
    // are rounded up to one.
    const std::uint32_t levels[] = {32, secondLevelBytes, 8, 8};
    std::uint32_t structSize = 88;
    // Each level brings its own byte count of 4 bytes: with the right sizes, 88 + 4 x 4 + 56 =
    // 160.
    for (std::uint32_t bytes : levels) structSize += 4 + bytes;
    m.Chunk(0x16, 16 + 12 + 12 + structSize + 12 + 12);
    m.Chunk(0x01, 4);
    m.U16(1);
    m.U16(2);
    m.Chunk(0x15, 12 + structSize + 12);
    m.Chunk(0x01, structSize);
    m.U32(9);
    m.U32(0x1106);  // mip-linear
    m.Name("mips");
    m.Name("");
    // The mipmap flag 0x8000 together with 0x0200, the raster format of an opaque DXT1 texture.
    m.U32(0x8200);
    m.U32(0x31545844);
    m.U16(8);
    m.U16(8);
    for (std::uint8_t b : Bytes{16, 4, 4, 0x08}) m.U8(b);
    for (std::uint32_t bytes : levels) {
      m.U32(bytes);
      for (std::uint32_t i = 0; i < bytes; ++i) m.U8(static_cast<std::uint8_t>(i));
    }
    m.Chunk(0x03, 0);
    m.Chunk(0x03, 0);
    return m.bytes;
  };
  txd::Dictionary dictionary;
  ASSERT_EQ(ReadFile(file(8), dictionary).error, txd::Error::None);
  EXPECT_EQ(dictionary.textures[0].levels, 4);
  EXPECT_EQ(dictionary.textures[0].format, txd::Format::Dxt1);
  EXPECT_EQ(dictionary.textures[0].pixelBytes, 32u) << "level 0 only";
  // One level of 4 x 4 in DXT1 takes 8 bytes, so 16 is refused even though the struct really holds
  // them.
  EXPECT_EQ(ReadFile(file(16), dictionary).error, txd::Error::BadLevelSize);
}

// A decoded texel in a form the checks can compare and print. The order is R, G, B, A, so the
// helpers below must ask the decoder for Channels::Rgba.
struct Rgba {
  std::uint8_t r, g, b, a;
  bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
std::ostream& operator<<(std::ostream& out, const Rgba& c) {
  // The braces turn each byte into an int; the stream would print a bare uint8_t as a character.
  return out << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ")";
}

std::vector<Rgba> RgbaTexels(const Bytes& rgba) {
  std::vector<Rgba> texels;
  // Comparing `i + 3` keeps all four reads inside the vector and takes no step on an empty one; a
  // remainder of fewer than 4 bytes is dropped.
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) texels.push_back({rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]});
  return texels;
}
// Decodes a texture that came from ReadFile, so the file it was read from must still be alive.
std::vector<Rgba> DecodeRgba(const txd::Texture& t) {
  Bytes out(txd::DecodedBytes(t));
  EXPECT_TRUE(txd::Decode(t, txd::Channels::Rgba, out.data(), out.size()));
  return RgbaTexels(out);
}
// Takes bare level data without a file around it. The exact size of `data` is passed on, so a case
// with too few bytes fails here instead of being read past its end.
std::vector<Rgba> DecodeRgba(txd::Format format, std::size_t width, std::size_t height, const Bytes& data) {
  Bytes out(width * height * 4);
  EXPECT_TRUE(txd::DecodeLevel(format, width, height, data.data(), data.size(), txd::Channels::Rgba, out.data(),
                               out.size()));
  return RgbaTexels(out);
}

// The colours between the end points are the exact thirds, sevenths and
// fifths rounded to the nearest byte; 5:6:5 widens by repeating its top bits.
TEST(TxdDecoder, DecodesBlocksAsTheFormatsDefineThem) {
  // The first 8 bytes are alpha, two texels to a byte with the low half first: 0x10 gives texel 0
  // the value 0 and texel 1 the value 1, which is 17. The black end point is below the white one,
  // an order that would mean three colours in DXT1, so 85 and 170 in the result show that DXT3
  // ignores it.
  const Bytes dxt3 = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE, 0x00, 0x00, 0xFF, 0xFF, 0xE4, 0, 0, 0};
  // The first alpha is below the second, which selects six alphas: indices 2 to 5 are the fifths
  // 51, 102, 153 and 204, index 6 is 0 and index 7 is 255. Both colours are 0x8410: red 16 widens
  // to 16 x 8 + 16 / 4 = 132, green 32 to 32 x 4 + 32 / 16 = 130.
  const Bytes dxt5SixAlphas = {0, 255, 0x88, 0xC6, 0xFA, 0, 0, 0, 0x10, 0x84, 0x10, 0x84, 0, 0, 0, 0};
  const struct {
    const char* what;
    txd::Format format;
    std::uint16_t width;
    const Bytes* blocks;
    // Numbers run across the whole picture and not block by block: at a width of 8, texels 4 to 7
    // are the first row of the second block, and 8 begins the second row of the first.
    std::vector<std::pair<std::size_t, Rgba>> texels;  // texel (row by row) and its colour
  } cases[] = {
      {"DXT1, four colours, then three and transparent",
       txd::Format::Dxt1,
       8,
       &kDxt1Blocks,
       {{0, {255, 0, 0, 255}},
        {1, {0, 0, 255, 255}},
        {2, {170, 0, 85, 255}},
        {3, {85, 0, 170, 255}},
        {8, {255, 0, 0, 255}},
        {4, {0, 0, 255, 255}},
        {5, {255, 0, 0, 255}},
        {6, {128, 0, 128, 255}},
        {7, {0, 0, 0, 0}},
        {12, {0, 0, 255, 255}}}},
      {"DXT3: alpha 17 x the 4-bit value, always four colours",
       txd::Format::Dxt3,
       4,
       &dxt3,
       {{0, {0, 0, 0, 0}}, {1, {255, 255, 255, 17}}, {2, {85, 85, 85, 34}}, {3, {170, 170, 170, 51}}, {15, {0, 0, 0, 255}}}},
      {"DXT5, eight alphas, always four colours",
       txd::Format::Dxt5,
       4,
       &kDxt5Block,
       {{0, {0, 0, 0, 255}},
        {1, {255, 255, 255, 0}},
        {2, {85, 85, 85, 219}},
        {3, {170, 170, 170, 182}},
        {4, {0, 0, 0, 146}},
        {5, {0, 0, 0, 109}},
        {6, {0, 0, 0, 73}},
        {7, {0, 0, 0, 36}},
        {8, {0, 0, 0, 255}}}},
      {"DXT5, six alphas with 0 and 255; 5:6:5 0x8410",
       txd::Format::Dxt5,
       4,
       &dxt5SixAlphas,
       {{0, {132, 130, 132, 0}},
        {1, {132, 130, 132, 255}},
        {2, {132, 130, 132, 51}},
        {3, {132, 130, 132, 102}},
        {4, {132, 130, 132, 153}},
        {5, {132, 130, 132, 204}},
        {6, {132, 130, 132, 0}},
        {7, {132, 130, 132, 255}}}},
  };
  for (const auto& c : cases) {
    // The height is fixed at 4, as each case is a single row of blocks.
    const std::vector<Rgba> texels = DecodeRgba(c.format, c.width, 4, *c.blocks);
    ASSERT_EQ(texels.size(), c.width * 4u) << c.what;
    for (const auto& expected : c.texels) EXPECT_EQ(texels[expected.first], expected.second) << c.what << ", texel " << expected.first;
  }
}

TEST(TxdDecoder, DecodesEveryUncompressedFormat) {
  // Pixels of 16 bits are stored low byte first. {0x4C, 0xF8} in A4R4G4B4 is 0xF84C: alpha 15, red
  // 8, green 4, blue 12, each times 17. {0x00, 0x80} in X1R5G5B5 sets only the unused top bit and
  // must still come out as opaque black.
  const struct {
    txd::Format format;
    Bytes pixels;  // two pixels
    Rgba first, second;
  } cases[] = {
      {txd::Format::A8R8G8B8, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 2, 1, 4}, {7, 6, 5, 8}},
      {txd::Format::X8R8G8B8, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 2, 1, 255}, {7, 6, 5, 255}},
      {txd::Format::R5G6B5, {0x10, 0x84, 0xFF, 0xFF}, {132, 130, 132, 255}, {255, 255, 255, 255}},
      {txd::Format::X1R5G5B5, {0xFF, 0x7F, 0x00, 0x80}, {255, 255, 255, 255}, {0, 0, 0, 255}},
      {txd::Format::A1R5G5B5, {0x00, 0xFC, 0x1F, 0x00}, {255, 0, 0, 255}, {0, 0, 255, 0}},
      {txd::Format::A4R4G4B4, {0x4C, 0xF8, 0x00, 0x01}, {136, 68, 204, 255}, {17, 0, 0, 0}},
      {txd::Format::L8, {0x40, 0xFF}, {64, 64, 64, 255}, {255, 255, 255, 255}},
  };
  for (const auto& c : cases) {
    const std::vector<Rgba> texels = DecodeRgba(c.format, 2, 1, c.pixels);
    ASSERT_EQ(texels.size(), 2u) << txd::FormatName(c.format);
    EXPECT_EQ(texels[0], c.first) << txd::FormatName(c.format);
    EXPECT_EQ(texels[1], c.second) << txd::FormatName(c.format);
  }
}

TEST(TxdDecoder, GivesEitherChannelOrderAndRefusesWhatItCannotFill) {
  const Bytes pixel = {1, 2, 3, 4};
  const txd::Format k8888 = txd::Format::A8R8G8B8;
  // The decoder is told of 4 bytes; the fifth, 99, shows whether it writes past them.
  std::uint8_t out[5] = {0, 0, 0, 0, 99};
  ASSERT_TRUE(txd::DecodeLevel(k8888, 1, 1, pixel.data(), 4, txd::Channels::Bgra, out, 4));
  EXPECT_EQ(Bytes(out, out + 5), (Bytes{1, 2, 3, 4, 99}));
  ASSERT_TRUE(txd::DecodeLevel(k8888, 1, 1, pixel.data(), 4, txd::Channels::Rgba, out, 4));
  EXPECT_EQ(Bytes(out, out + 5), (Bytes{3, 2, 1, 4, 99}));

  std::uint8_t untouched[128] = {};
  EXPECT_FALSE(txd::DecodeLevel(k8888, 1, 1, pixel.data(), 4, txd::Channels::Rgba, untouched, 3))
      << "a buffer too small";
  // 8 x 4 in DXT5 takes two blocks of 16 bytes and only 16 are given. The output of 128 bytes is
  // exactly what the picture needs, so the input alone is the reason to refuse.
  EXPECT_FALSE(txd::DecodeLevel(txd::Format::Dxt5, 8, 4, kDxt1Blocks.data(), 16, txd::Channels::Rgba, untouched, 128))
      << "fewer bytes than the blocks need";
  EXPECT_FALSE(txd::DecodeLevel(txd::Format::Unknown, 1, 1, pixel.data(), 4, txd::Channels::Rgba, untouched, 128));
  // A refusal must come before the first byte is written: the buffer is still zero after all three
  // calls.
  EXPECT_EQ(Bytes(untouched, untouched + 128), Bytes(128, 0));
}

// The block fixture as read from its file decodes as its blocks do.
TEST(TxdDecoder, DecodesTexturesAsRead) {
  // Must be a named variable: the textures' pixels point into it until the last check.
  const Bytes file = WriteFile(kBlockPictures);
  txd::Dictionary dictionary;
  ASSERT_EQ(ReadFile(file, dictionary).error, txd::Error::None);
  ASSERT_EQ(dictionary.count, 2u);
  EXPECT_EQ(dictionary.textures[0].format, txd::Format::Dxt1);
  EXPECT_EQ(dictionary.textures[0].filter, 0x3302u);
  EXPECT_EQ(dictionary.textures[1].format, txd::Format::Dxt5);
  // Texel 2 is two thirds red and one third blue: 255 x 2 / 3 = 170 and 255 / 3 = 85. Unlike the
  // direct decoder tests, this also relies on the format, size and pixel pointer that the reader
  // filled in.
  EXPECT_EQ(DecodeRgba(dictionary.textures[0])[2], (Rgba{170, 0, 85, 255}));
  EXPECT_EQ(DecodeRgba(dictionary.textures[1])[3], (Rgba{170, 170, 170, 182}));
}

}  // namespace
