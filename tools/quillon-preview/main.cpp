// quillon-preview: draws the HUD as Quillon.asi draws it with a settings file,
// into a PNG picture, without the game.
//
//   quillon-preview [--scene NAME] [--settings FILE] [--colours FILE] [--textures quillscs.txd]
//                   [--picture 0-5] [--page 0-44] [--size WxH] [--out FILE.png] [--outline] [--keys]
//                   [--game-legend-names] [--reload-notice] [--plugin Quillon.asi] [--font FILE.ttf] [--log]
//                   [--version] [FILE]
//
// Beside a game folder (the program in its tools\ folder) the defaults are
// ..\Quillon.asi, ..\Quillon\quillon.dat, ..\Quillon\hudcolor.dat and
// ..\Quillon\quillscs.txd; the dictionaries are read beside the settings
// file, else from ..\Quillon\. A FILE given alone (dropped on the program) is the
// settings or colour file, and the picture goes beside it.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "config/hud_settings.h"
#include "config/settings_check.h"
#include "frame_renderer.h"
#include "hud_scene.h"
#include "own_console.h"
#include "stand_in_art.h"
#include "testbed/session.h"

namespace {

// Goes to stdout with exit code 0 for --help, but to stderr with code 2 when a second FILE or an
// empty argument turns up. The parser also takes --colors, --screen and the scene word hud, which
// this text does not list.
constexpr char kUsage[] =
    "usage: quillon-preview [--scene NAME] [--settings FILE] [--colours FILE] [--textures quillscs.txd]\n"
    "                       [--picture 0-5] [--page 0-44] [--size WxH] [--out FILE.png] [--outline] [--keys]\n"
    "                       [--game-legend-names] [--reload-notice] [--plugin Quillon.asi] [--font FILE.ttf] [--log]\n"
    "                       [--version] [FILE]\n"
    "  Runs Quillon.asi in a stand-in of the game with your settings and paints the frame\n"
    "  it draws into a PNG picture (default preview.png, 1920x1080).\n"
    "  --scene    on-foot (the default), vehicle, aircraft, mission, script-menu: a moment of\n"
    "             the game's HUD; loading: a loading screen (--picture 0 to 5 picks the picture);\n"
    "             menu: the pause menu (--page 0 to 44 picks the page; 41, the pause page, is the default)\n"
    "  --outline  each element's box with the settings keys that move and scale it\n"
    "  --keys     texts as the game's text keys instead of stand-in words\n"
    "  --game-legend-names  the map legend's names as the game's own routine prints them, beside\n"
    "             the plug-in's (not drawn unless asked)\n"
    "  --reload-notice  a HUD scene just after one press of the reload key (RELOAD_SETTINGS, or 82,\n"
    "             R, when the file sets none): the plug-in reads the files again and shows its notice\n"
    "  --log      prints the recorded drawing calls and the corner note\n"
    "  A FILE alone (dropped on the program) is the settings or colour file; the picture\n"
    "  goes beside it. Warnings of quillon-check about the files drawn go to the console.\n";

// Pictures are held whole in memory, a 32-bit program's: beyond this the
// PNG cannot be written.
constexpr int kLargestSide = 16384;
// A separate limit from the side: 16384x16384 passes the side test but has 268 million pixels.
// Exactly 10000x10000 is still accepted.
constexpr long long kMostPixels = 100000000;

// True for a folder as well as a file, so a path that passes here can still be refused by
// ReadFile.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The file's bytes, or why they cannot be had.
bool ReadFile(const std::string& path, std::string& text, std::string& why) {
  // The attributes are looked up before opening so that a missing file and a folder each get their
  // own message. `why` is set only on failure and starts with the path; callers put "cannot read "
  // before it.
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    why = path + ": no such file";
    return false;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    why = path + ": is a folder, not a file";
    return false;
  }
  // Binary mode, because the same function reads texture dictionaries, whose bytes must arrive
  // without line-end translation.
  std::ifstream file(path, std::ios::binary);
  if (file) text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  // The buffer iterators reach the end without setting the stream's own state, so an empty file
  // succeeds with an empty text. A file that did not open is caught here by !file.
  if (!file || file.bad()) {
    why = path + ": cannot be read";
    return false;
  }
  return true;
}

