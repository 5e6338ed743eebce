#include "config/settings_check.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "config/colour_values.h"
#include "config/float_text.h"
#include "config/hud_settings.h"
#include "config/settings_parser.h"
#include "config/stream_extract.h"
#include "config/layout_keys.h"
#include "sprint/ini_reader.h"

namespace check {
namespace {

// ---- Text helpers --------------------------------------------------------------

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view Trim(std::string_view s) {
  s = TrimLeft(s);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The text as a message shows it: control bytes and bytes above 127 escaped.
std::string Shown(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : s) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte >= 0x7F) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

std::string Quoted(std::string_view s) { return "'" + Shown(s) + "'"; }

// The shortest decimal text that reads back as the same float.
std::string Number(float value) {
  char buffer[32];
  return std::string(buffer, config::FloatText(buffer, buffer + sizeof buffer, value));
}

std::string Number(std::int32_t value) { return std::to_string(value); }

// Edit distance of two keys, ignoring case; keys past kLongestKey bytes are
// too long to be a mistyped key and count as far from every key.
constexpr std::size_t kLongestKey = 64;
constexpr std::size_t kFar = ~std::size_t{0} / 2;

std::size_t Distance(std::string_view a, std::string_view b) {
  if (a.size() > kLongestKey || b.size() > kLongestKey) return kFar;
  std::size_t row[kLongestKey + 1];
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t change = diagonal + (Upper(a[i - 1]) == Upper(b[j - 1]) ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, change});
      diagonal = above;
    }
  }
  return row[b.size()];
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A file saved as UTF-16 ("Unicode" in Notepad): a byte-order mark of
// either order, or every other byte of the first characters zero.
bool IsUtf16(std::string_view text) {
  if (text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF'))) {
    return true;
  }
  return text.size() >= 4 && ((text[1] == '\0' && text[3] == '\0' && text[0] != '\0') ||
                              (text[0] == '\0' && text[2] == '\0' && text[1] != '\0'));
}

// The text of a UTF-16 file with its zero bytes and byte-order mark left
// out: readable as 8-bit text when it holds only ASCII.
std::string Narrowed(std::string_view text) {
  std::string narrow;
  for (char c : text) {
    if (c != '\0' && c != '\xFF' && c != '\xFE') narrow += c;
  }
  return narrow;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Characters a web page or a word processor puts where a blank or a minus
// was meant, which the readers take for neither: in UTF-8, and the two of
// the ANSI code page (a byte that stands alone, after ASCII or at the start).
struct Pasted {
  std::string_view bytes;
  const char* what;
  char meant;
};
constexpr Pasted kPasted[] = {
    {"\xC2\xA0", "a non-breaking space", ' '}, {"\xE2\x88\x92", "a Unicode minus sign", '-'},
    {"\xE2\x80\x93", "an en dash", '-'}, {"\xA0", "a non-breaking space", ' '},
    {"\x96", "an en dash", '-'},
};

// The pasted character at `at` of `text`, if one starts there.
const Pasted* PastedAt(std::string_view text, std::size_t at) {
  for (const Pasted& pasted : kPasted) {
    if (text.substr(at, pasted.bytes.size()) != pasted.bytes) continue;
    if (pasted.bytes.size() == 1 && at > 0 && static_cast<unsigned char>(text[at - 1]) >= 0x80) continue;
    return &pasted;
  }
  return nullptr;
}

// What the first pasted character of `text` is and what to type instead, or
// empty when it holds none.
std::string PastedHint(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const Pasted* pasted = PastedAt(text, at);
    if (pasted == nullptr) continue;
    return Quoted(pasted->bytes) + " is " + pasted->what + " (as pasted from a web page), which is not " +
           (pasted->meant == ' ' ? "a blank here: type a plain blank" : "a '-' here: type a plain minus");
  }
  return {};
}

// `text` with each pasted character replaced by what was meant.
std::string Unpasted(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const Pasted* pasted = PastedAt(text, at);
    out += pasted != nullptr ? pasted->meant : text[at];
    if (pasted != nullptr) at += pasted->bytes.size() - 1;
  }
  return out;
}

// A comma between two digits ("0,9").
bool HasDecimalComma(std::string_view s) {
  for (std::size_t i = 1; i + 1 < s.size(); ++i) {
    if (s[i] == ',' && IsDigit(s[i - 1]) && IsDigit(s[i + 1])) return true;
  }
  return false;
}

// The blank-separated words of a value.
std::size_t WordCount(std::string_view s) {
  std::size_t count = 0;
  bool inWord = false;
  for (char c : s) {
    const bool blank = c == ' ' || c == '\t';
    if (!blank && !inWord) ++count;
    inWord = !blank;
  }
  return count;
}

// The value with each comma made a point, or (`asBlank`) with each comma
// and the blanks after it made one blank.
std::string CommasReplaced(std::string_view s, bool asBlank) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != ',') {
      out += s[i];
    } else if (!asBlank) {
      out += '.';
    } else {
      while (i + 1 < s.size() && (s[i + 1] == ' ' || s[i + 1] == '\t')) ++i;
      out += ' ';
    }
  }
  return out;
}

// The comment that ends a line: from its '#' or ';' to the line's end,
// given the line's key and value (both views into the file's text).
std::string_view CommentOf(std::string_view text, std::string_view key, std::string_view value) {
  const char* p = value.empty() ? key.data() + key.size() : value.data() + value.size();
  const char* end = text.data() + text.size();
  while (p < end && (*p == ' ' || *p == '\t' || *p == '=')) ++p;
  if (p == end || (*p != '#' && *p != ';')) return {};
  const char* stop = p;
  while (stop < end && *stop != '\n') ++stop;
  if (stop > p && stop[-1] == '\r') --stop;
  return std::string_view(p, static_cast<std::size_t>(stop - p));
}

// ---- The report ------------------------------------------------------------------

class Checker {
 public:
  Checker(std::string_view name, std::string_view text) : name_(name), text_(text) {}

  // The line that holds `at`; asked in file order, it counts on from the last answer.
  int LineOf(const char* at) {
    if (at < countedTo_) countedTo_ = text_.data(), countedLines_ = 1;
    countedLines_ += static_cast<int>(std::count(countedTo_, at, '\n'));
    countedTo_ = at;
    return countedLines_;
  }

  void Warn(int line, const std::string& message) {
    warnings_.push_back({line, std::string(name_) + ":" + std::to_string(line) + ": warning: " + message + "\n"});
  }

  // A file saved as UTF-16 reads as no key at all: one warning instead of
  // one for every line. True when it is one.
  bool Utf16() {
    if (!IsUtf16(text_)) return false;
    Warn(1, "the file is saved as UTF-16 (\"Unicode\" in Notepad): the plug-in reads no key of it, so every "
            "value is its default; save it as ANSI or UTF-8 (in Notepad: File, Save as, Encoding)");
    return true;
  }

