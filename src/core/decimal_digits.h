// Unsigned integers written in decimal, without the C runtime's formatter:
// the HUD's printed numbers and the settings' number texts.
#pragma once

#include <limits>
#include <type_traits>

namespace core {

// Writes v at out in decimal, no terminator; the end of what it wrote. In
// the width of v's own type, so that 32-bit numbers need no 64-bit division.
template <typename Unsigned>
inline char* PutDigits(char* out, Unsigned v) {
  static_assert(std::is_unsigned_v<Unsigned>, "the digits of a magnitude");
  char digits[std::numeric_limits<Unsigned>::digits10 + 1];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n > 0) *out++ = digits[--n];
  return out;
}

}  // namespace core
