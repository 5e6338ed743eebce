// Our float text against the C++ library's std::to_chars.
#include "config/float_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace config {
namespace {

std::string Library(float value) {
  char buffer[64];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string Ours(float value) {
  char buffer[64];
  char* const end = FloatText(buffer, buffer + sizeof buffer, value);
  return end != nullptr ? std::string(buffer, end) : "(no room)";
}

float FromBits(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

TEST(FloatTextTest, ReadableForms) {
  struct Case {
    float value;
    const char* text;
  };
  for (const Case& c : {Case{0.85f, "0.85"}, Case{105.0f, "105"}, Case{-5.0f, "-5"}, Case{100000.0f, "1e+05"},
                        Case{123456.0f, "123456"}, Case{1.5e-7f, "1.5e-07"}, Case{0.001f, "0.001"}, Case{-0.0f, "-0"},
                        Case{0.0f, "0"}, Case{3.4028235e38f, "3.4028235e+38"}, Case{1e-45f, "1e-45"}}) {
    EXPECT_EQ(Ours(c.value), c.text);
  }
  EXPECT_EQ(Ours(std::numeric_limits<float>::infinity()), "inf");
  EXPECT_EQ(Ours(-std::numeric_limits<float>::infinity()), "-inf");
}

TEST(FloatTextTest, SameAsTheLibrary) {
  // Bit patterns across the whole range, and the decimals settings files hold.
  for (std::uint64_t bits = 0; bits < 0x7F800000u; bits += 7919) {
    const float value = FromBits(static_cast<std::uint32_t>(bits));
    ASSERT_EQ(Ours(value), Library(value)) << "bits " << bits;
  }
  // Around each power of two, where the gap below is half the gap above.
  for (std::uint32_t exponent = 0; exponent < 255; ++exponent) {
    for (std::uint32_t mantissa : {0u, 1u, 2u, 0x7FFFFEu, 0x7FFFFFu}) {
      const float value = FromBits(exponent << 23 | mantissa);
      ASSERT_EQ(Ours(value), Library(value)) << "exponent " << exponent << " mantissa " << mantissa;
    }
  }
  for (int hundredths = -100000; hundredths <= 100000; ++hundredths) {
    const float value = static_cast<float>(hundredths) / 100.0f;
    ASSERT_EQ(Ours(value), Library(value)) << hundredths;
  }
}

TEST(FloatTextTest, SameAsTheLibraryForShortDecimals) {
  // From 2^-30 up to 2^24 the digits come from integer arithmetic of their
  // own, not from the library's search: each binade's first and last 4096
  // floats, and every 997th float between. QUILLON_FLOAT_TEXT_STRIDE=1 walks
  // every float of the range (453 million; minutes in an optimised build).
  const char* stride = std::getenv("QUILLON_FLOAT_TEXT_STRIDE");
  const std::uint32_t step = stride != nullptr ? static_cast<std::uint32_t>(std::strtoul(stride, nullptr, 10)) : 997;
  constexpr std::uint32_t kFirst = (127 - 30) << 23, kEnd = (127 + 24) << 23;
  for (std::uint32_t bits = kFirst; bits < kEnd; bits += step == 0 ? 997 : step) {
    const float value = FromBits(bits);
    ASSERT_EQ(Ours(value), Library(value)) << "bits " << bits;
  }
  for (std::uint32_t binade = kFirst; binade < kEnd; binade += 1u << 23) {
    for (std::uint32_t i = 0; i < 4096; ++i) {
      for (const std::uint32_t bits : {binade + i, binade + 0x7FFFFFu - i}) {
        const float value = FromBits(bits);
        ASSERT_EQ(Ours(value), Library(value)) << "bits " << bits;
      }
    }
  }
}

TEST(FloatTextTest, NoRoom) {
  char buffer[3];
  EXPECT_EQ(FloatText(buffer, buffer + sizeof buffer, 0.85f), nullptr);
  EXPECT_EQ(FloatText(buffer, buffer + sizeof buffer, 105.0f), buffer + 3);
}

}  // namespace
}  // namespace config