  // A carriage return that no line feed follows does not end a line.
  void LoneCarriageReturns() {
    int reported = 0;
    for (std::size_t i = 0; i + 1 < text_.size(); ++i) {
      if (text_[i] != '\r' || text_[i + 1] == '\n') continue;
      const int line = LineOf(text_.data() + i);
      if (line == reported) continue;
      reported = line;
      Warn(line,
           "carriage return without a line feed: it does not end the line, so the text after it "
           "belongs to this line (a file with only carriage returns reads as one line)");
    }
  }

  // An unknown key, with the known key nearest to it.
  template <typename Keys>
  void UnknownKey(int line, std::string_view key, const Keys& keys, const char* what = "key",
                  const char* elsewhere = nullptr) {
    // A key mistyped once is often mistyped on many lines: its advice is kept.
    const auto given = advice_.find(std::string(key));
    if (given != advice_.end()) {
      Warn(line, given->second);
      return;
    }
    std::string message = std::string("unknown ") + what + " " + Quoted(key);
    std::string_view bare = key;
    const bool marked = bare.substr(0, kByteOrderMark.size()) == kByteOrderMark;
    if (marked) bare.remove_prefix(kByteOrderMark.size());
    std::string_view nearest;
    std::size_t best = kFar;
    // Only a key within its own reach is suggested (a third of its length, at
    // least 2); the lengths alone rule most keys out.
    auto reach = [](std::string_view k) { return std::max<std::size_t>(2, k.size() / 3); };
    for (std::string_view known : keys) {
      const std::size_t gap = bare.size() > known.size() ? bare.size() - known.size() : known.size() - bare.size();
      if (gap > reach(known)) continue;
      const std::size_t d = Distance(bare, known);
      if (d < best) best = d, nearest = known;
    }
    const std::string pasted = PastedHint(key);
    if (!pasted.empty()) {
      message += ": " + pasted;
    } else if (marked && bare == nearest) {
      message += ": the file starts with a byte-order mark, which becomes part of the first key; "
                 "save the file without it";
    } else if (elsewhere != nullptr) {
      message += std::string(" (a key of ") + elsewhere + ")";
    } else if (!nearest.empty() && best <= reach(nearest)) {
      message += " (did you mean '" + std::string(nearest) + "'?)";
    }
    message += "; the line is ignored";
    advice_.emplace(std::string(key), message);
    Warn(line, message);
  }

  std::size_t WarningCount() const { return warnings_.size(); }

  // Adds `note` to the first warning given since there were `count`, unless
  // it says it already.
  void AddToFirstSince(std::size_t count, const std::string& note) {
    if (note.empty() || count >= warnings_.size()) return;
    std::string& text = warnings_[count].text;
    if (text.find(note) == std::string::npos) text.insert(text.size() - 1, "; " + note);
  }

  void Duplicate(int line, std::string_view key, int first) {
    Warn(line, Quoted(key) + " is given again: the first line (" + std::to_string(first) +
                   ") counts and this one is ignored");
  }

  void Section(const std::string& title) { section_ = title; }
  // The value the game gets for `key`: from its line, or (line 0, or
  // `fallback` saying why the line gave nothing) its default.
  void Effective(std::string_view key, const std::string& value, int line, const std::string& fallback = {}) {
    std::string entry = "  " + std::string(key) + " = " + value + "  (";
    if (line == 0) {
      entry += "default";
    } else if (fallback.empty()) {
      entry += "line " + std::to_string(line);
    } else {
      entry += "default: " + fallback;
    }
    effective_.push_back({line, entry + ")\n"});
  }

  // The warnings in line order, then the effective values: those set by a
  // line in file order, then the others.
  Report Finish() {
    auto byLine = [](const Entry& a, const Entry& b) { return a.line < b.line; };
    std::stable_sort(warnings_.begin(), warnings_.end(), byLine);
    std::stable_sort(effective_.begin(), effective_.end(), [](const Entry& a, const Entry& b) {
      return (a.line == 0 ? INT32_MAX : a.line) < (b.line == 0 ? INT32_MAX : b.line);
    });
    Report report;
    for (const Entry& warning : warnings_) report.warningText += warning.text;
    report.warnings = static_cast<int>(warnings_.size());
    report.text = report.warningText;
    if (warnings_.empty()) report.text += std::string(name_) + ": no problems found\n";
    report.text += section_ + "\n";
    for (const Entry& entry : effective_) report.text += entry.text;
    return report;
  }

  std::string_view text() const { return text_; }

 private:
  std::string_view name_;
  std::string_view text_;
  struct Entry {
    int line;
    std::string text;
  };
  std::vector<Entry> warnings_;
  std::string section_;
  std::vector<Entry> effective_;
  std::map<std::string, std::string> advice_;  // unknown key -> its warning
  const char* countedTo_ = text_.data();
  int countedLines_ = 1;
};

// Numbers read one after another by the stream rules, as the readers do.
template <typename Number, std::size_t kMost>
struct NumberScan {
  std::size_t count = 0;
  Number values[kMost] = {};
  std::string_view texts[kMost];  // the text of each number read, without blanks
  std::string_view read;  // the text of the numbers read, trimmed
  std::string_view rest;  // where reading stopped, from its first non-blank
};

template <typename Number, std::size_t kMost>
NumberScan<Number, kMost> ScanNumbers(std::string_view value) {
  NumberScan<Number, kMost> scan;
  config::StreamReader numbers(value.data(), value.data() + value.size());
  const char* stop = value.data();
  while (scan.count < kMost) {
    Number number;
    if (!numbers.Extract(number)) break;
    const auto from = static_cast<std::size_t>(stop - value.data());
    scan.texts[scan.count] = TrimLeft(value.substr(from, static_cast<std::size_t>(numbers.position() - stop)));
    scan.values[scan.count++] = number;
    stop = numbers.position();
  }
  const auto consumed = static_cast<std::size_t>(stop - value.data());
  scan.read = Trim(value.substr(0, consumed));
  scan.rest = TrimLeft(value.substr(consumed));
  return scan;
}

// "0x52" read by the stream rules: the 0, then an 'x' that stops the number.
template <typename Scan>
bool StoppedAtHexadecimal(const Scan& scan) {
  return !scan.read.empty() && scan.read.back() == '0' && !scan.rest.empty() &&
         (scan.rest.front() == 'x' || scan.rest.front() == 'X');
}

bool LooksNumeric(std::string_view s) {
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  return !s.empty() && ((s.front() >= '0' && s.front() <= '9') || s.front() == '.');
}

// ---- The settings file ----------------------------------------------------------

// The plug-in's own table of keys, kinds and fields.
using Type = config::SettingKind;
using SettingKey = config::SettingField;
constexpr const auto& kSettingKeys = config::kHudSettingFields;
constexpr std::size_t kSettingCount = config::kHudSettingCount;

