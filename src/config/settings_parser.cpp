#include "config/settings_parser.h"

#include <cstdint>
#include <cstring>

namespace config {
namespace {

template <std::uint8_t classes>
inline const char* Skip(const char* p, const char* end) {
  while (p < end && (ClassOf(*p) & classes) != 0) ++p;
  return p;
}

// The first byte in [p, end) of one of `classes`, or end; four bytes a step.
template <std::uint8_t classes>
inline const char* Until(const char* p, const char* end) {
  for (; end - p >= 4; p += 4) {
    if ((ClassOf(p[0]) & classes) != 0) return p;
    if ((ClassOf(p[1]) & classes) != 0) return p + 1;
    if ((ClassOf(p[2]) & classes) != 0) return p + 2;
    if ((ClassOf(p[3]) & classes) != 0) return p + 3;
  }
  while (p < end && (ClassOf(*p) & classes) == 0) ++p;
  return p;
}

// Every byte that ends a key is below '>' (0x3E), while keys are mostly
// capital letters and '_': a machine word of such bytes is passed whole.
const char* KeyEnd(const char* p, const char* end) {
  using Word = std::uintptr_t;
  constexpr Word kOnes = ~Word{0} / 0xFF;
  constexpr Word kHighs = kOnes * 0x80;
  for (; end - p >= static_cast<std::ptrdiff_t>(sizeof(Word)); p += sizeof(Word)) {
    Word word;
    std::memcpy(&word, p, sizeof word);
    // A high bit for every byte below '>' (or above 0x7F: those go the slow way too).
    if (((word - kOnes * '>') | word) & kHighs) break;
  }
  return Until<kEndsKey>(p, end);
}

// The end of the line's text at `stop` (a line feed or the end of the text):
// a carriage return right before it is not part of the line.
const char* WithoutCarriageReturn(const char* begin, const char* stop, const char* end) {
  const bool lineEnds = stop == end || *stop == '\n';
  return lineEnds && stop > begin && stop[-1] == '\r' ? stop - 1 : stop;
}

}  // namespace

bool SettingLines::Next() {
  for (;;) {
    if (inLine_) {
      const auto* feed = static_cast<const char*>(std::memchr(next_, '\n', static_cast<std::size_t>(end_ - next_)));
      next_ = feed != nullptr ? feed + 1 : end_;
      inLine_ = false;
    }
    const char* key = Skip<kSeparator>(next_, end_);
    if (key == end_) {
      next_ = end_;
      return false;
    }
    const std::uint8_t first = ClassOf(*key);
    if (first & kFeed) {  // an empty line
      next_ = key + 1;
      continue;
    }
    next_ = key;
    inLine_ = true;
    if (first & kComment) continue;
    const char* keyEnd = KeyEnd(key, end_);
    const char* text = WithoutCarriageReturn(key, keyEnd, end_);
    next_ = keyEnd;
    if (text == key) continue;  // only a carriage return: an empty line
    key_ = std::string_view(key, static_cast<std::size_t>(text - key));
    return true;
  }
}

std::string_view SettingLines::Value() {
  const char* value = Skip<kSeparator>(next_, end_);
  const char* stop = Until<kEndsValue>(value, end_);
  const char* end = WithoutCarriageReturn(value, stop, end_);
  while (end > value && (ClassOf(end[-1]) & kBlank) != 0) --end;
  next_ = stop;
  if (stop < end_ && *stop == '\n') {
    next_ = stop + 1;
    inLine_ = false;
  }
  return std::string_view(value, static_cast<std::size_t>(end - value));
}

}  // namespace config
