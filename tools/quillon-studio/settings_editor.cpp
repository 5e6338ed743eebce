/*
 * Edits the texts of two files in place and keeps the values read from them. An edit finds the
 * key's first line, works out one replacement of a stretch of bytes and hands it to Commit, which
 * tries it on a copy. The copy is read with the plug-in's parser and replaces the text only if the
 * values come out as expected. An edit that is kept joins the undo history as a position with its
 * removed and inserted text. Such positions fit the text only as it stood then, so steps are
 * replayed strictly in order.
 */
#include "settings_editor.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include "config/float_text.h"
#include "config/settings_parser.h"
#include "config/stream_extract.h"

namespace studio {
namespace {

using config::kColourKeyCount;
using config::kHudSettingCount;
using config::kHudSettingFields;

// The largest value of the type, which no position in a text reaches.
constexpr std::size_t kNone = ~std::size_t{0};

// ---- The plug-in's readings ------------------------------------------------------

int SettingIndex(std::string_view key) {
  for (std::size_t i = 0; i < kHudSettingCount; ++i) {
    if (kHudSettingFields[i].key == key) return static_cast<int>(i);
  }
  return -1;
}

// The line each key's first line is on, as `find` names the keys.
template <typename Find, typename OnFirst, std::size_t N>
void FirstLines(const std::string& text, Find find, int (&lines)[N], OnFirst onFirst) {
  // Lines count from 1, so 0 is free to mean that the key has no line.
  std::fill(std::begin(lines), std::end(lines), 0);
  config::SettingLines parser(text.data(), text.size());
  const char* counted = text.data();
  int line = 1;
  while (parser.Next()) {
    const std::string_view key = parser.key();
    // Only the stretch since the previous key is searched for line feeds, so the text is counted
    // through once. A lone carriage return does not start a new line here.
    line += static_cast<int>(std::count(counted, key.data(), '\n'));
    counted = key.data();
    const int index = find(key);
    // A key's first line is the one that counts: a line number already set marks the later ones as
    // repeats.
    if (index < 0 || lines[index] != 0) continue;
    lines[index] = line;
    onFirst(index, parser);
  }
}

void Read(const std::string& text, SettingsReading& reading) {
  config::ParseHudSettings(text.data(), text.size(), reading.values);
  FirstLines(text, SettingIndex, reading.lines, [](int, config::SettingLines&) {});
}

void Read(const std::string& text, ColoursReading& reading) {
  // The fallbacks go in first, because FirstLines reports only keys that have a line; the others
  // keep what is set here.
  for (int i = 0; i < kColourKeyCount; ++i) reading.values[i] = config::kColourKeys[i].fallback;
  FirstLines(text, config::FindColourKey, reading.lines,
             [&](int index, config::SettingLines& parser) { config::ReadColour(parser.Value(), reading.values[index]); });
}

std::size_t FieldSize(config::SettingKind kind) {
  switch (kind) {
    case config::SettingKind::Bool: return sizeof(bool);
    case config::SettingKind::Float: return sizeof(float);
    case config::SettingKind::Pair: return sizeof(config::Pair);
    case config::SettingKind::ReloadKey: return sizeof(std::int32_t);
  }
  return 0;
}

const char* Bytes(const config::HudSettingsRecord& record, const config::SettingField& field) {
  return reinterpret_cast<const char*>(&record) + field.offset;
}

// Field by field: the padding between the fields is no value.
bool SameValues(const config::HudSettingsRecord& a, const config::HudSettingsRecord& b) {
  for (const config::SettingField& field : kHudSettingFields) {
    // The comparison is of bits, so 0 and -0 count as different values and a NaN equals itself
    // when its bits are the same.
    if (std::memcmp(Bytes(a, field), Bytes(b, field), FieldSize(field.kind)) != 0) return false;
  }
  return true;
}

// The component must be 0 to 3, in the order red, green, blue, alpha. It is not tested here;
// SetNumber tests it against the key's count.
std::uint8_t& Component(config::Colour& colour, int component) {
  std::uint8_t* const components[] = {&colour.r, &colour.g, &colour.b, &colour.a};
  return *components[component];
}

std::uint8_t Component(const config::Colour& colour, int component) {
  const std::uint8_t components[] = {colour.r, colour.g, colour.b, colour.a};
  return components[component];
}

bool SameValues(const config::Colour (&a)[kColourKeyCount], const config::Colour (&b)[kColourKeyCount]) {
  for (int i = 0; i < kColourKeyCount; ++i) {
    for (int c = 0; c < 4; ++c) {
      if (Component(a[i], c) != Component(b[i], c)) return false;
    }
  }
  return true;
}

// One number of a settings value: a float, or an integer for the reload key.
// A colour component is an integer too, kept in 8 bits.
union Number {
  // Which member holds the number follows from the key's kind: IsInteger decides it for reading,
  // writing and comparing alike.
  float real;
  std::int32_t integer;
};

bool IsInteger(ValueKind kind) { return kind == ValueKind::ReloadKey || kind == ValueKind::Colour; }

// For keys of the settings file only: a colour key's index counts in another table. The bytes are
// copied out because the field is known by its offset, not by its type.
Number SettingComponent(const config::HudSettingsRecord& record, const Key& key, int component) {
  const config::SettingField& field = kHudSettingFields[key.index];
  Number number{};
  if (IsInteger(key.kind)) {
    std::memcpy(&number.integer, Bytes(record, field), sizeof number.integer);
  } else {
    // A pair is two floats in a row, so component 1 lies one float after the field's offset.
    std::memcpy(&number.real, Bytes(record, field) + sizeof(float) * static_cast<std::size_t>(component), sizeof number.real);
  }
  return number;
}

void SetSettingComponent(config::HudSettingsRecord& record, const Key& key, int component, Number number) {
  char* at = reinterpret_cast<char*>(&record) + kHudSettingFields[key.index].offset;
  if (IsInteger(key.kind)) {
    std::memcpy(at, &number.integer, sizeof number.integer);
  } else {
    std::memcpy(at + sizeof(float) * static_cast<std::size_t>(component), &number.real, sizeof number.real);
  }
}

// ---- Numbers in the text ----------------------------------------------------------

// The white space that number extraction skips.
bool IsStreamSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Characters that would be read as part of a number if they followed it directly: a 12 written
// right before ".5" would become 12.5.
bool ContinuesNumber(char c) { return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E'; }

bool Extract(config::StreamReader& reader, bool integer, Number& out) {
  return integer ? reader.Extract(out.integer) : reader.Extract(out.real);
}

// Where each number read from `value` stands, as the readers read them one
// after another (at most `most`); the count.
struct Span {
  std::size_t begin, end;
};
// A colour's four components are the largest count FindKey gives; `most` must not exceed it, or
// the span array would overflow.
constexpr int kMostComponents = 4;

// For the integers of "10 20 x" and a `most` of 4 the spans are [0, 2) and [3, 5), and the count
// is 2, since the reading stops at the x.
int NumberSpans(std::string_view value, bool integer, int most, Span (&spans)[kMostComponents]) {
  config::StreamReader reader(value.data(), value.data() + value.size());
  const char* from = value.data();
  int count = 0;
  Number number;
  while (count < most && Extract(reader, integer, number)) {
    while (from < reader.position() && IsStreamSpace(*from)) ++from;
    // The span begins after the skipped blanks, so that replacing it leaves the spacing between
    // the numbers alone.
    spans[count++] = {static_cast<std::size_t>(from - value.data()),
                      static_cast<std::size_t>(reader.position() - value.data())};
    from = reader.position();
  }
  return count;
}

// `text` read whole as one number, without blanks around it.
bool ReadWhole(std::string_view text, bool integer, Number& out) {
  // Extraction would skip leading blanks, so they are refused first. What follows the number is
  // caught by the position: "12 " and "12px" both leave characters unread.
  if (text.empty() || IsStreamSpace(text.front())) return false;
  config::StreamReader reader(text.data(), text.data() + text.size());
  return Extract(reader, integer, out) && reader.position() == text.data() + text.size();
}

// The shortest text that reads back as the same number.
std::string Written(Number number, bool integer) {
  if (integer) return std::to_string(number.integer);
  char buffer[32];
  // The end that FloatText returns is used untested, so the text must fit the buffer.
  return std::string(buffer, config::FloatText(buffer, buffer + sizeof buffer, number.real));
}

bool SameNumber(Number a, Number b, bool integer) {
  return integer ? a.integer == b.integer : std::memcmp(&a.real, &b.real, sizeof a.real) == 0;
}

// ---- Lines ------------------------------------------------------------------------------

// The key's first line: where its key ends and its value stands.
struct KeyLine {
  std::size_t keyEnd = kNone;
  std::size_t valueBegin = 0, valueEnd = 0;
  bool found() const { return keyEnd != kNone; }
};

KeyLine FirstLine(const std::string& text, std::string_view key) {
  config::SettingLines lines(text.data(), text.size());
  KeyLine line;
  while (lines.Next()) {
    // Later lines of the same key are not looked at, in step with FirstLines.
    if (lines.key() != key) continue;
    const std::string_view value = lines.Value();
    // Key and value are views into `text`, so pointer differences give offsets. They hold until
    // the text is next changed.
    line.keyEnd = static_cast<std::size_t>(lines.key().data() - text.data()) + key.size();
    line.valueBegin = static_cast<std::size_t>(value.data() - text.data());
    line.valueEnd = line.valueBegin + value.size();
    // A key right before CR LF: an empty value goes before the CR.
    if (value.empty() && line.valueBegin == line.keyEnd + 1 && text[line.keyEnd] == '\r') {
      // In "KEY\r\n" the key ends at 3 and the empty value is found at 4, after the carriage
      // return. Both ends move back to 3, so that new text does not split the line end.
      line.valueBegin = line.valueEnd = line.keyEnd;
    }
    return line;
  }
  return line;
}

// The file's own line end: that of its first line, CRLF for a file of
// carriage returns only.
std::string_view LineEnd(const std::string& text) {
  const std::size_t feed = text.find('\n');
  // The test for feed > 0 keeps the look at the character before within a text that starts with a
  // line feed.
  if (feed != std::string::npos) return feed > 0 && text[feed - 1] == '\r' ? "\r\n" : "\n";
  return text.find('\r') != std::string::npos ? "\r\n" : "\n";
}

// The off and on words of each style.
constexpr std::pair<std::string_view, std::string_view> kSwitchWords[] = {
    {"0", "1"}, {"false", "true"}, {"FALSE", "TRUE"}, {"no", "yes"}, {"NO", "YES"},
};

std::string_view SwitchWord(std::string_view value, bool on) {
  for (const auto& [off, onWord] : kSwitchWords) {
    // The opposite word of a known style is swapped within that style: "yes" turned off becomes
    // "no", "TRUE" becomes "FALSE". Other texts, and the empty one of a key without a line, give
    // "1" or "0".
    if (value == (on ? off : onWord)) return on ? onWord : off;
  }
  return on ? "1" : "0";
}

// A switch's text can be written as a value as it stands: nothing that the
// line syntax would take for a separator, a comment or a line end.
bool IsValueText(std::string_view text) {
  if (text.empty()) return false;
  // A separator in front would be taken as part of the gap after the key, not as part of the
  // value.
  if ((config::ClassOf(text.front()) & config::kSeparator) != 0) return false;
  if ((config::ClassOf(text.back()) & config::kBlank) != 0) return false;
  for (char c : text) {
    if (c == '\r' || (config::ClassOf(c) & config::kEndsValue) != 0) return false;
  }
  return true;
}

}  // namespace

std::optional<Key> FindKey(std::string_view name) {
  const int setting = SettingIndex(name);
  if (setting >= 0) {
    // The table is indexed by the setting kind, in the order asserted below. A switch has no
    // components, so SetNumber refuses it whatever component is asked for.
    static constexpr struct {
      ValueKind kind;
      int components;
    } kKinds[] = {{ValueKind::Switch, 0}, {ValueKind::Number, 1}, {ValueKind::Pair, 2}, {ValueKind::ReloadKey, 1}};
    const auto& kind = kKinds[static_cast<int>(kHudSettingFields[setting].kind)];
    return Key{kHudSettingFields[setting].key, File::Settings, kind.kind, setting, kind.components};
  }
  const int colour = config::FindColourKey(name);
  if (colour >= 0) return Key{config::kColourKeys[colour].key, File::Colours, ValueKind::Colour, colour, 4};
  return std::nullopt;
}

std::string_view Describe(EditStatus status) {
  switch (status) {
    case EditStatus::Changed: return "changed";
    case EditStatus::Unchanged: return "unchanged: the file already says that";
    case EditStatus::UnknownKey: return "no such key in quillon.dat or hudcolor.dat";
    case EditStatus::BadValue: return "not a value of this key";
    case EditStatus::WouldLoseText:
      return "the key's line cannot take this value without changing other text of the file "
             "(a carriage return without a line feed in it?)";
  }
  return "";
}

static_assert(std::is_same_v<std::underlying_type_t<config::SettingKind>, std::uint8_t> &&
                  static_cast<int>(config::SettingKind::Bool) == 0 && static_cast<int>(config::SettingKind::Float) == 1 &&
                  static_cast<int>(config::SettingKind::Pair) == 2 && static_cast<int>(config::SettingKind::ReloadKey) == 3,
              "FindKey's table follows the order of the setting kinds");

Editor::Editor() {
  Reread(File::Settings);
  Reread(File::Colours);
}

void Editor::Reread(File file) {
  if (file == File::Settings) {
    Read(Text(file), settings_);
  } else {
    Read(Text(file), colours_);
  }
}

void Editor::Load(File file, std::string text) {
  TextOf(file) = std::move(text);
  for (std::vector<Step>* history : {&undo_, &redo_}) {
    for (Step& step : *history) {
      // Changes of the replaced file hold positions in its old text and can no longer be applied.
      // Changes of the other file stay, even when they shared a step with the removed ones.
      step.erase(std::remove_if(step.begin(), step.end(), [&](const Change& c) { return c.file == file; }), step.end());
    }
    // Steps left without changes go too; otherwise an undo would take one and alter nothing.
    history->erase(std::remove_if(history->begin(), history->end(), [](const Step& s) { return s.empty(); }),
                   history->end());
  }
  // The step an open group was adding to may just have been erased, so the group's next edit must
  // open a new one.
  stepStarted_ = false;
  Reread(file);
}

// The same position serves both ways: a change of "5" into "12" replaces one character going
// forward and two going back.
void Editor::Apply(const Change& change, bool forward) {
  std::string& text = TextOf(change.file);
  text.replace(change.at, forward ? change.removed.size() : change.inserted.size(),
               forward ? change.inserted : change.removed);
}

EditStatus Editor::Keep(Change change) {
  // Outside a group an edit is a step of its own. Within one, the first edit opens the step and
  // later ones join it, so a group without edits leaves no empty step.
  if (stepDepth_ == 0 || !stepStarted_) undo_.emplace_back();
  stepStarted_ = stepDepth_ > 0;
  undo_.back().push_back(std::move(change));
  // The undone steps were recorded against a text that this edit has now altered, so they cannot
  // be redone.
  redo_.clear();
  return EditStatus::Changed;
}

// `expected` holds the file's full values as they should be after the edit: those read now, with
// one value changed.
template <typename Reading, typename Values>
EditStatus Editor::Commit(Change change, const Values& expected, Reading& kept) {
  std::string candidate = Text(change.file);
  candidate.replace(change.at, change.removed.size(), change.inserted);
  Reading reading;
  Read(candidate, reading);
  // A mismatch means that the new text reads differently than intended, or that another key's
  // value was disturbed. Text, values and history are still untouched at this point.
  if (!SameValues(reading.values, expected)) return EditStatus::WouldLoseText;
  TextOf(change.file) = std::move(candidate);
  // The reading made for the test is that of the new text, so it is kept instead of reading again.
  kept = reading;
  return Keep(std::move(change));
}

namespace {

// The change that gives the key's first line `value`, or appends a line.
struct ValueChange {
  std::size_t at;
  std::size_t length;
  std::string inserted;
};

ValueChange Appended(const std::string& text, std::string_view key, const std::string& value) {
  const std::string line = std::string(key) + " " + value;
  const std::string_view end = LineEnd(text);
  // A file whose last line is ended keeps that form, and one without stays without: "A 1" with key
  // B and value 2 added becomes "A 1", a line end, and "B 2".
  if (text.empty() || text.back() == '\n') return {text.size(), 0, line + std::string(end)};
  // A last line without its line end gets one (a carriage return already
  // there becomes part of it).
  return {text.size(), 0, (text.back() == '\r' ? std::string("\n") : std::string(end)) + line};
}

}  // namespace

// `word` receives the old value's text, empty for a key without a line, and returns the text to
// write. SetSwitch passes a choice that keeps the file's style, SetValue the given text itself.
template <typename Word>
EditStatus Editor::WriteSwitch(const Key& key, const config::HudSettingsRecord& expected, Word word) {
  const std::string& text = Text(File::Settings);
  const KeyLine line = FirstLine(text, key.name);
  ValueChange change;
  if (!line.found()) {
    change = Appended(text, key.name, word(std::string_view()));
  } else {
    const std::string_view value(text.data() + line.valueBegin, line.valueEnd - line.valueBegin);
    // In a file of carriage returns only, the value runs on over what an
    // editor shows as the following lines: they would be lost.
    if (value.find('\r') != std::string_view::npos) return EditStatus::WouldLoseText;
    const std::string written = word(value);
    // Texts are compared here, not values, so SetValue can turn "1" into "yes" even if both read
    // the same.
    if (written == value) return EditStatus::Unchanged;
    // A key with nothing after it needs a space before its value; where a separator already
    // stands, the value goes in behind it.
    change = {line.valueBegin, value.size(), value.empty() && line.valueBegin == line.keyEnd ? " " + written : written};
  }
  return Commit({File::Settings, change.at, text.substr(change.at, change.length), std::move(change.inserted)},
                expected, settings_);
}

EditStatus Editor::SetSwitch(std::string_view name, bool on) {
  const std::optional<Key> key = FindKey(name);
  if (!key) return EditStatus::UnknownKey;
  if (key->kind != ValueKind::Switch) return EditStatus::BadValue;
  config::HudSettingsRecord expected = settings_.values;
  std::memcpy(reinterpret_cast<char*>(&expected) + kHudSettingFields[key->index].offset, &on, sizeof on);
  // A switch that already reads as wanted keeps its text, in whatever style it was written.
  if (SameValues(expected, settings_.values)) return EditStatus::Unchanged;
  return WriteSwitch(*key, expected, [on](std::string_view old) { return std::string(SwitchWord(old, on)); });
}

EditStatus Editor::SetNumber(std::string_view name, int component, std::string_view number) {
  const std::optional<Key> key = FindKey(name);
  if (!key) return EditStatus::UnknownKey;
  if (component < 0 || component >= key->components) return EditStatus::BadValue;
  const bool integer = IsInteger(key->kind);
  Number given;
  if (!ReadWhole(number, integer, given)) return EditStatus::BadValue;
  // The range is tested before the cast to eight bits further down, which would otherwise wrap 256
  // to 0.
  if (key->kind == ValueKind::Colour && (given.integer < 0 || given.integer > 255)) return EditStatus::BadValue;

  // The value the plug-in reads now, component by component.
  Number current[kMostComponents] = {};
  // All components are gathered, not just the one to set, because a line may lack numbers that
  // must be written out in front of it.
  for (int i = 0; i < key->components; ++i) {
    if (key->file == File::Settings) {
      current[i] = SettingComponent(settings_.values, *key, i);
    } else {
      current[i].integer = Component(colours_.values[key->index], i);
    }
  }
  // Values are compared, not texts: giving "0.50" for a number that reads 0.5 leaves the file
  // alone.
  if (SameNumber(current[component], given, integer)) return EditStatus::Unchanged;

  const std::string& text = Text(key->file);
  const KeyLine line = FirstLine(text, key->name);
  ValueChange change;
  if (!line.found()) {
    std::string value;
    for (int i = 0; i < key->components; ++i) {
      // A new line states all components: with 10 and 20 read now, setting component 1 to 35
      // writes "10 35". The given number keeps its own spelling.
      value += (i > 0 ? " " : "") + (i == component ? std::string(number) : Written(current[i], integer));
    }
    change = Appended(text, key->name, value);
  } else {
    const std::string_view value(text.data() + line.valueBegin, line.valueEnd - line.valueBegin);
    Span spans[kMostComponents];
    const int count = NumberSpans(value, integer, key->components, spans);
    if (component < count) {
      const Span& span = spans[component];
      change = {line.valueBegin + span.begin, span.end - span.begin, std::string(number)};
    } else {
      // After the numbers that are read, the missing ones up to this one.
      const std::size_t at = count > 0 ? line.valueBegin + spans[count - 1].end : line.valueBegin;
      // A space is needed after an existing number or directly after the key, but not where a
      // separator already precedes the value.
      std::string inserted = count > 0 || at == line.keyEnd ? " " : "";
      // On a colour line "200 100" whose blue reads as 0, setting component 3 to 50 inserts " 0
      // 50". Without the blue the 50 would be read in its place.
      for (int i = count; i <= component; ++i) {
        inserted += (i > count ? " " : "") + (i == component ? std::string(number) : Written(current[i], integer));
      }
      // The text that stopped the reading stays: a word of its own before
      // the first number, and never glued to the new last number.
      if (at < line.valueEnd && !IsStreamSpace(text[at]) && (count == 0 || ContinuesNumber(text[at]))) inserted += ' ';
      change = {at, 0, std::move(inserted)};
    }
  }
  // The removed text is copied now, while the old text is still there, since undo puts it back
  // from this copy.
  Change edit{key->file, change.at, text.substr(change.at, change.length), std::move(change.inserted)};
  if (key->file == File::Colours) {
    config::Colour expected[kColourKeyCount];
    std::copy(std::begin(colours_.values), std::end(colours_.values), expected);
    Component(expected[key->index], component) = static_cast<std::uint8_t>(given.integer);
    return Commit(std::move(edit), expected, colours_);
  }
  config::HudSettingsRecord expected = settings_.values;
  SetSettingComponent(expected, *key, component, given);
  return Commit(std::move(edit), expected, settings_);
}

EditStatus Editor::SetValue(std::string_view name, std::string_view value) {
  const std::optional<Key> key = FindKey(name);
  if (!key) return EditStatus::UnknownKey;
  if (key->kind == ValueKind::Switch) {
    if (!IsValueText(value)) return EditStatus::BadValue;
    // What the plug-in makes of this text, by its own reader.
    const std::string alone = std::string(key->name) + " " + std::string(value) + "\n";
    // The text is read on a line of its own, and only this key's bool is taken from the result, so
    // the expected value follows the plug-in's reading rather than a list of words kept here.
    config::HudSettingsRecord read;
    config::ParseHudSettings(alone.data(), alone.size(), read);
    config::HudSettingsRecord expected = settings_.values;
    const std::size_t offset = kHudSettingFields[key->index].offset;
    std::memcpy(reinterpret_cast<char*>(&expected) + offset, reinterpret_cast<const char*>(&read) + offset, sizeof(bool));
    return WriteSwitch(*key, expected, [value](std::string_view) { return std::string(value); });
  }

  // The numbers, each read whole, before anything changes.
  std::vector<std::string_view> numbers;
  for (std::size_t at = 0; at < value.size();) {
    if (value[at] == ' ' || value[at] == '\t') {
      ++at;
      continue;
    }
    // The last number has no blank after it; the search then returns the largest position, which
    // is cut to the text's size.
    const std::size_t end = std::min(value.find_first_of(" \t", at), value.size());
    numbers.push_back(value.substr(at, end - at));
    at = end;
  }
  // Fewer numbers than components are accepted: they set the first ones and the rest stay as they
  // are.
  if (numbers.empty() || numbers.size() > static_cast<std::size_t>(key->components)) return EditStatus::BadValue;
  for (std::string_view number : numbers) {
    Number read;
    if (!ReadWhole(number, IsInteger(key->kind), read)) return EditStatus::BadValue;
    if (key->kind == ValueKind::Colour && (read.integer < 0 || read.integer > 255)) return EditStatus::BadValue;
  }

  // The group makes one undo step of up to four edits. SetNumber looks the line up anew for each,
  // as the edit before may have shifted the text.
  BeginStep();
  EditStatus result = EditStatus::Unchanged;
  for (std::size_t i = 0; i < numbers.size() && result != EditStatus::WouldLoseText; ++i) {
    const EditStatus status = SetNumber(key->name, static_cast<int>(i), numbers[i]);
    // An unchanged number does not hide an earlier change: the result is Unchanged only if that
    // holds for all of them.
    if (status != EditStatus::Unchanged) result = status;
  }
  EndStep();
  return result;
}

void Editor::BeginStep() {
  // Groups may be nested; only the outermost one begins a new step.
  if (stepDepth_++ == 0) stepStarted_ = false;
}

void Editor::EndStep() {
  // An end without a beginning does nothing, which matters after Replay has set the depth to 0
  // inside an open group.
  if (stepDepth_ > 0 && --stepDepth_ == 0) stepStarted_ = false;
}

bool Editor::Replay(std::vector<Step>& from, std::vector<Step>& to, bool forward) {
  // Undo or redo closes an open group, even when there is no step to replay, so that a later edit
  // does not join a step from before.
  stepDepth_ = 0;
  stepStarted_ = false;
  if (from.empty()) return false;
  Step step = std::move(from.back());
  from.pop_back();
  if (forward) {
    for (const Change& change : step) Apply(change, true);
  } else {
    // Each change's position counts on those made before it in the step, so undoing runs from the
    // last to the first and redoing from the first to the last.
    for (auto change = step.rbegin(); change != step.rend(); ++change) Apply(*change, false);
  }
  // The values are read again only when the whole step is in place; between its changes the text
  // may be one that no edit left behind.
  for (const Change& change : step) Reread(change.file);
  to.push_back(std::move(step));
  return true;
}

bool Editor::Undo() { return Replay(undo_, redo_, false); }

bool Editor::Redo() { return Replay(redo_, undo_, true); }

}  // namespace studio