struct SettingNameIterator {
  const SettingKey* at;
  std::string_view operator*() const { return at->key; }
  SettingNameIterator& operator++() { return ++at, *this; }
  bool operator!=(const SettingNameIterator& other) const { return at != other.at; }
};
struct SettingNames {
  SettingNameIterator begin() const { return {kSettingKeys}; }
  SettingNameIterator end() const { return {kSettingKeys + kSettingCount}; }
};

int FindSetting(std::string_view key) {
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    if (kSettingKeys[i].key == key) return static_cast<int>(i);
  }
  return -1;
}

// A field of the record, as the plug-in stored it.
struct FieldValue {
  bool flag = false;
  float x = 0, y = 0;
  std::int32_t integer = 0;
};

FieldValue Field(const config::HudSettingsRecord& record, const SettingKey& key) {
  const char* at = reinterpret_cast<const char*>(&record) + key.offset;
  FieldValue field;
  switch (key.kind) {
    case Type::Bool: std::memcpy(&field.flag, at, sizeof field.flag); break;
    case Type::Float: std::memcpy(&field.x, at, sizeof field.x); break;
    case Type::Pair:
      std::memcpy(&field.x, at + offsetof(config::Pair, x), sizeof field.x);
      std::memcpy(&field.y, at + offsetof(config::Pair, y), sizeof field.y);
      break;
    case Type::ReloadKey: std::memcpy(&field.integer, at, sizeof field.integer); break;
  }
  return field;
}

// What the plug-in makes of one line alone: the key and its value read by
// the plug-in's own reader.
FieldValue ReadAlone(const SettingKey& key, std::string_view value) {
  std::string line(key.key);
  line += ' ';
  line += value;
  line += '\n';
  config::HudSettingsRecord record;
  config::ParseHudSettings(line.data(), line.size(), record);
  return Field(record, key);
}

FieldValue DefaultOf(const SettingKey& key) { return Field(config::kDefaultHudSettings, key); }

std::string KeyName(std::int32_t code) {
  struct Named {
    std::int32_t code;
    const char* name;
  };
  static constexpr Named kNames[] = {
      {1, "the left mouse button"}, {2, "the right mouse button"}, {4, "the middle mouse button"},
      {5, "mouse button 4"},        {6, "mouse button 5"},         {8, "Backspace"},
      {9, "Tab"},                   {13, "Enter"},                 {16, "Shift"},
      {17, "Ctrl"},                 {18, "Alt"},                   {19, "Pause"},
      {20, "Caps Lock"},            {27, "Esc"},                   {32, "the space bar"},
      {33, "Page Up"},              {34, "Page Down"},             {35, "End"},
      {36, "Home"},                 {37, "the left arrow"},        {38, "the up arrow"},
      {39, "the right arrow"},      {40, "the down arrow"},        {45, "Insert"},
      {44, "Print Screen"},         {46, "Delete"},                {144, "Num Lock"},
      {145, "Scroll Lock"},
  };
  for (const Named& named : kNames) {
    if (named.code == code) return named.name;
  }
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) {
    return std::string("the ") + static_cast<char>(code) + " key";
  }
  if (code >= 96 && code <= 105) return "numeric keypad " + std::to_string(code - 96);
  if (code >= 112 && code <= 135) return "F" + std::to_string(code - 111);
  return "virtual-key code " + std::to_string(code);
}

// The virtual-key code of a key written by its name ("F5", "R", "Space",
// "Page Up", "VK_RETURN", "Numpad 5"), or 0 when the word names no key.
std::int32_t KeyCodeOfName(std::string_view written) {
  std::string name;  // in capitals, without blanks, '_' and '-'
  for (char c : written) {
    if (c != ' ' && c != '\t' && c != '_' && c != '-') name += Upper(c);
  }
  if (name.rfind("VK", 0) == 0 && name.size() > 3) name.erase(0, 2);
  if (name.empty()) return 0;
  struct Named {
    const char* name;
    std::int32_t code;
  };
  static constexpr Named kNames[] = {
      {"BACKSPACE", 8},   {"TAB", 9},         {"ENTER", 13},      {"RETURN", 13},       {"SHIFT", 16},
      {"CTRL", 17},       {"CONTROL", 17},    {"ALT", 18},        {"PAUSE", 19},        {"CAPSLOCK", 20},
      {"ESC", 27},        {"ESCAPE", 27},     {"SPACE", 32},      {"SPACEBAR", 32},     {"PAGEUP", 33},
      {"PGUP", 33},       {"PAGEDOWN", 34},   {"PGDN", 34},       {"END", 35},          {"HOME", 36},
      {"LEFT", 37},       {"LEFTARROW", 37},  {"UP", 38},         {"UPARROW", 38},      {"RIGHT", 39},
      {"RIGHTARROW", 39}, {"DOWN", 40},       {"DOWNARROW", 40},  {"PRINTSCREEN", 44},  {"INSERT", 45},
      {"INS", 45},        {"DELETE", 46},     {"DEL", 46},        {"NUMLOCK", 144},     {"SCROLLLOCK", 145},
  };
  for (const Named& named : kNames) {
    if (name == named.name) return named.code;
  }
  const auto number = [&name](std::size_t from, int lowest, int highest) {
    int value = 0;
    const auto read = std::from_chars(name.data() + from, name.data() + name.size(), value);
    const bool whole = from < name.size() && read.ec == std::errc() && read.ptr == name.data() + name.size();
    return whole && value >= lowest && value <= highest ? value : -1;
  };
  if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || IsDigit(name[0]))) return name[0];
  if (name[0] == 'F' && number(1, 1, 24) > 0) return 111 + number(1, 1, 24);
  for (const char* pad : {"NUMPAD", "NUM"}) {
    const std::size_t length = std::strlen(pad);
    if (name.rfind(pad, 0) == 0 && name.size() == length + 1 && IsDigit(name[length])) return 96 + (name[length] - '0');
  }
  return 0;
}

std::string ShowReloadKey(std::int32_t code) {
  if (code == 0) return "0 (off)";
  if (code == -1) return "-1 (read again on every frame)";
  return Number(code) + " (" + KeyName(code) + ")";
}

std::string Show(const SettingKey& key, const FieldValue& field) {
  switch (key.kind) {
    case Type::Bool: return field.flag ? "on" : "off";
    case Type::Float: return Number(field.x);
    case Type::Pair: return Number(field.x) + " " + Number(field.y);
    case Type::ReloadKey: return ShowReloadKey(field.integer);
  }
  return {};
}

