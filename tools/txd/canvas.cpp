/*
 * Supplies the one shared font face and moves pixels both ways between cairo image surfaces and
 * tightly packed B, G, R, A bytes. The face is created on first use, and UseFont sets that same
 * face on each context it is given. StraightPixels divides colour by alpha and SurfaceFromPixels
 * multiplies it in, so a round trip loses colour precision at low alpha and all colour at alpha 0.
 */
#include "canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstring>

namespace canvas {

cairo_font_face_t* BoldFace() {
  // Runs once: a failed load is remembered as null and not retried. The FreeType library and face
  // stay open because the cairo face keeps using them.
  static cairo_font_face_t* face = [] () -> cairo_font_face_t* {
    FT_Library library;
    FT_Face ftFace;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, QUILLON_FONT_FILE, 0, &ftFace) != 0) {
      std::fprintf(stderr, "cannot load the font %s (Debian package fonts-dejavu-core)\n", QUILLON_FONT_FILE);
      return nullptr;
    }
    return cairo_ft_font_face_create_for_ft_face(ftFace, 0);
  }();
  return face;
}

void UseFont(cairo_t* cr, double size) {
  cairo_set_font_face(cr, BoldFace());
  cairo_set_font_size(cr, size);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

std::vector<std::uint8_t> StraightPixels(cairo_surface_t* surface) {
  // Pending drawing must reach the image memory before it is read directly.
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  std::size_t o = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t pixel;
      std::memcpy(&pixel, data + y * stride + x * 4, 4);  // 0xAARRGGBB, premultiplied
      const std::uint32_t a = pixel >> 24;
      const std::uint32_t channels[3] = {pixel & 0xFF, (pixel >> 8) & 0xFF, (pixel >> 16) & 0xFF};
      for (std::uint32_t c : channels) {
        // Rounded division: colour 64 at alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 would
        // divide by zero, so its colour becomes 0.
        const std::uint32_t straight = a == 0 ? 0 : (c * 255 + a / 2) / a;
        out[o++] = static_cast<std::uint8_t>(straight > 255 ? 255 : straight);
      }
      out[o++] = static_cast<std::uint8_t>(a);
    }
  }
  return out;
}

// `bgra` must hold width * height * 4 bytes without row padding; the caller destroys the returned
// surface.
cairo_surface_t* SurfaceFromPixels(const std::uint8_t* bgra, int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  const int stride = cairo_image_surface_get_stride(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = bgra + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
      const std::uint32_t a = p[3];
      // Rounds to nearest: 128 at alpha 128 gives 16511 / 255 = 64, which StraightPixels turns
      // back into 128.
      auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      const std::uint32_t pixel = a << 24 | pre(p[2]) << 16 | pre(p[1]) << 8 | pre(p[0]);
      std::memcpy(data + y * stride + x * 4, &pixel, 4);
    }
  }
  // Tells cairo that the pixels changed behind its back, so it drops anything cached from them.
  cairo_surface_mark_dirty(surface);
  return surface;
}

}  // namespace canvas
