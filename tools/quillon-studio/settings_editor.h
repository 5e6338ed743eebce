// The layout editor's model of quillon.dat and hudcolor.dat: each file's text
// exactly as the modder wrote it, changed in place one value at a time.
//
//   - A value is changed on the key's first line, the line that counts: only
//     the characters of that value change. A number of a pair or a colour
//     (x or y; red, green, blue or alpha) replaces just that number's
//     characters; a missing number is written after the numbers that are
//     read (with those before it, at the values they read as). A switch
//     replaces the value's text with a word of the same style ("no" becomes
//     "yes", "FALSE" becomes "TRUE", anything else "0" or "1").
//   - A key that has no line is appended at the end of the file, in the
//     file's own line ends.
//   - Every other byte stays as it was: comments, order, blanks, line ends,
//     unknown keys, repeated keys, damaged lines.
//   - Each edit is read back with the plug-in's own readers before it is
//     kept: the edited number reads as given, and every other value of the
//     file reads as before. An edit that cannot do both is refused.
// Undo and redo go over the edits of both files in the order they were made.
// Portable: no system calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/colour_values.h"
#include "config/hud_settings.h"

namespace studio {

enum class File : std::uint8_t { Settings, Colours };
inline constexpr int kFileCount = 2;

enum class ValueKind : std::uint8_t {
  Switch,     // a switch of quillon.dat
  Number,     // one float
  Pair,       // two floats, x and y
  ReloadKey,  // RELOAD_SETTINGS: one integer
  Colour,     // a colour of hudcolor.dat: red, green, blue, alpha, integers 0 to 255
};

struct Key {
  std::string_view name;
  File file;
  ValueKind kind;
  int index;       // in config::kHudSettingFields or config::kColourKeys
  int components;  // the numbers of the value; 0 for a switch
};

// The key of either file named `name` (keys are compared byte for byte).
std::optional<Key> FindKey(std::string_view name);

enum class EditStatus : std::uint8_t {
  Changed,        // the text changed
  Unchanged,      // the plug-in already reads that value
  UnknownKey,     // no key of either file
  BadValue,       // not a value of the key's kind (or not a component it has)
  WouldLoseText,  // the key's line cannot take the value without changing other values or text
};
std::string_view Describe(EditStatus status);

// What the plug-in reads from a file now, and the line (1-based) each key's
// value comes from; 0: the default, the key has no line.
struct SettingsReading {
  config::HudSettingsRecord values;
  int lines[config::kHudSettingCount];
};
struct ColoursReading {
  config::Colour values[config::kColourKeyCount];
  int lines[config::kColourKeyCount];
};

class Editor {
 public:
  Editor();

  // Replaces a file's text and forgets the edits of that file.
  void Load(File file, std::string text);
  const std::string& Text(File file) const { return texts_[static_cast<int>(file)]; }

  const SettingsReading& Settings() const { return settings_; }
  const ColoursReading& Colours() const { return colours_; }

  EditStatus SetSwitch(std::string_view key, bool on);
  // `number`: the text of one number as it is to be written ("120", "0.85";
  // an integer for the reload key, an integer 0 to 255 for a colour).
  EditStatus SetNumber(std::string_view key, int component, std::string_view number);
  // `value`: a switch's text, or the numbers of a value separated by blanks
  // (the first ones: "120" sets only x), set as one step; a number that
  // cannot be written stops it there.
  EditStatus SetValue(std::string_view key, std::string_view value);

  // The edits made between the two undo as one step (a drag, say).
  void BeginStep();
  void EndStep();

  bool Undo();
  bool Redo();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }

 private:
  struct Change {
    File file;
    std::size_t at;
    std::string removed;
    std::string inserted;
  };
  using Step = std::vector<Change>;

  std::string& TextOf(File file) { return texts_[static_cast<int>(file)]; }
  void Reread(File file);
  // Applies the change if the file then reads exactly as `expected`; records
  // it and keeps the new reading.
  template <typename Reading, typename Values>
  EditStatus Commit(Change change, const Values& expected, Reading& kept);
  EditStatus Keep(Change change);
  // Gives the switch's first line the text word(its value now), or appends one.
  template <typename Word>
  EditStatus WriteSwitch(const Key& key, const config::HudSettingsRecord& expected, Word word);
  void Apply(const Change& change, bool forward);
  // Takes the last step of `from`, applies it forward or back, moves it to `to`.
  bool Replay(std::vector<Step>& from, std::vector<Step>& to, bool forward);

  std::string texts_[kFileCount];
  SettingsReading settings_;
  ColoursReading colours_;
  std::vector<Step> undo_, redo_;
  int stepDepth_ = 0;
  bool stepStarted_ = false;
};

}  // namespace studio