// Words that mean "off" to a reader but not to the plug-in, which takes only
// 0, false, FALSE, no and NO for off. The first word counts ("0\r..." of a
// file with carriage returns only, "no thanks").
bool LooksLikeOff(std::string_view value) {
  value = value.substr(0, value.find_first_of(" \t\r"));
  static constexpr std::string_view kOffWords[] = {"false", "no", "off", "n", "f", "disabled", "disable", "none"};
  for (std::string_view word : kOffWords) {
    if (SameIgnoringCase(value, word)) return true;
  }
  const auto scan = ScanNumbers<float, 1>(value);
  return scan.count == 1 && scan.rest.empty() && scan.values[0] == 0.0f;
}

// ---- Judging layout values --------------------------------------------------------

// The screen in layout units at the aspects players use: 900 units high,
// as wide as the aspect makes it.
struct Aspect {
  const char* name;
  float width;
};
constexpr Aspect kAspects[] = {{"4:3", 1200.0f}, {"16:9", 1600.0f}, {"21:9", 2100.0f}};
constexpr float kScreenUnitsHigh = 900.0f;
constexpr float kLargestSide = 2160.0f;  // pixels: a value scaled for a screen this high must stay finite
constexpr float kLayoutDivisor = 900.0f;
constexpr float kLargestTextScale = 10.0f;

// "1 unit", "20 units".
std::string Units(float value) { return Number(value) + (value == 1.0f ? " unit" : " units"); }

// "a, b and c".
std::string JoinedWithAnd(const std::string* parts, int count) {
  std::string joined;
  for (int i = 0; i < count; ++i) joined += (i == 0 ? "" : i + 1 == count ? " and " : ", ") + parts[i];
  return joined;
}

// "500 units beyond the right edge at 4:3 and 100 at 16:9": how far `value`
// (units from its own edge) lies beyond the far edge at each aspect where it
// does; empty when it lies within at every aspect.
std::string BeyondAtAspects(float value, const char* farEdge, bool horizontal) {
  std::string parts[3];
  int affected = 0;
  for (const Aspect& aspect : kAspects) {
    const float extent = horizontal ? aspect.width : kScreenUnitsHigh;
    if (!(value > extent)) continue;
    parts[affected] = (affected == 0 ? Units(value - extent) + " beyond the " + farEdge + " edge"
                                     : Number(value - extent)) +
                      (horizontal ? std::string(" at ") + aspect.name : std::string());
    ++affected;
    if (!horizontal) break;  // the height is the same at every aspect
  }
  return JoinedWithAnd(parts, affected);
}

// The aspects at which a length is wider than the screen: "4:3 and 16:9
// (1200 and 1600 units)"; empty when none.
std::string WiderAtAspects(float length) {
  std::string names[3], widths[3];
  int affected = 0;
  for (const Aspect& aspect : kAspects) {
    if (!(length > aspect.width)) continue;
    names[affected] = aspect.name;
    widths[affected++] = Number(aspect.width);
  }
  return affected == 0 ? std::string() : JoinedWithAnd(names, affected) + " (" + JoinedWithAnd(widths, affected) + " units)";
}

// A position's number: where it lies off the screen, if it does.
std::string PositionProblem(const char* axis, float value, From from) {
  const bool horizontal = from == From::Left || from == From::Right;
  const char* nearEdge = from == From::Left ? "left" : from == From::Right ? "right" : from == From::Top ? "top" : "bottom";
  const char* farEdge = from == From::Left ? "right" : from == From::Right ? "left" : from == From::Top ? "bottom" : "top";
  const std::string at = std::string(axis) + " " + Number(value) + " (" + std::string(FromWords(from)) + ") is ";
  if (value < 0.0f) return at + Units(-value) + " beyond the " + nearEdge + " edge";
  const std::string beyond = BeyondAtAspects(value, farEdge, horizontal);
  return beyond.empty() ? std::string() : at + beyond;
}

// A size's, scale's or spacing's number: what cannot be meant, if anything.
std::string LengthProblem(const LayoutKey& layout, bool horizontal, float value) {
  const std::string name = std::string(layout.role == Role::HalfSize ? "half " : "") + (horizontal ? "width" : "height");
  switch (layout.role) {
    case Role::Size:
    case Role::HalfSize: {
      if (value < 0.0f) return name + " " + Number(value) + " is negative";
      if (value == 0.0f) return name + " 0 is not above 0: there is nothing to see";
      const float full = layout.role == Role::HalfSize ? 2.0f * value : value;
      const std::string whole = layout.role == Role::HalfSize ? " makes it " + Number(full) + " units " +
                                                                    (horizontal ? "wide" : "high") + ", "
                                                              : std::string(" is ");
      if (!horizontal) {
        return full > kScreenUnitsHigh ? name + " " + Number(value) + whole + "taller than the screen (900 units)"
                                       : std::string();
      }
      const std::string wider = WiderAtAspects(full);
      return wider.empty() ? std::string() : name + " " + Number(value) + whole + "wider than the screen at " + wider;
    }
    case Role::TextScale:
      if (!(value > 0.0f)) return "text scale " + Number(value) + " is not above 0: the text does not show";
      if (value > kLargestTextScale) {
        return "text scale " + Number(value) + " is above 10, over four times the largest of the defaults (2.3)";
      }
      return {};
    case Role::Spacing: {
      if (value < 0.0f) {
        return "the spacing " + Number(value) +
               " is negative: the further stars stand to the right of the first one instead of to its left, "
               "towards the right edge";
      }
      if (value == 0.0f) return "the spacing 0 prints every star on the same place: they show as one";
      const std::string wider = WiderAtAspects(5.0f * value);
      return wider.empty() ? std::string()
                           : "with the spacing " + Number(value) + " the six stars span " + Number(5.0f * value) +
                                 " units, wider than the screen at " + wider;
    }
    case Role::Position:
    case Role::Offset:
    case Role::Border: break;
  }
  return {};
}

// The values of one line that no screen can use, in one sentence; empty
// when there are none.
std::string RangeProblem(const SettingKey& key, const FieldValue& field, bool radarTop) {
  const LayoutKey* layout = FindLayoutKey(key.key);
  if (layout == nullptr) return {};
  // A single number stands on the axis its key names.
  const bool pair = key.kind == Type::Pair;
  struct Component {
    const char* axis;
    From from;
    float value;
  };
  const Component components[2] = {{"x", layout->x, field.x}, {"y", layout->y, pair ? field.y : field.x}};
  for (const Component& c : components) {
    if (c.from != From::None && std::isinf(c.value * kLargestSide / kLayoutDivisor)) {
      return Number(c.value) + " is so large that at a screen height of 2160 pixels it scales to infinity: the game "
             "would be handed an infinite " + (layout->role == Role::TextScale ? "text scale" : "value");
    }
  }
  std::string problems;
  for (const Component& c : components) {
    if (c.from == From::None) continue;
    std::string problem;
    if (layout->role == Role::Position) {
      const From from = c.from == From::RadarTop ? (radarTop ? From::Top : From::Bottom) : c.from;
      problem = PositionProblem(c.axis, c.value, from);
    } else {
      problem = LengthProblem(*layout, c.axis[0] == 'x', c.value);
    }
    if (!problem.empty()) problems += (problems.empty() ? "" : "; ") + problem;
  }
  return problems;
}

