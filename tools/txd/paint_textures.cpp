// Paints Quillon's own textures with cairo and writes the three dictionaries
// the plug-in draws by number:
//   paint_textures OUTPUT_FOLDER
// writes menu_slider.txd, quillscs.txd and menu_background.txd there.
//
// Everything is drawn from code: shapes, gradients and one font read from its
// file. Random details come from a fixed-seed generator, so two runs give the
// same bytes.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "canvas.h"
#include "compress.h"
#include "txd.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// ---- Small drawing helpers ---------------------------------------------------

struct Colour {
  double r, g, b;
};
constexpr Colour Hex(std::uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}
void Source(cairo_t* cr, Colour c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }
void Stop(cairo_pattern_t* pattern, double at, Colour c, double alpha = 1.0) {
  cairo_pattern_add_color_stop_rgba(pattern, at, c.r, c.g, c.b, alpha);
}
void FillWith(cairo_t* cr, cairo_pattern_t* pattern) {
  cairo_set_source(cr, pattern);
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
}
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}
void VerticalGradient(cairo_t* cr, double x, double y, double w, double h, Colour top, double topAlpha,
                      Colour bottom, double bottomAlpha) {
  cairo_rectangle(cr, x, y, w, h);
  cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y, 0, y + h);
  Stop(pattern, 0, top, topAlpha);
  Stop(pattern, 1, bottom, bottomAlpha);
  FillWith(cr, pattern);
}
void Glow(cairo_t* cr, double x, double y, double radius, Colour c, double alpha) {
  cairo_arc(cr, x, y, radius, 0, 2 * kPi);
  cairo_pattern_t* pattern = cairo_pattern_create_radial(x, y, 0, x, y, radius);
  Stop(pattern, 0, c, alpha);
  Stop(pattern, 1, c, 0);
  FillWith(cr, pattern);
}
void CentredText(cairo_t* cr, const char* text, double x, double y, double size) {
  canvas::UseFont(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text, &extents);
  cairo_move_to(cr, x - extents.x_bearing - extents.width / 2, y);
  cairo_show_text(cr, text);
}

// A fixed-seed generator (xorshift32), so that details are the same every run.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed) {}
  double Next() {  // [0, 1)
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return (state_ >> 8) / 16777216.0;
  }
  double Between(double low, double high) { return low + (high - low) * Next(); }

 private:
  std::uint32_t state_;
};

constexpr Colour kNavy = Hex(0x0B1426);
constexpr Colour kDeepNavy = Hex(0x03060D);
constexpr Colour kAmber = Hex(0xF2A93B);
constexpr Colour kOrange = Hex(0xFF7A2F);
constexpr Colour kWhite = Hex(0xFFFFFF);
constexpr Colour kTeal = Hex(0x2BB3A7);

// The quill of the logo and the main menu panel: a feather leaning right,
// drawn in a box of `size` centred at (x, y).
void Quill(cairo_t* cr, double x, double y, double size, Colour vane, Colour shaft) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, kPi / 4);
  cairo_scale(cr, size / 100, size / 100);
  cairo_move_to(cr, 0, -46);
  cairo_curve_to(cr, 22, -30, 20, 10, 4, 34);
  cairo_line_to(cr, -4, 34);
  cairo_curve_to(cr, -20, 10, -22, -30, 0, -46);
  cairo_close_path(cr);
  Source(cr, vane);
  cairo_fill(cr);
  // notches in the vane
  Source(cr, kNavy, 0.9);
  cairo_set_line_width(cr, 2.5);
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, side * 17, -12);
    cairo_line_to(cr, side * 8, -4);
    cairo_move_to(cr, side * 14, 10);
    cairo_line_to(cr, side * 6, 16);
  }
  cairo_stroke(cr);
  Source(cr, shaft);
  cairo_set_line_width(cr, 3);
  cairo_move_to(cr, 0, -40);
  cairo_line_to(cr, 0, 50);
  cairo_stroke(cr);
  cairo_move_to(cr, -3, 50);
  cairo_line_to(cr, 3, 50);
  cairo_line_to(cr, 0, 60);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_restore(cr);
}

// ---- menu_slider.txd ------------------------------------------------------------

void PaintKnob(cairo_t* cr, double w, double, int) {
  const double c = w / 2;
  Glow(cr, c, c + 2, c, kDeepNavy, 0.6);
  cairo_arc(cr, c, c, c - 6, 0, 2 * kPi);
  cairo_pattern_t* face = cairo_pattern_create_radial(c - 8, c - 10, 2, c, c, c - 6);
  Stop(face, 0, kWhite);
  Stop(face, 1, Hex(0xB9C0CF));
  cairo_set_source(cr, face);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(face);
  Source(cr, Hex(0x1A2238));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_arc(cr, c, c, 7, 0, 2 * kPi);
  Source(cr, kAmber);
  cairo_fill(cr);
}

// Track and fill share the bar's shape, so that the fill sits in the track.
void BarShape(cairo_t* cr, double w, double h, double inset) {
  RoundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, (h - 2 * inset) / 2);
}

