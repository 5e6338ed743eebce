// The line syntax shared by the settings file and the colour file.
//
//   - A line ends at a line feed; a carriage return at its end is dropped.
//   - Blanks (space, tab) and '=' at the start of a line are skipped; a line
//     that then is empty, or starts with '#' or ';', has no key.
//   - The key runs up to the first space, tab, '=', '#' or ';'. Keys are
//     compared byte for byte.
//   - After the key any number of spaces, tabs and '=' separate it from the
//     value, which runs up to the first '#' or ';' (a comment to the end of
//     the line) or to the end of the line, without its trailing blanks. It
//     may contain spaces, tabs and '='.
// Every byte value is acceptable; nothing is allocated.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace config {

// The classes of the bytes that matter to the syntax; every other byte,
// including NUL, carriage return and bytes above 127, is ordinary text.
enum : std::uint8_t { kBlank = 1, kEquals = 2, kComment = 4, kFeed = 8 };
constexpr std::uint8_t kSeparator = kBlank | kEquals;
constexpr std::uint8_t kEndsKey = kBlank | kEquals | kComment | kFeed;
constexpr std::uint8_t kEndsValue = kComment | kFeed;

inline constexpr std::array<std::uint8_t, 256> kByteClasses = [] {
  std::array<std::uint8_t, 256> classes{};
  classes[' '] = classes['\t'] = kBlank;
  classes['='] = kEquals;
  classes['#'] = classes[';'] = kComment;
  classes['\n'] = kFeed;
  return classes;
}();

inline std::uint8_t ClassOf(char c) { return kByteClasses[static_cast<unsigned char>(c)]; }

class SettingLines {
 public:
  SettingLines(const char* data, std::size_t size) : next_(data), end_(data + size) {}

  // Moves to the next line that has a key; false once the text is exhausted.
  bool Next();

  std::string_view key() const { return key_; }

  // The value of the current line (read once per line, after Next).
  std::string_view Value();

 private:
  // Where scanning goes on; while `inLine_`, that is inside a line whose end
  // has not been found yet.
  const char* next_;
  const char* end_;
  bool inLine_ = false;
  std::string_view key_;
};

}  // namespace config
