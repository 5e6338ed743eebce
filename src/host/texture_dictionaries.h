// The game's texture dictionaries: loading, visiting and destroying them, and
// the pool of the dictionaries the game's models use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/binding.h"
#include "host/sprites.h"

namespace host {

struct TexDictionary;  // a loaded texture dictionary

using TextureVisitor = Texture*(__cdecl*)(Texture* texture, void* user);

// A missing file or a bad one loads as a new empty dictionary.
inline constexpr Cdecl<0x5B3860, TexDictionary*(const char* path)> TexDictionaryLoad{};
inline constexpr Cdecl<0x7F3730, TexDictionary*(TexDictionary* dictionary, TextureVisitor visit, void* user)>
    TexDictionaryForEach{};
inline constexpr Cdecl<0x7F36A0, int(TexDictionary* dictionary)> TexDictionaryDestroy{};
inline constexpr Cdecl<0x734E50, Texture*(TexDictionary* dictionary, std::uint32_t key)> TexDictionaryFindByKey{};

// A texture's first field is its raster, the value render state 1 takes.
inline std::uintptr_t TextureRaster(const Texture* texture) {
  std::uint32_t raster;
  std::memcpy(&raster, texture, sizeof raster);
  return raster;
}

// ---- The models' dictionaries ---------------------------------------------------

// A model record: the name key of the model's name and the pool slot of its
// texture dictionary.
struct ModelRecord {
  std::uint8_t unknown00[0x04];
  std::uint32_t nameKey;  // 0x04
  std::uint8_t unknown08[0x0A - 0x08];
  std::uint16_t textureDictionary;  // 0x0A
};
static_assert(offsetof(ModelRecord, nameKey) == 0x04 && offsetof(ModelRecord, textureDictionary) == 0x0A,
              "the game's model record");

struct TexDictionaryPoolEntry {
  TexDictionary* dictionary;  // 0x00
  std::uint8_t unknown04[0x0C - 0x04];
};
static_assert(sizeof(TexDictionaryPoolEntry) == 0x0C, "12 bytes an entry");

// The pool of loaded texture dictionaries; a flag byte with its high bit set
// marks a free slot.
struct TexDictionaryPoolRecord {
  TexDictionaryPoolEntry* entries;  // 0x00
  std::uint8_t* flags;              // 0x04
};
static_assert(offsetof(TexDictionaryPoolRecord, flags) == 0x04, "the game's dictionary pool");

constexpr std::uint8_t kPoolSlotFree = 0x80;

inline constexpr Global<TexDictionaryPoolRecord*, 0xC8800C> TexDictionaryPool{};
// The model record of a model number; which side removes the argument no
// reference shows.
inline constexpr EitherCleanup<0x403DA0, Ecx::None, ModelRecord*(int model)> ModelInfoGet{};
// The name key of the key's name with `text` appended.
inline constexpr Cdecl<0x53CF70, std::uint32_t(std::uint32_t key, const char* text)> NameKeyAppend{};

}  // namespace host