void PaintTrack(cairo_t* cr, double w, double h, int) {
  BarShape(cr, w, h, 2);
  cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, h);
  Stop(body, 0, kDeepNavy, 0.85);
  Stop(body, 1, kNavy, 0.75);
  cairo_set_source(cr, body);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(body);
  Source(cr, kWhite, 0.35);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

void PaintFill(cairo_t* cr, double w, double h, int) {
  BarShape(cr, w, h, 6);
  cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, w, 0);
  Stop(body, 0, kAmber);
  Stop(body, 1, kOrange);
  FillWith(cr, body);
  RoundedRect(cr, 12, 8, w - 24, (h - 16) / 2, (h - 16) / 4);
  Source(cr, kWhite, 0.28);
  cairo_fill(cr);
}

// ---- quillscs.txd: loading pictures -------------------------------------------------

// A hill line across the picture: the sum of a few sines around `base`.
void Ridge(cairo_t* cr, double w, double h, double base, double amplitude, std::uint32_t seed, bool peaks,
           Colour top, Colour bottom) {
  Random random(seed);
  double phase[3], frequency[3];
  for (int i = 0; i < 3; ++i) {
    phase[i] = random.Between(0, 2 * kPi);
    frequency[i] = random.Between(1.0, 2.5) * (i + 1);
  }
  cairo_move_to(cr, 0, h);
  for (int step = 0; step <= 160; ++step) {
    const double x = w * step / 160;
    double y = 0;
    for (int i = 0; i < 3; ++i) {
      const double wave = std::sin(phase[i] + frequency[i] * 2 * kPi * x / w);
      y += (peaks ? 1 - std::fabs(wave) * 2 : wave) / (i + 1);
    }
    cairo_line_to(cr, x, base - amplitude * y);
  }
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  cairo_pattern_t* pattern = cairo_pattern_create_linear(0, base - amplitude * 1.8, 0, h);
  Stop(pattern, 0, top);
  Stop(pattern, 1, bottom);
  FillWith(cr, pattern);
}

void Stars(cairo_t* cr, double w, double h, std::uint32_t seed) {
  Random random(seed);
  for (int i = 0; i < 140; ++i) {
    const double x = random.Between(0, w), y = random.Between(0, h);
    const double r = random.Between(0.8, 2.4);
    Source(cr, kWhite, random.Between(0.3, 0.9));
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_fill(cr);
  }
}

void Skyline(cairo_t* cr, double w, double ground, std::uint32_t seed, Colour body, Colour window) {
  Random random(seed);
  for (double x = -20; x < w;) {
    const double bw = random.Between(50, 130), bh = random.Between(90, 380);
    Source(cr, body);
    cairo_rectangle(cr, x, ground - bh, bw, bh + 2);
    cairo_fill(cr);
    if (random.Next() < 0.3) {  // a mast
      cairo_rectangle(cr, x + bw / 2 - 2, ground - bh - 40, 4, 40);
      cairo_fill(cr);
    }
    for (double wy = ground - bh + 14; wy < ground - 12; wy += 20) {
      for (double wx = x + 10; wx < x + bw - 14; wx += 16) {
        if (random.Next() < 0.35) {
          Source(cr, window, random.Between(0.5, 0.95));
          cairo_rectangle(cr, wx, wy, 7, 10);
          cairo_fill(cr);
        }
      }
    }
    x += bw + random.Between(2, 14);
  }
}

void Sea(cairo_t* cr, double w, double h, double horizon, Colour top, Colour bottom, double sunX, Colour glint) {
  VerticalGradient(cr, 0, horizon, w, h - horizon, top, 1, bottom, 1);
  Random random(77);
  for (double y = horizon + 6; y < h; y += 9 + (y - horizon) * 0.05) {
    const double spread = 40 + (y - horizon) * 0.9;
    const double length = random.Between(0.3, 1.0) * spread;
    Source(cr, glint, 0.55 * (1 - (y - horizon) / (h - horizon)) + 0.1);
    cairo_rectangle(cr, sunX - length / 2 + random.Between(-20, 20), y, length, 3);
    cairo_fill(cr);
  }
}

void Palm(cairo_t* cr, double x, double ground, double height, double lean, Colour c) {
  const double topX = x + lean, topY = ground - height;
  Source(cr, c);
  cairo_set_line_width(cr, 14);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, x, ground);
  cairo_curve_to(cr, x, ground - height * 0.5, topX - lean * 0.2, topY + height * 0.2, topX, topY);
  cairo_stroke(cr);
  for (int i = 0; i < 7; ++i) {
    const double angle = -kPi + i * kPi / 6 + 0.15;
    const double ex = topX + std::cos(angle) * 150, ey = topY + std::sin(angle) * 60 + 55;
    cairo_move_to(cr, topX, topY);
    cairo_curve_to(cr, topX + std::cos(angle) * 80, topY + std::sin(angle) * 70 - 10, ex, ey - 30, ex, ey);
    cairo_curve_to(cr, ex - std::cos(angle) * 30, ey - 40, topX + std::cos(angle) * 50, topY + std::sin(angle) * 40,
                   topX, topY + 8);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
}

