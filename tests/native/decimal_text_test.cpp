// The HUD's decimal texts, against what "%d" prints.
#include "hud/decimal_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

namespace hud {
namespace {

// Checks that PutDecimal and PutText write at the given pointer and return the place just after
// their last character, which is what lets calls be chained.
struct DecimalCase {
  std::int32_t value;
  const char* text;
};

TEST(DecimalTextTest, IntegersAreWrittenAsPercentD) {
  // The lowest value is the hard one, since its magnitude doesn't fit an int32_t and simply
  // negating it would overflow. It is also the longest text, 11 characters.
  const DecimalCase cases[] = {
      {0, "0"},          {7, "7"},          {10, "10"},         {999, "999"},
      {-1, "-1"},        {-250, "-250"},    {1000000, "1000000"},
      {2147483647, "2147483647"},           {-2147483647 - 1, "-2147483648"},
  };
  for (const DecimalCase& c : cases) {
    char buffer[16];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    char* const end = PutDecimal(buffer, c.value);
    EXPECT_EQ(std::string(buffer, end), c.text) << c.value;
    EXPECT_EQ(end[0], '#') << "nothing is written past the digits";
  }
}

TEST(DecimalTextTest, TextsAndNumbersFollowEachOther) {
  char buffer[16];
  char* end = PutDecimal(PutText(buffer, "STAT0"), 42);
  *end++ = '%';
  EXPECT_EQ(std::string(buffer, end), "STAT042%");
  EXPECT_EQ(PutText(buffer, ""), buffer);
}

}  // namespace
}  // namespace hud
