/*
 * Backs the game double's dictionary load and visit routines with real files. A load reserves an
 * address in the double, parses the file and writes one record for each texture; a visit walks the
 * list kept under that address. The map from address to list is the state they share, so a visit
 * finds textures only under addresses that a load handed out.
 */
#include "testbed/texture_files.h"

#include <fstream>
#include <iterator>
#include <memory>

#include "testbed/routines_textures.h"
#include "txd.h"

namespace testbed {

void TextureFiles::Load(RoutineCall& call) { call.Return(Load(call.ArgText(0))); }

std::uint32_t TextureFiles::Load(const std::string& path) {
  GameDouble& game = Game();
  const std::uint32_t dictionary = game.Allocate(0x18);
  // Indexing creates the entry before the file is opened, so a failed load still leaves a known,
  // empty dictionary.
  std::vector<std::uint32_t>& textures = dictionaries_[dictionary];
  std::ifstream in(HostFilePath(path), std::ios::binary);
  if (!in.is_open()) {
    lastError_ = "cannot open " + path;
    return dictionary;
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto read = std::make_unique<txd::Dictionary>();
  const txd::ReadResult result = txd::Read(bytes.data(), bytes.size(), *read);
  if (result.error != txd::Error::None) {
    lastError_ = path + ": " + txd::ErrorText(result.error);
    return dictionary;
  }
  lastError_.clear();
  // Each texture goes to the head of the list as it is read.
  for (std::size_t i = 0; i < read->count; ++i) {
    const std::uint32_t texture = game.Allocate(kTextureSize);
    game.Write(texture + kNameOffset, read->textures[i].name, txd::kNameSize);
    // Textures a, b, c in the file end up as c, b, a.
    textures.insert(textures.begin(), texture);
  }
  TrackDictionary(dictionary, textures);
  return dictionary;
}

void TextureFiles::Visit(RoutineCall& call) {
  // Set first, so the result stands however the visit ends.
  call.Return(call.Arg(0));
  ExpectLiveDictionary(call.Arg(0), "TexDictionaryForEach");
  if (Destroyed(call.Arg(0))) return;
  for (std::uint32_t texture : dictionaries_[call.Arg(0)]) {
    if (!CallVisitor(call.Arg(1), texture, call.Arg(2))) break;
  }
}

std::string TextureFiles::TextureName(std::uint32_t texture) {
  if (texture == 0) return "(none)";
  const std::vector<std::uint8_t> name = Game().Bytes(texture + kNameOffset, txd::kNameSize);
  return std::string(reinterpret_cast<const char*>(name.data()));
}

}  // namespace testbed