void Road(cairo_t* cr, double w, double h, double horizon, Colour asphalt, Colour line) {
  const double cx = w * 0.55;
  cairo_move_to(cr, cx - 6, horizon);
  cairo_line_to(cr, cx + 6, horizon);
  cairo_line_to(cr, cx + w * 0.45, h);
  cairo_line_to(cr, cx - w * 0.45, h);
  cairo_close_path(cr);
  Source(cr, asphalt);
  cairo_fill(cr);
  Source(cr, line, 0.9);
  for (double t = 0.04; t < 1; t += 0.12) {  // dashes grow towards the viewer
    const double y0 = horizon + (h - horizon) * t * t, y1 = horizon + (h - horizon) * (t + 0.06) * (t + 0.06);
    const double half0 = 1 + 10 * t, half1 = 1 + 10 * (t + 0.06);
    cairo_move_to(cr, cx - half0, y0);
    cairo_line_to(cr, cx + half0, y0);
    cairo_line_to(cr, cx + half1, y1);
    cairo_line_to(cr, cx - half1, y1);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
}

void Bridge(cairo_t* cr, double w, double deck, Colour c) {
  Source(cr, c);
  cairo_rectangle(cr, 0, deck, w, 14);
  cairo_fill(cr);
  const double towers[2] = {w * 0.3, w * 0.7};
  for (double tx : towers) {
    cairo_rectangle(cr, tx - 14, deck - 260, 28, 300);
    cairo_fill(cr);
  }
  cairo_set_line_width(cr, 5);
  cairo_move_to(cr, 0, deck - 150);
  cairo_curve_to(cr, w * 0.15, deck - 60, w * 0.25, deck - 220, towers[0], deck - 255);
  cairo_curve_to(cr, w * 0.45, deck - 20, w * 0.55, deck - 20, towers[1], deck - 255);
  cairo_curve_to(cr, w * 0.75, deck - 220, w * 0.85, deck - 60, w, deck - 150);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1.5);
  for (double x = 20; x < w; x += 40) {  // hangers up to the cable's rough height
    double cable;
    if (x < towers[0]) cable = deck - 150 + (x / towers[0]) * -105 + std::sin(x / towers[0] * kPi) * 60;
    else if (x < towers[1]) cable = deck - 255 + std::sin((x - towers[0]) / (towers[1] - towers[0]) * kPi) * 190;
    else cable = deck - 255 + ((x - towers[1]) / (w - towers[1])) * 105 + std::sin((x - towers[1]) / (w - towers[1]) * kPi) * 60;
    cairo_move_to(cr, x, deck);
    cairo_line_to(cr, x, cable);
  }
  cairo_stroke(cr);
}

void Clouds(cairo_t* cr, double w, double h, std::uint32_t seed) {
  Random random(seed);
  for (int i = 0; i < 9; ++i) {
    const double x = random.Between(0, w), y = random.Between(h * 0.05, h * 0.4);
    for (int puff = 0; puff < 5; ++puff) {
      Glow(cr, x + random.Between(-90, 90), y + random.Between(-20, 20), random.Between(50, 100), kWhite, 0.35);
    }
  }
}

void Wordmark(cairo_t* cr, double x, double y, double size, double alpha) {
  Source(cr, kWhite, alpha);
  CentredText(cr, "QUILLON", x, y, size);
}

