// The picture of a scene as quillon-preview paints it for the same files and
// size: the preview's scene (hud_scene.h) runs the plug-in's own element
// code in the game double, here on the portable host the program holds, and
// the preview's renderer paints the frame with its stand-in font, art and
// texts. What stays the same from one picture to the next is kept: the
// decoded textures, the painted ground of the size, the checker's count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame_renderer.h"
#include "scenes.h"
#include "settings_editor.h"

namespace studio {

// The texture dictionaries of the plug-in folder the scenes read.
enum class Dictionary : std::uint8_t { Slider, Background, Loading };
inline constexpr int kDictionaryCount = 3;
inline constexpr const char* kDictionaryNames[kDictionaryCount] = {"menu_slider.txd", "menu_background.txd",
                                                                  "quillscs.txd"};

// Pixels [x0, x1) x [y0, y1).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class ScenePainter {
 public:
  ScenePainter();

  bool UseFont(std::vector<unsigned char> bytes);
  void UseDictionary(Dictionary dictionary, std::string bytes);
  const std::string& DictionaryBytes(Dictionary dictionary) const { return dictionaries_[static_cast<int>(dictionary)]; }

  // Paints the scene with the editor's files now; false with `error` when
  // the plug-in cannot run.
  bool Paint(const Scene& scene, const Editor& editor, int width, int height, bool outline, std::string& error);

  const preview::Picture& picture() const { return picture_; }
  // What each element drew, from the last painting.
  const std::vector<preview::ElementBox>& boxes() const { return boxes_; }
  // Where the picture may differ from the one before: the tiles either
  // painted (the whole picture after a change of size or ground).
  const std::vector<PixelRect>& changed() const { return changed_; }

 private:
  const preview::TextureMap& TexturesOf(SceneGroup group);
  int Warnings(const Editor& editor, bool colours);

  preview::Font font_;
  std::string dictionaries_[kDictionaryCount];
  preview::TextureMap standIns_, menuTextures_, loadingTextures_;
  bool menuDecoded_ = false, loadingDecoded_ = false;
  // Each picture is its ground but for the tiles its calls painted: the
  // next starts from the ground again there.
  preview::Picture grounds_[2];  // without and with the backdrop
  const preview::Picture* pictureGround_ = nullptr;
  preview::Picture picture_;
  preview::PaintedTiles painted_, paintedBefore_;
  std::vector<preview::ElementBox> boxes_;
  std::vector<PixelRect> changed_;
  // The texts the checker last counted and their warnings.
  std::string checked_[kFileCount];
  int warnings_[kFileCount] = {};
};

}  // namespace studio
