// The game's texture dictionaries and sprites in the double.
//
// A dictionary file (AddDictionaryFile) loads as a fresh dictionary with
// fresh texture objects on every TexDictionaryLoad of its path, the way the
// game builds them anew from the file. The double remembers every destroyed
// dictionary and texture: visiting a destroyed dictionary, destroying one
// twice, drawing a sprite that holds a destroyed texture or releasing a
// sprite that holds one fails the test where it happens. The game's sprite
// destructor destroys the texture its sprite still holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testbed {

constexpr std::uint32_t kSpriteInit = 0x727230;
constexpr std::uint32_t kSpriteRelease = 0x7281E0;
constexpr std::uint32_t kSpriteFrameBegin = 0x727350;
constexpr std::uint32_t kSpriteDraw = 0x728350;

// A dictionary file of that many textures at `path` (as the plug-in passes
// it to TexDictionaryLoad); a path that is not a file loads an empty
// dictionary, as the game's loader does.
void AddDictionaryFile(const std::string& path, int textureCount);
// The dictionary of the latest load of the file (0: none yet) and its
// textures in the order TexDictionaryForEach visits them (which is not the
// order of their addresses).
std::uint32_t LatestDictionary(const std::string& path);
std::vector<std::uint32_t> LatestTextures(const std::string& path);
// Whether the dictionary or texture was destroyed.
bool Destroyed(std::uint32_t object);

// The texture a sprite holds (a sprite routine's ECX); 0 for a sprite
// outside readable memory.
std::uint32_t HeldTexture(std::uint32_t sprite);
// A dictionary that a test's own TexDictionaryLoad behaviour loaded fresh,
// with its textures: tracked like the double's own from then on.
void TrackDictionary(std::uint32_t dictionary, const std::vector<std::uint32_t>& textures);
// Fails the test if `dictionary` was destroyed; `use` says by what.
void ExpectLiveDictionary(std::uint32_t dictionary, const std::string& use);
// Fails the test if `texture` was destroyed; `use` says by what.
void ExpectUsableTexture(std::uint32_t texture, const std::string& use);

// Every SpriteDraw since the reset: the sprite and the texture it held.
struct SpriteDrawing {
  std::uint32_t sprite;
  std::uint32_t texture;
};
const std::vector<SpriteDrawing>& SpriteDrawings();

// Calls a visitor the plug-in handed to TexDictionaryForEach, through the
// plug-in's own type; false when it returns null (the visit stops there).
bool CallVisitor(std::uint32_t visitor, std::uint32_t texture, std::uint32_t user);

// A dictionary the test hands out from its own TexDictionaryLoad behaviour:
// the same object on every load, with that many textures (visited in the
// order of DictionaryTextures). Its destruction is not tracked.
std::uint32_t MakeTextureDictionary(int textureCount);
const std::vector<std::uint32_t>& DictionaryTextures(std::uint32_t dictionary);

}  // namespace testbed
