// Paints a recorded HUD frame: the drawing calls the game double logged
// ("DrawFilledRect([x1 y1 x2 y2], (r,g,b,a))", "TextPrint(x, y, 'text')", ...),
// in order, into an RGBA picture of the frame's screen size.
//
//   - Filled and gradient rectangles in their colours (the gradient's four
//     colours at the top left, top right, bottom left and bottom right), with
//     alpha blending. A pixel belongs to a rectangle when its centre, at whole
//     coordinates as the game's renderer puts them, lies in [x1, x2) x [y1, y2).
//   - Sprites (SpriteDraw, SpriteDrawUv, SpriteDrawAt, SpriteDrawQuad) as
//     outlined boxes in their colour,
//     labelled with the sprite record's address.
//   - Texts at the recorded position, in the scale, alignment, wrap, colour
//     and background the text settings calls before them set, in a stand-in
//     font: the game's fonts are not available. One scale unit is 16 pixels
//     of line height, so that a text's size on screen is close to the game's.
//   - Textured quads (TexturedQuadDraw) as boxes labelled with the texture
//     (the raster of render state 1).
//   - What the preview adds itself: "PreviewArea([x1 y1 x2 y2], (r,g,b,a),
//     'label')", an outlined box with its label; "PreviewName(id, 'name')",
//     the name of a sprite record (0x...) or texture raster (decimal);
//     "PreviewTexture('name')", the texture the next sprite drawing holds;
//     "PreviewImage([x1 y1 x2 y2], 'name')", a texture over a rectangle as it
//     is. A sprite or textured quad is painted from `RenderOptions::textures`
//     with the texture it holds or, failing that, the texture of the name the
//     preview gave it (stretched over the rectangle, filtered linearly as
//     the game's renderer filters, tinted by the sprite's colour), else
//     drawn as a box with its name.
//   - "PreviewElement('id')" ... "PreviewElement('')" mark what one HUD
//     element draws; with `outline` the box round it is drawn with the keys
//     that move and scale it (outline_keys.h).
// Portable: no system calls besides reading the font and writing the file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace preview {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top, four bytes a pixel

  Picture() = default;
  Picture(int w, int h, std::uint32_t background);
  std::uint32_t At(int x, int y) const;  // 0xAABBGGRR
};

// A TrueType font for the texts; without one, texts are drawn as boxes.
class Font {
 public:
  bool Load(const std::string& path);
  bool Use(std::vector<unsigned char> bytes);  // the bytes of a font file
  bool loaded() const { return !data_.empty(); }
  const std::vector<unsigned char>& data() const { return data_; }

 private:
  std::vector<unsigned char> data_;
};

// A texture's pixels: straight alpha, R, G, B, A per pixel, rows from the
// top; sampled with linear filtering, clamped at its edges (as screen
// pictures are drawn) or wrapping round, along each axis.
struct TextureImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  bool clampU = true, clampV = true;
};

using TextureMap = std::map<std::string, TextureImage>;

struct RenderOptions {
  std::uint32_t background = 0xFF6B5A4A;  // 0xAABBGGRR: a muted blue-grey, unless `backdrop`
  bool backdrop = false;                  // the preview's street at dusk instead (stand_in_art.h)
  bool outline = false;                   // each marked element's box and keys
  const Font* font = nullptr;
  // Textures by name, for the sprites the log names one for; none when null.
  const TextureMap* textures = nullptr;
  std::string note;  // printed small in a corner where no element lies, if not empty
};

// The box round what a marked element drew, in pixels, within the screen.
struct ElementBox {
  std::string id;
  float x1, y1, x2, y2;  // left, top, right, bottom
};

// Which tiles of 32 x 32 pixels a painting wrote pixels in (the tiles of
// the picture's right and bottom edges may be smaller).
struct PaintedTiles {
  static constexpr int kShift = 5;  // 32 pixels
  int columns = 0, rows = 0;
  std::vector<std::uint8_t> marks;  // row by row, 1 where painted

  void Reset(int width, int height);  // none painted
  void Mark(int x, int y) {
    marks[static_cast<std::size_t>((y >> kShift) * columns + (x >> kShift))] = 1;
  }
};

// Where the outline labels and the corner note were painted, in pixels.
struct LabelPlaces {
  std::vector<ElementBox> labels;  // each outlined element's label, by the element's id
  ElementBox note{};               // the corner note's background (all 0 without a note)
};

// The picture of the calls: its ground (Ground), the calls painted over it (PaintFrame).
Picture RenderFrame(const std::vector<std::string>& calls, int width, int height, const RenderOptions& options);

// A picture of the frame's size with nothing drawn yet: the background
// colour, or the backdrop.
Picture Ground(int width, int height, const RenderOptions& options);
// Paints the calls over the ground in `picture`; the box of each marked
// element that drew something, in the order of the marks, into `boxes`, and
// the tiles it painted into `painted` (reset to the picture's size first),
// and where the labels and the note went into `places`, if they are given.
// The note goes where no element's box lies: the bottom right corner, else
// along the bottom edge, the top edge, the sides, its lines wrapped narrower
// if need be.
void PaintFrame(Picture& picture, const std::vector<std::string>& calls, const RenderOptions& options,
                std::vector<ElementBox>* boxes = nullptr, PaintedTiles* painted = nullptr,
                LabelPlaces* places = nullptr);

// Writes the picture as a PNG file; false if it cannot.
bool WritePng(const std::string& path, const Picture& picture);
// The bytes of the PNG file WritePng writes.
std::string EncodePng(const Picture& picture);

}  // namespace preview