// "'1e-50' is too small for a 32-bit float and reads as 0", for each number
// of the line that does.
template <typename Scan>
std::string TinyNumbers(const Scan& scan) {
  std::string tiny;
  for (std::size_t i = 0; i < scan.count; ++i) {
    const std::string_view text = scan.texts[i];
    const std::string_view mantissa = text.substr(0, text.find_first_of("eE"));
    const bool written = mantissa.find_first_of("123456789") != std::string_view::npos;
    if (scan.values[i] == 0.0f && written) tiny += (tiny.empty() ? "" : "; ") + Quoted(text) + " is too small for a 32-bit float and reads as 0";
  }
  return tiny;
}

// ---- Reading the numbers of a value ------------------------------------------------

// The numbers a comment starts with, read as the modder meant them: up to
// `most` of them, separated by blanks or by a further '#' or ';' (the '0;0'
// of "255;0;0"), with the text from the first to the last.
template <typename Number, std::size_t kMost>
struct LostNumbers {
  std::size_t count = 0;
  std::string_view texts[kMost];
  std::string_view text;
};

template <typename Number, std::size_t kMost>
LostNumbers<Number, kMost> LostAfterComment(std::string_view comment, std::size_t most) {
  LostNumbers<Number, kMost> lost;
  if (comment.empty()) return lost;
  std::string_view rest = comment.substr(1);
  while (lost.count < std::min(most, kMost)) {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '#' || rest.front() == ';')) {
      rest.remove_prefix(1);
    }
    const auto one = ScanNumbers<Number, 1>(rest);
    if (one.count == 0) break;
    const std::string_view number = one.texts[0];
    lost.texts[lost.count++] = number;
    rest.remove_prefix(static_cast<std::size_t>(number.data() + number.size() - rest.data()));
  }
  if (lost.count > 0) {
    const std::string_view last = lost.texts[lost.count - 1];
    lost.text = std::string_view(lost.texts[0].data(),
                                 static_cast<std::size_t>(last.data() + last.size() - lost.texts[0].data()));
  }
  return lost;
}

// What x and y of a pair become: "x 153.5 and y 0.2", "x 200, y keeps its
// default 20".
template <typename Scan>
std::string PairReading(const Scan& scan, const FieldValue& fallback) {
  if (scan.count >= 2) return "x " + Number(scan.values[0]) + " and y " + Number(scan.values[1]);
  return "x " + Number(scan.values[0]) + ", y keeps its default " + Number(fallback.y);
}

// The value's syntax when it is read as a pair; true when it has a problem.
bool PairSyntax(Checker& checker, int line, const SettingKey& key, std::string_view value, std::string_view comment,
                const FieldValue& fallback) {
  const auto scan = ScanNumbers<float, 2>(value);
  if (scan.count == 0) return false;  // not a number: told as for every number
  const LayoutKey* layout = FindLayoutKey(key.key);
  const bool scale = layout != nullptr && layout->role == Role::TextScale;
  const std::string reads = Quoted(value) + " reads as " + PairReading(scan, fallback);
  if (StoppedAtHexadecimal(scan)) return false;
  if (HasDecimalComma(value) && (WordCount(value) >= 2 || scale)) {
    checker.Warn(line, "use a point for decimals: " + reads + " (write " + CommasReplaced(value, false) + ")");
    return true;
  }
  if (scan.count == 1 && !scan.rest.empty() && scan.rest.front() == ',') {
    checker.Warn(line, "separate x and y with a blank: " + reads + " (write " + CommasReplaced(value, true) + ")");
    return true;
  }
  if (scan.count == 1 && scan.rest.empty()) {
    const auto lost = LostAfterComment<float, 1>(comment, 1);
    if (lost.count == 1) {
      checker.Warn(line, std::string("a '") + comment.front() + "' starts a comment, so " + Quoted(lost.texts[0]) +
                             " after it is not read: " + PairReading(scan, fallback) + " (write " +
                             std::string(scan.texts[0]) + " " + std::string(lost.texts[0]) + ")");
    } else {
      checker.Warn(line, "only one number, where x and y are read: " + PairReading(scan, fallback));
    }
    return true;
  }
  if (scan.count == 2 && scan.texts[1].data() == scan.texts[0].data() + scan.texts[0].size()) {
    // "153.5.2": a second point, or a sign, starts the second number at once.
    const char start = scan.texts[1].front();
    checker.Warn(line, reads + ": " + (start == '.' ? "a second point" : std::string("the '") + start + "'") +
                           " starts a new number" +
                           (scan.rest.empty() ? std::string() : ", and " + Quoted(scan.rest) + " is ignored"));
    return true;
  }
  if (!scan.rest.empty()) {
    checker.Warn(line, reads + ": " + Quoted(scan.rest) + " is ignored");
    return true;
  }
  return false;
}

template <typename Scan>
void NumberProblems(Checker& checker, int line, std::string_view value, const Scan& scan,
                    const std::string& fallback, const std::string& partNote) {
  if (scan.count == 0) {
    checker.Warn(line, Quoted(value) + (LooksNumeric(value) ? " is not a number the game can read (out of range or unfinished)"
                                                            : " is not a number") +
                           ": the default " + fallback + " is used");
  } else if (StoppedAtHexadecimal(scan)) {
    checker.Warn(line, Quoted(value) + " reads as " + Shown(scan.read) +
                           ": hexadecimal is not read here, only decimal numbers (" + Quoted(scan.rest) +
                           " is ignored)" + partNote);
  } else if (!scan.rest.empty()) {
    checker.Warn(line, Quoted(value) + " is read only in part: " + Shown(scan.read) + " was read, " +
                           Quoted(scan.rest) + " is ignored" + partNote);
  }
}

// Why a line's value gave the key its default, or empty when it did not.
std::string FallbackReason(int line, Type kind, std::string_view value) {
  const std::string where = " on line " + std::to_string(line);
  if (value.empty()) return "no value" + where;
  if (kind == Type::Bool || kind == Type::ReloadKey) return {};
  if (ScanNumbers<float, 1>(value).count > 0) return {};
  return Quoted(value) + where + (LooksNumeric(value) ? " is not a number the game can read" : " is not a number");
}

