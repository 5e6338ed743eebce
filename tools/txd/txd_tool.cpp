// Looks into texture dictionaries:
//   txd --list FILE...             every texture: number, name, size, format
//   txd --sheet OUT.png FILE...    a contact sheet of every texture, with its
//                                  number, name and size under it
// Numbers are the game's: its visiting order, the reverse of the file order.
#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "canvas.h"
#include "txd.h"

namespace {

// Keeps a file's raw bytes beside the dictionary parsed from them, because the textures' pixels
// point into that buffer. The bytes must stay unchanged for as long as the dictionary is used, and
// a copy of this struct would still point into the source's buffer.
struct LoadedFile {
  std::string path;
  std::vector<std::uint8_t> bytes;
  txd::Dictionary dictionary;
};

// Reports its own failures on stderr, so the caller needs only the false result to stop.
bool Load(const char* path, LoadedFile& file) {
  file.path = path;
  std::FILE* in = std::fopen(path, "rb");
  if (in == nullptr) {
    std::fprintf(stderr, "%s: cannot open\n", path);
    return false;
  }
  unsigned char buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) != 0;) {
    file.bytes.insert(file.bytes.end(), buffer, buffer + got);
  }
  std::fclose(in);
  // Parsing waits until the last byte is in: an insert can reallocate the vector, which would
  // leave the pixel pointers dangling.
  const txd::ReadResult result = txd::Read(file.bytes.data(), file.bytes.size(), file.dictionary);
  if (result.error != txd::Error::None) {
    std::fprintf(stderr, "%s: at byte %zu: %s\n", path, result.offset, txd::ErrorText(result.error));
    return false;
  }
  return true;
}

// Accepts both separators, so "a/b\c.txd" gives "c.txd"; a path with neither comes back whole.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void List(const LoadedFile& file) {
  std::printf("%s: %zu textures, %zu bytes\n", file.path.c_str(), file.dictionary.count, file.bytes.size());
  for (std::size_t n = 0; n < file.dictionary.count; ++n) {
    // The result is dereferenced unchecked because n stays below count, and null is returned only
    // past the end.
    const txd::Texture& t = *txd::TextureByNumber(file.dictionary, n);
    std::printf("%4zu  %-31s %5u x %-5u %-4s %s\n", n, t.name, t.width, t.height, txd::FormatName(t.format),
                t.flags & txd::kFlagAlpha ? "alpha" : "opaque");
  }
}

constexpr int kColumns = 6;
constexpr int kCellWidth = 160;
constexpr int kThumb = 140;
// The 44 units under the thumbnail hold two caption lines, with baselines 16 and 32 below it.
constexpr int kCellHeight = kThumb + 44;
constexpr int kHeading = 34;
constexpr int kMargin = 10;

