// The game's routines and globals that only the player panel and the radar
// use: weapon icons from the game's model and texture dictionaries, the
// panel's flashing and frame state, and the radar's quad sprite drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/host.h"
#include "core/host_textures.h"

namespace host {

// ---- Colours ----------------------------------------------------------------

// The colour of table entry `index` with its own alpha, written through `out`.
inline constexpr Method<0x58FEA0, Rgba*(HudColourTable*, Rgba* out, int index)> HudColourGetRgb{};

inline Rgba HudColourRgb(int index) {
  Rgba colour;
  HudColourGetRgb(HudColours.get(), &colour, index);
  return colour;
}

// ---- Weapon icons -----------------------------------------------------------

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
inline constexpr Cdecl<0x403DA0, ModelRecord*(int model)> ModelInfoGet{};
// The name key of the key's name with `text` appended.
inline constexpr Cdecl<0x53CF70, std::uint32_t(std::uint32_t key, const char* text)> NameKeyAppend{};
inline constexpr Cdecl<0x734E50, Texture*(TexDictionary* dictionary, std::uint32_t key)>
    TexDictionaryFindByKey{};

// A texture's first field is its raster, the value render state 1 takes.
inline std::uintptr_t TextureRaster(const Texture* texture) {
  std::uint32_t raster;
  std::memcpy(&raster, texture, sizeof raster);
  return raster;
}

// Draws the texture of render state 1 as a screen quad; every argument in a
// 32-bit slot of its own.
inline constexpr Cdecl<0x70D000, void(float centreX, float centreY, float depth, float halfWidth,
                                      float halfHeight, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                      std::int16_t intensity, float reciprocalDepth, std::uint8_t a,
                                      std::uint8_t flagU, std::uint8_t flagV)>
    TexturedQuadDraw{};

// The icon of a weapon without a model.
inline constexpr Global<Sprite, 0xBAB1FC> HudUnarmedIcon{};

// ---- Weapons and the panel's state -------------------------------------------

inline constexpr Method<0x5E6580, std::uint8_t(Character*)> CharacterWeaponSkillGet{};
inline constexpr Cdecl<0x43D1F0, bool()> RampageActive{};

// The HUD item that flashes; a flashing element is hidden in blinking frames.
inline constexpr Global<std::int16_t, 0xBAB1DC> HudFlashingItem{};
inline constexpr Global<std::uint32_t, 0xB7CB4C> FrameCounter{};

// ---- Radar ------------------------------------------------------------------

// The sprite's texture over four corners.
inline constexpr Method<0x728520, void(Sprite*, float x1, float y1, float x2, float y2, float x3, float y3,
                                       float x4, float y4, const Rgba* colour)>
    SpriteDrawQuad{};

}  // namespace host