// The six loading pictures, drawn in a 1600 x 900 frame (the screen's shape).
void PaintLoading(cairo_t* cr, double w, double h, int scene) {
  const double horizon = h * 0.62;
  const double sky = horizon + 80;  // the sky runs on behind the low ground
  Source(cr, kDeepNavy);  // opaque everywhere, also where shapes meet
  cairo_paint(cr);
  switch (scene) {
    case 0: {  // sunset over the coast
      VerticalGradient(cr, 0, 0, w, sky, Hex(0x2B1B4D), 1, Hex(0xFF8C42), 1);
      Glow(cr, w * 0.62, horizon - 40, 420, Hex(0xFFC65C), 0.55);
      cairo_arc(cr, w * 0.62, horizon - 30, 110, 0, 2 * kPi);
      Source(cr, Hex(0xFFE08A));
      cairo_fill(cr);
      Ridge(cr, w, h, horizon + 5, 40, 11, false, Hex(0x6B2E5F), Hex(0x3A1A40));
      Sea(cr, w, h, horizon + 30, Hex(0x5A2A5E), Hex(0x140A24), w * 0.62, Hex(0xFFC65C));
      Palm(cr, w * 0.12, h + 10, 520, 90, Hex(0x0C0614));
      Palm(cr, w * 0.22, h + 10, 400, 130, Hex(0x0C0614));
      Palm(cr, w * 0.9, h + 10, 470, -110, Hex(0x0C0614));
      break;
    }
    case 1: {  // the city at night
      VerticalGradient(cr, 0, 0, w, h, Hex(0x050A1C), 1, Hex(0x1C2F5E), 1);
      Stars(cr, w, horizon, 21);
      Glow(cr, w * 0.2, h * 0.18, 160, Hex(0xCFE3FF), 0.35);
      cairo_arc(cr, w * 0.2, h * 0.18, 48, 0, 2 * kPi);
      Source(cr, Hex(0xEAF2FF));
      cairo_fill(cr);
      Skyline(cr, w, h * 0.8, 22, Hex(0x0E1630), Hex(0xFFD27A));
      Skyline(cr, w, h * 0.86, 23, Hex(0x070B18), Hex(0xFFB347));
      VerticalGradient(cr, 0, h * 0.86, w, h * 0.14, Hex(0x070B18), 1, Hex(0x020308), 1);
      break;
    }
    case 2: {  // the desert road
      VerticalGradient(cr, 0, 0, w, sky, Hex(0x3C7BC2), 1, Hex(0xF7D29A), 1);
      Glow(cr, w * 0.3, h * 0.2, 300, Hex(0xFFF2C4), 0.6);
      cairo_arc(cr, w * 0.3, h * 0.2, 70, 0, 2 * kPi);
      Source(cr, Hex(0xFFF8E0));
      cairo_fill(cr);
      Ridge(cr, w, h, horizon, 70, 31, false, Hex(0xB5653A), Hex(0x7A3B22));
      VerticalGradient(cr, 0, horizon, w, h - horizon, Hex(0xD9A066), 1, Hex(0x8E5430), 1);
      Road(cr, w, h, horizon, Hex(0x2E2A2E), Hex(0xFFE27A));
      break;
    }
    case 3: {  // mountains at dawn
      VerticalGradient(cr, 0, 0, w, h, Hex(0x4A6FA5), 1, Hex(0xF6B6A0), 1);
      Glow(cr, w * 0.5, horizon, 500, Hex(0xFFD9B0), 0.5);
      Ridge(cr, w, h, h * 0.45, 120, 41, true, Hex(0x7C86B8), Hex(0x5A6394));
      Ridge(cr, w, h, h * 0.58, 110, 42, true, Hex(0x4B5487), Hex(0x343B66));
      Ridge(cr, w, h, h * 0.74, 90, 43, true, Hex(0x262B4D), Hex(0x151933));
      VerticalGradient(cr, 0, h * 0.6, w, h * 0.4, kWhite, 0, Hex(0x151933), 0.6);
      break;
    }
    case 4: {  // the bay at dusk
      VerticalGradient(cr, 0, 0, w, sky, Hex(0x1E1147), 1, Hex(0xD9577A), 1);
      Stars(cr, w, h * 0.3, 51);
      Ridge(cr, w, h, horizon, 50, 52, false, Hex(0x3B1F4F), Hex(0x1D0F2B));
      Sea(cr, w, h, horizon + 20, Hex(0x3E2458), Hex(0x08051A), w * 0.5, Hex(0xF08AA8));
      Bridge(cr, w, horizon + 60, Hex(0x0A0612));
      break;
    }
    default: {  // green hills
      VerticalGradient(cr, 0, 0, w, sky, Hex(0x3A8FD9), 1, Hex(0xBFE3F5), 1);
      Clouds(cr, w, h, 61);
      Ridge(cr, w, h, horizon - 20, 60, 62, false, Hex(0x5FA25A), Hex(0x3B7A3D));
      Ridge(cr, w, h, horizon + 80, 70, 63, false, Hex(0x3F8A3E), Hex(0x24592A));
      Ridge(cr, w, h, horizon + 200, 60, 64, false, Hex(0x2C6B2E), Hex(0x123317));
      break;
    }
  }
  // A darker band along the bottom, under the loading bar, and the name.
  VerticalGradient(cr, 0, h * 0.82, w, h * 0.18, kDeepNavy, 0, kDeepNavy, 0.75);
  Wordmark(cr, w - 170, 70, 44, 0.7);
}

// The emblem in its ring. The ring lies wholly inside the frame, its outer
// edge a quarter of a unit within the sides, so that the sides do not cut it
// flat and its flattest stretches run along the texels' edges.
void PaintLogo(cairo_t* cr, double w, double, int) {
  const double c = w / 2;
  cairo_arc(cr, c, c, c - 6, 0, 2 * kPi);
  cairo_pattern_t* disc = cairo_pattern_create_radial(c, c * 0.8, 10, c, c, c - 6);
  Stop(disc, 0, Hex(0x1F2F55));
  Stop(disc, 1, kNavy);
  cairo_set_source(cr, disc);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(disc);
  Source(cr, kAmber);
  cairo_set_line_width(cr, w * 0.045);
  cairo_stroke(cr);
  cairo_arc(cr, c, c, c * 0.78, 0, 2 * kPi);
  Source(cr, kAmber, 0.35);
  cairo_set_line_width(cr, w * 0.012);
  cairo_stroke(cr);
  Quill(cr, c, c, w * 0.62, kWhite, kAmber);
}

// Full screen behind white text: dark everywhere, with faint bands.
void PaintNotice(cairo_t* cr, double w, double h, int) {
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_pattern_t* base = cairo_pattern_create_linear(0, 0, w, h);
  Stop(base, 0, Hex(0x0D1730));
  Stop(base, 1, kDeepNavy);
  FillWith(cr, base);
  Source(cr, kWhite, 0.035);
  for (int i = 0; i < 6; ++i) {
    const double x = w * 0.35 + i * 190;
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x + 90, 0);
    cairo_line_to(cr, x + 90 - h * 0.6, h);
    cairo_line_to(cr, x - h * 0.6, h);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  VerticalGradient(cr, 0, h - 6, w, 3, kAmber, 0.5, kAmber, 0.5);
  Glow(cr, w * 0.85, h * 0.15, 380, kTeal, 0.08);
}

