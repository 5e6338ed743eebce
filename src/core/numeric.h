// Float-to-integer conversion with the results of the x86 truncating
// conversion (cvttss2si): toward zero, and 0x80000000 for NaN and for every
// value outside the 32-bit range. Every float-to-integer conversion of the
// plug-ins goes through here, so no conversion is ever undefined behaviour.
#pragma once

#include <cstdint>

namespace core {

constexpr std::int32_t kIntegerIndefinite = INT32_MIN;

#if defined(__SSE2__) && (defined(__i386__) || defined(__x86_64__))
namespace detail {
// The conversion instruction itself, written out: through an intrinsic the
// compiler would hold the value as a vector, and on i686 every routine that
// converts would keep a frame pointer and realign its stack for it.
inline std::int32_t ConvertTruncating(float v) {
  std::int32_t result;
  asm("cvttss2si %1, %0" : "=r"(result) : "xm"(v));
  return result;
}
inline std::int32_t ConvertTruncating(double v) {
  std::int32_t result;
  asm("cvttsd2si %1, %0" : "=r"(result) : "xm"(v));
  return result;
}
}  // namespace detail
#define QUILLON_CONVERT_TRUNCATING 1
#endif

// On x86 the conversion instruction itself, which gives exactly these
// results; elsewhere, and at compile time, the range test written out.
constexpr std::int32_t TruncateToInt32(float v) {
#if defined(QUILLON_CONVERT_TRUNCATING)
  if (!__builtin_is_constant_evaluated()) return detail::ConvertTruncating(v);
#endif
  // Written so that NaN fails the range test.
  if (!(v >= -2147483648.0f && v < 2147483648.0f)) return kIntegerIndefinite;
  return static_cast<std::int32_t>(v);
}

constexpr std::int32_t TruncateToInt32(double v) {
#if defined(QUILLON_CONVERT_TRUNCATING)
  if (!__builtin_is_constant_evaluated()) return detail::ConvertTruncating(v);
#endif
  if (!(v > -2147483649.0 && v < 2147483648.0)) return kIntegerIndefinite;
  return static_cast<std::int32_t>(v);
}

// t(v): truncated toward zero to a 32-bit integer and back to float.
constexpr float Truncate(float v) { return static_cast<float>(TruncateToInt32(v)); }

// Snap(v): a rectangle edge on the pixel grid, t(v) − 0.5.
constexpr float Snap(float v) { return Truncate(v) - 0.5f; }

}  // namespace core

#undef QUILLON_CONVERT_TRUNCATING
