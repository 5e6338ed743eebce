#include "stand_in_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace preview {
namespace {

struct Rgba {
  float r, g, b, a;
};

// The art's own sine, cosine and length of a vector, from IEEE arithmetic
// alone (every operation correctly rounded), so that every build paints the
// same pixels: the C libraries' sinf, cosf and hypotf differ in the last
// place on some inputs (MinGW's and emscripten's do: a pixel of the backdrop
// came out one level apart at 2560 x 1440).
constexpr double kPi = 3.14159265358979323846;

double Sine(double x) {
  // To [-pi, pi], then to [-pi/2, pi/2], where sin(pi - x) = sin(x).
  x -= 2.0 * kPi * std::round(x / (2.0 * kPi));
  if (x > kPi / 2) x = kPi - x;
  if (x < -kPi / 2) x = -kPi - x;
  // The Taylor series to x^21 / 21!, nested: within 1e-16 there.
  const double x2 = x * x;
  double sum = 1.0;
  for (int n = 20; n >= 2; n -= 2) sum = 1.0 - x2 / static_cast<double>(n * (n + 1)) * sum;
  return x * sum;
}

float Sin(float v) { return static_cast<float>(Sine(static_cast<double>(v))); }
float Cos(float v) { return static_cast<float>(Sine(static_cast<double>(v) + kPi / 2)); }
float Hypot(float a, float b) {
  // The squares of floats are exact in double; the sum and the root are
  // rounded once each.
  const double x = static_cast<double>(a), y = static_cast<double>(b);
  return static_cast<float>(std::sqrt(x * x + y * y));
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Mix(float a, float b, float t) { return a + (b - a) * t; }
Rgba Mix(const Rgba& a, const Rgba& b, float t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
float Smooth(float edge0, float edge1, float v) {
  const float t = Clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

// A repeatable pseudo-random number in [0, 1) for whole coordinates.
float Hash(int a, int b = 0) {
  std::uint32_t h = static_cast<std::uint32_t>(a) * 0x9E3779B1u ^ static_cast<std::uint32_t>(b) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h >> 8) / 16777216.0f;
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

// A texture painted shape by shape, each a signed distance in texels
// (negative inside), blended source over with a one-texel soft edge.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w * h), Rgba{0, 0, 0, 0}) {}

  void Shape(const std::function<float(float, float)>& distance, Rgba colour) {
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        const float coverage = Clamp01(0.5f - distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
        if (coverage > 0.0f) Over(x, y, {colour.r, colour.g, colour.b, colour.a * coverage});
      }
    }
  }
  // Every texel by a function of its centre.
  void Each(const std::function<Rgba(float, float)>& paint) {
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) Over(x, y, paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
    }
  }

  TextureImage Image() const {
    TextureImage image;
    image.width = w_;
    image.height = h_;
    image.rgba.reserve(px_.size() * 4);
    for (const Rgba& p : px_) {
      for (float channel : {p.r, p.g, p.b, p.a}) image.rgba.push_back(Byte(channel));
    }
    return image;
  }

 private:
  void Over(int x, int y, Rgba c) {
    Rgba& p = px_[static_cast<std::size_t>(y * w_ + x)];
    const float a = c.a + p.a * (1.0f - c.a);
    if (a <= 0.0f) return;
    p = {(c.r * c.a + p.r * p.a * (1.0f - c.a)) / a, (c.g * c.a + p.g * p.a * (1.0f - c.a)) / a,
         (c.b * c.a + p.b * p.a * (1.0f - c.a)) / a, a};
  }
  int w_, h_;
  std::vector<Rgba> px_;
};

// Signed distances.
float Circle(float x, float y, float cx, float cy, float r) { return Hypot(x - cx, y - cy) - r; }
float Box(float x, float y, float x0, float y0, float x1, float y1, float round = 0.0f) {
  const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  const float hx = (x1 - x0) * 0.5f - round, hy = (y1 - y0) * 0.5f - round;
  const float dx = std::fabs(x - cx) - hx, dy = std::fabs(y - cy) - hy;
  return Hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - round;
}
// A box turned by `angle` (radians) about its centre.
float TurnedBox(float x, float y, float cx, float cy, float hw, float hh, float angle, float round = 0.0f) {
  const float c = Cos(angle), s = Sin(angle);
  const float lx = (x - cx) * c + (y - cy) * s, ly = -(x - cx) * s + (y - cy) * c;
  return Box(lx, ly, -hw, -hh, hw, hh, round);
}
// A triangle with corners given clockwise on screen (y down).
float Triangle(float x, float y, const float (&p)[6]) {
  float d = -1e9f;
  for (int i = 0; i < 3; ++i) {
    const float ax = p[2 * i], ay = p[2 * i + 1], bx = p[(2 * i + 2) % 6], by = p[(2 * i + 3) % 6];
    const float ex = bx - ax, ey = by - ay, length = Hypot(ex, ey);
    d = std::max(d, ((x - ax) * ey - (y - ay) * ex) / length);
  }
  return d;
}

const Rgba kOutline{0.05f, 0.05f, 0.06f, 1.0f};

// The map under the radar: a stretch of town by the sea, with a grid of
// streets, a highway and parks, cut round.
TextureImage RadarMap() {
  constexpr int kSize = 256;
  Canvas canvas(kSize, kSize);
  canvas.Each([](float x, float y) {
    const float u = x / kSize, v = y / kSize;
    Rgba land{0.62f, 0.64f, 0.52f, 1.0f};
    // Blocks of slightly different shades.
    const int bx = static_cast<int>(u * 8.0f), by = static_cast<int>(v * 8.0f);
    const float shade = Hash(bx, by);
    land = Mix(land, Rgba{0.55f, 0.57f, 0.47f, 1.0f}, shade);
    if (shade > 0.82f) land = Rgba{0.38f, 0.56f, 0.32f, 1.0f};  // a park
    // Streets between the blocks.
    const float gx = std::fabs(u * 8.0f - std::round(u * 8.0f)), gy = std::fabs(v * 8.0f - std::round(v * 8.0f));
    if (std::min(gx, gy) < 0.06f) land = Rgba{0.86f, 0.85f, 0.80f, 1.0f};
    // A highway across.
    if (std::fabs(v - (0.85f - 0.7f * u)) < 0.022f) land = Rgba{0.93f, 0.80f, 0.42f, 1.0f};
    // The sea along a curved shore.
    const float shore = 0.18f + 0.05f * Sin(v * 9.0f);
    if (u < shore) land = Mix(Rgba{0.30f, 0.45f, 0.62f, 1.0f}, Rgba{0.36f, 0.53f, 0.70f, 1.0f}, Clamp01((u - shore + 0.05f) * 20.0f));
    // Round, soft at the edge.
    const float d = Hypot(u - 0.5f, v - 0.5f) * 2.0f;
    land.a = 0.92f * (1.0f - Smooth(0.985f, 1.0f, d));
    return land;
  });
  return canvas.Image();
}

// One quarter of the ring round the radar: a dark band along the arc of
// radius 1 about the corner (1, 1).
TextureImage RadarRing() {
  constexpr int kSize = 128;
  Canvas canvas(kSize, kSize);
  const float r = kSize;
  canvas.Shape([r](float x, float y) { return std::fabs(Hypot(r - x, r - y) - r * 0.965f) - r * 0.035f; },
               Rgba{0.06f, 0.06f, 0.07f, 1.0f});
  canvas.Shape([r](float x, float y) { return std::fabs(Hypot(r - x, r - y) - r * 0.93f) - 0.6f; },
               Rgba{0.80f, 0.80f, 0.80f, 0.55f});
  return canvas.Image();
}

// The ring that tilts with an aircraft: a thin circle with a horizon line
// and its marks.
TextureImage AircraftRing() {
  constexpr int kSize = 256;
  Canvas canvas(kSize, kSize);
  const float c = kSize * 0.5f;
  canvas.Shape([c](float x, float y) { return std::fabs(Circle(x, y, c, c, c * 0.95f)) - 2.0f; },
               Rgba{0.92f, 0.92f, 0.92f, 0.85f});
  canvas.Shape([c](float x, float y) { return Box(x, y, 4, c - 1.5f, c * 0.55f, c + 1.5f); }, Rgba{0.92f, 0.92f, 0.92f, 0.85f});
  canvas.Shape([c](float x, float y) { return Box(x, y, c * 1.45f, c - 1.5f, 2 * c - 4, c + 1.5f); },
               Rgba{0.92f, 0.92f, 0.92f, 0.85f});
  canvas.Shape([c](float x, float y) { return Box(x, y, c - 2, c * 0.05f, c + 2, c * 0.22f); }, Rgba{0.92f, 0.92f, 0.92f, 0.85f});
  return canvas.Image();
}

TextureImage PlayerBlip() {
  Canvas canvas(32, 32);
  const float arrow[6] = {16, 3, 27, 28, 5, 28};
  const float inner[6] = {16, 8, 23, 25, 9, 25};
  canvas.Shape([&](float x, float y) { return Triangle(x, y, arrow); }, kOutline);
  canvas.Shape([&](float x, float y) { return Triangle(x, y, inner); }, Rgba{1.0f, 1.0f, 1.0f, 1.0f});
  return canvas.Image();
}

TextureImage NorthBlip() {
  Canvas canvas(32, 32);
  canvas.Shape([](float x, float y) { return Circle(x, y, 16, 16, 14); }, kOutline);
  canvas.Shape([](float x, float y) { return Circle(x, y, 16, 16, 11); }, Rgba{0.96f, 0.96f, 0.96f, 1.0f});
  // An N: two uprights and a diagonal.
  canvas.Shape([](float x, float y) { return Box(x, y, 10, 9, 13, 23); }, kOutline);
  canvas.Shape([](float x, float y) { return Box(x, y, 19, 9, 22, 23); }, kOutline);
  canvas.Shape([](float x, float y) { return TurnedBox(x, y, 16, 16, 1.6f, 8.0f, -0.47f); }, kOutline);
  return canvas.Image();
}

TextureImage MissionBlip() {
  Canvas canvas(32, 32);
  canvas.Shape([](float x, float y) { return Box(x, y, 6, 6, 26, 26, 2); }, kOutline);
  canvas.Shape([](float x, float y) { return Box(x, y, 9, 9, 23, 23, 1); }, Rgba{0.98f, 0.84f, 0.18f, 1.0f});
  return canvas.Image();
}

TextureImage ShopBlip() {
  Canvas canvas(32, 32);
  canvas.Shape([](float x, float y) { return Circle(x, y, 16, 16, 12); }, kOutline);
  canvas.Shape([](float x, float y) { return Circle(x, y, 16, 16, 9); }, Rgba{0.90f, 0.35f, 0.62f, 1.0f});
  canvas.Shape([](float x, float y) { return Box(x, y, 14, 10, 18, 22); }, Rgba{1.0f, 1.0f, 1.0f, 1.0f});
  return canvas.Image();
}

// A pistol seen from the side, pointing left, grey with a dark edge.
TextureImage PistolIcon() {
  Canvas canvas(128, 128);
  const Rgba metal{0.55f, 0.57f, 0.60f, 1.0f};
  auto pistol = [](float x, float y, float grow) {
    const float slide = Box(x, y, 18 - grow, 38 - grow, 108 + grow, 58 + grow, 3);
    const float grip = TurnedBox(x, y, 92, 80, 11 + grow, 26 + grow, -0.28f, 4);
    const float guard = std::fabs(Circle(x, y, 70, 60, 12)) - 2.5f - grow;
    const float guardCut = -Box(x, y, 50, 60, 90, 80);  // only its lower half
    return std::min({slide, grip, std::max(guard, -guardCut)});
  };
  canvas.Shape([&](float x, float y) { return pistol(x, y, 3.0f); }, kOutline);
  canvas.Shape([&](float x, float y) { return pistol(x, y, 0.0f); }, metal);
  canvas.Shape([](float x, float y) { return Box(x, y, 22, 41, 104, 45, 1); }, Rgba{0.78f, 0.80f, 0.84f, 1.0f});
  return canvas.Image();
}

// A clenched fist, knuckles up.
TextureImage FistIcon() {
  Canvas canvas(128, 128);
  const Rgba skin{0.80f, 0.62f, 0.48f, 1.0f};
  auto fist = [](float x, float y, float grow) {
    float d = Box(x, y, 26 - grow, 40 - grow, 100 + grow, 100 + grow, 16 + grow);
    for (int i = 0; i < 4; ++i) d = std::min(d, Circle(x, y, 36.0f + 18.0f * static_cast<float>(i), 40, 11 + grow));
    return std::min(d, TurnedBox(x, y, 30, 82, 10 + grow, 18 + grow, 0.5f, 8));
  };
  canvas.Shape([&](float x, float y) { return fist(x, y, 3.0f); }, kOutline);
  canvas.Shape([&](float x, float y) { return fist(x, y, 0.0f); }, skin);
  for (int i = 1; i < 4; ++i) {
    const float gap = 27.0f + 18.0f * static_cast<float>(i);
    canvas.Shape([gap](float x, float y) { return Box(x, y, gap - 1, 34, gap + 1, 66); }, Rgba{0.45f, 0.32f, 0.24f, 0.9f});
  }
  return canvas.Image();
}

}  // namespace