// ---- menu_background.txd ------------------------------------------------------------

// The drifting picture: soft lights over navy (1300 x 1000, the shape it is drawn at).
void PaintDrift(cairo_t* cr, double w, double h, int) {
  VerticalGradient(cr, 0, 0, w, h, Hex(0x13244A), 1, Hex(0x070D1C), 1);
  Random random(91);
  const Colour lights[3] = {kTeal, kAmber, Hex(0xC0508A)};
  for (int i = 0; i < 24; ++i) {
    Glow(cr, random.Between(0, w), random.Between(0, h), random.Between(60, 260), lights[i % 3],
         random.Between(0.25, 0.6));
  }
  Source(cr, kWhite, 0.06);
  cairo_set_line_width(cr, 18);
  for (int i = 0; i < 5; ++i) {
    const double x = random.Between(0, w);
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x - h * 0.7, h);
  }
  cairo_stroke(cr);
}

// The veil over the whole menu and the shade along the map's bottom edge:
// light at the top, dark at the bottom, so white text reads on it.
void PaintOverlay(cairo_t* cr, double w, double h, int) {
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_pattern_t* veil = cairo_pattern_create_linear(0, 0, 0, h);
  Stop(veil, 0, Hex(0x0A1328), 0.30);
  Stop(veil, 0.55, Hex(0x070E1E), 0.70);
  Stop(veil, 1, Hex(0x03060D), 0.92);
  FillWith(cr, veil);
}

using Emblem = void (*)(cairo_t* cr, double x, double y, double r, Colour accent);

void EmblemQuill(cairo_t* cr, double x, double y, double r, Colour accent) { Quill(cr, x, y, r * 2.2, kWhite, accent); }

void EmblemGear(cairo_t* cr, double x, double y, double r, Colour accent) {
  Source(cr, kWhite);
  const int teeth = 10;
  for (int i = 0; i < teeth * 2; ++i) {
    const double a0 = i * kPi / teeth, a1 = (i + 1) * kPi / teeth;
    const double radius = i % 2 == 0 ? r : r * 0.8;
    cairo_arc(cr, x, y, radius, a0, a1);
  }
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_arc(cr, x, y, r * 0.35, 0, 2 * kPi);
  Source(cr, accent);
  cairo_fill(cr);
}

void EmblemPlay(cairo_t* cr, double x, double y, double r, Colour accent) {
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  Source(cr, kWhite);
  cairo_set_line_width(cr, r * 0.12);
  cairo_stroke(cr);
  cairo_move_to(cr, x - r * 0.35, y - r * 0.5);
  cairo_line_to(cr, x + r * 0.55, y);
  cairo_line_to(cr, x - r * 0.35, y + r * 0.5);
  cairo_close_path(cr);
  Source(cr, accent);
  cairo_fill(cr);
}

void EmblemCompass(cairo_t* cr, double x, double y, double r, Colour accent) {
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  Source(cr, kWhite);
  cairo_set_line_width(cr, r * 0.1);
  cairo_stroke(cr);
  for (int i = 0; i < 4; ++i) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, i * kPi / 2);
    cairo_move_to(cr, 0, -r * 0.85);
    cairo_line_to(cr, r * 0.16, 0);
    cairo_line_to(cr, -r * 0.16, 0);
    cairo_close_path(cr);
    Source(cr, i == 0 ? accent : kWhite);
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

void EmblemGlobe(cairo_t* cr, double x, double y, double r, Colour accent) {
  Source(cr, kWhite);
  cairo_set_line_width(cr, r * 0.08);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  cairo_stroke(cr);
  for (double squeeze : {0.45, 0.0}) {  // meridians
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, squeeze == 0.0 ? 0.02 : squeeze, 1);
    cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_stroke(cr);
  }
  for (double lat : {-0.5, 0.0, 0.5}) {
    const double half = r * std::sqrt(1 - lat * lat);
    cairo_move_to(cr, x - half, y + lat * r);
    cairo_line_to(cr, x + half, y + lat * r);
  }
  cairo_stroke(cr);
  Glow(cr, x + r * 0.3, y - r * 0.3, r * 0.5, accent, 0.8);
}

void EmblemDocument(cairo_t* cr, double x, double y, double r, Colour accent) {
  RoundedRect(cr, x - r * 0.7, y - r, r * 1.4, r * 2, r * 0.12);
  Source(cr, kWhite);
  cairo_set_line_width(cr, r * 0.1);
  cairo_stroke(cr);
  for (int i = 0; i < 5; ++i) {
    cairo_rectangle(cr, x - r * 0.45, y - r * 0.62 + i * r * 0.3, (i == 4 ? 0.5 : 0.9) * r, r * 0.1);
  }
  Source(cr, accent);
  cairo_fill(cr);
}

void EmblemDiamonds(cairo_t* cr, double x, double y, double r, Colour accent) {
  for (int i = 0; i < 3; ++i) {
    const double s = r * (1.0 - i * 0.3);
    cairo_move_to(cr, x, y - s);
    cairo_line_to(cr, x + s, y);
    cairo_line_to(cr, x, y + s);
    cairo_line_to(cr, x - s, y);
    cairo_close_path(cr);
    Source(cr, i == 1 ? accent : kWhite, i == 2 ? 1.0 : 0.9);
    cairo_set_line_width(cr, r * 0.08);
    if (i == 2) cairo_fill(cr);
    else cairo_stroke(cr);
  }
}

