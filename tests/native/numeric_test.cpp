// The one float-to-integer conversion, against the results of the x86
// truncating conversion, at run time and at compile time alike.
#include "core/numeric.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace core {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct FloatCase {
  float value;
  std::int32_t truncated;
};

constexpr FloatCase kFloatCases[] = {
    {0.0f, 0},
    {-0.0f, 0},
    {0.99f, 0},
    {-0.99f, 0},
    {1919.5f, 1919},
    {-1919.5f, -1919},
    {2147483520.0f, 2147483520},          // the largest float below 2^31
    {2147483648.0f, INT32_MIN},           // 2^31 does not fit
    {-2147483648.0f, INT32_MIN},          // -2^31 does, and is the same number
    {-2147483904.0f, INT32_MIN},          // the float below -2^31
    {kInfinity, INT32_MIN},
    {-kInfinity, INT32_MIN},
    {kNaN, INT32_MIN},
};

constexpr bool FloatCasesHoldAtCompileTime() {
  for (const FloatCase& c : kFloatCases) {
    if (TruncateToInt32(c.value) != c.truncated) return false;
  }
  return true;
}
static_assert(FloatCasesHoldAtCompileTime(), "the conversion at compile time");

TEST(NumericTest, FloatsTruncateTowardZeroOrGiveTheIndefiniteInteger) {
  for (const FloatCase& c : kFloatCases) {
    volatile float value = c.value;  // converted at run time
    EXPECT_EQ(TruncateToInt32(value), c.truncated) << c.value;
    EXPECT_EQ(Truncate(value), static_cast<float>(c.truncated)) << c.value;
  }
}

struct DoubleCase {
  double value;
  std::int32_t truncated;
};

TEST(NumericTest, DoublesTruncateTowardZeroOrGiveTheIndefiniteInteger) {
  const DoubleCase cases[] = {
      {2147483647.9, 2147483647},  {2147483648.0, INT32_MIN},  {-2147483648.9, INT32_MIN},
      {-2147483649.0, INT32_MIN},  {-2147483647.9, -2147483647}, {-0.5, 0},
      {static_cast<double>(kNaN), INT32_MIN},
  };
  for (const DoubleCase& c : cases) {
    volatile double value = c.value;
    EXPECT_EQ(TruncateToInt32(value), c.truncated) << c.value;
  }
}

TEST(NumericTest, SnappedEdgesLieHalfAPixelBelowTheTruncatedValue) {
  volatile float value = 99.75f;
  EXPECT_EQ(Snap(value), 98.5f);
  value = -99.75f;
  EXPECT_EQ(Snap(value), -99.5f);
}

}  // namespace
}  // namespace core