std::map<std::string, TextureImage> StandInTextures() {
  std::map<std::string, TextureImage> textures;
  textures[art::kRadarMap] = RadarMap();
  textures[art::kRadarRing] = RadarRing();
  textures[art::kAircraftRing] = AircraftRing();
  textures[art::kPlayerBlip] = PlayerBlip();
  textures[art::kNorthBlip] = NorthBlip();
  textures[art::kMissionBlip] = MissionBlip();
  textures[art::kShopBlip] = ShopBlip();
  textures[art::kPistolIcon] = PistolIcon();
  textures[art::kFistIcon] = FistIcon();
  return textures;
}

void PaintBackdrop(Picture& picture) {
  const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
  constexpr float kHorizon = 0.58f;
  constexpr float kDim = 0.62f;
  const Rgba skyTop{0.16f, 0.18f, 0.36f, 1}, skyLow{0.93f, 0.58f, 0.38f, 1};
  const Rgba hills{0.28f, 0.24f, 0.36f, 1}, building{0.13f, 0.12f, 0.18f, 1}, window{0.98f, 0.82f, 0.50f, 1};
  const Rgba asphalt{0.24f, 0.24f, 0.26f, 1}, pavement{0.45f, 0.42f, 0.40f, 1}, verge{0.33f, 0.36f, 0.24f, 1};
  for (int py = 0; py < picture.height; ++py) {
    const float y = (static_cast<float>(py) + 0.5f) / h;
    for (int px = 0; px < picture.width; ++px) {
      // Across in heights from the middle, so that the street stays upright at every aspect.
      const float x = (static_cast<float>(px) + 0.5f - w * 0.5f) / h;
      Rgba c;
      if (y < kHorizon) {
        c = Mix(skyTop, skyLow, Smooth(0.0f, kHorizon, y));
        const float sun = Hypot(x - 0.42f, (y - 0.44f) * 1.1f);
        c = Mix(c, Rgba{1.0f, 0.88f, 0.62f, 1}, Clamp01(Clamp01(1.0f - sun * 9.0f) + 0.35f * Clamp01(1.0f - sun * 2.5f)));
        const float hillTop = 0.50f + 0.025f * Sin(x * 6.0f + 1.3f) + 0.012f * Sin(x * 17.0f);
        if (y > hillTop) c = Mix(c, hills, 0.85f);
        // The skyline: blocks of towers with lit windows.
        const float column = (x + 50.0f) / 0.045f;
        const int block = static_cast<int>(column);
        const float top = kHorizon - 0.03f - 0.17f * Hash(block) * Hash(block, 7);
        const float inBlock = column - static_cast<float>(block);
        if (y > top && inBlock > 0.08f && inBlock < 0.92f) {
          c = building;
          const int wx = static_cast<int>(inBlock * 7.0f), wy = static_cast<int>((y - top) / 0.012f);
          const bool inWindow = std::fmod(inBlock * 7.0f, 1.0f) > 0.35f && std::fmod((y - top) / 0.012f, 1.0f) > 0.45f;
          if (inWindow && Hash(block * 13 + wx, wy) > 0.55f) c = Mix(building, window, 0.45f + 0.5f * Hash(wx, block));
        }
      } else {
        // The street towards the vanishing point in the middle of the horizon.
        const float depth = (y - kHorizon) / (1.0f - kHorizon);  // 0 far, 1 near
        const float half = 0.04f + 0.62f * depth;                   // the road's half width here
        const float across = x / half;
        if (std::fabs(across) < 1.0f) {
          c = asphalt;
          const float stripe = std::fmod(1.0f / (depth + 0.05f) * 1.6f, 1.0f);
          if (std::fabs(across) < 0.025f && stripe < 0.5f) c = Rgba{0.85f, 0.78f, 0.45f, 1};
          if (std::fabs(std::fabs(across) - 0.92f) < 0.015f) c = Rgba{0.80f, 0.80f, 0.78f, 1};
        } else if (std::fabs(across) < 1.35f) {
          c = pavement;
        } else {
          c = verge;
        }
        c = Mix(Rgba{0.55f, 0.42f, 0.38f, 1}, c, Smooth(0.0f, 0.25f, depth));  // haze in the distance
      }
      std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(py) * static_cast<std::size_t>(picture.width) +
                                       static_cast<std::size_t>(px)) * 4];
      p[0] = Byte(c.r * kDim);
      p[1] = Byte(c.g * kDim);
      p[2] = Byte(c.b * kDim);
      p[3] = 255;
    }
  }
}

}  // namespace preview