void CheckSettingValue(Checker& checker, int line, const SettingKey& key, std::string_view value,
                       std::string_view comment, bool radarTop) {
  const FieldValue fallback = DefaultOf(key);
  if (value.empty()) {
    checker.Warn(line, Quoted(key.key) + " has no value: the default " + Show(key, fallback) + " is used");
    return;
  }
  const FieldValue field = ReadAlone(key, value);
  std::string tiny;
  switch (key.kind) {
    case Type::Bool:
      if (field.flag && LooksLikeOff(value)) {
        checker.Warn(line, Quoted(value) + " reads as on: only 0, false, FALSE, no and NO switch a setting off");
      } else if (field.flag && !ReadAlone(key, Unpasted(value)).flag) {
        checker.Warn(line, Quoted(value) + " reads as on: " + PastedHint(value));
      }
      return;
    case Type::Float: {
      const auto scan = ScanNumbers<float, 1>(value);
      if (scan.count == 1 && HasDecimalComma(value) && !StoppedAtHexadecimal(scan)) {
        checker.Warn(line, "use a point for decimals: " + Quoted(value) + " reads as " + Number(scan.values[0]) +
                               " (write " + CommasReplaced(value, false) + ")");
      } else {
        NumberProblems(checker, line, value, scan, Show(key, fallback), "");
      }
      tiny = TinyNumbers(scan);
      break;
    }
    case Type::Pair: {
      const auto scan = ScanNumbers<float, 2>(value);
      if (!PairSyntax(checker, line, key, value, comment, fallback)) {
        const std::string note = scan.count == 1 && !scan.rest.empty()
                                     ? ", so y keeps its default " + Number(fallback.y)
                                     : std::string();
        NumberProblems(checker, line, value, scan, Show(key, fallback), note);
      }
      tiny = TinyNumbers(scan);
      break;
    }
    case Type::ReloadKey: {
      const std::int32_t code = field.integer;
      const auto scan = ScanNumbers<std::int32_t, 1>(value);
      if (code == -1 && scan.count == 0) {
        // Documented: a true word asks for a read on every frame. A key
        // written by its name ("F5") is such a word too.
        const std::int32_t named = KeyCodeOfName(value);
        const std::string forKey =
            named == 0 ? std::string() : "; for " + KeyName(named) + " write " + Number(named);
        if (LooksLikeOff(value)) {
          checker.Warn(line, Quoted(value) +
                                 " reads as on, with no key: the settings are read again on every frame; "
                                 "only 0, false, FALSE, no and NO switch the reload off" + forKey);
        } else if (LooksNumeric(value)) {
          checker.Warn(line, Quoted(value) + " is not a 32-bit integer: it reads as -1, the settings are read again "
                                 "on every frame");
        } else if (named != 0) {
          checker.Warn(line, Quoted(value) + " is not a key code: it reads as -1, the settings are read again on "
                                 "every frame" + forKey);
        } else if (!SameIgnoringCase(value, "yes") && !SameIgnoringCase(value, "true")) {
          checker.Warn(line, Quoted(value) + " is not a key code: it reads as -1, the settings are read again on "
                                 "every frame (as with yes); a key is given by its virtual-key code, such as 82 for "
                                 "R or 116 for F5");
        }
        return;
      }
      if (code == 0 && scan.count == 0) return;  // one of the words for off
      if (StoppedAtHexadecimal(scan)) {
        checker.Warn(line, Quoted(value) + " reads as " + ShowReloadKey(code) +
                               ": hexadecimal is not read here, only decimal key codes (" + Quoted(scan.rest) +
                               " is ignored)");
      } else if (!scan.rest.empty()) {
        checker.Warn(line, Quoted(value) + " reads as key " + ShowReloadKey(code) + ": " + Quoted(scan.rest) +
                               " is ignored");
      }
      if (value.size() == 1 && code >= 1 && code <= 9) {
        // "5" for the 5 key: the low codes are mouse buttons and control keys.
        const std::string known = KeyName(code);
        const std::string digitKey = "the " + std::string(value) + " key";
        checker.Warn(line, "key code " + Number(code) +
                               (known.rfind("virtual-key", 0) == 0 ? " is not " : " is " + known + ", not ") +
                               digitKey + ": for " + digitKey + " write " + Number(KeyCodeOfName(value)));
      }
      if (code != 0 && code != -1 && (code < 1 || code > 254)) {
        checker.Warn(line, "key " + Number(code) + " is no virtual-key code (1 to 254): no key press reloads the settings");
      }
      return;
    }
  }
  const std::string range = RangeProblem(key, field, radarTop);
  if (!tiny.empty() || !range.empty()) checker.Warn(line, tiny + (tiny.empty() || range.empty() ? "" : "; ") + range);
}

void CheckSettings(Checker& checker) {
  const std::string_view text = checker.text();
  config::HudSettingsRecord record;
  config::ParseHudSettings(text.data(), text.size(), record);
  int firstLine[kSettingCount] = {};
  std::string fallbacks[kSettingCount];
  if (!checker.Utf16()) {
    config::SettingLines lines(text.data(), text.size());
    while (lines.Next()) {
      const std::string_view key = lines.key();
      const std::string_view value = lines.Value();
      const int line = checker.LineOf(key.data());
      const int index = FindSetting(key);
      if (index < 0) {
        checker.UnknownKey(line, key, SettingNames{}, "key", config::FindColourKey(key) >= 0 ? "hudcolor.dat" : nullptr);
        continue;
      }
      const auto slot = static_cast<std::size_t>(index);
      if (firstLine[slot] != 0) {
        checker.Duplicate(line, key, firstLine[slot]);
        continue;
      }
      firstLine[slot] = line;
      fallbacks[slot] = FallbackReason(line, kSettingKeys[slot].kind, value);
      const std::size_t warned = checker.WarningCount();
      CheckSettingValue(checker, line, kSettingKeys[slot], value, CommentOf(text, key, value), record.RADAR_TOP);
      checker.AddToFirstSince(warned, PastedHint(value));
    }
  }
  checker.Section("Effective values:");
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    checker.Effective(kSettingKeys[i].key, Show(kSettingKeys[i], Field(record, kSettingKeys[i])), firstLine[i],
                      fallbacks[i]);
  }
}

// ---- The colour file --------------------------------------------------------------

struct ColourNames {
  struct Iterator {
    int at;
    std::string_view operator*() const { return config::kColourKeys[at].key; }
    Iterator& operator++() { return ++at, *this; }
    bool operator!=(const Iterator& other) const { return at != other.at; }
  };
  Iterator begin() const { return {0}; }
  Iterator end() const { return {config::kColourKeyCount}; }
};

std::string Show(const config::Colour& c) {
  return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " " + std::to_string(c.a);
}

constexpr const char* kComponents[] = {"red", "green", "blue", "alpha"};

// The first word of a comment ("#FF8000" of "#FF8000 # orange").
std::string_view FirstWord(std::string_view comment) { return comment.substr(0, comment.find_first_of(" \t")); }

