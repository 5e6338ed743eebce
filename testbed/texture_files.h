// Texture dictionary files in the double: the game's loader and visitor backed
// by the real files, read with the texture dictionary reader. Each texture
// becomes a texture record in the double's free space with its name where
// the game's texture keeps it; a dictionary is visited as the game visits
// one read from a file, last texture first.
//
//   game().On("TexDictionaryLoad", [this](RoutineCall& call) { files_.Load(call); });
//   game().On("TexDictionaryForEach", [this](RoutineCall& call) { files_.Visit(call); });
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "testbed/game_double.h"

namespace testbed {

class TextureFiles {
 public:
  static constexpr std::uint32_t kTextureSize = 0x58;
  static constexpr std::uint32_t kNameOffset = 0x10;  // 32 bytes, zero-terminated

  // TexDictionaryLoad(path): the file's dictionary. A file that is missing or
  // that the reader refuses gives an empty dictionary, as the game's loader
  // does; the reader's error is kept.
  void Load(RoutineCall& call);
  std::uint32_t Load(const std::string& path);
  // TexDictionaryForEach(dictionary, callback, user): the callback with each
  // texture, in the game's order, until it returns null; returns the dictionary.
  void Visit(RoutineCall& call);

  // The name stored in a texture record.
  static std::string TextureName(std::uint32_t texture);
  // The textures of a loaded dictionary, in the game's order.
  const std::vector<std::uint32_t>& Textures(std::uint32_t dictionary) { return dictionaries_[dictionary]; }
  const std::string& lastError() const { return lastError_; }

 private:
  std::map<std::uint32_t, std::vector<std::uint32_t>> dictionaries_;
  std::string lastError_;
};

}  // namespace testbed
