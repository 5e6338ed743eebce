// quillon-preview: draws the HUD as Quillon.asi draws it with a settings file,
// into a PNG picture, without the game.
//
//   quillon-preview [--screen hud|loading|menu] [--settings FILE] [--colours FILE]
//                   [--textures quillscs.txd] [--slot 1-5] [--size WxH] [--out FILE.png]
//                   [--plugin Quillon.asi] [--font FILE.ttf] [--log]
//
// Beside a game folder (the program in its tools\ folder) the defaults are
// ..\Quillon.asi, ..\Quillon\quillon.dat, ..\Quillon\hudcolor.dat and
// ..\Quillon\quillscs.txd.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <iterator>
#include <string>

#include "frame_renderer.h"
#include "hud_scene.h"
#include "testbed/fixture.h"
#include "txd.h"

namespace {

constexpr char kUsage[] =
    "usage: quillon-preview [--screen hud|loading|menu] [--settings FILE] [--colours FILE]\n"
    "                       [--textures quillscs.txd] [--slot 1-5] [--size WxH] [--out FILE.png]\n"
    "                       [--plugin Quillon.asi] [--font FILE.ttf] [--log]\n"
    "  Runs Quillon.asi in a stand-in of the game, with every HUD element on and a sample\n"
    "  game state (or on a loading screen, or the pause menu), and paints the frame it\n"
    "  draws into a PNG picture (default preview.png, 1920x1080). --log prints the\n"
    "  recorded drawing calls.\n";

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

// The textures of a dictionary file, by name, for the renderer.
std::map<std::string, preview::TextureImage> DecodeTextures(const std::string& bytes) {
  std::map<std::string, preview::TextureImage> textures;
  auto dictionary = std::make_unique<txd::Dictionary>();
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (txd::Read(data, bytes.size(), *dictionary).error != txd::Error::None) return textures;
  for (std::size_t i = 0; i < dictionary->count; ++i) {
    const txd::Texture& t = dictionary->textures[i];
    preview::TextureImage& image = textures[t.name];
    image.width = t.width;
    image.height = t.height;
    image.rgba.resize(txd::DecodedBytes(t));
    txd::Decode(t, txd::Channels::Rgba, image.rgba.data(), image.rgba.size());
  }
  return textures;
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
  std::string settingsPath, coloursPath, texturesPath, pluginPath, fontPath, out = "preview.png";
  int width = 1920, height = 1080, slot = 1;
  preview::Screen screen = preview::Screen::Hud;
  bool printLog = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--settings" && hasValue) {
      settingsPath = argv[++i];
    } else if ((argument == "--colours" || argument == "--colors") && hasValue) {
      coloursPath = argv[++i];
    } else if (argument == "--screen" && hasValue) {
      const std::string name = argv[++i];
      if (name != "hud" && name != "loading" && name != "menu") return Fail("--screen wants hud, loading or menu, not " + name);
      screen = name == "hud" ? preview::Screen::Hud : name == "loading" ? preview::Screen::Loading : preview::Screen::Menu;
    } else if (argument == "--textures" && hasValue) {
      texturesPath = argv[++i];
    } else if (argument == "--slot" && hasValue) {
      slot = std::atoi(argv[++i]);
      if (slot < 1 || slot > 5) return Fail("--slot wants a picture slot from 1 to 5");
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
  const std::size_t slash = settingsPath.find_last_of("\\/");
  const std::string settingsFolder = slash == std::string::npos ? std::string() : settingsPath.substr(0, slash + 1);
  if (coloursPath.empty()) coloursPath = settingsFolder + "hudcolor.dat";
  if (texturesPath.empty()) texturesPath = settingsFolder + "quillscs.txd";
  if (fontPath.empty()) fontPath = here + "DejaVuSans.ttf";

  preview::SceneOptions scene;
  scene.screen = screen;
  scene.loadingSlot = slot;
  scene.plugin = pluginPath;
  scene.width = width;
  scene.height = height;
  if (Exists(settingsPath) && !ReadFile(settingsPath, scene.settings)) return Fail("cannot read " + settingsPath);
  if (Exists(coloursPath)) ReadFile(coloursPath, scene.colours);
  if (screen == preview::Screen::Loading && !(Exists(texturesPath) && ReadFile(texturesPath, scene.loadingTextures))) {
    std::fprintf(stderr, "quillon-preview: no %s: the pictures are drawn as boxes\n", texturesPath.c_str());
  }
  if (screen == preview::Screen::Menu) {
    for (auto file : {std::make_pair("menu_slider.txd", &scene.sliderTextures),
                      std::make_pair("menu_background.txd", &scene.backgroundTextures)}) {
      const std::string path = settingsFolder + file.first;
      if (!(Exists(path) && ReadFile(path, *file.second))) {
        std::fprintf(stderr, "quillon-preview: no %s: its pictures are drawn as boxes\n", path.c_str());
      }
    }
  }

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
  for (const std::string* file : {&scene.loadingTextures, &scene.sliderTextures, &scene.backgroundTextures}) {
    for (auto& texture : DecodeTextures(*file)) options.textures[texture.first] = std::move(texture.second);
  }
  options.note = "Preview " + std::to_string(width) + "x" + std::to_string(height) +
                 ": stand-in font (the game's fonts are not available)" +
                 (screen == preview::Screen::Hud ? "; sprites as boxes" : "");
  if (!preview::WritePng(out, preview::RenderFrame(calls, width, height, options))) return Fail("cannot write " + out);
  std::printf("%s\n", out.c_str());
  return 0;
}
