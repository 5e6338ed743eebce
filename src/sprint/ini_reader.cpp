#include "sprint/ini_reader.h"

#include <cstring>

namespace sprint {
namespace {

// A byte range [begin, end) of the text.
struct Range {
  const char* begin;
  const char* end;

  std::size_t size() const { return static_cast<std::size_t>(end - begin); }
  bool empty() const { return begin == end; }
};

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

Range TrimSpace(Range r) {
  while (!r.empty() && IsSpace(r.begin[0])) ++r.begin;
  while (!r.empty() && IsSpace(r.end[-1])) --r.end;
  return r;
}

const char* Find(Range r, char c) {
  if (r.empty()) return nullptr;
  return static_cast<const char*>(std::memchr(r.begin, c, r.size()));
}

// Cuts the comments off a line: first at ';', then at the last blank that is
// followed by "//".
Range StripComment(Range line) {
  if (const char* semicolon = Find(line, ';')) line.end = semicolon;
  for (std::size_t i = line.size(); i >= 3; --i) {
    if (IsBlank(line.begin[i - 3]) && line.begin[i - 2] == '/' && line.begin[i - 1] == '/') {
      line.end = line.begin + (i - 3);
      break;
    }
  }
  return line;
}

Range StripByteOrderMarks(Range r) {
  while (r.size() >= 3 && static_cast<unsigned char>(r.begin[0]) == 0xEF &&
         static_cast<unsigned char>(r.begin[1]) == 0xBB &&
         static_cast<unsigned char>(r.begin[2]) == 0xBF) {
    r.begin += 3;
  }
  return r;
}

bool Equals(Range r, const char* name, std::size_t nameSize) {
  return r.size() == nameSize && (nameSize == 0 || std::memcmp(r.begin, name, nameSize) == 0);
}

// The value of a hexadecimal digit, or 16 for any other byte.
unsigned HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return 16;
}

// Reads the number at the start of `value`; false if there is none or it does
// not fit 32 signed bits. The magnitude is checked against its limit after
// every digit, so it never exceeds limit * 16 + 15 and cannot overflow.
bool ParseInteger(Range value, std::int32_t& out) {
  const char* p = value.begin;
  const char* const end = value.end;
  const std::uint64_t maxPositive = 2147483647u;

  if (end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    p += 2;
    if (p == end || HexDigit(*p) == 16) return false;
    std::uint64_t magnitude = 0;
    for (; p != end && HexDigit(*p) != 16; ++p) {
      magnitude = magnitude * 16 + HexDigit(*p);
      if (magnitude > maxPositive) return false;
    }
    out = static_cast<std::int32_t>(magnitude);
    return true;
  }

  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  if (p == end || *p < '0' || *p > '9') return false;
  const std::uint64_t limit = negative ? maxPositive + 1 : maxPositive;
  std::uint64_t magnitude = 0;
  for (; p != end && *p >= '0' && *p <= '9'; ++p) {
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(*p - '0');
    if (magnitude > limit) return false;
  }
  const std::int64_t signedValue =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  out = static_cast<std::int32_t>(signedValue);
  return true;
}

}  // namespace

std::int32_t ReadIniInteger(const char* data, std::size_t size, const char* section,
                            const char* key, std::int32_t defaultValue) {
  if (data == nullptr || section == nullptr || key == nullptr) return defaultValue;
  const std::size_t sectionSize = std::strlen(section);
  const std::size_t keySize = std::strlen(key);

  bool inSection = false;  // Lines before the first header are in no section.
  Range rest{data, data + size};
  while (!rest.empty()) {
    Range line{rest.begin, rest.end};
    if (const char* newline = Find(rest, '\n')) {
      line.end = newline;
      rest.begin = newline + 1;
    } else {
      rest.begin = rest.end;
    }

    line = TrimSpace(StripByteOrderMarks(StripComment(line)));
    if (line.empty()) continue;

    if (line.size() >= 2 && line.begin[0] == '[' && line.end[-1] == ']') {
      inSection = Equals(TrimSpace(Range{line.begin + 1, line.end - 1}), section, sectionSize);
      continue;
    }
    if (!inSection) continue;

    Range name = line;
    Range value{line.end, line.end};
    if (const char* equals = Find(line, '=')) {
      name.end = equals;
      value.begin = equals + 1;
    }
    if (!Equals(TrimSpace(name), key, keySize)) continue;

    // The first entry of the key decides, whether or not it holds a number.
    std::int32_t result = defaultValue;
    return ParseInteger(TrimSpace(value), result) ? result : defaultValue;
  }
  return defaultValue;
}

}  // namespace sprint
