#include "config/float_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/decimal_digits.h"

namespace config {
namespace {

char* Put(char* at, char* last, const char* text, std::size_t size) {
  if (at == nullptr || static_cast<std::size_t>(last - at) < size) return nullptr;
  std::memcpy(at, text, size);
  return at + size;
}

// The shortest digits of a float: it is mantissa * 10^scale.
struct Digits {
  unsigned long long mantissa;
  int scale;
};

constexpr float kWholeLimit = 16777216.0f;  // 2^24: below it, every whole number is a float

// Integers and short decimals (2^-30 <= magnitude < 2^24, at most 11
// decimals), exactly, in 64-bit integers. The magnitude is m * 2^-d; a text
// reads back as it when it lies between the midpoints to the floats below
// and above, 4m - 2 and 4m + 2 in units of 2^-(d+2) (4m - 1 below a power of
// two, where the gap below is half the gap above). With `decimals` places
// the texts are c / 10^decimals, and the fewest places that hold one give
// the fewest digits; the nearest such text is the one to take. In this range
// a midpoint itself is never that text (it has a place more than the
// magnitude's own exact text, which reads back), nor is a farther one: the
// comparison with the library holds every float of the range. False outside
// the range, or when more places are needed.
bool FewDecimals(float magnitude, Digits& found) {
  std::uint32_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int field = static_cast<int>(bits >> 23);
  if (field < 127 - 30 || field >= 127 + 24) return false;
  const std::uint64_t m = (bits & 0x7FFFFFu) | 0x800000u;
  const int shift = 127 + 23 - field + 2;  // d + 2
  const std::uint64_t low = 4 * m - (m == 0x800000u ? 1 : 2);
  const std::uint64_t high = 4 * m + 2;
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  std::uint64_t power = 1;
  for (int decimals = 0; decimals <= 11; ++decimals, power *= 10) {
    // In units of 2^-(d+2) / 10^decimals: below 2^63 up to 11 places.
    const std::uint64_t scaled = 4 * m * power;
    std::uint64_t nearest = scaled >> shift;
    const std::uint64_t rest = scaled - (nearest << shift);
    if (rest > half || (rest == half && (nearest & 1) != 0)) ++nearest;  // ties to even
    const std::uint64_t at = nearest << shift;
    if (low * power < at && at < high * power) {
      found = {nearest, -decimals};
      return true;
    }
  }
  return false;
}

// Any other finite magnitude above 0: the fewest significant digits that
// read back, and of those the nearest: printf's correctly rounded digits
// (the nearest, ties to even), or, next to a power of two, where the gap
// below is half the gap above, the neighbour of them on the wide side.
Digits SearchDigits(float magnitude) {
  Digits found = {0, 0};
  for (int precision = 1; precision <= 9; ++precision) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(magnitude));
    unsigned long long rounded = 0;
    const char* p = text;
    for (; *p != 'e'; ++p) {
      if (*p != '.') rounded = rounded * 10 + static_cast<unsigned>(*p - '0');
    }
    found.scale = std::atoi(p + 1) - (precision - 1);
    for (const unsigned long long candidate : {rounded, rounded + 1, rounded - 1}) {
      std::snprintf(text, sizeof text, "%llue%d", candidate, found.scale);
      if (candidate != 0 && std::strtof(text, nullptr) == magnitude) {
        found.mantissa = candidate;
        return found;
      }
    }
  }
  return found;
}

}  // namespace

char* FloatText(char* first, char* last, float value) {
  if (std::isnan(value)) return Put(first, last, std::signbit(value) ? "-nan" : "nan", std::signbit(value) ? 4 : 3);
  char* at = std::signbit(value) ? Put(first, last, "-", 1) : first;
  const float magnitude = std::fabs(value);
  if (std::isinf(magnitude)) return Put(at, last, "inf", 3);
  if (magnitude == 0.0f) return Put(at, last, "0", 1);

  Digits found;
  if (!FewDecimals(magnitude, found)) found = SearchDigits(magnitude);
  // Its digits without trailing zeros, and the decimal exponent of the first.
  char digits[24];
  std::size_t count = static_cast<std::size_t>(core::PutDigits(digits, found.mantissa) - digits);
  int scale = found.scale;
  while (count > 1 && digits[count - 1] == '0') --count, ++scale;
  const int exponent = scale + static_cast<int>(count) - 1;

  char fixed[64];
  std::size_t fixedSize = 0;
  if (exponent >= 0 && count <= static_cast<std::size_t>(exponent) + 1) {
    // A whole number: of the texts of this length the exact one is nearest.
    // Below 2^24 that is its digits and zeros.
    if (magnitude < kWholeLimit) {
      std::memcpy(fixed, digits, count);
      std::memset(fixed + count, '0', static_cast<std::size_t>(exponent) + 1 - count);
      fixedSize = static_cast<std::size_t>(exponent) + 1;
    } else {
      fixedSize = static_cast<std::size_t>(std::snprintf(fixed, sizeof fixed, "%.0f", static_cast<double>(magnitude)));
    }
  } else if (exponent >= 0) {
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    for (std::size_t i = 0; i < count; ++i) {
      if (i == whole) fixed[fixedSize++] = '.';
      fixed[fixedSize++] = digits[i];
    }
  } else {
    fixed[fixedSize++] = '0';
    fixed[fixedSize++] = '.';
    for (int i = -1; i > exponent; --i) fixed[fixedSize++] = '0';
    for (std::size_t i = 0; i < count; ++i) fixed[fixedSize++] = digits[i];
  }

  // The scientific form: at least two digits of exponent, as printf's %e.
  char shortest[32];
  std::size_t size = 0;
  shortest[size++] = digits[0];
  if (count > 1) {
    shortest[size++] = '.';
    for (std::size_t i = 1; i < count; ++i) shortest[size++] = digits[i];
  }
  shortest[size++] = 'e';
  shortest[size++] = exponent < 0 ? '-' : '+';
  const int exponentMagnitude = std::abs(exponent);
  if (exponentMagnitude < 10) shortest[size++] = '0';
  size = static_cast<std::size_t>(core::PutDigits(shortest + size, static_cast<unsigned long long>(exponentMagnitude)) - shortest);
  return fixedSize <= size ? Put(at, last, fixed, fixedSize) : Put(at, last, shortest, size);
}

}  // namespace config