// Shows through wherever a texture is transparent. Squares are 10 units wide and the clip trims
// the last ones: a width of 35 draws four columns and cuts the fourth in half.
void Checkerboard(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  for (int row = 0; row * 10 < h; ++row) {
    for (int column = 0; column * 10 < w; ++column) {
      const double shade = (row + column) % 2 == 0 ? 0.42 : 0.32;
      cairo_set_source_rgb(cr, shade, shade, shade);
      cairo_rectangle(cr, x + column * 10, y + row * 10, 10, 10);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

void Label(cairo_t* cr, const std::string& text, double x, double y, double size, double grey) {
  canvas::UseFont(cr, size);
  cairo_set_source_rgb(cr, grey, grey, grey);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

void DrawTexture(cairo_t* cr, const txd::Texture& t, double x, double y) {
  // The longer side is fitted to kThumb, enlarging small textures too. A 256 x 64 texture gets
  // scale 0.546875 and becomes 140 x 35, placed 10 units in and 52.5 down.
  const double scale = kThumb / static_cast<double>(t.width > t.height ? t.width : t.height);
  const double w = t.width * scale, h = t.height * scale;
  const double left = x + (kCellWidth - w) / 2, top = y + (kThumb - h) / 2;
  Checkerboard(cr, left, top, w, h);
  std::vector<std::uint8_t> pixels(txd::DecodedBytes(t));
  txd::Decode(t, txd::Channels::Bgra, pixels.data(), pixels.size());
  cairo_surface_t* image = canvas::SurfaceFromPixels(pixels.data(), t.width, t.height);
  cairo_save(cr);
  // Moving before scaling keeps left and top in sheet units; the source is set afterwards so that
  // its origin and size follow this transform.
  cairo_translate(cr, left, top);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, image, 0, 0);
  // The filter belongs to the current source pattern, so it has to be set after the source.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
}

// Works in two passes: the first adds up the height the image needs, the second draws with the
// same row arithmetic. A change to the layout must be made in both.
bool Sheet(const char* out, const std::vector<LoadedFile>& files) {
  if (canvas::BoldFace() == nullptr) return false;
  int height = kMargin;
  for (const LoadedFile& file : files) {
    // Rounds up to whole rows: 13 textures give (13 + 5) / 6 = 3 rows, 552 units plus the heading.
    height += kHeading + static_cast<int>((file.dictionary.count + kColumns - 1) / kColumns) * kCellHeight;
  }
  const int width = 2 * kMargin + kColumns * kCellWidth;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.1, 0.11, 0.13);
  cairo_paint(cr);
  double y = kMargin;
  for (const LoadedFile& file : files) {
    const std::string heading = "Quillon\\" + BaseName(file.path) + "   " + std::to_string(file.dictionary.count) +
                                " textures, " + std::to_string(file.bytes.size()) + " bytes";
    Label(cr, heading, kMargin, y + 22, 16, 0.95);
    y += kHeading;
    for (std::size_t n = 0; n < file.dictionary.count; ++n) {
      const txd::Texture& t = *txd::TextureByNumber(file.dictionary, n);
      // Remainder and integer quotient give column and row: number 8 lands in column 2, row 1, at
      // x = 330 and one cell height down.
      const double x = kMargin + static_cast<double>(n % kColumns) * kCellWidth;
      const double top = y + static_cast<double>(n / kColumns) * kCellHeight;
      DrawTexture(cr, t, x, top);
      Label(cr, std::to_string(n) + "  " + t.name, x + 6, top + kThumb + 16, 11, 0.9);
      Label(cr, std::to_string(t.width) + " x " + std::to_string(t.height) + "  " + txd::FormatName(t.format),
            x + 6, top + kThumb + 32, 10, 0.6);
    }
    y += static_cast<double>((file.dictionary.count + kColumns - 1) / kColumns) * kCellHeight;
  }
  cairo_destroy(cr);
  // Cairo keeps a failed surface creation as an error status, so that failure also surfaces here
  // as a failed write.
  const bool ok = cairo_surface_write_to_png(surface, out) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!ok) std::fprintf(stderr, "%s: cannot write\n", out);
  return ok;
}

// Status 2 marks a wrong command line, apart from the 1 for a failed load or sheet.
int Usage(const char* program) {
  std::fprintf(stderr, "usage: %s --list FILE...\n       %s --sheet OUT.png FILE...\n", program, program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage(argv[0]);
  const bool list = std::strcmp(argv[1], "--list") == 0;
  const bool sheet = std::strcmp(argv[1], "--sheet") == 0;
  // With --sheet, argument 2 is the output path, so files start at 3; "--sheet OUT.png" alone
  // therefore ends in the usage text.
  const int first = sheet ? 3 : 2;
  if ((!list && !sheet) || argc <= first) return Usage(argv[0]);
  std::vector<LoadedFile> files(static_cast<std::size_t>(argc - first));
  for (int i = first; i < argc; ++i) {
    // All files load before any output, so one bad file means no listing and no PNG.
    if (!Load(argv[i], files[static_cast<std::size_t>(i - first)])) return 1;
  }
  if (sheet) return Sheet(argv[2], files) ? 0 : 1;
  for (const LoadedFile& file : files) List(file);
  return 0;
}
