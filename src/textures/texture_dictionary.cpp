#include "textures/texture_dictionary.h"

#include <cstring>

#include "core/log.h"
#include "core/plugin_folder.h"
#include "host/clocks_and_screen.h"

namespace textures {

TextureDictionary SliderDictionary;
TextureDictionary LoadingDictionary;
TextureDictionary BackgroundDictionary;

namespace {

constexpr std::uint32_t kIdleReleaseMs = 3000;
// Room for 8 registered dictionaries; the plug-in registers three, and a
// registration beyond the room would leave its record out of both releases.
constexpr std::size_t kMaxDictionaries = 8;

TextureDictionary* g_registry[kMaxDictionaries];
std::size_t g_registered = 0;

host::Texture* __cdecl CollectTexture(host::Texture* texture, void* user) {
  auto* record = static_cast<TextureDictionary*>(user);
  if (record->textureCount < TextureDictionary::kMaxTextures) {
    record->textures[record->textureCount++] = texture;
  }
  return texture;
}

// The record's file as the log names it: inside the plug-in folder.
const char* Shown(const TextureDictionary& record) {
  const char* folder = core::PluginFolder();
  const std::size_t length = std::strlen(folder);
  return std::strncmp(record.path, folder, length) == 0 ? record.path + length : record.path;
}

// A missing or empty dictionary is told once; it comes and goes unseen.
void TellLoad(TextureDictionary& record) {
  if (record.textureCount > 0) {
    core::LogFormat("%s loaded: %u textures", Shown(record), static_cast<unsigned>(record.textureCount));
  } else if (!record.toldEmpty) {
    record.toldEmpty = true;
    core::LogFormat("%s is missing or holds no texture: its pictures are drawn without it", Shown(record));
  }
}

void Unload(TextureDictionary& record, const char* why) {
  if (record.textureCount > 0) core::LogFormat("%s released (%s)", Shown(record), why);
  host::TexDictionaryDestroy(record.handle);
  record.handle = nullptr;
  record.textureCount = 0;
}

}  // namespace

void RegisterTextureDictionaries() {
  RegisterTextureDictionary(SliderDictionary, "Quillon\\menu_slider.txd");
  RegisterTextureDictionary(LoadingDictionary, "Quillon\\quillscs.txd");
  RegisterTextureDictionary(BackgroundDictionary, "Quillon\\menu_background.txd");
}

void RegisterTextureDictionary(TextureDictionary& record, const char* relativePath) {
  record.handle = nullptr;
  record.textureCount = 0;
  record.toldEmpty = false;
  record.enabled = core::PluginPath(relativePath, record.path, sizeof record.path);
  if (g_registered < kMaxDictionaries) g_registry[g_registered++] = &record;
}

host::Texture* GetDictionaryTexture(TextureDictionary& record, std::size_t number) {
  if (!record.enabled) return nullptr;
  if (record.handle == nullptr) {
    record.handle = host::TexDictionaryLoad(record.path);
    if (record.handle != nullptr) {
      host::TexDictionaryForEach(record.handle, CollectTexture, &record);
    }
    record.lastUse = host::MillisecondCounter();
    TellLoad(record);
  }
  if (number < record.textureCount) {
    record.lastUse = host::MillisecondCounter();
    return record.textures[number];
  }
  return nullptr;
}

void ReleaseAllDictionaries() {
  for (std::size_t i = 0; i < g_registered; ++i) {
    if (g_registry[i]->handle != nullptr) Unload(*g_registry[i], "the game released its textures");
  }
}

void ReleaseDictionariesForReload() {
  for (std::size_t i = 0; i < g_registered; ++i) {
    TextureDictionary& record = *g_registry[i];
    if (record.handle != nullptr) Unload(record, "reload key: read again at its next use");
    record.toldEmpty = false;
  }
}

void ReleaseIdleDictionaries() {
  for (std::size_t i = 0; i < g_registered; ++i) {
    TextureDictionary& record = *g_registry[i];
    // The last use is stamped from MillisecondCounter, so idleness is measured
    // on that clock too: the game time can stand still or jump.
    if (host::MillisecondCounter() - record.lastUse > kIdleReleaseMs && record.handle != nullptr) {
      Unload(record, "not used for 3 s");
    }
  }
}

}  // namespace textures
