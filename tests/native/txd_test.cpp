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
  Bytes pixels;
  for (int i = 0; i < width * height; ++i) {
    pixels.push_back(static_cast<std::uint8_t>(seed + i));
    pixels.push_back(static_cast<std::uint8_t>(seed * 3 + i));
    pixels.push_back(static_cast<std::uint8_t>(seed ^ i));
    pixels.push_back(opaque ? 255 : static_cast<std::uint8_t>(254 - i));
  }
  return pixels;
}

Bytes WriteFile(const std::vector<txd::Picture>& pictures) {
  Bytes file(txd::FileSize(pictures.data(), pictures.size()));
  EXPECT_EQ(txd::Write(pictures.data(), pictures.size(), file.data(), file.size()), file.size());
  return file;
}

txd::ReadResult ReadFile(const Bytes& file, txd::Dictionary& dictionary) {
  // An exact-size copy, so that a read past the end is seen by the sanitizer.
  auto* copy = new std::uint8_t[file.size()];
  if (!file.empty()) std::memcpy(copy, file.data(), file.size());
  const txd::ReadResult result = txd::Read(copy, file.size(), dictionary);
  // The pixels point into the copy: point them at the caller's bytes instead.
  for (std::size_t i = 0; i < dictionary.count; ++i) {
    if (dictionary.textures[i].pixels != nullptr) {
      dictionary.textures[i].pixels = file.data() + (dictionary.textures[i].pixels - copy);
    }
  }
  delete[] copy;
  return result;
}

const Bytes kFirstPixels = Pattern(4, 2, 10, false);
const Bytes kSecondPixels = Pattern(2, 2, 90, true);
const std::vector<txd::Picture> kTwoPictures = {
    {"first", 4, 2, kFirstPixels.data()},
    {"second_texture_name_of_31_chars", 2, 2, kSecondPixels.data()},
};

TEST(TxdRoundTrip, WhatIsWrittenReadsBackInFileOrderAndNumberedBackwards) {
  const Bytes file = WriteFile(kTwoPictures);
  txd::Dictionary dictionary;
  ASSERT_EQ(ReadFile(file, dictionary).error, txd::Error::None);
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
    EXPECT_EQ(Bytes(t.pixels, t.pixels + t.pixelBytes), *expected[i].pixels);
  }
  // The game visits the file backwards.
  EXPECT_STREQ(txd::TextureByNumber(dictionary, 0)->name, "second_texture_name_of_31_chars");
  EXPECT_STREQ(txd::TextureByNumber(dictionary, 1)->name, "first");
  EXPECT_EQ(txd::TextureByNumber(dictionary, 2), nullptr);
}

// The layout, byte for byte, built here from the format's rules.
class Model {
 public:
  void U8(std::uint8_t v) { bytes.push_back(v); }
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v));
    U16(static_cast<std::uint16_t>(v >> 16));
  }
  void Chunk(std::uint32_t type, std::uint32_t size) {
    U32(type);
    U32(size);
    U32(0x1803FFFF);
  }
  void Name(const std::string& name) {
    for (std::size_t i = 0; i < 32; ++i) U8(i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
  }
  Bytes bytes;
};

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
  m.U32(0x0500);
  m.U32(21);
  m.U16(2);
  m.U16(1);
  for (std::uint8_t b : Bytes{32, 1, 4, 1}) m.U8(b);  // depth, levels, type, alpha flag
  m.U32(8);
  for (std::uint8_t b : pixels) m.U8(b);
  m.Chunk(0x03, 0);
  m.Chunk(0x03, 0);
  EXPECT_EQ(WriteFile({picture}), m.bytes);
}

TEST(TxdWriter, OneTextureOf64By64HasTheSizeOfTheWorkedExample) {
  const Bytes pixels(64 * 64 * 4, 0xFF);
  const txd::Picture picture{"tex", 64, 64, pixels.data()};
  EXPECT_EQ(txd::FileSize(&picture, 1), 16552u);
  EXPECT_EQ(WriteFile({picture}).size(), 16552u);
}

TEST(TxdWriter, RefusesWhatTheGameCannotLoad) {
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
constexpr std::size_t kCount = 24;
constexpr std::size_t kNativeFirst = 28;
constexpr std::size_t kStructFirst = 40;
constexpr std::size_t kFieldsFirst = 52;
constexpr std::size_t kLevelFirst = kFieldsFirst + 88;
constexpr std::size_t kNativeSecond = kLevelFirst + 4 + 32 + 12;

void Put32(Bytes& file, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) file[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}
void Put16(Bytes& file, std::size_t at, std::uint16_t value) {
  file[at] = static_cast<std::uint8_t>(value);
  file[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

struct Damage {
  const char* what;
  void (*apply)(Bytes& file);
  txd::Error error;
};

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
    {"a second level not there", [](Bytes& f) { f[kFieldsFirst + 85] = 2; }, txd::Error::Truncated},
    {"level byte count 4 more", [](Bytes& f) { Put32(f, kLevelFirst, 36); }, txd::Error::BadLevelSize},
    {"level byte count huge", [](Bytes& f) { Put32(f, kLevelFirst, 0xFFFFFFFC); }, txd::Error::BadLevelSize},
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.what; }

class TxdDamageTest : public ::testing::TestWithParam<Damage> {};

TEST_P(TxdDamageTest, IsRefusedWithItsError) {
  Bytes file = WriteFile(kTwoPictures);
  GetParam().apply(file);
  txd::Dictionary dictionary;
  const txd::ReadResult result = ReadFile(file, dictionary);
  EXPECT_EQ(result.error, GetParam().error) << txd::ErrorText(result.error) << " at " << result.offset;
  EXPECT_STRNE(txd::ErrorText(result.error), "unknown error");
}

INSTANTIATE_TEST_SUITE_P(Cases, TxdDamageTest, ::testing::ValuesIn(kDamages));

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
  for (std::size_t cut = 0; cut + 12 < whole.size(); ++cut) {
    Bytes file(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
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
  extra.Chunk(0x02, 3);
  for (std::uint8_t b : Bytes{'a', 'b', 0}) extra.U8(b);
  file.insert(file.end(), extra.bytes.begin(), extra.bytes.end());
  file.insert(file.end(), whole.begin() + kNativeSecond, whole.end());
  Put32(file, kDictionarySize, static_cast<std::uint32_t>(file.size() - 12));
  txd::Dictionary dictionary;
  ASSERT_EQ(ReadFile(file, dictionary).error, txd::Error::None);
  EXPECT_STREQ(dictionary.textures[1].name, "second_texture_name_of_31_chars");
}

}  // namespace