// "#FF8000" (or "#FF8000C0"): a colour written as web colours are; its
// components in decimal, "255 128 0", or empty when it is not one.
std::string HexColour(std::string_view comment) {
  if (comment.empty() || comment.front() != '#') return {};
  const std::string_view digits = FirstWord(comment).substr(1);
  if (digits.size() != 6 && digits.size() != 8) return {};
  std::string components;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    int component = 0;
    const auto read = std::from_chars(digits.data() + i, digits.data() + i + 2, component, 16);
    if (read.ptr != digits.data() + i + 2) return {};
    components += (i == 0 ? "" : " ") + std::to_string(component);
  }
  return components;
}

void CheckColourValue(Checker& checker, int line, const config::ColourKey& key, std::string_view value,
                      std::string_view comment) {
  if (value.empty()) {
    const std::string hex = HexColour(comment);
    if (!hex.empty()) {
      checker.Warn(line, "a '#' starts a comment, so the colour " + Quoted(FirstWord(comment)) +
                             " is not read and the default " + Show(key.fallback) +
                             " is used: write the " + (std::count(hex.begin(), hex.end(), ' ') == 3 ? "four" : "three") + " numbers, " + hex);
    } else {
      checker.Warn(line, Quoted(key.key) + " has no value: the default " + Show(key.fallback) + " is used");
    }
    return;
  }
  const auto scan = ScanNumbers<std::int32_t, 4>(value);
  const auto lost = scan.count > 0 && scan.rest.empty() ? LostAfterComment<std::int32_t, 4>(comment, 4 - scan.count)
                                                        : LostNumbers<std::int32_t, 4>{};
  if (lost.count > 0) {
    // "255;0;0": the numbers after the comment's mark keep their defaults.
    const std::uint8_t defaults[] = {key.fallback.r, key.fallback.g, key.fallback.b, key.fallback.a};
    std::string names[4], numbers[4], write;
    for (std::size_t i = 0; i < lost.count; ++i) {
      names[i] = kComponents[scan.count + i];
      numbers[i] = std::to_string(defaults[scan.count + i]);
    }
    for (std::size_t i = 0; i < scan.count; ++i) write += (i == 0 ? "" : " ") + std::string(scan.texts[i]);
    for (std::size_t i = 0; i < lost.count; ++i) write += " " + std::string(lost.texts[i]);
    const int count = static_cast<int>(lost.count);
    checker.Warn(line, std::string("a '") + comment.front() + "' starts a comment, so " + Quoted(lost.text) +
                           " after it is not read: " + JoinedWithAnd(names, count) +
                           (count == 1 ? " keeps its default, " : " keep their defaults, ") +
                           JoinedWithAnd(numbers, count) + " (write " + write + ")");
  } else if (scan.count > 0 && scan.count < 4 && !scan.rest.empty() && scan.rest.front() == ',') {
    std::string set;
    for (std::size_t i = 0; i < scan.count; ++i) set += std::string(i == 0 ? "" : " and ") + kComponents[i];
    checker.Warn(line, "separate the numbers with blanks: " + Quoted(value) + " sets " + set + " only, the other "
                           "components keep their defaults (write " + CommasReplaced(value, true) + ")");
  } else {
    NumberProblems(checker, line, value, scan, Show(key.fallback),
                   scan.count > 0 && scan.count < 4 && !scan.rest.empty() ? ", the other components keep their defaults"
                                                                          : "");
  }
  for (std::size_t i = 0; i < scan.count; ++i) {
    const std::int32_t number = scan.values[i];
    if (number < 0 || number > 255) {
      checker.Warn(line, std::string(kComponents[i]) + " " + Number(number) + " is outside 0 to 255: only its low 8 bits count, " +
                             std::to_string(static_cast<std::uint8_t>(number)));
    }
  }
}

// Why a colour line gave its key the default, or empty when it did not.
std::string ColourFallbackReason(int line, std::string_view value, std::string_view comment) {
  const std::string where = " on line " + std::to_string(line);
  if (value.empty()) return HexColour(comment).empty() ? "no value" + where : Quoted(FirstWord(comment)) + where + " is a comment";
  if (ScanNumbers<std::int32_t, 1>(value).count > 0) return {};
  return Quoted(value) + where + " is not a number";
}

void CheckColours(Checker& checker) {
  const std::string_view text = checker.text();
  int firstLine[config::kColourKeyCount] = {};
  std::string_view values[config::kColourKeyCount];
  std::string fallbacks[config::kColourKeyCount];
  config::SettingLines lines(text.data(), text.size());
  const bool unreadable = checker.Utf16();
  while (!unreadable && lines.Next()) {
    const std::string_view key = lines.key();
    const std::string_view value = lines.Value();
    const int line = checker.LineOf(key.data());
    const int index = config::FindColourKey(key);
    if (index < 0) {
      checker.UnknownKey(line, key, ColourNames{}, "key", FindSetting(key) >= 0 ? "quillon.dat" : nullptr);
      continue;
    }
    if (firstLine[index] != 0) {
      checker.Duplicate(line, key, firstLine[index]);
      continue;
    }
    firstLine[index] = line;
    values[index] = value;
    const std::string_view comment = CommentOf(text, key, value);
    fallbacks[index] = ColourFallbackReason(line, value, comment);
    const std::size_t warned = checker.WarningCount();
    CheckColourValue(checker, line, config::kColourKeys[index], value, comment);
    checker.AddToFirstSince(warned, PastedHint(value));
  }
  checker.Section("Effective values (red green blue alpha):");
  for (int i = 0; i < config::kColourKeyCount; ++i) {
    config::Colour colour = config::kColourKeys[i].fallback;
    if (firstLine[i] != 0) config::ReadColour(values[i], colour);
    checker.Effective(config::kColourKeys[i].key, Show(colour), firstLine[i], fallbacks[i]);
  }
}

// ---- Endurix.ini --------------------------------------------------------------------

constexpr char kIniSection[] = "Settings";
constexpr char kIniKey[] = "DisableForBikes";

// One line of the ini file as the sprint plug-in's reader splits it.
struct IniLine {
  enum { Empty, Header, Entry } kind = Empty;
  std::string_view text;  // the line without its comment and white space
  std::string_view name;  // the section or the key
  std::string_view value;
  bool hasEquals = false;
};

IniLine SplitIniLine(std::string_view line) {
  const std::size_t semicolon = line.find(';');
  if (semicolon != std::string_view::npos) line = line.substr(0, semicolon);
  for (std::size_t i = line.size(); i-- > 0;) {
    if ((line[i] == ' ' || line[i] == '\t') && line.substr(i + 1, 2) == "//") {
      line = line.substr(0, i);
      break;
    }
  }
  while (line.substr(0, kByteOrderMark.size()) == kByteOrderMark) line.remove_prefix(kByteOrderMark.size());
  line = Trim(line);
  IniLine split;
  split.text = line;
  if (line.empty()) return split;
  if (line.front() == '[' && line.back() == ']') {
    split.kind = IniLine::Header;
    split.name = Trim(line.substr(1, line.size() - 2));
    return split;
  }
  split.kind = IniLine::Entry;
  const std::size_t equals = line.find('=');
  split.hasEquals = equals != std::string_view::npos;
  split.name = Trim(line.substr(0, equals));
  if (split.hasEquals) split.value = Trim(line.substr(equals + 1));
  return split;
}

