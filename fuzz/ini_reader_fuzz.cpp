// Fuzz target of the sprint plug-in's ini reader: the input is the whole file,
// read for a few fixed section/key pairs. Beyond not crashing, hanging or
// hitting undefined behaviour, the reader must keep these properties:
//   - a key that no entry can have (it holds '=' or ';', or ends in a blank)
//     and a section that no header can name (it holds ';') give the default;
//   - a found value does not depend on the default;
//   - adding comment-only lines before or after the text, or turning every LF
//     into CRLF, changes no result;
//   - an entry placed before everything else wins over the rest of the file;
//     one placed after it only counts if the file gave no number.
#include "sprint/ini_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct Query {
  const char* section;
  const char* key;
};

// Short names, so that random inputs name them often.
constexpr Query kQueries[] = {
    {"Endurix", "DisableForBikes"}, {"s", "k"}, {"", ""}, {"s", ""}, {"", "k"},
};

constexpr Query kUnreachable[] = {
    {"s", "k=1"}, {"s", "k;"}, {"s", "k "}, {"s", "\tk"}, {"s;", "k"}, {"", "="},
};

constexpr std::int32_t kDefaultA = -7;
constexpr std::int32_t kDefaultB = 0x12345678;

std::int32_t Read(const std::string& text, const Query& q, std::int32_t defaultValue) {
  return sprint::ReadIniInteger(text.data(), text.size(), q.section, q.key, defaultValue);
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, unsigned long size) {
  // The reader itself gets the fuzzer's buffer, so reads past its end are seen.
  const char* bytes = reinterpret_cast<const char*>(data);
  const std::string text(bytes, size);

  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  const std::string commented = "; note\n" + text + "\n // note\n;";

  for (const Query& q : kQueries) {
    const std::int32_t a = sprint::ReadIniInteger(bytes, size, q.section, q.key, kDefaultA);
    const std::int32_t b = sprint::ReadIniInteger(bytes, size, q.section, q.key, kDefaultB);
    Check(a == b || (a == kDefaultA && b == kDefaultB));

    Check(Read(commented, q, kDefaultA) == a);
    Check(Read(crlf, q, kDefaultA) == a);
  }

  const Query sk{"s", "k"};
  Check(Read("[s]\nk=123\n" + text, sk, kDefaultA) == 123);
  const std::int32_t before = Read(text, sk, kDefaultA);
  const std::int32_t after = Read(text + "\n[s]\nk=77\n", sk, kDefaultA);
  Check(before != kDefaultA ? after == before : (after == 77 || after == kDefaultA));

  for (const Query& q : kUnreachable) {
    Check(sprint::ReadIniInteger(bytes, size, q.section, q.key, kDefaultA) == kDefaultA);
  }
  return 0;
}
