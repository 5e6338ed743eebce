/*
 * Checks how config::StreamReader reads floats and 32-bit integers from a range of bytes. In the
 * table tests each text gets a fresh reader through ExtractOnce, and the two Check functions
 * compare success, value and bytes consumed with the expected case. Floats are compared by their
 * bits, so a result one step off or with the wrong zero sign fails. The sequence tests instead
 * keep one reader over several calls, because its position and its failed state carry over from
 * call to call.
 */
#include "config/stream_extract.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "tests/support/number_syntax_cases.h"

namespace {

using number_syntax::FloatCase;
using number_syntax::IntCase;
using number_syntax::kFails;
using number_syntax::kOk;

// Exactly representable as a float, so its bits can be compared after a failure. A successful case
// that expects 12345 could not show whether the output was written.
constexpr float kUntouched = 12345.0f;
constexpr std::int32_t kUntouchedInt = 12345;

// Tells 0.0f from -0.0f, which == treats as equal: their bits are 0 and 0x80000000. The copy
// through memcpy avoids breaking the aliasing rules.
std::uint32_t Bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// For a finite positive float, adding 1 to its bits gives the next larger float, or infinity after
// FLT_MAX. The midpoint test steps through neighbours this way.
float FromBits(std::uint32_t b) {
  float f;
  std::memcpy(&f, &b, sizeof f);
  return f;
}

template <typename T>
struct Result {
  bool ok;
  // Still the sentinel when ok is false, provided the reader left its output alone.
  T value;
  std::ptrdiff_t stop;  // bytes consumed
};

// One extraction from the start of `text`; the output starts as a sentinel
// so that a failed extraction can be seen to leave it alone.
template <typename T>
Result<T> ExtractOnce(const std::string& text) {
  // The reader is given two pointers into text, and position() is later measured from the same
  // text.data().
  config::StreamReader reader(text.data(), text.data() + text.size());
  T value = std::is_same<T, float>::value ? T(kUntouched) : T(kUntouchedInt);
  const bool ok = reader.Extract(value);
  // On a fresh reader, failed() must be the exact opposite of what the first Extract returned.
  EXPECT_EQ(reader.failed(), !ok) << '"' << text << '"';
  return {ok, value, reader.position() - text.data()};
}

void CheckFloatCases(const FloatCase* begin, const FloatCase* end) {
  for (const FloatCase* c = begin; c != end; ++c) {
    SCOPED_TRACE("\"" + c->text + "\"");
    const Result<float> r = ExtractOnce<float>(c->text);
    EXPECT_EQ(r.ok, c->ok);
    // The stop is checked on failure too: \"3.5e38\" overflows, yet all 6 of its characters are
    // consumed.
    EXPECT_EQ(r.stop, c->stop);
    if (c->ok) {
      EXPECT_EQ(Bits(r.value), Bits(c->value)) << r.value << " instead of " << c->value;
    } else {
      EXPECT_EQ(Bits(r.value), Bits(kUntouched)) << "output written on failure";
    }
  }
}

TEST(StreamExtractFloat, ReadsTheNumberSyntaxOfStreams) {
  CheckFloatCases(std::begin(number_syntax::kFloatCases), std::end(number_syntax::kFloatCases));
}

TEST(StreamExtractFloat, FailsOnOverflowButNotOnUnderflow) {
  // Each row holds the text, the outcome, the value and the bytes consumed; the 0 beside kFails is
  // not compared. The huge exponents would overflow an integer counter, yet a zero mantissa must
  // still give zero and a tiny result must keep its sign.
  const FloatCase cases[] = {
      {"3.5e38", kFails, 0, 6},
      {"1e99999999999999999", kFails, 0, 19},
      {"1e99999999999999999999999999999999999999", kFails, 0, 40},
      {"3.4028235e38", kOk, FLT_MAX, 12},
      {"-3.4028235e38", kOk, -FLT_MAX, 13},
      // Exactly half way between FLT_MAX and 2^128: ties to even go up.
      {"340282356779733661637539395458142568448", kFails, 0, 39},
      {"340282356779733661637539395458142568447.9", kOk, FLT_MAX, 41},
      {"1.17549435e-38", kOk, FLT_MIN, 14},
      {"1.1754942e-38", kOk, 0x0.fffffep-126f, 13},
      {"1e-45", kOk, 0x1p-149f, 5},
      {"-1e-50", kOk, -0.0f, 6},
      {"1e-99999999999999999", kOk, 0.0f, 20},
      {"0e99999999999", kOk, 0.0f, 13},
      {"-0e99999999999999999999", kOk, -0.0f, 23},
      // Half the smallest denormal, exactly and a little more.
      {"7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319094181060791015625e-46",
       kOk, 0.0f, 110},
      {"7.006492321624085354618647916449580656401309709382578858785341419448955413429303007433190941810607910156250001e-46",
       kOk, 0x1p-149f, 114},
      // 1.5 times the smallest denormal, exactly: ties to even.
      {"2.101947696487225606385594374934874196920392912814773657635602425834686624028790902229957282543182373046875e-45",
       kOk, 0x1p-148f, 111},
  };
  CheckFloatCases(std::begin(cases), std::end(cases));
}

TEST(StreamExtractFloat, RoundsToNearestEvenAroundTheFastPathLimits) {
  // From 2^24 = 16777216 on, floats are 2 apart, so odd integers are ties: 16777217 goes down to
  // 16777216, and 16777219 goes up to 16777220. Any nonzero digit further on breaks the tie, as in
  // 16777217.000001.
  const FloatCase cases[] = {
      {"16777216", kOk, 16777216.0f, 8},
      // Ten digits no longer fit 32 bits; these wrap to 1 there.
      {"4294967297", kOk, 4294967296.0f, 10},
      {"0.4294967297", kOk, 0.4294967297f, 12},
      {"42949.67297e1", kOk, 429496.7297f, 13},
      {"16777217", kOk, 16777216.0f, 8},
      {"16777218", kOk, 16777218.0f, 8},
      {"16777219", kOk, 16777220.0f, 8},
      {"16777217.000001", kOk, 16777218.0f, 15},
      {"1677721.7e1", kOk, 16777216.0f, 11},
      {"1e10", kOk, 1e10f, 4},
      {"1e11", kOk, 1e11f, 4},
      {"1e-10", kOk, 1e-10f, 5},
      {"1e-11", kOk, 1e-11f, 5},
      {"0.1", kOk, 0.1f, 3},
      {"3.14159265358979", kOk, 3.14159265f, 16},
      {"8388608.5", kOk, 8388608.0f, 9},
      {"8388609.5", kOk, 8388610.0f, 9},
      // Close above 1 + 2^-24, the midpoint after 1: a conversion through
      // double lands on the midpoint and then wrongly goes down to 1.
      {"1.00000005960464477550", kOk, 0x1.000002p0f, 22},
      {"1.000000059604644775390625", kOk, 1.0f, 26},
  };
  CheckFloatCases(std::begin(cases), std::end(cases));
}

// For floats across every binade: the exact midpoint after each rounds to
// the even neighbour, a hair above it to the upper one, a hair below it to
// the lower one; and the float's own 9-digit form reads back as itself.
TEST(StreamExtractFloat, RoundsMidpointsOfEveryBinade) {
  // Even and odd values, so that ties go down as well as up. 0 starts a binade, and the float
  // after 0x7FFFFF lies in the next one.
  const std::uint32_t significands[] = {0, 1, 2, 0x2AAAAA, 0x555555, 0x7FFFFE, 0x7FFFFF};
  // Exponent 0 covers zero and the denormals. 255 is left out because it encodes infinity and NaN.
  for (std::uint32_t exponent = 0; exponent < 255; ++exponent) {
    for (std::uint32_t significand : significands) {
      const std::uint32_t lowBits = exponent << 23 | significand;
      const float low = FromBits(lowBits);
      const bool lowIsMax = lowBits == 0x7F7FFFFFu;
      // The bits after FLT_MAX mean infinity, which has no midpoint. 2^128, the next value if the
      // exponent could grow, takes its place and gives the limit where rounding overflows.
      const double high = lowIsMax ? std::ldexp(1.0, 128) : double(FromBits(lowBits + 1));
      const double mid = (double(low) + high) / 2;  // exact: 25 significant bits

      char buffer[200];
      std::snprintf(buffer, sizeof buffer, "%.130e", mid);  // exact: at most 113 digits
      std::string exact = buffer;
      const std::size_t e = exact.find('e');
      std::string mantissa = exact.substr(0, e);
      const std::string exponentText = exact.substr(e);
      // Leaves a last digit that is not zero, so it can be lowered below without a borrow. For low
      // = 1 the mantissa becomes 1.000000059604644775390625.
      mantissa.erase(mantissa.find_last_not_of('0') + 1);
      std::string below = mantissa;
      // Steps over a point left at the end. In the example the final 5 becomes 4, and the nines
      // added next bring the text back to just under the midpoint.
      --below[below.find_last_not_of('.')];  // the last digit is not zero
      below += "99999999";
      const std::string above = mantissa + "00000001";

      for (const char* sign : {"", "-"}) {
        SCOPED_TRACE(std::string(sign) + exact);
        const std::uint32_t signBit = *sign == '-' ? 0x80000000u : 0u;
        const Result<float> atMid = ExtractOnce<float>(sign + mantissa + exponentText);
        const Result<float> aboveMid = ExtractOnce<float>(sign + above + exponentText);
        const Result<float> belowMid = ExtractOnce<float>(sign + below + exponentText);
        ASSERT_TRUE(belowMid.ok);
        // Also holds for FLT_MAX, since just below the limit the value still rounds down to it,
        // and for zero, which keeps its sign.
        EXPECT_EQ(Bits(belowMid.value), lowBits | signBit);
        if (lowIsMax) {
          // The tie would go to the even neighbour, 2^128, which no float can hold, so the
          // midpoint itself already fails.
          EXPECT_FALSE(atMid.ok);
          EXPECT_FALSE(aboveMid.ok);
        } else {
          ASSERT_TRUE(atMid.ok);
          ASSERT_TRUE(aboveMid.ok);
          // Even bits stay and odd bits move up by one: 0x3F800001 becomes 0x3F800002. From
          // 0x007FFFFF the carry runs into the exponent and gives the smallest normal float.
          EXPECT_EQ(Bits(atMid.value), (lowBits + (lowBits & 1)) | signBit);
          EXPECT_EQ(Bits(aboveMid.value), (lowBits + 1) | signBit);
        }

        // The buffer can be reused because exact holds its own copy. Nine significant digits are
        // enough to identify every float.
        std::snprintf(buffer, sizeof buffer, "%s%.9g", sign, double(low));
        const Result<float> roundTrip = ExtractOnce<float>(buffer);
        ASSERT_TRUE(roundTrip.ok) << buffer;
        EXPECT_EQ(Bits(roundTrip.value), lowBits | signBit) << buffer;
      }
    }
  }
}

// Mantissas far longer than the digits kept: linear time, and the dropped
// digits still decide ties and the place of the decimal point.
TEST(StreamExtractFloat, HandlesMegabyteMantissas) {
  const std::string zeros(1 << 20, '0');
  const std::string nines(1 << 20, '9');
  // \"1048576\", the exponent that undoes a run of that many digits. Its 7 characters and \"e-\"
  // count in the stops: 1 + 2^20 + 2 + 7 = 10 + 2^20.
  const std::string lengthExponent = std::to_string(1 << 20);
  const FloatCase cases[] = {
      {"16777217." + zeros, kOk, 16777216.0f, 9 + (1 << 20)},
      {"16777217." + zeros + "1", kOk, 16777218.0f, 10 + (1 << 20)},
      {"1" + zeros, kFails, 0, 1 + (1 << 20)},
      {"1" + zeros + "e-" + lengthExponent, kOk, 1.0f, 10 + (1 << 20)},
      {"0." + zeros + "1", kOk, 0.0f, 3 + (1 << 20)},
      {"0." + zeros + "1e" + std::to_string((1 << 20) + 1), kOk, 1.0f, 11 + (1 << 20)},
      {zeros + "1.5", kOk, 1.5f, 3 + (1 << 20)},
      {"0." + nines, kOk, 1.0f, 2 + (1 << 20)},
      {nines + "e-" + lengthExponent, kOk, 1.0f, 9 + (1 << 20)},
      {"-" + zeros + "." + zeros, kOk, -0.0f, 2 + (2 << 20)},
  };
  CheckFloatCases(std::begin(cases), std::end(cases));
}

void CheckIntCases(const IntCase* begin, const IntCase* end) {
  for (const IntCase* c = begin; c != end; ++c) {
    // Shortened because some texts hold more than a million digits.
    SCOPED_TRACE("\"" + c->text.substr(0, 40) + "\"");
    const Result<std::int32_t> r = ExtractOnce<std::int32_t>(c->text);
    EXPECT_EQ(r.ok, c->ok);
    EXPECT_EQ(r.stop, c->stop);
    // Unlike the float check, one comparison serves both outcomes, with the sentinel expected
    // after a failure.
    EXPECT_EQ(r.value, c->ok ? c->value : kUntouchedInt);
  }
}

TEST(StreamExtractInt, ReadsDecimalIntegersInRange) {
  CheckIntCases(std::begin(number_syntax::kIntCases), std::end(number_syntax::kIntCases));
  const std::string zeros(1 << 20, '0');
  // Leading zeros must not count towards overflow, and a number out of range is still consumed to
  // its last digit.
  const IntCase longCases[] = {
      {zeros + "42", kOk, 42, 2 + (1 << 20)},
      {"1" + zeros, kFails, 0, 1 + (1 << 20)},
  };
  CheckIntCases(std::begin(longCases), std::end(longCases));
}

TEST(StreamExtractSequence, ContinuesWhereTheLastNumberStopped) {
  const std::string text = "141 0.85\n-5\t1.6e2 1.5";
  config::StreamReader reader(text.data(), text.data() + text.size());
  std::int32_t i = 0;
  float f = 0;
  ASSERT_TRUE(reader.Extract(i));
  EXPECT_EQ(i, 141);
  ASSERT_TRUE(reader.Extract(f));
  EXPECT_EQ(f, 0.85f);
  ASSERT_TRUE(reader.Extract(i));
  EXPECT_EQ(i, -5);
  ASSERT_TRUE(reader.Extract(f));
  EXPECT_EQ(f, 160.0f);
  // An int stops at the point, and the float after it reads ".5".
  ASSERT_TRUE(reader.Extract(i));
  EXPECT_EQ(i, 1);
  ASSERT_TRUE(reader.Extract(f));
  EXPECT_EQ(f, 0.5f);
  // Reading up to the very end is no failure in itself; only a further Extract would fail.
  EXPECT_EQ(reader.position(), text.data() + text.size());
  EXPECT_FALSE(reader.failed());
}

TEST(StreamExtractSequence, FailsOnceNothingIsLeft) {
  for (const std::string text : {"5", "5 \n\t"}) {
    SCOPED_TRACE('"' + text + '"');
    config::StreamReader reader(text.data(), text.data() + text.size());
    float f = 0;
    ASSERT_TRUE(reader.Extract(f));
    EXPECT_FALSE(reader.failed());
    // The first call wrote 5 here, so the sentinel is set again before the call that must fail.
    f = kUntouched;
    EXPECT_FALSE(reader.Extract(f));
    EXPECT_TRUE(reader.failed());
    EXPECT_EQ(f, kUntouched);
    // The failing call also consumes the white space left after the 5.
    EXPECT_EQ(reader.position(), text.data() + text.size());
  }
}

TEST(StreamExtractSequence, StaysFailedAfterAFailure) {
  struct Case {
    const char* text;
    bool firstIsInt;
    std::ptrdiff_t stop;
  };
  // The first number fails by syntax or by range, and valid numbers follow it. A reader that
  // forgot its failure would read them.
  const Case cases[] = {
      {"x 5 6", true, 0},
      {"1e39 5 6", false, 4},
      {"2147483648 5 6", true, 10},
      {"1e+ 5 6", false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = c.text;
    config::StreamReader reader(text.data(), text.data() + text.size());
    std::int32_t i = kUntouchedInt;
    float f = kUntouched;
    // Only the chosen overload runs, so the other output still holds its sentinel.
    EXPECT_FALSE(c.firstIsInt ? reader.Extract(i) : reader.Extract(f));
    EXPECT_FALSE(reader.Extract(i));
    EXPECT_FALSE(reader.Extract(f));
    EXPECT_TRUE(reader.failed());
    EXPECT_EQ(i, kUntouchedInt);
    EXPECT_EQ(f, kUntouched);
    // The later calls must not move the position: after \"1e+\" it stays at 3.
    EXPECT_EQ(reader.position() - text.data(), c.stop);
  }
}

// The range is not terminated: nothing past its end may be looked at.
TEST(StreamExtractSequence, StopsAtTheEndOfTheRange) {
  const char text[] = "12345e5";
  {
    // The digits 345 lie just past the end, so reading too far would show as a larger number.
    config::StreamReader reader(text, text + 2);
    std::int32_t i = 0;
    ASSERT_TRUE(reader.Extract(i));
    EXPECT_EQ(i, 12);
  }
  {
    // A 5 follows the range and would complete the exponent, so a reader that looked past the end
    // would succeed.
    config::StreamReader reader(text + 3, text + 6);  // "45e"
    float f = kUntouched;
    EXPECT_FALSE(reader.Extract(f));
    EXPECT_EQ(reader.position(), text + 6);
  }
  {
    // An empty range fails like one that has been used up.
    config::StreamReader reader(text, text);
    std::int32_t i = kUntouchedInt;
    EXPECT_FALSE(reader.Extract(i));
    EXPECT_EQ(i, kUntouchedInt);
  }
}

}  // namespace
