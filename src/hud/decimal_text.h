// The HUD's printed numbers: integers written in decimal as "%d" writes
// them, without the C runtime's formatter.
#pragma once

#include <cstdint>

#include "core/decimal_digits.h"

namespace hud {

// Writes v at out in decimal, '-' first when negative, at most 11 bytes and
// no terminator; the end of what it wrote.
inline char* PutDecimal(char* out, std::int32_t v) {
  std::uint32_t magnitude = static_cast<std::uint32_t>(v);
  if (v < 0) {
    *out++ = '-';
    magnitude = 0u - magnitude;
  }
  return core::PutDigits(out, magnitude);
}

// Writes the text at out, without its terminator; the end of what it wrote.
inline char* PutText(char* out, const char* text) {
  while (*text != '\0') *out++ = *text++;
  return out;
}

}  // namespace hud
