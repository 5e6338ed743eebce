// The game's texture dictionaries and clocks, as the texture cache uses them.
#pragma once

#include <cstdint>

#include "core/host.h"

namespace host {

struct TexDictionary;  // a loaded texture dictionary
struct Texture;        // one texture of a dictionary

using TextureVisitor = Texture*(__cdecl*)(Texture* texture, void* user);

inline constexpr Cdecl<0x5B3860, TexDictionary*(const char* path)> TexDictionaryLoad{};
inline constexpr Cdecl<0x7F3730, TexDictionary*(TexDictionary* dictionary, TextureVisitor visit,
                                                void* user)>
    TexDictionaryForEach{};
inline constexpr Cdecl<0x7F36A0, int(TexDictionary* dictionary)> TexDictionaryDestroy{};

inline constexpr Global<std::uint32_t, 0xB7CB80> MillisecondCounter{};

}  // namespace host
