#include "config/settings_parser.h"

#include <cstring>

namespace config {
namespace {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool IsSeparator(char c) { return IsBlank(c) || c == '='; }
constexpr bool IsCommentStart(char c) { return c == '#' || c == ';'; }
constexpr bool EndsKey(char c) { return IsSeparator(c) || IsCommentStart(c); }

}  // namespace

bool SettingLines::Next() {
  while (next_ < end_) {
    const char* p = next_;
    const auto* feed = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end_ - p)));
    const char* lineEnd = feed != nullptr ? feed : end_;
    next_ = feed != nullptr ? feed + 1 : end_;
    if (lineEnd > p && lineEnd[-1] == '\r') --lineEnd;

    while (p < lineEnd && IsSeparator(*p)) ++p;
    if (p == lineEnd || IsCommentStart(*p)) continue;

    const char* key = p;
    while (p < lineEnd && !EndsKey(*p)) ++p;
    key_ = std::string_view(key, static_cast<std::size_t>(p - key));
    afterKey_ = p;
    lineEnd_ = lineEnd;
    return true;
  }
  return false;
}

std::string_view SettingLines::Value() const {
  const char* p = afterKey_;
  while (p < lineEnd_ && IsSeparator(*p)) ++p;
  const char* value = p;
  while (p < lineEnd_ && !IsCommentStart(*p)) ++p;
  while (p > value && IsBlank(p[-1])) --p;
  return std::string_view(value, static_cast<std::size_t>(p - value));
}

}  // namespace config