// The first of the candidates that exists, or the first.
std::string FirstExisting(std::initializer_list<std::string> candidates) {
  for (const std::string& path : candidates) {
    if (Exists(path)) return path;
  }
  // With no candidate present the first is returned all the same, so the caller's message names
  // the preferred place. The list must hold at least one path.
  return *candidates.begin();
}

// Keeps the trailing slash, so a file name can be joined on directly: "C:\hud\quillon.dat" gives
// "C:\hud\". A bare file name gives an empty string, and what is joined to it is then relative to
// the current folder.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool EndsWithPng(const std::string& path) {
  if (path.size() < 4) return false;
  std::string end = path.substr(path.size() - 4);
  // Lowers only A to Z, so "HUD.PNG" is accepted whatever the locale.
  for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return end == ".png";
}

// Returns the exit code so that Run can report and leave in one statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "quillon-preview: %s\n", message.c_str());
  return 2;
}

// The checker's warnings about a file the preview drew, on the console; their number.
int Check(const std::string& path, check::FileKind kind, const std::string& text) {
  // Warnings never stop the picture: the text goes to the console and the count is added up for
  // the corner note.
  const check::Report report = check::CheckText(path, kind, text);
  std::fputs(report.warningText.c_str(), stderr);
  return report.warnings;
}