struct PanelStyle {
  Colour accent;
  Emblem emblem;
};
constexpr PanelStyle kPanels[] = {
    {kAmber, EmblemQuill},          // 0 main menu
    {kTeal, EmblemGear},            // 1 options
    {Hex(0x8C9BD9), EmblemDiamonds},  // 2 any other page
    {Hex(0x6BD16B), EmblemPlay},    // 3 new game
    {kOrange, EmblemCompass},       // 4 game menu
    {Hex(0x4FA3F0), EmblemGlobe},   // 5 language
    {Hex(0xE0679A), EmblemDocument},  // 6 brief
};

// A point moved to the nearest texel corner, so that straight edges through
// it fall between texels: crisp, and cheap for the block packing.
void Snap(cairo_t* cr, double& x, double& y) {
  cairo_user_to_device(cr, &x, &y);
  x = std::round(x);
  y = std::round(y);
  cairo_device_to_user(cr, &x, &y);
}
void SnappedRect(cairo_t* cr, double x0, double y0, double x1, double y1) {
  Snap(cr, x0, y0);
  Snap(cr, x1, y1);
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
}
// The card of a panel, its straight sides on texel edges: inset from the
// frame's edges by `inset`.
void CardShape(cairo_t* cr, double w, double h, double inset, double radius) {
  double x0 = inset, y0 = inset, x1 = w - inset, y1 = h - inset;
  Snap(cr, x0, y0);
  Snap(cr, x1, y1);
  RoundedRect(cr, x0, y0, x1 - x0, y1 - y0, radius);
}

// A side panel, 375 x 837 units: a dark card with the page group's emblem.
void PaintPanel(cairo_t* cr, double w, double h, int style) {
  const PanelStyle& panel = kPanels[style];
  CardShape(cr, w, h, 6, 26);
  cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, h);
  Stop(body, 0, Hex(0x15203D), 0.92);
  Stop(body, 1, kDeepNavy, 0.92);
  FillWith(cr, body);
  // The rim: 3 units wide across the card's edge.
  CardShape(cr, w, h, 4.5, 27.5);
  CardShape(cr, w, h, 7.5, 24.5);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  Source(cr, panel.accent, 0.7);
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_save(cr);
  CardShape(cr, w, h, 6, 26);
  cairo_clip(cr);
  Glow(cr, w / 2, h * 0.33, w * 0.75, panel.accent, 0.35);
  SnappedRect(cr, 0, 0, w, 16);
  cairo_pattern_t* band = cairo_pattern_create_linear(0, 0, 0, 16);
  Stop(band, 0, panel.accent, 1);
  Stop(band, 1, panel.accent, 0.6);
  FillWith(cr, band);
  cairo_restore(cr);
  panel.emblem(cr, w / 2, h * 0.33, w * 0.28, panel.accent);
  Source(cr, panel.accent, 0.8);
  for (int i = 0; i < 3; ++i) {
    const double top = h * 0.62 + i * 34;
    SnappedRect(cr, w * 0.2, top, w * (0.8 - i * 0.15), top + 6);
  }
  cairo_fill(cr);
  Wordmark(cr, w / 2, h - 48, 40, 0.85);
}

void PaintUnused(cairo_t*, double, double, int) {}

// ---- The dictionaries ---------------------------------------------------------------

using Painter = void (*)(cairo_t* cr, double w, double h, int variant);

// What a texture is drawn as decides its addressing and how close its packed
// form must stay to the painted one (PSNR, see txd::Psnr): a screen picture
// fills the screen or more and is clamped at its edges; a sprite is drawn
// smaller; a badge is a sprite of an emblem's sharp shapes; a panel carries
// the menu's emblems and text, magnified.
enum class Use { Screen, Sprite, Badge, Panel };

struct UseRule {
  std::uint32_t filter;
  double goalDb;
};
UseRule RuleOf(Use use) {
  switch (use) {
    case Use::Screen: return {txd::kFilterLinearClamp, 38};
    case Use::Sprite: return {txd::kFilterLinearWrap, 38};
    case Use::Badge: return {txd::kFilterLinearWrap, 42};
    case Use::Panel: return {txd::kFilterLinearWrap, 42};
  }
  return {txd::kFilterLinearWrap, 42};
}

struct TextureSpec {
  unsigned number;  // the number the plug-in draws it by
  const char* name;
  std::uint16_t width, height;  // texture pixels
  double frameWidth, frameHeight;  // the shape it is drawn at, in which it is painted
  Painter paint;
  int variant;
  Use use;
};

struct DictionarySpec {
  const char* file;
  std::vector<TextureSpec> textures;
};

constexpr Use kScreen = Use::Screen;
constexpr Use kSprite = Use::Sprite;
constexpr Use kBadge = Use::Badge;
constexpr Use kPanel = Use::Panel;

