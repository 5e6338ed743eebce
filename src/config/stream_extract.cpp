#include "config/stream_extract.h"

#include <cstddef>
#include <cstring>

// How a float is read
// -------------------
// Scanning finds the extent of the number text exactly as libstdc++'s
// num_get collects it, and on the way folds the mantissa digits into a
// 32-bit integer m (exact for up to nine digits). Then:
//   - fast path: m <= 2^24 and a decimal exponent q with |q| <= 10. m and
//     10^|q| are both exact floats (5^10 < 2^24), so one IEEE float
//     multiplication or division rounds the exact m * 10^q once, correctly.
//     (The wider double fast path, m < 2^53 and |q| <= 22, would round twice
//     when its result is narrowed to float.) Without an exponent this is
//     done inline; it covers what settings files hold: "141", "0.85", "1.6".
//   - otherwise the mantissa goes into a Decimal (below), which is scaled by
//     powers of two exactly until the 24 bits of the float sit in front of
//     the decimal point, and is then rounded half to even.
//
// Why keeping 800 digits is exact
// -------------------------------
// Which float a decimal x rounds to is decided by comparing x with the
// midpoints between adjacent floats (and with the overflow threshold, the
// midpoint above FLT_MAX). A midpoint is an odd multiple of 2^-150 below
// 2^25 * 2^-150, or an odd multiple of 2^k (k >= -149) below 2^129; written
// out in decimal it has at most 113 significant digits (2^25 * 5^150 has 113
// digits; the integers below 2^129 have 39). Let D be x cut after its first
// N significant digits, with a "truncated" flag set when any dropped digit
// was non-zero. If N > 113, every midpoint M near x is a number with at most
// N digits on x's digit grid, so D < M exactly when x < M, and D == M with
// the flag clear exactly when x == M. Comparing D and the flag with the
// midpoints therefore gives the same float as comparing x. We keep
// N = kKeptDigits = 800, far beyond the 114 needed.
//
// Scaling D by 2^t adds at most |t| * log10(5) + 1 digits for t < 0 (about
// 96 for the largest floats, 2^-135 with the normalisation overshoot) and
// t * log10(2) + 1 for t > 0 (about 56 for the smallest); a left shift writes
// at most 21 digits beyond the final length before it compacts. The buffer
// has room for 128 more digits than are kept, so scaling never loses a digit
// and the computation on D is exact. (Should it ever run out of room, the
// shifts drop digits and set the flag, which stays safe.)

