/*
 * Paints a scene in two stages: the frame's calls are recorded from the editor's two texts, then
 * drawn over a ground picture kept from earlier paintings. The tile marks of two paintings carry
 * the state between calls. Tiles marked last time get the ground back before the new calls are
 * drawn, and tiles marked by either painting become the changed rectangles. Decoded textures and
 * warning counts are kept until their bytes or text change. A failed recording returns before the
 * picture, boxes and marks are touched, so they still belong together.
 */
#include "scene_picture.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "config/settings_check.h"
#include "hud_scene.h"
#include "stand_in_art.h"

namespace studio {
namespace {

constexpr int kTile = 1 << preview::PaintedTiles::kShift;

// The pixels of a tile, within the picture.
PixelRect TileRect(const preview::Picture& picture, int column, int row) {
  // The last column and row are cut at the picture's edge: were kTile 16, column 6 of a picture
  // 100 wide would run from 96 to 100, not to 112.
  return {column * kTile, row * kTile, std::min(picture.width, (column + 1) * kTile),
          std::min(picture.height, (row + 1) * kTile)};
}

// Copies the pixels of the rectangle from one picture into another of its size.
void CopyRect(const preview::Picture& from, preview::Picture& to, const PixelRect& rect) {
  const auto rowBytes = static_cast<std::size_t>(from.width) * 4;
  const auto bytes = static_cast<std::size_t>(rect.x1 - rect.x0) * 4;
  for (int y = rect.y0; y < rect.y1; ++y) {
    // One offset serves both pictures, so they must have the same width.
    const std::size_t at = static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(rect.x0) * 4;
    std::memcpy(&to.rgba[at], &from.rgba[at], bytes);
  }
}

// The runs of tiles painted by either painting, a rectangle each row.
std::vector<PixelRect> PaintedRuns(const preview::Picture& picture, const preview::PaintedTiles& a,
                                   const preview::PaintedTiles& b) {
  std::vector<PixelRect> runs;
  // The marks of b are read with a's columns and rows, so both paintings must be of one size;
  // Paint comes here only when the size stayed the same.
  for (int row = 0; row < a.rows; ++row) {
    for (int column = 0; column < a.columns;) {
      const auto marked = [&](int c) {
        const auto at = static_cast<std::size_t>(row * a.columns + c);
        return a.marks[at] != 0 || b.marks[at] != 0;
      };
      if (!marked(column)) {
        ++column;
        continue;
      }
      // Neighbouring marked tiles join into one rectangle: marks in columns 2, 3 and 5 give one
      // for 2 to 3 and one for 5.
      int end = column;
      while (end < a.columns && marked(end)) ++end;
      PixelRect run = TileRect(picture, column, row);
      run.x1 = TileRect(picture, end - 1, row).x1;
      runs.push_back(run);
      column = end;
    }
  }
  return runs;
}

}  // namespace

ScenePainter::ScenePainter() : standIns_(preview::StandInTextures()) {}

bool ScenePainter::UseFont(std::vector<unsigned char> bytes) { return font_.Use(std::move(bytes)); }

void ScenePainter::UseDictionary(Dictionary dictionary, std::string bytes) {
  dictionaries_[static_cast<int>(dictionary)] = std::move(bytes);
  if (dictionary == Dictionary::Loading) {
    loadingDecoded_ = false;
  } else {
    // The slider and the background share one map, so new bytes for either make it stale. Decoding
    // waits until a menu scene is painted.
    menuDecoded_ = false;
  }
}

// The textures the preview gives the renderer for a scene of the group.
const preview::TextureMap& ScenePainter::TexturesOf(SceneGroup group) {
  if (group == SceneGroup::Menu && !menuDecoded_) {
    menuTextures_.clear();
    for (Dictionary dictionary : {Dictionary::Slider, Dictionary::Background}) {
      for (auto& texture : preview::DecodeTextures(DictionaryBytes(dictionary))) {
        // The background is decoded second, so its texture replaces a slider texture of the same
        // name.
        menuTextures_[texture.first] = std::move(texture.second);
      }
    }
    menuDecoded_ = true;
  }
  if (group == SceneGroup::Loading && !loadingDecoded_) {
    loadingTextures_ = preview::DecodeTextures(DictionaryBytes(Dictionary::Loading));
    loadingDecoded_ = true;
  }
  return group == SceneGroup::Hud ? standIns_ : group == SceneGroup::Menu ? menuTextures_ : loadingTextures_;
}

// What the preview counts in its note: the settings file's warnings, and the
// colour file's when the plug-in reads it (ENABLE_COLORS).
int ScenePainter::Warnings(const Editor& editor, bool colours) {
  static constexpr check::FileKind kKinds[kFileCount] = {check::FileKind::Settings, check::FileKind::Colours};
  static constexpr const char* kNames[kFileCount] = {"quillon.dat", "hudcolor.dat"};
  int count = 0;
  for (int file = 0; file < kFileCount; ++file) {
    const std::string& text = editor.Text(static_cast<File>(file));
    // An empty kept text may also mean that nothing was checked yet, so an empty file is checked
    // again at each call.
    if (checked_[file] != text || checked_[file].empty()) {
      checked_[file] = text;
      warnings_[file] = check::CheckText(kNames[file], kKinds[file], text).warnings;
    }
    // The colour file's count is kept up to date even while it is left out of the sum.
    if (file == 0 || colours) count += warnings_[file];
  }
  return count;
}

bool ScenePainter::Paint(const Scene& scene, const Editor& editor, int width, int height, bool outline,
                         std::string& error) {
  preview::SceneOptions options;
  options.scene = scene.scene;
  options.settings = editor.Text(File::Settings);
  options.colours = editor.Text(File::Colours);
  options.width = width;
  options.height = height;
  if (scene.group == SceneGroup::Menu) {
    options.menuPage = scene.number;
    options.sliderTextures = DictionaryBytes(Dictionary::Slider);
    options.backgroundTextures = DictionaryBytes(Dictionary::Background);
  } else if (scene.group == SceneGroup::Loading) {
    options.loadingPicture = scene.number;
    options.loadingTextures = DictionaryBytes(Dictionary::Loading);
  }
  error.clear();
  const std::vector<std::string> calls = preview::RecordHudFrame(options, error);
  if (!error.empty()) return false;

  preview::RenderOptions render;
  render.font = font_.loaded() ? &font_ : nullptr;
  render.outline = outline;
  render.backdrop = preview::ShowsHud(scene.scene);
  render.textures = &TexturesOf(scene.group);
  render.note = preview::CornerNote(options, {}, Warnings(editor, editor.Settings().values.ENABLE_COLORS));
  preview::Picture& ground = grounds_[render.backdrop ? 1 : 0];
  // The kept ground depends on backdrop and size alone: a change of outline, note or textures does
  // not repaint it.
  if (ground.width != width || ground.height != height) ground = preview::Ground(width, height, render);
  const bool whole = pictureGround_ != &ground || picture_.width != width || picture_.height != height;
  if (whole) {
    picture_ = ground;
    pictureGround_ = &ground;
  } else {
    // The ground again where the picture before painted.
    for (int row = 0; row < painted_.rows; ++row) {
      for (int column = 0; column < painted_.columns; ++column) {
        if (painted_.marks[static_cast<std::size_t>(row * painted_.columns + column)] != 0) {
          CopyRect(ground, picture_, TileRect(picture_, column, row));
        }
      }
    }
  }
  // The swap comes after the repair above, which needs the last painting's marks, and before
  // PaintFrame, which writes the new marks into the other buffer.
  std::swap(painted_, paintedBefore_);
  preview::PaintFrame(picture_, calls, render, &boxes_, &painted_);
  if (whole) {
    changed_.assign(1, PixelRect{0, 0, width, height});
  } else {
    changed_ = PaintedRuns(picture_, painted_, paintedBefore_);
  }
  return true;
}

}  // namespace studio
