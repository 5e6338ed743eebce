// The layout editor's WebAssembly module: the page's calls into the settings
// editor, the checker, the scene list and the pictures of the scenes (the
// preview's scenes run with the plug-in's own element code). Plain C
// functions over bytes and JSON texts; a returned pointer stays valid until
// the next call of the same function. File numbers: 0 quillon.dat, 1
// hudcolor.dat; dictionary numbers: 0 menu_slider.txd, 1
// menu_background.txd, 2 quillscs.txd.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/colour_values.h"
#include "config/float_text.h"
#include "config/hud_settings.h"
#include "config/settings_check.h"
#include "config/settings_file.h"
#include "config/settings_parser.h"
#include "frontend/loading_screens.h"
#include "hud/radar.h"
#include "element_edit.h"
#include "embedded_files.h"
#include "outline_keys.h"
#include "scene_picture.h"
#include "scenes.h"
#include "settings_editor.h"
#include "shipped_files.h"

namespace studio {
namespace {

Editor& TheEditor() {
  static Editor editor;
  return editor;
}

ScenePainter& ThePainter() {
  static ScenePainter painter;
  return painter;
}

ElementGesture& TheGesture() {
  static ElementGesture gesture;
  return gesture;
}

bool IsDictionary(int dictionary) { return dictionary >= 0 && dictionary < kDictionaryCount; }

constexpr std::string_view kFileNames[kFileCount] = {"quillon.dat", "hudcolor.dat"};
constexpr check::FileKind kCheckKinds[kFileCount] = {check::FileKind::Settings, check::FileKind::Colours};

bool IsFile(int file) { return file >= 0 && file < kFileCount; }

// ---- JSON ----------------------------------------------------------------------------

void String(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7F) {  // a byte of 8-bit text is the character of that number
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

void Number(std::string& out, float value) {
  char buffer[32];
  out.append(buffer, config::FloatText(buffer, buffer + sizeof buffer, value));
}

void Number(std::string& out, int value) { out += std::to_string(value); }

void Field(std::string& out, std::string_view name) {
  if (out.back() != '{' && out.back() != '[') out += ',';
  String(out, name);
  out += ':';
}

template <typename Write>
void List(std::string& out, int count, Write write) {
  out += '[';
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += ',';
    write(i);
  }
  out += ']';
}

constexpr std::string_view kKindNames[] = {"switch", "number", "pair", "reloadKey", "colour"};

// One setting's value as the record holds it: true, 1.5, [1, 2], 82.
void SettingValue(std::string& out, const config::HudSettingsRecord& record, const config::SettingField& field) {
  const char* at = reinterpret_cast<const char*>(&record) + field.offset;
  switch (field.kind) {
    case config::SettingKind::Bool: out += *reinterpret_cast<const bool*>(at) ? "true" : "false"; break;
    case config::SettingKind::Float: Number(out, *reinterpret_cast<const float*>(at)); break;
    case config::SettingKind::Pair: {
      const auto* pair = reinterpret_cast<const config::Pair*>(at);
      out += '[';
      Number(out, pair->x);
      out += ',';
      Number(out, pair->y);
      out += ']';
      break;
    }
    case config::SettingKind::ReloadKey: Number(out, *reinterpret_cast<const std::int32_t*>(at)); break;
  }
}

void ColourValue(std::string& out, const config::Colour& colour) {
  const int components[] = {colour.r, colour.g, colour.b, colour.a};
  List(out, 4, [&](int i) { Number(out, components[i]); });
}

// The kind of file a text is: by its name, else by the keys it has most of.
int GuessFile(std::string_view name, std::string_view text) {
  const std::optional<check::FileKind> named = check::KindFromFileName(name);
  if (named == check::FileKind::Settings) return 0;
  if (named == check::FileKind::Colours) return 1;
  if (named == check::FileKind::Ini) return -1;
  int keys[kFileCount] = {};
  config::SettingLines lines(text.data(), text.size());
  while (lines.Next()) {
    const std::optional<Key> key = FindKey(lines.key());
    if (key) ++keys[static_cast<int>(key->file)];
  }
  return keys[1] > keys[0] ? 1 : 0;
}

}  // namespace
}  // namespace studio

using studio::File;
using studio::TheEditor;
using studio::TheGesture;
using studio::ThePainter;