namespace config {
namespace {

constexpr int kKeptDigits = 800;
constexpr int kDigitCapacity = kKeptDigits + 128;

// Exponents saturate at this size, and digit counts are capped at it; no
// byte range comes near it, so decisions made with capped values are the
// same as with the exact ones, and sums of two of them cannot overflow.
constexpr std::int64_t kCountLimit = std::int64_t{1} << 60;

// The largest shift that keeps (10 << shift) inside 64 bits.
constexpr unsigned kMaxShift = 60;

constexpr std::uint32_t kFastMantissaMax = std::uint32_t{1} << 24;
constexpr int kFastExponentMax = 10;
constexpr float kPowersOfTen[kFastExponentMax + 1] = {
    1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// A decimal 0.d[0]d[1]... * 10^dp at or beyond 10^39 exceeds FLT_MAX; one
// below 10^-46 is less than half the smallest denormal (about 7.0e-46).
constexpr int kMaxPoint = 39;
constexpr int kMinPoint = -45;

// Skips white space of the classic locale: space, \t, \n, \v, \f, \r.
inline const char* SkipSpace(const char* p, const char* end) {
  for (; p != end; ++p) {
    const unsigned u = static_cast<unsigned char>(*p);
    if (u > ' ' || (u != ' ' && u - '\t' > unsigned{'\r' - '\t'})) break;
  }
  return p;
}

// The digit's value, or a number >= 10 for any other byte.
inline unsigned DigitValue(char c) { return static_cast<unsigned char>(c) - unsigned{'0'}; }

std::int64_t CappedCount(std::ptrdiff_t n) {
  const auto count = static_cast<std::int64_t>(n);  // a 32-bit ptrdiff_t is always below the limit
  return count < kCountLimit ? count : kCountLimit;
}

// An exact decimal number 0.d[0]d[1]...d[nd-1] * 10^dp (d[0] != 0 unless it
// is zero), plus an unknown positive remainder when `truncated` is set.
class Decimal {
 public:
  // Takes the digits of [begin, end) after those already held; beyond
  // kKeptDigits only whether a non-zero one was dropped is remembered.
  void AppendDigits(const char* begin, const char* end) {
    for (const char* q = begin; q != end; ++q) {
      if (nd_ == kKeptDigits) {
        for (; q != end && !truncated_; ++q) truncated_ = *q != '0';
        return;
      }
      digits_[nd_++] = static_cast<std::uint8_t>(DigitValue(*q));
    }
  }

  void SetPoint(int dp) { dp_ = dp; }

  // The float bits, sign not included, of the value rounded to nearest with
  // ties to even; false if it rounds to infinity. Destroys the value.
  bool ToFloatBits(std::uint32_t& bits);

 private:
  void ShiftLeft(unsigned k);   // times 2^k, 1 <= k <= kMaxShift
  void ShiftRight(unsigned k);  // divided by 2^k, 1 <= k <= kMaxShift
  void Shift(int k);            // times 2^k, any k
  void TrimZeros() {
    while (nd_ > 0 && digits_[nd_ - 1] == 0) --nd_;
  }
  // The value rounded to an integer, half to even. Requires value < 10^9.
  std::uint32_t RoundedInteger() const;

  std::uint8_t digits_[kDigitCapacity];
  int nd_ = 0;
  int dp_ = 0;
  bool truncated_ = false;
};

void Decimal::ShiftLeft(unsigned k) {
  // The product has at most floor(k * log10 2) + 1 <= k / 3 + 1 digits in
  // front of the old leading digit; write as if it had that many, then move
  // the digits down to the actual start.
  const int grow = static_cast<int>(k / 3) + 1;
  const int last = nd_ - 1 + grow;
  int w = last;
  std::uint64_t n = 0;  // stays below 10 << k
  for (int r = nd_ - 1; r >= 0; --r, --w) {
    n += std::uint64_t{digits_[r]} << k;
    const std::uint64_t quotient = n / 10;
    const auto digit = static_cast<std::uint8_t>(n - quotient * 10);
    if (w < kDigitCapacity) {
      digits_[w] = digit;
    } else if (digit != 0) {
      truncated_ = true;
    }
    n = quotient;
  }
  for (; n != 0; --w) {
    const std::uint64_t quotient = n / 10;
    digits_[w] = static_cast<std::uint8_t>(n - quotient * 10);
    n = quotient;
  }
  const int first = w + 1;
  nd_ = (last < kDigitCapacity ? last : kDigitCapacity - 1) - first + 1;
  dp_ += grow - first;
  std::memmove(digits_, digits_ + first, static_cast<std::size_t>(nd_));
  TrimZeros();
}

void Decimal::ShiftRight(unsigned k) {
  const std::uint64_t mask = (std::uint64_t{1} << k) - 1;
  std::uint64_t n = 0;  // stays below 10 << k
  int r = 0;
  // Take leading digits until the first quotient digit is non-zero.
  for (; (n >> k) == 0; ++r) {
    if (r < nd_) {
      n = n * 10 + digits_[r];
    } else if (n != 0) {
      n *= 10;
    } else {
      nd_ = 0;  // only reached for a zero value
      return;
    }
  }
  dp_ -= r - 1;
  int w = 0;
  for (; r < nd_; ++r) {
    digits_[w++] = static_cast<std::uint8_t>(n >> k);
    n = (n & mask) * 10 + digits_[r];
  }
  for (; n != 0; n = (n & mask) * 10) {
    if (w == kDigitCapacity) {
      truncated_ = true;
      break;
    }
    digits_[w++] = static_cast<std::uint8_t>(n >> k);
  }
  nd_ = w;
  TrimZeros();
}

void Decimal::Shift(int k) {
  constexpr int kMax = static_cast<int>(kMaxShift);
  for (; k > kMax; k -= kMax) ShiftLeft(kMaxShift);
  for (; k < -kMax; k += kMax) ShiftRight(kMaxShift);
  if (k > 0) ShiftLeft(static_cast<unsigned>(k));
  if (k < 0) ShiftRight(static_cast<unsigned>(-k));
}

std::uint32_t Decimal::RoundedInteger() const {
  if (dp_ < 0) return 0;  // below 0.1
  std::uint32_t n = 0;
  int i = 0;
  for (; i < dp_ && i < nd_; ++i) n = n * 10 + digits_[i];
  for (; i < dp_; ++i) n *= 10;
  bool up = false;
  if (dp_ < nd_) {
    const unsigned next = digits_[dp_];
    // Exactly half only when the 5 is the last digit and nothing was cut.
    up = next > 5 || (next == 5 && (dp_ + 1 < nd_ || truncated_ || (n & 1) != 0));
  }
  return n + (up ? 1u : 0u);
}

bool Decimal::ToFloatBits(std::uint32_t& bits) {
  bits = 0;
  if (nd_ == 0 || dp_ < kMinPoint) return true;
  if (dp_ > kMaxPoint) return false;

  // Scale into [0.5, 1): value = this * 2^exp2. Each right shift leaves the
  // value below 1 once dp_ <= 18 (2^(10 dp / 3 + 1) > 10^dp); each left
  // shift keeps it below 1 (2^(3.3203 |dp|) < 10^|dp|), so the loops do not
  // undo each other.
  int exp2 = 0;
  while (dp_ > 0) {
    const int k = dp_ * 10 / 3 + 1;
    const unsigned shift = k < static_cast<int>(kMaxShift) ? static_cast<unsigned>(k) : kMaxShift;
    ShiftRight(shift);
    exp2 += static_cast<int>(shift);
  }
  while (dp_ < 0) {
    const int k = (-dp_ * 850) >> 8;
    const unsigned shift = k < static_cast<int>(kMaxShift) ? static_cast<unsigned>(k) : kMaxShift;
    ShiftLeft(shift);
    exp2 -= static_cast<int>(shift);
  }
  while (digits_[0] < 5) {  // dp_ == 0 here
    ShiftLeft(1);
    --exp2;
  }

  // value = 1.f * 2^exponent. Below the normal range the float keeps fewer
  // bits: fix the exponent at the minimum and shift the value down instead.
  int exponent = exp2 - 1;
  if (exponent > 127) return false;
  int shift = 24;
  if (exponent < -126) {
    shift -= -126 - exponent;
    exponent = -126;
  }
  Shift(shift);
  std::uint32_t mantissa = RoundedInteger();
  if (mantissa == std::uint32_t{1} << 24) {  // rounded up to the next power of two
    mantissa >>= 1;
    ++exponent;
    if (exponent > 127) return false;
  }
  if ((mantissa >> 23) != 0) {
    bits = static_cast<std::uint32_t>(exponent + 127) << 23 | (mantissa & 0x7FFFFFu);
  } else {
    bits = mantissa;  // denormal (or zero)
  }
  return true;
}

inline const char* SkipDigits(const char* p, const char* end) {
  while (p != end && DigitValue(*p) < 10) ++p;
  return p;
}

// The float bits (no sign) of the mantissa [begin, end) times 10^exponent;
// false if the value rounds to infinity. The mantissa has at least one digit
// and at most one point.
bool FloatBits(const char* begin, const char* end, std::int64_t exponent, std::uint32_t& bits) {
  const char* const intEnd = SkipDigits(begin, end);
  const char* const fracBegin = intEnd == end ? end : intEnd + 1;

  // Leading zeros do not count; zeros after the point and before the first
  // significant digit move the decimal point.
  const char* first = begin;
  while (first != intEnd && *first == '0') ++first;
  std::int64_t point = 0;
  Decimal decimal;
  if (first != intEnd) {
    point = CappedCount(intEnd - first);
    decimal.AppendDigits(first, intEnd);
    decimal.AppendDigits(fracBegin, end);
  } else {
    first = fracBegin;
    while (first != end && *first == '0') ++first;
    if (first == end) {
      bits = 0;
      return true;
    }
    point = -CappedCount(first - fracBegin);
    decimal.AppendDigits(first, end);
  }
  point += exponent;
  if (point > kMaxPoint) return false;
  if (point < kMinPoint) {
    bits = 0;
    return true;
  }
  decimal.SetPoint(static_cast<int>(point));
  return decimal.ToFloatBits(bits);
}

// Skips digits with at most one point among them, folds the digits into
// `value` (exact for up to nine digits, it wraps beyond) and notes where the
// point is. Returns the end of the mantissa.
inline const char* ScanMantissa(const char* p, const char* end, std::uint32_t& value,
                                const char*& point) {
  for (; p != end; ++p) {
    const unsigned d = DigitValue(*p);
    if (d < 10) {
      value = value * 10 + d;
    } else if (d == DigitValue('.') && point == nullptr) {
      point = p;
    } else {
      break;
    }
  }
  return p;
}

// Everything of StreamReader::Extract(float&) after a mantissa that is not
// on the fast path, out of line so that the fast path stays small. number is
// the sign or first mantissa byte, p the end of the mantissa. Sets position
// past the exponent if there is one, and failed on failure.
[[gnu::noinline]] bool FinishFloat(const char* number, const char* p, const char* end, float& out,
                                   const char*& position, bool& failed) {
  std::int64_t exponent = 0;
  if (p != end && (*p == 'e' || *p == 'E')) {
    // An exponent mark counts only after a mantissa digit; once taken, it
    // needs exponent digits or the whole number is rejected.
    ++p;
    bool negativeExponent = false;
    if (p != end && (*p == '-' || *p == '+')) {
      negativeExponent = *p == '-';
      ++p;
    }
    const char* const digits = p;
    for (unsigned d; p != end && (d = DigitValue(*p)) < 10; ++p) {
      if (exponent < kCountLimit / 10) exponent = exponent * 10 + d;
    }
    position = p;
    if (p == digits) {
      failed = true;
      return false;
    }
    if (negativeExponent) exponent = -exponent;
  }

  const bool negative = *number == '-';
  const char* const begin = number + (negative || *number == '+' ? 1 : 0);
  std::uint32_t mantissa = 0;
  const char* point = nullptr;
  const char* const mantissaEnd = ScanMantissa(begin, end, mantissa, point);
  const std::ptrdiff_t digits = (mantissaEnd - begin) - (point != nullptr ? 1 : 0);
  const std::ptrdiff_t fracDigits = point != nullptr ? mantissaEnd - point - 1 : 0;

  float value;
  if (digits <= 9 && mantissa == 0) {
    value = 0.0f;  // whatever the exponent
  } else if (digits <= 9 && mantissa <= kFastMantissaMax &&
             exponent - fracDigits >= -kFastExponentMax &&
             exponent - fracDigits <= kFastExponentMax) {
    // m * 10^q, both factors exact floats: the one rounding of the float
    // operation gives the correctly rounded result.
    const auto q = static_cast<int>(exponent - fracDigits);
    const auto m = static_cast<float>(static_cast<std::int32_t>(mantissa));
    value = q < 0 ? m / kPowersOfTen[-q] : m * kPowersOfTen[q];
  } else {
    std::uint32_t bits;
    if (!FloatBits(begin, mantissaEnd, exponent, bits)) {
      failed = true;  // rounds to infinity
      return false;
    }
    std::memcpy(&value, &bits, sizeof value);
  }
  out = negative ? -value : value;
  return true;
}

}  // namespace

bool StreamReader::Extract(float& out) {
  if (failed_) return false;
  const char* p = SkipSpace(p_, end_);
  if (p == end_) {
    p_ = p;
    failed_ = true;
    return false;
  }
  const char* const number = p;

  bool negative = false;
  if (*p == '-' || *p == '+') {
    negative = *p == '-';
    ++p;
  }
  const char* const begin = p;
  std::uint32_t mantissa = 0;
  const char* point = nullptr;
  p = ScanMantissa(p, end_, mantissa, point);
  const std::ptrdiff_t digits = (p - begin) - (point != nullptr ? 1 : 0);
  p_ = p;
  if (digits == 0) {
    failed_ = true;
    return false;
  }

  // Fast path: at most nine digits (so `mantissa` is exact), mantissa <= 2^24
  // and no exponent. mantissa and 10^fracDigits are exact floats, so the one
  // rounding of the division gives the correctly rounded result.
  if (digits <= 9 && mantissa <= kFastMantissaMax && (p == end_ || (*p != 'e' && *p != 'E'))) {
    const std::ptrdiff_t fracDigits = point != nullptr ? p - point - 1 : 0;
    const float value = static_cast<float>(static_cast<std::int32_t>(mantissa)) / kPowersOfTen[fracDigits];
    out = negative ? -value : value;
    return true;
  }
  return FinishFloat(number, p, end_, out, p_, failed_);
}

bool StreamReader::Extract(std::int32_t& out) {
  if (failed_) return false;
  const char* p = SkipSpace(p_, end_);

  bool negative = false;
  if (p != end_ && (*p == '-' || *p == '+')) {
    negative = *p == '-';
    ++p;
  }
  // All digits are consumed, even past an overflow.
  const char* digits = p;
  std::uint32_t magnitude = 0;
  bool overflow = false;
  for (unsigned d; p != end_ && (d = DigitValue(*p)) < 10; ++p) {
    if (magnitude <= 429496728u) {  // magnitude * 10 + 9 < 2^32
      magnitude = magnitude * 10 + d;
    } else {
      overflow = true;
    }
  }
  p_ = p;
  const std::uint32_t limit = negative ? 2147483648u : 2147483647u;
  if (p == digits || overflow || magnitude > limit) {
    failed_ = true;
    return false;
  }
  if (!negative) {
    out = static_cast<std::int32_t>(magnitude);
  } else if (magnitude == 2147483648u) {
    out = -2147483647 - 1;
  } else {
    out = -static_cast<std::int32_t>(magnitude);
  }
  return true;
}

}  // namespace config
