// The game's texture dictionary routines and its sprite object routines.
#include "testbed/routines_textures.h"

#include <algorithm>
#include <map>
#include <set>

#include "host/texture_dictionaries.h"
#include "testbed/game_double.h"
#if !defined(QUILLON_PORTABLE_HOST)
#include "testbed/plugin_loader.h"
#endif

namespace testbed {
namespace {

struct Dictionary {
  std::vector<std::uint32_t> textures;  // in visit order
  bool tracked;                         // loaded from a file: its destruction counts
};

std::map<std::uint32_t, Dictionary> g_dictionaries;
std::map<std::string, int> g_files;                  // path → texture count
std::map<std::string, std::uint32_t> g_latestLoads;  // path → dictionary
std::set<std::uint32_t> g_destroyed;                 // dictionaries and textures
std::vector<SpriteDrawing> g_drawings;

std::string HexText(std::uint32_t value) { return FormatArg(Hex{value}); }

std::uint32_t MakeTexture() {
  const std::uint32_t texture = Game().Allocate(16);
  Game().Set<std::uint32_t>(texture, 0x7A000000u | (texture & 0xFFFFFFu));  // its raster
  return texture;
}

// A missing file gives a new empty dictionary, as the game's loader does: it
// never answers null.
void LoadFile(RoutineCall& call) {
  const std::uint32_t dictionary = Game().Allocate(16);
  Dictionary& loaded = g_dictionaries[dictionary];
  loaded.tracked = true;
  call.Return(dictionary);
  if (call.Arg(0) == 0) return;
  auto file = g_files.find(call.ArgText(0));
  if (file == g_files.end()) return;
  // The game links each texture in ahead of the ones before it: the visit
  // order is the reverse of the file's.
  for (int i = 0; i < file->second; ++i) loaded.textures.push_back(MakeTexture());
  std::reverse(loaded.textures.begin(), loaded.textures.end());
  g_latestLoads[file->first] = dictionary;
}

// Visits the textures until the visitor returns null; returns the dictionary.
void VisitTextures(RoutineCall& call) {
  const std::uint32_t dictionary = call.Arg(0);
  call.Return(dictionary);
  if (Destroyed(dictionary)) {
    ExpectLiveDictionary(dictionary, "TexDictionaryForEach");
    return;
  }
  auto found = g_dictionaries.find(dictionary);
  if (found == g_dictionaries.end()) return;
  const std::vector<std::uint32_t> textures = found->second.textures;
  for (std::uint32_t texture : textures) {
    if (!CallVisitor(call.Arg(1), texture, call.Arg(2))) break;
  }
}

void DestroyDictionary(RoutineCall& call) {
  const std::uint32_t dictionary = call.Arg(0);
  call.Return(1);
  auto found = g_dictionaries.find(dictionary);
  if (found == g_dictionaries.end() || !found->second.tracked) return;
  if (!g_destroyed.insert(dictionary).second) {
    ExpectLiveDictionary(dictionary, "TexDictionaryDestroy");
    return;
  }
  for (std::uint32_t texture : found->second.textures) {
    if (!g_destroyed.insert(texture).second) {
      DOUBLE_FAILURE() << "TexDictionaryDestroy of " << HexText(dictionary) << " destroys its texture "
                    << HexText(texture) << " a second time";
    }
  }
}

// A sprite that is not in readable memory is none of the plug-in's (the
// double's own tests run sprite routines with any ECX). In the Wine double
// the game's range and the plug-ins' images are readable throughout: no need
// to ask the system (a benchmark counts the recorders' cost too).
bool SpriteReachable(std::uint32_t sprite) {
#if !defined(QUILLON_PORTABLE_HOST)
  if ((sprite >= kGameBegin && sprite + 4 <= kGameEnd) || Plugin::AnyContains(sprite)) return true;
#endif
  return Game().Readable(sprite, 4);
}

void DrawSprite(RoutineCall& call) {
  const std::uint32_t texture = HeldTexture(call.self());
  // The message is made only for a failure: a draw costs what the game's does.
  if (Destroyed(texture)) ExpectUsableTexture(texture, "SpriteDraw of the sprite " + HexText(call.self()));
  g_drawings.push_back({call.self(), texture});
}

void InitSprite(RoutineCall& call) {
  if (SpriteReachable(call.self())) Game().Set<std::uint32_t>(call.self(), 0);
}

// The game's sprite destructor destroys the texture the sprite holds.
void ReleaseSprite(RoutineCall& call) {
  if (!SpriteReachable(call.self())) return;
  const std::uint32_t texture = Game().Read<std::uint32_t>(call.self());
  if (texture != 0) {
    ExpectUsableTexture(texture, "SpriteRelease of the sprite " + HexText(call.self()));
    g_destroyed.insert(texture);
  }
  Game().Set<std::uint32_t>(call.self(), 0);
}

GameArea area(
    {
        {"TexDictionaryLoad", 0x5B3860, Convention::Plain, "s", 'i', LoadFile},
        {"TexDictionaryForEach", 0x7F3730, Convention::Plain, "x__", 'i', VisitTextures},
        {"TexDictionaryDestroy", 0x7F36A0, Convention::Plain, "x", 'i', DestroyDictionary},
        {"SpriteInit", kSpriteInit, Convention::Method, "x", 'v', InitSprite},
        {"SpriteRelease", kSpriteRelease, Convention::Method, "x", 'v', ReleaseSprite},
        {"SpriteFrameBegin", kSpriteFrameBegin, Convention::Plain, "", 'v', nullptr},
        {"SpriteDraw", kSpriteDraw, Convention::Method, "xrk", 'v', DrawSprite},
    },
    {},
    [] {
      g_dictionaries.clear();
      g_files.clear();
      g_latestLoads.clear();
      g_destroyed.clear();
      g_drawings.clear();
    });

}  // namespace

std::uint32_t HeldTexture(std::uint32_t sprite) {
  return SpriteReachable(sprite) ? Game().Read<std::uint32_t>(sprite) : 0;
}

void AddDictionaryFile(const std::string& path, int textureCount) { g_files[path] = textureCount; }

std::uint32_t LatestDictionary(const std::string& path) {
  auto found = g_latestLoads.find(path);
  return found == g_latestLoads.end() ? 0 : found->second;
}

std::vector<std::uint32_t> LatestTextures(const std::string& path) {
  const std::uint32_t dictionary = LatestDictionary(path);
  return dictionary == 0 ? std::vector<std::uint32_t>{} : g_dictionaries[dictionary].textures;
}

bool Destroyed(std::uint32_t object) { return g_destroyed.count(object) != 0; }

void TrackDictionary(std::uint32_t dictionary, const std::vector<std::uint32_t>& textures) {
  g_dictionaries[dictionary] = {textures, true};
}

void ExpectLiveDictionary(std::uint32_t dictionary, const std::string& use) {
  if (Destroyed(dictionary)) DOUBLE_FAILURE() << use << " of the destroyed dictionary " << HexText(dictionary);
}

void ExpectUsableTexture(std::uint32_t texture, const std::string& use) {
  if (texture != 0 && Destroyed(texture)) DOUBLE_FAILURE() << use << " uses the destroyed texture " << HexText(texture);
}

const std::vector<SpriteDrawing>& SpriteDrawings() { return g_drawings; }

bool CallVisitor(std::uint32_t visitor, std::uint32_t texture, std::uint32_t user) {
  const auto visit = reinterpret_cast<host::TextureVisitor>(static_cast<std::uintptr_t>(visitor));
  return visit(reinterpret_cast<host::Texture*>(static_cast<std::uintptr_t>(texture)),
               reinterpret_cast<void*>(static_cast<std::uintptr_t>(user))) != nullptr;
}

std::uint32_t MakeTextureDictionary(int textureCount) {
  const std::uint32_t dictionary = Game().Allocate(16);
  Dictionary& made = g_dictionaries[dictionary];
  made.tracked = false;
  for (int i = 0; i < textureCount; ++i) made.textures.push_back(MakeTexture());
  return dictionary;
}

const std::vector<std::uint32_t>& DictionaryTextures(std::uint32_t dictionary) {
  return g_dictionaries[dictionary].textures;
}

}  // namespace testbed
