/*
 * Formats call arguments as text and answers queries by comparing that text. Of, Without and Count
 * compare the routine name that CallName cuts from an entry, while Occurrences compares the whole
 * entry. An expected call therefore has to be built through the same FormatArg overloads as the
 * logged one, or equal values could differ as strings.
 */
#include "testbed/call_log.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace testbed {

std::string FormatFloat(float value) {
  char text[32];
  // Stops at the first precision whose text reads back as the same float: 100 gives 1e+02 after
  // one digit, 1896 needs four. Nine digits suffice for every float. A NaN never equals itself, so
  // value != value ends the loop at once.
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value || value != value) break;
  }
  if (value == 0.0f && std::signbit(value)) return "-0";
  return text;
}

std::string FormatArg(float value) { return FormatFloat(value); }
std::string FormatArg(int value) { return std::to_string(value); }
std::string FormatArg(unsigned value) { return std::to_string(value); }
// Null stays unquoted, which keeps it distinct from the text 'null'.
std::string FormatArg(const char* text) { return text == nullptr ? "null" : "'" + std::string(text) + "'"; }
std::string FormatArg(const std::string& text) { return "'" + text + "'"; }

std::string FormatArg(Hex value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value.value);
  return text;
}

std::string FormatArg(RectArg rect) {
  return "[" + FormatFloat(rect.x1) + " " + FormatFloat(rect.y1) + " " + FormatFloat(rect.x2) + " " +
         FormatFloat(rect.y2) + "]";
}

std::string FormatArg(RgbaArg colour) {
  return "(" + std::to_string(colour.r) + "," + std::to_string(colour.g) + "," +
         std::to_string(colour.b) + "," + std::to_string(colour.a) + ")";
}

// Without a parenthesis find returns npos, and the whole string is the name.
std::string CallName(const std::string& call) { return call.substr(0, call.find('(')); }

static bool Named(const std::string& call, std::initializer_list<const char*> names) {
  const std::string name = CallName(call);
  for (const char* n : names) {
    if (name == n) return true;
  }
  return false;
}

std::vector<std::string> CallLog::Of(std::initializer_list<const char*> names) const {
  std::vector<std::string> out;
  for (const std::string& call : calls_) {
    if (Named(call, names)) out.push_back(call);
  }
  return out;
}

std::vector<std::string> CallLog::Without(std::initializer_list<const char*> names) const {
  std::vector<std::string> out;
  for (const std::string& call : calls_) {
    if (!Named(call, names)) out.push_back(call);
  }
  return out;
}

int CallLog::Count(const char* name) const {
  int count = 0;
  for (const std::string& call : calls_) count += CallName(call) == name ? 1 : 0;
  return count;
}

int CallLog::Occurrences(const std::string& call) const {
  int count = 0;
  for (const std::string& c : calls_) count += c == call ? 1 : 0;
  return count;
}

}  // namespace testbed
