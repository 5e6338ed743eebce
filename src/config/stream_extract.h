// Number extraction with the rules of `std::istream >> value` in the classic
// ("C") locale, as libstdc++ implements them, over a byte range in memory.
//
// The settings and colour files were first read with string streams; their
// users' files rely on exactly what those streams accept. This reader gives
// the same results without a stream, a locale or a heap allocation:
//   - leading white space (space, \t, \n, \v, \f, \r) is skipped;
//   - a float is [sign] digits [. digits] [e|E [sign] digits], decimal only,
//     converted with correct rounding to the nearest 32-bit float; a value
//     that rounds to infinity fails, one that underflows does not; "nan",
//     "inf" and hexadecimal forms are not numbers; an exponent mark without
//     digits after it ("1e", "1e+") fails the whole extraction;
//   - an integer is [sign] decimal digits and must fit the 32-bit signed range;
//   - reading stops at the first character that cannot continue the number;
//   - after a failed extraction the reader is failed and every further
//     extraction fails too, as a stream in its fail state does.
// On failure the output variable is left unchanged, so a caller keeps its
// default (the stream itself would store 0 or the clamped value).
#pragma once

#include <cstdint>

namespace config {

class StreamReader {
 public:
  StreamReader(const char* begin, const char* end) : p_(begin), end_(end) {}

  bool Extract(float& out);
  bool Extract(std::int32_t& out);

  bool failed() const { return failed_; }
  // The first character not consumed yet. An extraction consumes what the
  // stream would: the white space and all of the number text it collected,
  // also when it then fails (e.g. all of "1e+" or of "99999999999").
  const char* position() const { return p_; }

 private:
  const char* p_;
  const char* end_;
  bool failed_ = false;
};

}  // namespace config
