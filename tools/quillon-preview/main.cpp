// quillon-preview: draws the HUD as Quillon.asi draws it with a settings file,
// into a PNG picture, without the game.
//
//   quillon-preview [--settings FILE] [--colours FILE] [--size WxH] [--out FILE.png]
//                   [--plugin Quillon.asi] [--font FILE.ttf] [--log]
//
// Beside a game folder (the program in its tools\ folder) the defaults are
// ..\Quillon.asi, ..\Quillon\quillon.dat and ..\Quillon\hudcolor.dat.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "frame_renderer.h"
#include "hud_scene.h"
#include "testbed/fixture.h"

namespace {

constexpr char kUsage[] =
    "usage: quillon-preview [--settings FILE] [--colours FILE] [--size WxH] [--out FILE.png]\n"
    "                       [--plugin Quillon.asi] [--font FILE.ttf] [--log]\n"
    "  Runs Quillon.asi in a stand-in of the game with every HUD element on and a sample\n"
    "  game state, and paints the frame it draws into a PNG picture (default preview.png,\n"
    "  1920x1080). --log prints the recorded drawing calls.\n";

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

// The first of the candidates that exists, or the first.
std::string FirstExisting(std::initializer_list<std::string> candidates) {
  for (const std::string& path : candidates) {
    if (Exists(path)) return path;
  }
  return *candidates.begin();
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "quillon-preview: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string here = testbed::BuildFolder();
  std::string settingsPath, coloursPath, pluginPath, fontPath, out = "preview.png";
  int width = 1920, height = 1080;
  bool printLog = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--settings" && hasValue) {
      settingsPath = argv[++i];
    } else if ((argument == "--colours" || argument == "--colors") && hasValue) {
      coloursPath = argv[++i];
    } else if (argument == "--plugin" && hasValue) {
      pluginPath = argv[++i];
    } else if (argument == "--font" && hasValue) {
      fontPath = argv[++i];
    } else if (argument == "--out" && hasValue) {
      out = argv[++i];
    } else if (argument == "--size" && hasValue) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 16 || height < 16 || width > 16384 ||
          height > 16384) {
        return Fail(std::string("--size wants WIDTHxHEIGHT (16 to 16384), not ") + argv[i]);
      }
    } else if (argument == "--log") {
      printLog = true;
    } else if (argument == "--help" || argument == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (pluginPath.empty()) pluginPath = FirstExisting({here + "..\\Quillon.asi", here + "Quillon.asi"});
  if (settingsPath.empty()) settingsPath = here + "..\\Quillon\\quillon.dat";
  if (coloursPath.empty()) {
    const std::size_t slash = settingsPath.find_last_of("\\/");
    coloursPath = (slash == std::string::npos ? std::string() : settingsPath.substr(0, slash + 1)) + "hudcolor.dat";
  }
  if (fontPath.empty()) fontPath = here + "DejaVuSans.ttf";

  preview::SceneOptions scene;
  scene.plugin = pluginPath;
  scene.width = width;
  scene.height = height;
  if (Exists(settingsPath) && !ReadFile(settingsPath, scene.settings)) return Fail("cannot read " + settingsPath);
  if (Exists(coloursPath)) ReadFile(coloursPath, scene.colours);

  std::string error;
  const std::vector<std::string> calls = preview::RecordHudFrame(scene, error);
  if (calls.empty()) return Fail(error.empty() ? "the plug-in drew nothing" : error);
  if (printLog) {
    for (const std::string& call : calls) std::printf("%s\n", call.c_str());
  }

  preview::Font font;
  const bool haveFont = font.Load(fontPath);
  if (!haveFont) std::fprintf(stderr, "quillon-preview: no font at %s: texts are drawn as bars\n", fontPath.c_str());
  preview::RenderOptions options;
  options.font = haveFont ? &font : nullptr;
  options.note = "Preview " + std::to_string(width) + "x" + std::to_string(height) +
                 ": stand-in font (the game's fonts are not available); sprites as boxes";
  if (!preview::WritePng(out, preview::RenderFrame(calls, width, height, options))) return Fail("cannot write " + out);
  std::printf("%s\n", out.c_str());
  return 0;
}