// The length of the number at the start of `value` by the ini reader's rules.
std::size_t IniNumberLength(std::string_view value) {
  auto digits = [&](std::size_t from, bool hex) {
    std::size_t i = from;
    while (i < value.size() &&
           ((value[i] >= '0' && value[i] <= '9') ||
            (hex && ((value[i] >= 'a' && value[i] <= 'f') || (value[i] >= 'A' && value[i] <= 'F'))))) {
      ++i;
    }
    return i;
  };
  if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) return digits(2, true);
  const std::size_t sign = !value.empty() && (value[0] == '+' || value[0] == '-') ? 1 : 0;
  const std::size_t end = digits(sign, false);
  return end > sign ? end : 0;
}

void CheckIniValue(Checker& checker, int line, std::string_view raw, const IniLine& entry) {
  if (!entry.hasEquals || entry.value.empty()) {
    checker.Warn(line, std::string(kIniKey) + (entry.hasEquals ? " has no value" : " has no '='") +
                           ": the default 0 is used (off)");
    return;
  }
  // The reader's own result for this line alone, with two defaults so that a
  // number equal to one of them cannot pass for it.
  const std::string alone = "[" + std::string(kIniSection) + "]\n" + std::string(raw) + "\n";
  const std::int32_t first = sprint::ReadIniInteger(alone.data(), alone.size(), kIniSection, kIniKey, 0);
  const std::int32_t second = sprint::ReadIniInteger(alone.data(), alone.size(), kIniSection, kIniKey, 1);
  const std::string shown = Quoted(entry.value);
  if (first != second) {
    checker.Warn(line, shown + (IniNumberLength(entry.value) > 0 ? " is outside the 32-bit range" : " is not a number") +
                           ": the default 0 is used (off)");
    return;
  }
  const std::size_t length = IniNumberLength(entry.value);
  if (length < entry.value.size()) {
    checker.Warn(line, shown + " is read only in part: " + Shown(entry.value.substr(0, length)) + " was read, " +
                           Quoted(entry.value.substr(length)) + " is ignored");
  }
  if (first != 0 && first != 1) {
    checker.Warn(line, shown + " reads as " + Number(first) + ": only 1 switches this on, any other number leaves it off");
  }
}

void CheckIni(Checker& checker) {
  const std::string_view text = checker.text();
  bool inSection = false;
  bool sectionSeen = false;
  int firstLine = 0;
  std::size_t begin = checker.Utf16() ? text.size() + 1 : 0;
  for (int line = 1; begin <= text.size(); ++line) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view raw = text.substr(begin, end - begin);
    begin = end + 1;
    const IniLine split = SplitIniLine(raw);
    if (split.kind == IniLine::Empty) continue;
    if (split.kind == IniLine::Header) {
      sectionSeen = true;
      inSection = split.name == kIniSection;
      if (!inSection) {
        const std::string_view known[] = {kIniSection};
        checker.UnknownKey(line, split.name, known, "section");
      }
      continue;
    }
    if (split.name.front() == '[') {
      checker.Warn(line, Quoted(split.text) + " is no section header: it has text after its ']'");
      continue;
    }
    if (!sectionSeen) {
      checker.Warn(line, Quoted(split.name) + " lies before any section header and is never read; put it under [" +
                             kIniSection + "]");
      continue;
    }
    if (!inSection) continue;  // the unknown section was reported
    if (split.name != kIniKey) {
      const std::string_view known[] = {kIniKey};
      checker.UnknownKey(line, split.name, known);
      continue;
    }
    if (firstLine != 0) {
      checker.Duplicate(line, split.name, firstLine);
      continue;
    }
    firstLine = line;
    CheckIniValue(checker, line, raw, split);
  }
  const std::int32_t value = sprint::ReadIniInteger(text.data(), text.size(), kIniSection, kIniKey, 0);
  checker.Section(std::string("Effective values ([") + kIniSection + "]):");
  checker.Effective(kIniKey, Number(value) + (value == 1 ? " (on: vehicles keep the game's sprint)" : " (off)"),
                    firstLine);
}

std::string_view FileNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::optional<FileKind> KindFromFileName(std::string_view path) {
  const std::string_view name = FileNameOf(path);
  if (SameIgnoringCase(name, "quillon.dat")) return FileKind::Settings;
  if (SameIgnoringCase(name, "hudcolor.dat")) return FileKind::Colours;
  if (SameIgnoringCase(name, "Endurix.ini")) return FileKind::Ini;
  return std::nullopt;
}

std::optional<FileKind> KindFromText(std::string_view text) {
  const std::string narrow = IsUtf16(text) ? Narrowed(text) : std::string();
  if (!narrow.empty()) text = narrow;
  int settings = 0, colours = 0, ini = 0;
  config::SettingLines lines(text.data(), text.size());
  while (lines.Next()) {
    std::string_view key = lines.key();
    if (key.substr(0, kByteOrderMark.size()) == kByteOrderMark) key.remove_prefix(kByteOrderMark.size());
    if (FindSetting(key) >= 0) ++settings;
    if (config::FindColourKey(key) >= 0) ++colours;
    if (key.substr(0, std::string_view("[Settings]").size()) == "[Settings]" ||
        key.substr(0, std::string_view(kIniKey).size()) == kIniKey) {
      ++ini;
    }
  }
  if (settings > colours && settings > ini) return FileKind::Settings;
  if (colours > settings && colours > ini) return FileKind::Colours;
  if (ini > settings && ini > colours) return FileKind::Ini;
  return std::nullopt;
}

std::string_view KindName(FileKind kind) {
  switch (kind) {
    case FileKind::Settings: return "a settings file (quillon.dat)";
    case FileKind::Colours: return "a colour file (hudcolor.dat)";
    case FileKind::Ini: return "a sprint setting file (Endurix.ini)";
  }
  return {};
}

std::optional<FileKind> KindFromWord(std::string_view word) {
  if (word == "settings") return FileKind::Settings;
  if (word == "colours" || word == "colors") return FileKind::Colours;
  if (word == "ini") return FileKind::Ini;
  return std::nullopt;
}

Report CheckText(std::string_view name, FileKind kind, std::string_view text) {
  Checker checker(name, text);
  if (!IsUtf16(text)) checker.LoneCarriageReturns();
  switch (kind) {
    case FileKind::Settings: CheckSettings(checker); break;
    case FileKind::Colours: CheckColours(checker); break;
    case FileKind::Ini: CheckIni(checker); break;
  }
  return checker.Finish();
}

}  // namespace check
