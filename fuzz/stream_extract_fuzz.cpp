// Differential fuzzer: config::StreamReader against std::istringstream in the
// classic locale, extraction by extraction.
//
// Input: the first byte chooses the kinds of up to eight extractions (bit i
// set: the i-th reads an int32, clear: a float); the rest is the text, which
// the reader takes straight from the fuzzer's buffer, so that a read past its
// end is seen (the stream reads a copy). After
// every extraction both readers must agree on success, on the value (floats
// bit for bit, so -0 and 0 differ) and on where reading stopped.
#include "config/stream_extract.h"

#include <cstdint>
#include <cstring>
#include <locale>
#include <sstream>
#include <string>

namespace {

std::uint32_t Bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// The stream's read position without touching its state (tellg() would set
// failbit once eofbit is set).
std::streamoff Position(std::istringstream& in) {
  return in.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
}

template <typename T>
bool Same(T a, T b) {
  return a == b;
}
template <>
bool Same(float a, float b) {
  return Bits(a) == Bits(b);
}

template <typename T>
void Step(config::StreamReader& reader, std::istringstream& in, const char* begin) {
  T mine{};
  T theirs{};
  const bool ok = reader.Extract(mine);
  in >> theirs;
  const bool streamOk = !in.fail();
  if (ok != streamOk || ok != !reader.failed()) __builtin_trap();
  if (ok && !Same(mine, theirs)) __builtin_trap();
  if (reader.position() - begin != Position(in)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, unsigned long size) {
  if (size == 0) return 0;
  const unsigned kinds = data[0];
  const char* const begin = reinterpret_cast<const char*>(data) + 1;
  const char* const end = reinterpret_cast<const char*>(data) + size;

  std::istringstream in(std::string(begin, end));
  in.imbue(std::locale::classic());
  config::StreamReader reader(begin, end);
  for (int i = 0; i < 8; ++i) {
    if ((kinds >> i) & 1u) {
      Step<std::int32_t>(reader, in, begin);
    } else {
      Step<float>(reader, in, begin);
    }
  }
  return 0;
}