const DictionarySpec kDictionaries[] = {
    {"menu_slider.txd",
     {
         {0, "slider_knob", 64, 64, 64, 64, PaintKnob, 0, kSprite},
         {1, "slider_fill", 256, 32, 530, 57, PaintFill, 0, kSprite},
         {2, "slider_track", 256, 32, 530, 57, PaintTrack, 0, kSprite},
     }},
    {"quillscs.txd",
     {
         {0, "loading_coast", 1024, 512, 1600, 900, PaintLoading, 0, kScreen},
         {1, "loading_city", 1024, 512, 1600, 900, PaintLoading, 1, kScreen},
         {2, "loading_desert", 1024, 512, 1600, 900, PaintLoading, 2, kScreen},
         {3, "loading_mountains", 1024, 512, 1600, 900, PaintLoading, 3, kScreen},
         {4, "loading_bay", 1024, 512, 1600, 900, PaintLoading, 4, kScreen},
         {5, "loading_hills", 1024, 512, 1600, 900, PaintLoading, 5, kScreen},
         {7, "logo", 256, 256, 256, 256, PaintLogo, 0, kBadge},
         {8, "notice_background", 1024, 512, 1600, 900, PaintNotice, 0, kScreen},
     }},
    {"menu_background.txd",
     {
         {0, "panel_main_menu", 256, 512, 375, 837, PaintPanel, 0, kPanel},
         {1, "panel_options", 256, 512, 375, 837, PaintPanel, 1, kPanel},
         {2, "panel_other", 256, 512, 375, 837, PaintPanel, 2, kPanel},
         {5, "panel_new_game", 256, 512, 375, 837, PaintPanel, 3, kPanel},
         {6, "panel_game_menu", 256, 512, 375, 837, PaintPanel, 4, kPanel},
         {7, "panel_language", 256, 512, 375, 837, PaintPanel, 5, kPanel},
         {8, "panel_brief", 256, 512, 375, 837, PaintPanel, 6, kPanel},
         {9, "background_drift", 256, 256, 1300, 1000, PaintDrift, 0, kScreen},
         {10, "background_overlay", 128, 128, 1600, 900, PaintOverlay, 0, kScreen},
     }},
};

// Numbers no one draws hold this, so that the numbers after them hold.
constexpr std::uint16_t kUnusedSide = 4;

// The goals of the figures the build prints.
constexpr std::size_t kTotalGoalBytes = 3000000;
// Linear filtering blends a transparent texel with its neighbours that show.
// Its colour is one of its block's four, which at a strong edge cannot always
// match theirs: up to 15 levels of luminance darker (the slider track's rim),
// blended in at most half and through the edge's own alpha.
constexpr int kFringeLevels = 15;

struct Painted {
  std::string name;
  std::uint16_t width, height;
  Use use;
  std::vector<std::uint8_t> bgra;  // as painted, transparent texels bled
  txd::Format packedFormat;        // the block format tried, and its PSNR
  double packedPsnr;
  txd::Format format;              // as stored
  std::vector<std::uint8_t> data;
};

bool Translucent(const std::vector<std::uint8_t>& bgra) {
  for (std::size_t i = 3; i < bgra.size(); i += 4) {
    if (bgra[i] != 255) return true;
  }
  return false;
}

// The texture as the game's driver hands it on.
std::vector<std::uint8_t> Decoded(txd::Format format, const std::vector<std::uint8_t>& data, std::uint16_t width,
                                  std::uint16_t height) {
  std::vector<std::uint8_t> out(std::size_t{width} * height * 4);
  txd::DecodeLevel(format, width, height, data.data(), data.size(), txd::Channels::Bgra, out.data(), out.size());
  return out;
}

// Packs the picture into blocks (DXT1 when opaque, DXT5 when not) and keeps
// that when it meets its goal; otherwise it is stored as painted.
void Store(Painted& p) {
  const bool translucent = Translucent(p.bgra);
  p.packedFormat = translucent ? txd::Format::Dxt5 : txd::Format::Dxt1;
  std::vector<std::uint8_t> packed(txd::LevelBytes(p.packedFormat, p.width, p.height));
  txd::Compress(p.packedFormat, p.bgra.data(), p.width, p.height, packed.data());
  p.packedPsnr = txd::Psnr(p.bgra.data(), Decoded(p.packedFormat, packed, p.width, p.height).data(),
                           std::size_t{p.width} * p.height, translucent);
  const bool packable = p.packedPsnr >= RuleOf(p.use).goalDb;
  p.format = packable ? p.packedFormat : txd::Format::A8R8G8B8;
  p.data = packable ? packed : p.bgra;
}

Painted Paint(const TextureSpec& spec) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, spec.width, spec.height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
  cairo_scale(cr, spec.width / spec.frameWidth, spec.height / spec.frameHeight);
  spec.paint(cr, spec.frameWidth, spec.frameHeight, spec.variant);
  cairo_destroy(cr);
  Painted painted{spec.name, spec.width, spec.height, spec.use, canvas::StraightPixels(surface),
                  txd::Format::Unknown, 0, txd::Format::Unknown, {}};
  cairo_surface_destroy(surface);
  txd::BleedTransparent(painted.bgra.data(), painted.width, painted.height);
  Store(painted);
  return painted;
}