// Works in a fixed order: options, then the paths and file texts that fill `scene`, then the
// recording of the plug-in's calls, then the painting. Each failure returns 2 instead of exiting,
// so main still does its closing steps.
int Run(int argc, char** argv) {
  // File names and "..\" are joined straight onto this string, so it has to end in a separator.
  const std::string here = testbed::BuildFolder();
  std::string settingsPath, coloursPath, texturesPath, pluginPath, fontPath, out, dropped;
  preview::SceneOptions scene;
  bool printLog = false, outline = false;
  // Kept apart from the values, since menuPage is already 41 and loadingPicture already 0 when no
  // option was given. The warnings wait until the loop is over because --scene may come after
  // --page.
  bool pageGiven = false, pictureGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // An option that takes a value must be listed here as well as handled below. Left out, it
    // would see an empty value and its word would be parsed as the next argument.
    static const char* const kTakesValue[] = {"--settings", "--colours", "--colors", "--scene",  "--screen", "--textures",
                                              "--page",     "--picture", "--plugin", "--font",   "--out",    "--size"};
    const bool takesValue = std::any_of(std::begin(kTakesValue), std::end(kTakesValue),
                                        [&](const char* option) { return argument == option; });
    std::string value;
    if (takesValue) {
      // A value that is missing, or the next option in its place (--scene --settings x).
      if (i + 1 >= argc) return Fail(argument + " wants a value");
      value = argv[++i];
      // Only a double dash is refused here; "--page -1" passes and is turned down by the range
      // test with a clearer message.
      if (value.rfind("--", 0) == 0) return Fail(argument + " wants a value, not the option " + value);
    }
    if (argument == "--settings") {
      settingsPath = value;
    } else if (argument == "--colours" || argument == "--colors") {
      coloursPath = value;
    } else if (argument == "--scene" || argument == "--screen") {
      const auto chosen = preview::SceneFromWord(value == "hud" ? "on-foot" : value);
      if (!chosen) return Fail("--scene wants " + std::string(preview::kSceneWords) + ", not " + value);
      scene.scene = *chosen;
    } else if (argument == "--textures") {
      texturesPath = value;
    } else if (argument == "--page") {
      char* end = nullptr;
      const long page = std::strtol(value.c_str(), &end, 10);
      // *end refuses trailing characters such as "4x". The empty test is needed because strtol
      // gives 0 for an empty value with *end already at the terminator, which would pass as page
      // 0. A number too large for long comes back as its limit and fails the range.
      if (value.empty() || *end != '\0' || page < 0 || page > 44) return Fail("--page wants 0 to 44, not " + value);
      scene.menuPage = static_cast<int>(page);
      pageGiven = true;
    } else if (argument == "--picture") {
      if (value.size() != 1 || value[0] < '0' || value[0] > '5') return Fail("--picture wants 0 to 5, not " + value);
      scene.loadingPicture = value[0] - '0';
      pictureGiven = true;
    } else if (argument == "--plugin") {
      pluginPath = value;
    } else if (argument == "--font") {
      fontPath = value;
    } else if (argument == "--out") {
      out = value;
      if (!EndsWithPng(out)) return Fail("--out wants a file name ending in .png, not " + out);
    } else if (argument == "--size") {
      int width = 0, height = 0;
      char rest = 0;
      // The %c catches anything after the height: "1920x1080" converts two items, "1920x1080p"
      // three and "1920" one, so only the first passes. The pixel limit then narrows the sides
      // together: 16384x6103 is accepted, 16384x6104 is not.
      if (std::sscanf(value.c_str(), "%dx%d%c", &width, &height, &rest) != 2 || width < 16 || height < 16 ||
          width > kLargestSide || height > kLargestSide ||
          static_cast<long long>(width) * static_cast<long long>(height) > kMostPixels) {
        return Fail("--size wants WIDTHxHEIGHT, each 16 to 16384 and at most 100 million pixels (10000x10000), not " +
                    value);
      }
      scene.width = width;
      scene.height = height;
    } else if (argument == "--log") {
      printLog = true;
    } else if (argument == "--outline") {
      outline = true;
    } else if (argument == "--keys") {
      scene.keys = true;
    } else if (argument == "--game-legend-names") {
      scene.gameLegendNames = true;
    } else if (argument == "--reload-notice") {
      scene.reloadNotice = true;
    } else if (argument == "--version") {
      std::fputs("quillon-preview " QUILLON_VERSION "\n", stdout);
      return 0;
    } else if (argument == "--help" || argument == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (!argument.empty() && argument[0] == '-') {
      // Comes after all known options, so a file name that starts with a dash cannot be given as
      // FILE.
      return Fail("unknown option '" + argument + "' (quillon-preview --help lists them)");
    } else if (dropped.empty() && !argument.empty()) {
      dropped = argument;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  // An option for another scene is not used: said, not silently dropped.
  if (pageGiven && scene.scene != preview::Scene::Menu) {
    std::fputs("quillon-preview: warning: --page counts only with --scene menu: not used\n", stderr);
  }
  if (pictureGiven && scene.scene != preview::Scene::Loading) {
    std::fputs("quillon-preview: warning: --picture counts only with --scene loading: not used\n", stderr);
  }

  if (scene.reloadNotice && !preview::ShowsHud(scene.scene)) {
    std::fputs("quillon-preview: warning: --reload-notice counts only with the HUD scenes: not used\n", stderr);
  }

  std::string why;
  if (!dropped.empty()) {
    // A file dropped on the program: the colour file by its name or keys, else the settings.
    std::string text;
    if (!ReadFile(dropped, text, why)) return Fail("cannot read " + why);
    // The name decides first and the contents are consulted only if it tells nothing. Whatever is
    // not a colour file counts as settings, and the dropped path replaces one given with
    // --settings or --colours for that kind.
    auto kind = check::KindFromFileName(dropped);
    if (!kind) kind = check::KindFromText(text);
    (kind == check::FileKind::Colours ? coloursPath : settingsPath) = dropped;
    if (out.empty()) out = FolderOf(dropped) + "preview.png";
  }
  if (out.empty()) out = "preview.png";
  // The game folder above the program is tried before the program's own folder, and is the one
  // named if neither has the plug-in.
  if (pluginPath.empty()) pluginPath = FirstExisting({here + "..\\Quillon.asi", here + "Quillon.asi"});
  if (!Exists(pluginPath)) return Fail("cannot find the plug-in " + pluginPath);
  std::vector<std::string> notes;
  int warnings = 0;
  if (outline && !preview::ShowsHud(scene.scene)) notes.push_back("no settings key places this screen");
  // The settings: a file that is named must be read; the one beside the game folder may be missing.
  const bool settingsNamed = !settingsPath.empty();
  // The path is never empty after this, so settingsNamed has to be taken before it. A dropped
  // settings file counts as named too, and failing to read it ends the run.
  if (!settingsNamed) settingsPath = here + "..\\Quillon\\quillon.dat";
  if (ReadFile(settingsPath, scene.settings, why)) {
    warnings += Check(settingsPath, check::FileKind::Settings, scene.settings);
  } else if (settingsNamed) {
    return Fail("cannot read " + why);
  } else {
    std::fprintf(stderr, "quillon-preview: no settings file at %s: every setting has its default\n", settingsPath.c_str());
    notes.push_back("no settings file: the defaults");
  }
  // Taken after the default is filled in, so the colour file and dictionaries follow the settings:
  // with --settings D:\test\quillon.dat the colours default to D:\test\hudcolor.dat.
  const std::string settingsFolder = FolderOf(settingsPath);
  const bool coloursNamed = !coloursPath.empty();
  if (!coloursNamed) coloursPath = settingsFolder + "hudcolor.dat";
  config::HudSettingsRecord settings;
  // Parsed here only to learn ENABLE_COLORS for the check below; the recording is given the raw
  // text in scene.settings.
  config::ParseHudSettings(scene.settings.data(), scene.settings.size(), settings);
  if (ReadFile(coloursPath, scene.colours, why)) {
    // The plug-in reads the colour file only with ENABLE_COLORS on.
    if (settings.ENABLE_COLORS) warnings += Check(coloursPath, check::FileKind::Colours, scene.colours);
  } else if (coloursNamed) {
    return Fail("cannot read " + why);
  }
  // The dictionaries beside the settings file, else in the game folder's
  // Quillon\ folder, as the settings file itself; one that is missing is
  // named in the corner.
  const auto dictionary = [&](const char* name) {
    // If neither folder has the file, the path beside the settings is returned, and that is the
    // one the message names.
    return FirstExisting({settingsFolder + name, here + "..\\Quillon\\" + name});
  };
  const auto missing = [&](const std::string& path) {
    std::fprintf(stderr, "quillon-preview: no %s: its pictures are drawn as boxes\n", path.c_str());
    // Cutting off the folder leaves the bare file name, such as "quillscs.txd", for the corner
    // note.
    notes.push_back("no " + path.substr(FolderOf(path).size()) + ": its pictures are boxes");
  };
  if (texturesPath.empty()) texturesPath = dictionary("quillscs.txd");
  // The dictionary is read for the loading scene alone; in other scenes loadingTextures stays
  // empty and --textures has no effect.
  if (scene.scene == preview::Scene::Loading && !ReadFile(texturesPath, scene.loadingTextures, why)) {
    missing(texturesPath);
  }
  if (scene.scene == preview::Scene::Menu) {
    // Each name is paired with the string in `scene` that receives its bytes. One missing
    // dictionary leaves its string empty and does not keep the other from being read.
    for (auto file : {std::make_pair("menu_slider.txd", &scene.sliderTextures),
                      std::make_pair("menu_background.txd", &scene.backgroundTextures)}) {
      const std::string path = dictionary(file.first);
      if (!ReadFile(path, *file.second, why)) missing(path);
    }
  }

  scene.plugin = pluginPath;
  std::string error;
  const std::vector<std::string> calls = preview::RecordHudFrame(scene, error);
  // The error text, not an empty list of calls, decides whether the recording failed.
  if (!error.empty()) return Fail(error);
  if (printLog) {
    for (const std::string& call : calls) std::printf("%s\n", call.c_str());
  }

  if (fontPath.empty()) fontPath = here + "DejaVuSans.ttf";
  preview::Font font;
  const bool haveFont = font.Load(fontPath);
  if (!haveFont) std::fprintf(stderr, "quillon-preview: no font at %s: texts are drawn as bars\n", fontPath.c_str());
  preview::RenderOptions options;
  // The options hold pointers to `font` and, below, to `textures`; both must live until
  // RenderFrame has returned.
  options.font = haveFont ? &font : nullptr;
  options.outline = outline;
  options.backdrop = preview::ShowsHud(scene.scene);
  preview::TextureMap textures;
  if (options.backdrop) textures = preview::StandInTextures();
  for (const std::string* file : {&scene.loadingTextures, &scene.sliderTextures, &scene.backgroundTextures}) {
    for (auto& texture : preview::DecodeTextures(*file)) textures[texture.first] = std::move(texture.second);
  }
  options.textures = &textures;
  // Built last, once every missing file has added its note and both checks have added their
  // warnings.
  options.note = preview::CornerNote(scene, notes, warnings);
  if (printLog) std::printf("note: %s\n", options.note.c_str());
  if (!preview::WritePng(out, preview::RenderFrame(calls, scene.width, scene.height, options))) {
    return Fail("cannot write " + out);
  }
  // The picture's path is the last line on stdout, after any log; warnings and errors go to
  // stderr.
  std::printf("%s\n", out.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int status = Run(argc, argv);
  // Both streams are flushed before KeepOwnConsoleOpen, so no message is still in a buffer during
  // that call, after a failed run as well.
  std::fflush(stdout);
  std::fflush(stderr);
  tools::KeepOwnConsoleOpen();
  return status;
}