extern "C" {

int studio_load(int file, const char* bytes, int size) {
  if (!studio::IsFile(file) || size < 0) return 0;
  TheEditor().Load(static_cast<File>(file), std::string(bytes, static_cast<std::size_t>(size)));
  return 1;
}

const char* studio_text(int file) { return studio::IsFile(file) ? TheEditor().Text(static_cast<File>(file)).data() : ""; }

int studio_text_size(int file) {
  return studio::IsFile(file) ? static_cast<int>(TheEditor().Text(static_cast<File>(file)).size()) : 0;
}

const char* studio_shipped(int file) {
  return studio::IsFile(file) ? studio::kShippedFiles[file].data() : "";
}

int studio_shipped_size(int file) {
  return studio::IsFile(file) ? static_cast<int>(studio::kShippedFiles[file].size()) : 0;
}

int studio_guess_file(const char* name, const char* bytes, int size) {
  return studio::GuessFile(name, std::string_view(bytes, static_cast<std::size_t>(size < 0 ? 0 : size)));
}

int studio_set_switch(const char* key, int on) { return static_cast<int>(TheEditor().SetSwitch(key, on != 0)); }

int studio_set_number(const char* key, int component, const char* number, int size) {
  return static_cast<int>(TheEditor().SetNumber(key, component, std::string_view(number, static_cast<std::size_t>(size))));
}

int studio_set_value(const char* key, const char* value, int size) {
  return static_cast<int>(TheEditor().SetValue(key, std::string_view(value, static_cast<std::size_t>(size))));
}

const char* studio_describe(int status) {
  static std::string text;
  text = studio::Describe(static_cast<studio::EditStatus>(status));
  return text.c_str();
}

void studio_begin_step() { TheEditor().BeginStep(); }
void studio_end_step() { TheEditor().EndStep(); }
int studio_undo() { return TheEditor().Undo() ? 1 : 0; }
int studio_redo() { return TheEditor().Redo() ? 1 : 0; }

// {"canUndo": b, "canRedo": b,
//  "settings": [{"key", "kind", "value", "default", "line"}...],
//  "colours": [{"key", "kind": "colour", "value": [r, g, b, a], "default", "line"}...]}
// A line of 0: the key has no line; the default counts.
const char* studio_state() {
  static std::string out;
  const studio::Editor& editor = TheEditor();
  out = "{";
  studio::Field(out, "canUndo");
  out += editor.CanUndo() ? "true" : "false";
  studio::Field(out, "canRedo");
  out += editor.CanRedo() ? "true" : "false";
  studio::Field(out, "settings");
  studio::List(out, static_cast<int>(config::kHudSettingCount), [&](int i) {
    const config::SettingField& field = config::kHudSettingFields[i];
    out += '{';
    studio::Field(out, "key");
    studio::String(out, field.key);
    studio::Field(out, "kind");
    studio::String(out, studio::kKindNames[static_cast<int>(studio::FindKey(field.key)->kind)]);
    studio::Field(out, "value");
    studio::SettingValue(out, editor.Settings().values, field);
    studio::Field(out, "default");
    studio::SettingValue(out, config::kDefaultHudSettings, field);
    studio::Field(out, "line");
    studio::Number(out, editor.Settings().lines[i]);
    out += '}';
  });
  studio::Field(out, "colours");
  studio::List(out, config::kColourKeyCount, [&](int i) {
    out += '{';
    studio::Field(out, "key");
    studio::String(out, config::kColourKeys[i].key);
    studio::Field(out, "kind");
    studio::String(out, "colour");
    studio::Field(out, "value");
    studio::ColourValue(out, editor.Colours().values[i]);
    studio::Field(out, "default");
    studio::ColourValue(out, config::kColourKeys[i].fallback);
    studio::Field(out, "line");
    studio::Number(out, editor.Colours().lines[i]);
    out += '}';
  });
  out += '}';
  return out.c_str();
}

// The checker's warnings for both files as they are now, in line order:
// [{"file": "quillon.dat", "line": n, "message": "...", "text": "quillon.dat:n: warning: ..."}...]
const char* studio_warnings() {
  static std::string out;
  out = "[";
  for (int file = 0; file < studio::kFileCount; ++file) {
    const std::string_view name = studio::kFileNames[file];
    const check::Report report =
        check::CheckText(name, studio::kCheckKinds[file], TheEditor().Text(static_cast<File>(file)));
    // The report's first lines are its warnings, one a line.
    std::string_view rest = report.text;
    for (int i = 0; i < report.warnings && !rest.empty(); ++i) {
      const std::string_view line = rest.substr(0, rest.find('\n'));
      rest.remove_prefix(std::min(rest.size(), line.size() + 1));
      constexpr std::string_view kMark = ": warning: ";
      const std::size_t mark = line.find(kMark);
      int number = 0;
      std::from_chars(line.data() + std::min(line.size(), name.size() + 1), line.data() + line.size(), number);
      if (out.size() > 1) out += ',';
      out += '{';
      studio::Field(out, "file");
      studio::String(out, name);
      studio::Field(out, "line");
      studio::Number(out, number);
      studio::Field(out, "message");
      studio::String(out, mark == std::string_view::npos ? line : line.substr(mark + kMark.size()));
      studio::Field(out, "text");
      studio::String(out, line);
      out += '}';
    }
  }
  out += ']';
  return out.c_str();
}

// [{"name": "hud-on-foot", "group": "hud", "label": "On foot", "number": 0}...]
const char* studio_scenes() {
  static std::string out;
  static constexpr std::string_view kGroups[] = {"hud", "menu", "loading"};
  const auto& scenes = studio::Scenes();
  out.clear();
  studio::List(out, static_cast<int>(scenes.size()), [&](int i) {
    const studio::Scene& scene = scenes[static_cast<std::size_t>(i)];
    out += '{';
    studio::Field(out, "name");
    studio::String(out, scene.name);
    studio::Field(out, "group");
    studio::String(out, kGroups[static_cast<int>(scene.group)]);
    studio::Field(out, "label");
    studio::String(out, scene.label);
    studio::Field(out, "number");
    studio::Number(out, scene.number);
    out += '}';
  });
  return out.c_str();
}

// ---- Pictures -------------------------------------------------------------------------

static std::string g_renderError;

// The ends of the plug-in's data (testbed/plugin_data_first.cpp).
extern char __start_quillon_data[], __stop_quillon_data[], __start_quillon_bss[], __stop_quillon_bss[];

// Unpacks the font and the shipped dictionaries the module carries: "", or
// what is missing.
const char* studio_start() {
  for (int i = 0; i < studio::kDictionaryCount; ++i) {
    ThePainter().UseDictionary(static_cast<studio::Dictionary>(i), studio::EmbeddedFile(studio::kDictionaryNames[i]));
    if (ThePainter().DictionaryBytes(static_cast<studio::Dictionary>(i)).empty()) return "a texture dictionary is missing";
  }
  const std::string font = studio::EmbeddedFile("DejaVuSans.ttf");
  if (!ThePainter().UseFont(std::vector<unsigned char>(font.begin(), font.end()))) return "the font is missing";
  // Each scene starts the plug-in afresh from its data as the program
  // started: the link must have put that data, and only that, between the
  // markers, or one scene's state would carry into the next.
  const auto within = [](const void* address) {
    const char* at = static_cast<const char*>(address);
    return (at >= __start_quillon_data && at < __stop_quillon_data) || (at >= __start_quillon_bss && at < __stop_quillon_bss);
  };
  if (!within(&config::HudSettings) || !within(&frontend::SplashSlide) || !within(&hud::StatsBoxShown) ||
      within(&g_renderError) || within(&studio::ThePainter())) {
    return "the plug-in's data is not where the link should have put it";
  }
  return "";
}

// A dictionary of the plug-in folder: the modder's own bytes, or (size < 0)
// the shipped one again.
int studio_set_dictionary(int dictionary, const char* bytes, int size) {
  if (!studio::IsDictionary(dictionary)) return 0;
  const auto which = static_cast<studio::Dictionary>(dictionary);
  ThePainter().UseDictionary(which, size < 0 ? studio::EmbeddedFile(studio::kDictionaryNames[dictionary])
                                             : std::string(bytes, static_cast<std::size_t>(size)));
  return 1;
}

int studio_dictionary_size(int dictionary) {
  return studio::IsDictionary(dictionary)
             ? static_cast<int>(ThePainter().DictionaryBytes(static_cast<studio::Dictionary>(dictionary)).size())
             : 0;
}

// Paints the scene named `scene` with the files as they are now: 1, or 0
// with studio_render_error() saying why.

int studio_render(const char* scene, int width, int height, int outline) {
  const studio::Scene* found = studio::FindScene(scene);
  if (found == nullptr || width < 1 || height < 1) {
    g_renderError = std::string("no scene ") + scene;
    return 0;
  }
  return ThePainter().Paint(*found, TheEditor(), width, height, outline != 0, g_renderError) ? 1 : 0;
}

const char* studio_render_error() { return g_renderError.c_str(); }

// The last picture: RGBA, rows from the top; its size.
const std::uint8_t* studio_picture() { return ThePainter().picture().rgba.data(); }
int studio_picture_width() { return ThePainter().picture().width; }
int studio_picture_height() { return ThePainter().picture().height; }

// Where the picture may differ from the one before: the number of
// rectangles, then x0, y0, x1, y1 of each.
const int* studio_changed() {
  static std::vector<int> out;
  const std::vector<studio::PixelRect>& changed = ThePainter().changed();
  out.assign(1, static_cast<int>(changed.size()));
  for (const studio::PixelRect& rect : changed) out.insert(out.end(), {rect.x0, rect.y0, rect.x1, rect.y1});
  return out.data();
}

// The last picture as the PNG file quillon-preview writes.
static std::string g_png;
const char* studio_png() {
  g_png = preview::EncodePng(ThePainter().picture());
  return g_png.data();
}
int studio_png_size() { return static_cast<int>(g_png.size()); }

// The elements of the last picture that a modder can place, in the order
// they were drawn: [{"name": "radar", "title": "radar", "keys": ["RADAR_POSN
// x from left, y from top", ...], "box": [left, top, right, bottom]}...]
const char* studio_elements() {
  static std::string out;
  out = "[";
  for (const preview::ElementBox& box : ThePainter().boxes()) {
    const preview::OutlineElement* element = preview::FindOutlineElement(box.id);
    if (element == nullptr) continue;
    if (out.size() > 1) out += ',';
    out += '{';
    studio::Field(out, "name");
    studio::String(out, box.id);
    studio::Field(out, "title");
    studio::String(out, element->title);
    studio::Field(out, "keys");
    const std::vector<std::string> lines = studio::ElementKeyLines(box.id);
    studio::List(out, static_cast<int>(lines.size()), [&](int i) { studio::String(out, lines[static_cast<std::size_t>(i)]); });
    studio::Field(out, "box");
    const float edges[] = {box.x1, box.y1, box.x2, box.y2};
    studio::List(out, 4, [&](int i) { studio::Number(out, edges[i]); });
    out += '}';
  }
  out += ']';
  return out.c_str();
}

// ---- Moving and scaling ------------------------------------------------------------

// Begins moving (kind 0) or scaling (kind 1) the element named `name`: 1, or
// 0 when it has no keys of that kind.
int studio_gesture_begin(const char* name, int kind) {
  return TheGesture().Begin(TheEditor(), name, kind == 0 ? studio::ElementGesture::Kind::Move
                                                         : studio::ElementGesture::Kind::Scale)
             ? 1
             : 0;
}

// Moves the element by pixels, or scales it, from where the gesture began;
// the edit's status (as studio_set_number's).
int studio_gesture_move(float dx, float dy, int width, int height) {
  return static_cast<int>(TheGesture().MoveBy(dx, dy, width, height));
}
int studio_gesture_scale(float factor) { return static_cast<int>(TheGesture().ScaleBy(factor)); }
void studio_gesture_end() { TheGesture().End(); }

// The numbers the gesture changes and what the plug-in reads for their keys
// now: [{"key": "RADAR_POSN", "component": 0, "value": [188, 130]}...]
const char* studio_gesture_numbers() {
  static std::string out;
  const auto& numbers = TheGesture().numbers();
  out.clear();
  studio::List(out, static_cast<int>(numbers.size()), [&](int i) {
    const studio::GestureNumber& number = numbers[static_cast<std::size_t>(i)];
    out += '{';
    studio::Field(out, "key");
    studio::String(out, number.key);
    studio::Field(out, "component");
    studio::Number(out, number.component);
    studio::Field(out, "value");
    const std::optional<studio::Key> key = studio::FindKey(number.key);
    if (key && key->file == studio::File::Settings) {
      studio::SettingValue(out, TheEditor().Settings().values, config::kHudSettingFields[key->index]);
    }
    out += '}';
  });
  return out.c_str();
}

}  // extern "C"