struct Fringes {
  std::size_t count = 0;  // transparent texels visibly darker than what linear filtering blends them with
  double worst = 0;       // the most any transparent texel is darker, in levels of luminance
};

// A transparent texel against the mean of its 8 neighbours that show,
// weighted by their alpha, as decoded: what linear filtering blends it with.
Fringes DarkFringes(const Painted& p) {
  const std::vector<std::uint8_t> pixels = Decoded(p.format, p.data, p.width, p.height);
  auto luminance = [&pixels](std::size_t i) {  // thousandths of a level
    return 114.0 * pixels[i * 4] + 587.0 * pixels[i * 4 + 1] + 299.0 * pixels[i * 4 + 2];
  };
  Fringes fringes;
  for (std::size_t y = 0; y < p.height; ++y) {
    for (std::size_t x = 0; x < p.width; ++x) {
      const std::size_t at = y * p.width + x;
      if (pixels[at * 4 + 3] != 0) continue;
      double blended = 0, weight = 0;
      for (std::size_t ny = y > 0 ? y - 1 : 0; ny <= y + 1 && ny < p.height; ++ny) {
        for (std::size_t nx = x > 0 ? x - 1 : 0; nx <= x + 1 && nx < p.width; ++nx) {
          const std::size_t n = ny * p.width + nx;
          blended += pixels[n * 4 + 3] * luminance(n);
          weight += pixels[n * 4 + 3];
        }
      }
      if (weight == 0) continue;
      const double darker = (blended / weight - luminance(at)) / 1000.0;
      if (darker > kFringeLevels) ++fringes.count;
      if (darker > fringes.worst) fringes.worst = darker;
    }
  }
  return fringes;
}

struct Figures {
  std::size_t bytes = 0;
  std::size_t missedGoals = 0;
  Fringes fringes;
};

void Report(const Painted& p, std::size_t number, Figures& figures) {
  const UseRule rule = RuleOf(p.use);
  char psnr[16] = "exact";
  if (!std::isinf(p.packedPsnr)) std::snprintf(psnr, sizeof psnr, "%.1f dB", p.packedPsnr);
  std::printf("  %2zu %-19s %4u x %-4u %-4s %7zu bytes   %s %s (goal %.0f dB)", number, p.name.c_str(), p.width,
              p.height, txd::FormatName(p.format), p.data.size(), txd::FormatName(p.packedFormat), psnr, rule.goalDb);
  if (p.format != p.packedFormat) std::printf(": stays 8888");
  const Fringes fringes = DarkFringes(p);
  if (fringes.worst > 0) std::printf(", fringe %.1f", fringes.worst);
  if (fringes.count != 0) std::printf(", %zu dark fringe texels", fringes.count);
  std::printf("\n");
  figures.missedGoals += p.format != p.packedFormat ? 1 : 0;
  figures.fringes.count += fringes.count;
  if (fringes.worst > figures.fringes.worst) figures.fringes.worst = fringes.worst;
}

bool WriteDictionary(const DictionarySpec& spec, const std::string& folder, Figures& figures) {
  unsigned count = 0;
  for (const TextureSpec& texture : spec.textures) count = texture.number + 1 > count ? texture.number + 1 : count;
  // The game visits the file backwards: number n is file position count - 1 - n.
  std::vector<Painted> painted(count);
  for (unsigned number = 0; number < count; ++number) {
    painted[count - 1 - number] = Paint({number, "", kUnusedSide, kUnusedSide, 1, 1, PaintUnused, 0, kSprite});
    painted[count - 1 - number].name = "unused_" + std::to_string(number);
  }
  for (const TextureSpec& texture : spec.textures) painted[count - 1 - texture.number] = Paint(texture);

  std::vector<txd::Picture> pictures;
  for (const Painted& p : painted) {
    pictures.push_back({p.name.c_str(), p.width, p.height, p.data.data(), p.format, RuleOf(p.use).filter});
  }
  std::vector<std::uint8_t> file(txd::FileSize(pictures.data(), pictures.size()));
  const std::size_t written = txd::Write(pictures.data(), pictures.size(), file.data(), file.size());
  const std::string path = folder + "/" + spec.file;
  std::FILE* out = written != 0 ? std::fopen(path.c_str(), "wb") : nullptr;
  const bool ok = out != nullptr && std::fwrite(file.data(), 1, written, out) == written;
  if (out != nullptr && std::fclose(out) != 0) return false;
  if (!ok) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s: %zu bytes\n", spec.file, written);
  for (unsigned number = 0; number < count; ++number) Report(painted[count - 1 - number], number, figures);
  figures.bytes += written;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  if (canvas::BoldFace() == nullptr) return 1;
  Figures figures;
  for (const DictionarySpec& spec : kDictionaries) {
    if (!WriteDictionary(spec, argv[1], figures)) return 1;
  }
  std::printf("All three dictionaries: %zu bytes (goal: at most %zu)\n", figures.bytes, kTotalGoalBytes);
  std::printf("Textures kept in 8888 because packing missed their goal: %zu\n", figures.missedGoals);
  std::printf("Transparent texels more than %d levels darker than what filtering blends them with: %zu (goal: none; "
              "darkest %.1f)\n",
              kFringeLevels, figures.fringes.count, figures.fringes.worst);
  return 0;
}
