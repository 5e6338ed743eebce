// The plug-in's texture dictionaries: registered at start-up, loaded on the
// first request for one of their textures, released after more than 3000 ms
// without a request or whenever the game releases its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/sprites.h"
#include "host/texture_dictionaries.h"

namespace textures {

struct TextureDictionary {
  static constexpr std::size_t kMaxPath = 259;
  // The first 64 textures the game visits (numbers 0 to 63) are kept; a
  // dictionary file may hold more, which are never handed out. The plug-in
  // draws numbers up to 10.
  static constexpr std::size_t kMaxTextures = 64;

  char path[kMaxPath + 1];
  host::TexDictionary* handle;
  host::Texture* textures[kMaxTextures];  // in the order the game visits them
  std::size_t textureCount;
  std::uint32_t lastUse;  // MillisecondCounter at the last request
  bool enabled;
  bool toldEmpty;  // the log has said that it is missing or empty
};

extern TextureDictionary SliderDictionary;      // Quillon\menu_slider.txd
extern TextureDictionary LoadingDictionary;     // Quillon\quillscs.txd
extern TextureDictionary BackgroundDictionary;  // Quillon\menu_background.txd

// Registers the three dictionaries, in that order (start-up).
void RegisterTextureDictionaries();

// Stores the absolute path of `relativePath` in the plug-in folder, enables
// the record and appends it to the registry. A path longer than the record
// holds leaves the record disabled: it would name another file.
void RegisterTextureDictionary(TextureDictionary& record, const char* relativePath);

// Texture `number` of the record's dictionary, loading the dictionary when it
// is not loaded; null when the record is not enabled, the dictionary cannot
// be loaded or it has no such texture. (The game loads a missing file as an
// empty dictionary, which then hands out nothing until it is released.)
host::Texture* GetDictionaryTexture(TextureDictionary& record, std::size_t number);

// Each load and release is logged; a dictionary that is missing or holds no
// texture only once (until ReleaseDictionariesForReload).
void ReleaseAllDictionaries();
void ReleaseIdleDictionaries();

// The reload key: releases every loaded dictionary, so that an edited file is
// read at its next use, and lets the log tell of a missing one again.
void ReleaseDictionariesForReload();

}  // namespace textures
