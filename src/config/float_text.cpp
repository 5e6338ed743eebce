#include "config/float_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace config {
namespace {

char* Put(char* at, char* last, const char* text, std::size_t size) {
  if (at == nullptr || static_cast<std::size_t>(last - at) < size) return nullptr;
  std::memcpy(at, text, size);
  return at + size;
}

}  // namespace

char* FloatText(char* first, char* last, float value) {
  if (std::isnan(value)) return Put(first, last, std::signbit(value) ? "-nan" : "nan", std::signbit(value) ? 4 : 3);
  char* at = std::signbit(value) ? Put(first, last, "-", 1) : first;
  const float magnitude = std::fabs(value);
  if (std::isinf(magnitude)) return Put(at, last, "inf", 3);
  if (magnitude == 0.0f) return Put(at, last, "0", 1);

  // The fewest significant digits that read back, and of those the nearest:
  // printf's correctly rounded digits (the nearest, ties to even), or, next
  // to a power of two, where the gap below is half the gap above, the
  // neighbour of them on the wide side.
  unsigned long long mantissa = 0;  // the value is mantissa * 10^scale
  int scale = 0;
  for (int precision = 1; precision <= 9; ++precision) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(magnitude));
    unsigned long long rounded = 0;
    const char* p = text;
    for (; *p != 'e'; ++p) {
      if (*p != '.') rounded = rounded * 10 + static_cast<unsigned>(*p - '0');
    }
    scale = std::atoi(p + 1) - (precision - 1);
    for (const unsigned long long candidate : {rounded, rounded + 1, rounded - 1}) {
      std::snprintf(text, sizeof text, "%llue%d", candidate, scale);
      if (candidate != 0 && std::strtof(text, nullptr) == magnitude) {
        mantissa = candidate;
        break;
      }
    }
    if (mantissa != 0) break;
  }
  // Its digits without trailing zeros, and the decimal exponent of the first.
  char digits[24];
  std::size_t count = static_cast<std::size_t>(std::snprintf(digits, sizeof digits, "%llu", mantissa));
  while (count > 1 && digits[count - 1] == '0') --count, ++scale;
  const int exponent = scale + static_cast<int>(count) - 1;

  char fixed[64];
  std::size_t fixedSize = 0;
  if (exponent >= 0 && count <= static_cast<std::size_t>(exponent) + 1) {
    // A whole number: of the texts of this length the exact one is nearest.
    fixedSize = static_cast<std::size_t>(std::snprintf(fixed, sizeof fixed, "%.0f", static_cast<double>(magnitude)));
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

  char shortest[32];
  std::size_t size = 0;
  shortest[size++] = digits[0];
  if (count > 1) {
    shortest[size++] = '.';
    for (std::size_t i = 1; i < count; ++i) shortest[size++] = digits[i];
  }
  size += static_cast<std::size_t>(std::snprintf(shortest + size, sizeof shortest - size, "e%c%02d",
                                                 exponent < 0 ? '-' : '+', std::abs(exponent)));
  return fixedSize <= size ? Put(at, last, fixed, fixedSize) : Put(at, last, shortest, size);
}

}  // namespace config
