#include "frame_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>
#include <utility>

#include "outline_keys.h"
#include "stand_in_art.h"
#include "stb_image_write.h"
#include "stb_truetype.h"

namespace preview {
namespace {

struct Colour {
  int r = 255, g = 255, b = 255, a = 255;
};

struct Rect {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// ---- Reading the log's calls -------------------------------------------------------

struct ParsedCall {
  std::string name;
  std::vector<std::string> args;  // the arguments before the text, if any
  std::string text;               // the quoted text, if any
};

ParsedCall Parse(const std::string& call) {
  ParsedCall parsed;
  const std::size_t open = call.find('(');
  const std::size_t close = call.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return parsed;
  parsed.name = call.substr(0, open);
  std::string inner = call.substr(open + 1, close - open - 1);
  const std::size_t quote = inner.find('\'');
  if (quote != std::string::npos) {
    const std::size_t last = inner.rfind('\'');
    if (last > quote) parsed.text = inner.substr(quote + 1, last - quote - 1);
    inner = inner.substr(0, quote);
  }
  int depth = 0;
  std::string current;
  for (char c : inner) {
    if (c == '[' || c == '(') ++depth;
    if (c == ']' || c == ')') --depth;
    if (c == ',' && depth == 0) {
      parsed.args.push_back(current);
      current.clear();
      continue;
    }
    if (c == ' ' && current.empty()) continue;
    current += c;
  }
  if (!current.empty()) parsed.args.push_back(current);
  return parsed;
}

float Float(const std::vector<std::string>& args, std::size_t i, float fallback = 0.0f) {
  return i < args.size() ? std::strtof(args[i].c_str(), nullptr) : fallback;
}

int Int(const std::vector<std::string>& args, std::size_t i, int fallback = 0) {
  return i < args.size() ? static_cast<int>(std::strtol(args[i].c_str(), nullptr, 0)) : fallback;
}

bool ReadRect(const std::vector<std::string>& args, std::size_t i, Rect& rect) {
  if (i >= args.size() || args[i].empty() || args[i][0] != '[') return false;
  const char* p = args[i].c_str() + 1;
  char* end = nullptr;
  float v[4];
  for (float& value : v) {
    value = std::strtof(p, &end);
    if (end == p) return false;
    p = end;
  }
  rect = {v[0], v[1], v[2], v[3]};
  return true;
}

bool ReadColour(const std::vector<std::string>& args, std::size_t i, Colour& colour) {
  if (i >= args.size() || args[i].empty() || args[i][0] != '(') return false;
  const char* p = args[i].c_str() + 1;
  int v[4];
  for (int& value : v) {
    char* end = nullptr;
    value = static_cast<int>(std::strtol(p, &end, 10));
    if (end == p) return false;
    p = *end == ',' ? end + 1 : end;
  }
  colour = {v[0], v[1], v[2], v[3]};
  return true;
}

// ---- Painting -----------------------------------------------------------------------------

int Blend(int source, int target, int alpha) { return (source * alpha + target * (255 - alpha) + 127) / 255; }

// std::lround without the library call, exactly: halves away from zero (for
// values well inside the int range, as colour channels are).
int RoundHalfAway(float v) {
  const float whole = std::trunc(v);
  return static_cast<int>(std::fabs(v - whole) >= 0.5f ? whole + std::copysign(1.0f, v) : whole);
}

// Where a texture coordinate samples along one axis, as the game's linear
// filter takes it: the two texels round the point (texel centres at
// (i + 0.5) / size), clamped at the edges or wrapping round, and the weight
// of the second in 1/256 steps. Plain float arithmetic and a truncation, so
// that every build paints the same pixels.
struct TexelPair {
  int first, second, weight;
};

TexelPair Sampled(float coordinate, int size, bool clamp) {
  float inside = clamp ? std::clamp(coordinate, 0.0f, 1.0f) : coordinate - std::floor(coordinate);
  if (!(inside >= 0.0f && inside <= 1.0f)) inside = 0.0f;  // not a number, or too large to wrap
  const float at = inside * static_cast<float>(size) - 0.5f;
  const float below = std::floor(at);
  int first = static_cast<int>(below), second = first + 1;
  if (clamp) {
    first = std::max(first, 0);
    second = std::min(second, size - 1);
  } else {
    first = first < 0 ? size - 1 : first;
    second = second >= size ? 0 : second;
  }
  return {first, second, std::min(static_cast<int>((at - below) * 256.0f), 255)};
}

// Two channels of a texel, one in the low byte of each half of the word,
// mixed with the second's weight `w` of 256, rounded: both at once, with no
// carry from one half into the other (255 x 256 + 128 fits in 16 bits).
constexpr std::uint32_t kPairMask = 0x00FF00FFu;
std::uint32_t MixPairs(std::uint32_t first, std::uint32_t second, std::uint32_t w) {
  return ((first * (256 - w) + second * w + 0x00800080u) >> 8) & kPairMask;
}

std::uint32_t TexelAt(const std::uint8_t* row, int i) {
  std::uint32_t texel;  // R, G, B, A from the low byte up
  std::memcpy(&texel, row + 4 * i, 4);
  return texel;
}

// The texture's colour between the four texels round a point, each channel
// on its own (the texture's straight alpha is filtered like its colours):
// across each texel row, then between the rows, rounded after each. `top`
// and `bottom` are the two texel rows, `v` the weight of the lower one.
// R, G, B, A from the low byte up.
std::uint32_t Filtered(const std::uint8_t* top, const std::uint8_t* bottom, const TexelPair& u, int v) {
  const std::uint32_t a = TexelAt(top, u.first), b = TexelAt(top, u.second);
  const std::uint32_t c = TexelAt(bottom, u.first), d = TexelAt(bottom, u.second);
  const auto w = static_cast<std::uint32_t>(u.weight), h = static_cast<std::uint32_t>(v);
  const std::uint32_t redBlue = MixPairs(MixPairs(a & kPairMask, b & kPairMask, w),
                                         MixPairs(c & kPairMask, d & kPairMask, w), h);
  const std::uint32_t greenAlpha = MixPairs(MixPairs(a >> 8 & kPairMask, b >> 8 & kPairMask, w),
                                            MixPairs(c >> 8 & kPairMask, d >> 8 & kPairMask, w), h);
  return redBlue | greenAlpha << 8;
}

const std::uint8_t* TexelRow(const TextureImage& texture, int row) {
  return &texture.rgba[static_cast<std::size_t>(row) * static_cast<std::size_t>(texture.width) * 4];
}

// A texel (R, G, B, A from the low byte up) multiplied by the tint.
Colour Tinted(std::uint32_t texel, Colour tint) {
  const int r = static_cast<int>(texel & 0xFF), g = static_cast<int>(texel >> 8 & 0xFF);
  const int b = static_cast<int>(texel >> 16 & 0xFF), a = static_cast<int>(texel >> 24);
  if (tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255) return {r, g, b, a};  // the same, sooner
  return {r * tint.r / 255, g * tint.g / 255, b * tint.b / 255, a * tint.a / 255};
}

// Pixels [x0, x1) x [y0, y1).
struct Span {
  int x0, x1, y0, y1;
};

class Painter {
 public:
  Painter(Picture& picture, PaintedTiles* painted) : p_(picture), painted_(painted) {}

  void Blend(int x, int y, Colour c, int coverage = 255) {
    if (x < clip_.x0 || y < clip_.y0 || x >= clip_.x1 || y >= clip_.y1) return;
    const int alpha = std::clamp(c.a, 0, 255) * coverage / 255;
    if (alpha == 0) return;
    if (painted_ != nullptr) painted_->Mark(x, y);
    std::uint8_t* px = &p_.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p_.width) + static_cast<std::size_t>(x)) * 4];
    px[0] = static_cast<std::uint8_t>(preview::Blend(std::clamp(c.r, 0, 255), px[0], alpha));
    px[1] = static_cast<std::uint8_t>(preview::Blend(std::clamp(c.g, 0, 255), px[1], alpha));
    px[2] = static_cast<std::uint8_t>(preview::Blend(std::clamp(c.b, 0, 255), px[2], alpha));
    px[3] = 255;
  }

  // The pixels whose centres lie in [x1, x2) x [y1, y2), either way round.
  Span Cover(const Rect& r) const {
    const float left = std::min(r.x1, r.x2), right = std::max(r.x1, r.x2);
    const float top = std::min(r.y1, r.y2), bottom = std::max(r.y1, r.y2);
    auto edge = [](float v, int limit) {
      const float c = std::ceil(v);
      return c < 0.0f ? 0 : c > static_cast<float>(limit) ? limit : static_cast<int>(c);
    };
    return {edge(left, p_.width), edge(right, p_.width), edge(top, p_.height), edge(bottom, p_.height)};
  }

  void Fill(const Rect& r, Colour c) {
    const Span s = Cover(r);
    for (int y = s.y0; y < s.y1; ++y) {
      for (int x = s.x0; x < s.x1; ++x) Blend(x, y, c);
    }
  }

  void Gradient(const Rect& r, const Colour corners[4]) {
    const Span s = Cover(r);
    const float w = r.x2 - r.x1, h = r.y2 - r.y1;
    // Along a column the top and bottom colours stay: worked out once.
    static constexpr int Colour::*kChannels[4] = {&Colour::r, &Colour::g, &Colour::b, &Colour::a};
    columns_.resize(static_cast<std::size_t>(std::max(0, s.x1 - s.x0)) * 8);
    for (int x = s.x0; x < s.x1; ++x) {
      const float u = w != 0.0f ? std::clamp((static_cast<float>(x) - r.x1) / w, 0.0f, 1.0f) : 0.0f;
      float* column = &columns_[static_cast<std::size_t>(x - s.x0) * 8];
      for (int i = 0; i < 4; ++i) {
        const int Colour::*channel = kChannels[i];
        column[i] = static_cast<float>(corners[0].*channel) * (1 - u) + static_cast<float>(corners[1].*channel) * u;
        column[4 + i] = static_cast<float>(corners[2].*channel) * (1 - u) + static_cast<float>(corners[3].*channel) * u;
      }
    }
    for (int y = s.y0; y < s.y1; ++y) {
      const float v = h != 0.0f ? std::clamp((static_cast<float>(y) - r.y1) / h, 0.0f, 1.0f) : 0.0f;
      for (int x = s.x0; x < s.x1; ++x) {
        const float* column = &columns_[static_cast<std::size_t>(x - s.x0) * 8];
        int mixed[4];
        for (int i = 0; i < 4; ++i) mixed[i] = RoundHalfAway(column[i] * (1 - v) + column[4 + i] * v);
        Blend(x, y, {mixed[0], mixed[1], mixed[2], mixed[3]});
      }
    }
  }

  // The texture part `uv` (left, top, right, bottom) stretched over the
  // rectangle, filtered, tinted.
  void Textured(const Rect& r, const TextureImage& texture, Colour tint, const Rect& uv) {
    const Span s = Cover(r);
    const float w = r.x2 - r.x1, h = r.y2 - r.y1;
    if (w == 0.0f || h == 0.0f || texture.width <= 0 || texture.height <= 0) return;
    // Where each pixel column samples, worked out once.
    columnTexels_.resize(static_cast<std::size_t>(std::max(0, s.x1 - s.x0)));
    for (int x = s.x0; x < s.x1; ++x) {
      const float u = uv.x1 + (uv.x2 - uv.x1) * (static_cast<float>(x) - r.x1) / w;
      columnTexels_[static_cast<std::size_t>(x - s.x0)] = Sampled(u, texture.width, texture.clampU);
    }
    for (int y = s.y0; y < s.y1; ++y) {
      const float v = uv.y1 + (uv.y2 - uv.y1) * (static_cast<float>(y) - r.y1) / h;
      const TexelPair row = Sampled(v, texture.height, texture.clampV);
      const std::uint8_t* top = TexelRow(texture, row.first);
      const std::uint8_t* bottom = TexelRow(texture, row.second);
      for (int x = s.x0; x < s.x1; ++x) {
        Blend(x, y, Tinted(Filtered(top, bottom, columnTexels_[static_cast<std::size_t>(x - s.x0)], row.weight), tint));
      }
    }
  }

  // A texture over a quadrilateral, given as two triangles of corners with
  // their texture coordinates (x, y, u, v each), filtered, tinted.
  void TexturedTriangles(const float (&corners)[4][4], const TextureImage& texture, Colour tint) {
    if (texture.width <= 0 || texture.height <= 0) return;
    static constexpr int kTriangles[2][3] = {{0, 1, 2}, {1, 3, 2}};
    for (const auto& triangle : kTriangles) {
      const bool second = &triangle != &kTriangles[0];
      const float* p[3] = {corners[triangle[0]], corners[triangle[1]], corners[triangle[2]]};
      const float area = (p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[2][0] - p[0][0]) * (p[1][1] - p[0][1]);
      if (area == 0.0f) continue;
      const Span s = Cover({std::min({p[0][0], p[1][0], p[2][0]}), std::min({p[0][1], p[1][1], p[2][1]}),
                            std::max({p[0][0], p[1][0], p[2][0]}), std::max({p[0][1], p[1][1], p[2][1]})});
      for (int y = s.y0; y < s.y1; ++y) {
        for (int x = s.x0; x < s.x1; ++x) {
          const float fx = static_cast<float>(x), fy = static_cast<float>(y);
          float w[3];
          for (int i = 0; i < 3; ++i) {
            const float* a = p[(i + 1) % 3];
            const float* b = p[(i + 2) % 3];
            w[i] = ((b[0] - a[0]) * (fy - a[1]) - (fx - a[0]) * (b[1] - a[1])) / area;
          }
          // The diagonal both triangles share (opposite the second one's
          // top right corner) belongs to the first only.
          if (w[0] < 0.0f || w[1] < 0.0f || w[2] < 0.0f || (second && w[1] == 0.0f)) continue;
          const float u = w[0] * p[0][2] + w[1] * p[1][2] + w[2] * p[2][2];
          const float v = w[0] * p[0][3] + w[1] * p[1][3] + w[2] * p[2][3];
          const TexelPair row = Sampled(v, texture.height, texture.clampV);
          Blend(x, y, Tinted(Filtered(TexelRow(texture, row.first), TexelRow(texture, row.second),
                                      Sampled(u, texture.width, texture.clampU), row.weight),
                             tint));
        }
      }
    }
  }

  // A frame `thickness` pixels wide inside the rectangle's pixels.
  void Outline(const Rect& r, Colour c, int thickness) {
    const Span s = Cover(r);
    for (int y = s.y0; y < s.y1; ++y) {
      for (int x = s.x0; x < s.x1; ++x) {
        const bool edge = x < s.x0 + thickness || x >= s.x1 - thickness || y < s.y0 + thickness || y >= s.y1 - thickness;
        if (edge) Blend(x, y, c);
      }
    }
  }

  // Painting stays inside the span until Unclip.
  void Clip(const Span& span) { clip_ = span; }
  void Unclip() { clip_ = {0, p_.width, 0, p_.height}; }

 private:
  Picture& p_;
  PaintedTiles* painted_;
  Span clip_{0, p_.width, 0, p_.height};
  std::vector<float> columns_;  // Gradient's colours of each column
  std::vector<TexelPair> columnTexels_;  // Textured's texels of each column
};

// ---- Texts -------------------------------------------------------------------------------

struct TextState {
  float scaleX = 1.0f, scaleY = 1.0f;
  Colour colour;
  float alpha = 255.0f;
  int alignment = 1;  // 0 centred, 1 left, 2 right
  float wrapX = 0, rightWrapX = 0, centreWidth = 0;
  bool background = false;
  Colour backgroundColour{0, 0, 0, 128};
  int edge = 0, shadow = 0;
  Colour dropColour{0, 0, 0, 255};
};

constexpr float kLineUnit = 16.0f;  // pixels of line height per unit of text scale

// The game's HUD fonts hold a star at ']' (the wanted stars print "]").
int Codepoint(char c) { return c == ']' ? 0x2605 : static_cast<unsigned char>(c); }

class TextPainter {
 public:
  TextPainter(Painter& painter, const Font* font) : painter_(painter) {
    if (font != nullptr && font->loaded()) {
      ready_ = stbtt_InitFont(&info_, font->data().data(), stbtt_GetFontOffsetForIndex(font->data().data(), 0)) != 0;
      if (ready_) stbtt_GetFontVMetrics(&info_, &ascent_, &descent_, &gap_);
    }
  }

  // The game's text markup: ~n~ breaks a line, other ~x~ tokens (colours,
  // buttons) are left out.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '~') {
        const std::size_t close = text.find('~', i + 1);
        if (close != std::string::npos && close - i <= 4) {
          const std::string token = text.substr(i + 1, close - i - 1);
          if (token == "n" || token == "N") lines.emplace_back();
          i = close;
          continue;
        }
      }
      lines.back() += text[i];
    }
    return lines;
  }

  float Width(const std::string& line, float height, float stretch) const {
    if (!ready_) return static_cast<float>(line.size()) * height * 0.5f * stretch;
    const float scale = stbtt_ScaleForPixelHeight(&info_, height);
    int advance = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
      int step, bearing;
      stbtt_GetCodepointHMetrics(&info_, Codepoint(line[i]), &step, &bearing);
      advance += step;
      if (i + 1 < line.size()) advance += stbtt_GetCodepointKernAdvance(&info_, Codepoint(line[i]), Codepoint(line[i + 1]));
    }
    return static_cast<float>(advance) * scale * stretch;
  }

  // Greedy word wrap to `limit` pixels (no limit when it is not positive).
  std::vector<std::string> Wrap(const std::vector<std::string>& lines, float limit, float height, float stretch) const {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
      if (limit <= 0.0f || Width(line, height, stretch) <= limit) {
        out.push_back(line);
        continue;
      }
      std::string current;
      std::size_t start = 0;
      while (start <= line.size()) {
        std::size_t space = line.find(' ', start);
        if (space == std::string::npos) space = line.size();
        const std::string word = line.substr(start, space - start);
        const std::string candidate = current.empty() ? word : current + " " + word;
        if (!current.empty() && Width(candidate, height, stretch) > limit) {
          out.push_back(current);
          current = word;
        } else {
          current = candidate;
        }
        start = space + 1;
      }
      out.push_back(current);
    }
    return out;
  }

  // Prints the text; the rectangle its lines cover (empty when nothing shows).
  Rect Print(const TextState& s, float x, float y, const std::string& text, bool fromBottom, int screenWidth) {
    const float height = kLineUnit * s.scaleY;
    if (!(height > 0.5f) || text.empty()) return {};
    const float stretch = std::clamp(s.scaleY != 0.0f ? 2.0f * s.scaleX / s.scaleY : 1.0f, 0.25f, 4.0f);
    const float sw = static_cast<float>(screenWidth);
    float limit;
    switch (s.alignment) {
      case 0: limit = s.centreWidth > 0.0f ? s.centreWidth : sw; break;
      case 2: limit = x - s.rightWrapX; break;
      default: limit = (s.wrapX > 0.0f ? s.wrapX : sw) - x; break;
    }
    const std::vector<std::string> lines = Wrap(Lines(text), limit, height, stretch);
    const float top = fromBottom ? y - height * static_cast<float>(lines.size()) : y;

    Colour colour = s.colour;
    colour.a = static_cast<int>(static_cast<float>(colour.a) * std::clamp(s.alpha, 0.0f, 255.0f) / 255.0f);
    if (s.background) {
      float left = x, right = x;
      for (const std::string& line : lines) {
        const float w = Width(line, height, stretch);
        const float l = s.alignment == 0 ? x - w / 2 : s.alignment == 2 ? x - w : x;
        left = std::min(left, l);
        right = std::max(right, l + w);
      }
      painter_.Fill({left - 4.0f, top - 2.0f, right + 4.0f, top + height * static_cast<float>(lines.size()) + 2.0f},
                    s.backgroundColour);
    }
    const int drop = s.edge > 0 ? s.edge : s.shadow;
    Rect covered{x, top, x, top + height * static_cast<float>(lines.size())};
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const float w = Width(lines[i], height, stretch);
      const float left = s.alignment == 0 ? x - w / 2 : s.alignment == 2 ? x - w : x;
      const float lineTop = top + height * static_cast<float>(i);
      if (drop > 0) {
        Colour shade = s.dropColour;
        shade.a = shade.a * colour.a / 255;
        Line(lines[i], left + static_cast<float>(drop), lineTop + static_cast<float>(drop), height, stretch, shade);
      }
      Line(lines[i], left, lineTop, height, stretch, colour);
      covered.x1 = std::min(covered.x1, left);
      covered.x2 = std::max(covered.x2, left + w);
    }
    return covered;
  }

  // One line with its top left at (x, y).
  void Line(const std::string& line, float x, float y, float height, float stretch, Colour colour) {
    if (!ready_) {
      painter_.Fill({x, y + height * 0.2f, x + Width(line, height, stretch), y + height * 0.8f},
                    Colour{colour.r, colour.g, colour.b, colour.a / 2});
      return;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info_, height);
    const float scaleX = scale * stretch;
    const float baseline = y + static_cast<float>(ascent_) * scale;
    float pen = x;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const int code = Codepoint(line[i]);
      int step, bearing;
      stbtt_GetCodepointHMetrics(&info_, code, &step, &bearing);
      int x0, y0, x1, y1;
      const float shift = pen - std::floor(pen);
      stbtt_GetCodepointBitmapBoxSubpixel(&info_, code, scaleX, scale, shift, 0.0f, &x0, &y0, &x1, &y1);
      const int w = x1 - x0, h = y1 - y0;
      if (w > 0 && h > 0) {
        glyph_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        stbtt_MakeCodepointBitmapSubpixel(&info_, glyph_.data(), w, h, w, scaleX, scale, shift, 0.0f, code);
        const int ox = static_cast<int>(std::floor(pen)) + x0;
        const int oy = static_cast<int>(std::lround(baseline)) + y0;
        for (int gy = 0; gy < h; ++gy) {
          for (int gx = 0; gx < w; ++gx) {
            const int coverage = glyph_[static_cast<std::size_t>(gy * w + gx)];
            if (coverage != 0) painter_.Blend(ox + gx, oy + gy, colour, coverage);
          }
        }
      }
      pen += static_cast<float>(step) * scaleX;
      if (i + 1 < line.size()) {
        pen += static_cast<float>(stbtt_GetCodepointKernAdvance(&info_, code, Codepoint(line[i + 1]))) * scaleX;
      }
    }
  }

 private:
  Painter& painter_;
  stbtt_fontinfo info_{};
  bool ready_ = false;
  int ascent_ = 0, descent_ = 0, gap_ = 0;
  std::vector<unsigned char> glyph_;
};

// A label in small text (white unless given) with a dark edge.
void Label(TextPainter& text, float x, float y, float height, const std::string& label, int screenWidth,
           Colour colour = {}, int alignment = 1) {
  TextState s;
  s.scaleX = s.scaleY = height / kLineUnit;
  s.scaleX /= 2.0f;
  s.edge = 1;
  s.colour = colour;
  s.alignment = alignment;
  text.Print(s, x, y, label, false, screenWidth);
}

// A sprite's label: the preview's name for it, if any, and its record.
std::string SpriteLabel(const std::map<std::string, std::string>& names, const std::vector<std::string>& args) {
  if (args.empty()) return "sprite";
  const auto named = names.find(args[0]);
  return named != names.end() ? named->second + " (sprite " + args[0] + ")" : "sprite " + args[0];
}

// ---- Outlines ----------------------------------------------------------------------

// The box round what each marked element drew, in the order of the marks.
class ElementBoxes {
 public:
  ElementBoxes(int width, int height) : screen_{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)} {}

  // "PreviewElement('id')" starts an element, an empty id ends it.
  void Mark(const std::string& id) {
    current_ = -1;
    if (id.empty()) return;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
      if (boxes_[i].id == id) current_ = static_cast<int>(i);
    }
    if (current_ < 0) {
      boxes_.push_back({id, {}, false});
      current_ = static_cast<int>(boxes_.size() - 1);
    }
  }

  // What the current element drew over `r` (either way round), within the screen.
  void Extend(const Rect& r) {
    if (current_ < 0) return;
    const Rect in{std::max(std::min(r.x1, r.x2), screen_.x1), std::max(std::min(r.y1, r.y2), screen_.y1),
                  std::min(std::max(r.x1, r.x2), screen_.x2), std::min(std::max(r.y1, r.y2), screen_.y2)};
    if (!(in.x2 > in.x1 && in.y2 > in.y1)) return;
    Box& box = boxes_[static_cast<std::size_t>(current_)];
    box.rect = box.drawn ? Rect{std::min(box.rect.x1, in.x1), std::min(box.rect.y1, in.y1), std::max(box.rect.x2, in.x2),
                                std::max(box.rect.y2, in.y2)}
                         : in;
    box.drawn = true;
  }

  struct Box {
    std::string id;
    Rect rect;
    bool drawn;
  };
  const std::vector<Box>& boxes() const { return boxes_; }

 private:
  Rect screen_;
  std::vector<Box> boxes_;
  int current_ = -1;
};

bool Overlap(const Rect& a, const Rect& b) { return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2; }

// A line one pixel wide from (x0, y0) to (x1, y1).
void LeaderLine(Painter& painter, float x0, float y0, float x1, float y1, Colour colour) {
  const float length = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
  const int steps = static_cast<int>(length) + 1;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    painter.Blend(static_cast<int>(x0 + (x1 - x0) * t), static_cast<int>(y0 + (y1 - y0) * t), colour);
  }
}

// Each drawn element's box, and beside it its name and the keys that move
// and scale it: on the side its x counts from (or below it), in the first
// place down that side that covers no box and no other label, joined to its
// box by a line when it had to move away.
void DrawOutlines(const ElementBoxes& elements, Painter& painter, TextPainter& text, float lineHeight, int width,
                  int height, const Rect& reserved, std::vector<ElementBox>* labels) {
  static const Colour kColours[] = {{255, 214, 64, 255}, {96, 224, 255, 255}, {255, 120, 200, 255},
                                    {140, 255, 120, 255}, {255, 160, 80, 255}, {190, 160, 255, 255}};
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float gap = lineHeight * 0.5f + 4.0f;  // clear of the box, whose outline stands 3 pixels out
  std::vector<Rect> taken = {reserved};  // the corner note, the boxes, then the labels placed
  for (const ElementBoxes::Box& box : elements.boxes()) {
    if (box.drawn && FindOutlineElement(box.id) != nullptr) {
      taken.push_back({box.rect.x1 - 3.0f, box.rect.y1 - 3.0f, box.rect.x2 + 3.0f, box.rect.y2 + 3.0f});
    }
  }
  std::size_t index = 0;
  for (const ElementBoxes::Box& box : elements.boxes()) {
    const OutlineElement* element = FindOutlineElement(box.id);
    if (!box.drawn || element == nullptr) continue;
    const Colour colour = kColours[index++ % (sizeof kColours / sizeof kColours[0])];
    const Rect& r = box.rect;
    painter.Outline({r.x1 - 2.0f, r.y1 - 2.0f, r.x2 + 2.0f, r.y2 + 2.0f}, colour, 2);

    // "health bar: HEALTH_POSN  x from right, y from top", then a key a line.
    std::vector<std::string> lines = {std::string(element->title)};
    for (std::string_view key : element->keys) {
      if (key.empty()) continue;
      if (lines.size() == 1 && lines[0] == element->title) {
        lines[0] += ": " + OutlineKeyLine(key);
      } else {
        lines.push_back(OutlineKeyLine(key));
      }
    }
    float labelWidth = 0.0f;
    for (const std::string& line : lines) labelWidth = std::max(labelWidth, text.Width(line, lineHeight, 1.0f));
    const float labelHeight = lineHeight * static_cast<float>(lines.size());
    const LabelSide side = OutlineLabelSide(*element);
    const bool below = side == LabelSide::Below;
    const float x = std::clamp(side == LabelSide::Left    ? r.x1 - gap - labelWidth
                               : side == LabelSide::Right ? r.x2 + gap
                                                          : (r.x1 + r.x2 - labelWidth) * 0.5f,
                               3.0f, std::max(3.0f, w - labelWidth - 3.0f));
    // Down the side from the box's top (below: down from its bottom, or up
    // from its top near the bottom edge), starting on the screen: a box as
    // tall as the screen has its label inside it, at the top.
    const bool upwards = below && r.y2 + gap + labelHeight > h;
    const float highest = 1.0f, lowest = std::max(highest, h - labelHeight - 1.0f);
    const float start =
        std::clamp(!below ? r.y1 : upwards ? r.y1 - gap - labelHeight : r.y2 + gap, highest, lowest);
    const float step = upwards ? -lineHeight * 0.5f : lineHeight * 0.5f;
    Rect label{};
    bool found = false;
    for (float y = start; y >= highest && y <= lowest; y += step) {
      label = {x - 3.0f, y - 1.0f, x + labelWidth + 3.0f, y + labelHeight + 1.0f};
      found = std::none_of(taken.begin(), taken.end(), [&](const Rect& other) { return Overlap(label, other); });
      if (found) break;
    }
    if (!found) label = {x - 3.0f, start - 1.0f, x + labelWidth + 3.0f, start + labelHeight + 1.0f};
    taken.push_back(label);
    if (labels != nullptr) labels->push_back({box.id, label.x1, label.y1, label.x2, label.y2});
    // Moved away from its box: a line from the label's nearer edge to the box.
    if (found && label.y1 + 1.0f != start) {
      const float fromX = side == LabelSide::Left ? label.x2 : side == LabelSide::Right ? label.x1 : (label.x1 + label.x2) * 0.5f;
      const float fromY = below ? (upwards ? label.y2 : label.y1) : label.y1 + lineHeight * 0.5f;
      const float toX = std::clamp(fromX, r.x1, r.x2);
      const float toY = below ? (upwards ? r.y1 : r.y2) : std::clamp(fromY, r.y1, r.y2);
      LeaderLine(painter, fromX, fromY, toX, toY, colour);
    }
    painter.Fill(label, Colour{0, 0, 0, 190});
    for (std::size_t i = 0; i < lines.size(); ++i) {
      Label(text, label.x1 + 3.0f, label.y1 + 1.0f + lineHeight * static_cast<float>(i), lineHeight, lines[i], width,
            colour);
    }
  }
}

// Where the corner note goes: the point its text is printed from, its
// alignment and the width its lines are wrapped to, and the area its
// background covers.
struct NotePlace {
  float x = 0, y = 0;
  int alignment = 2;
  float limit = 0;
  Rect area;
};

constexpr float kNoteMargin = 8.0f;  // from the screen's edges to the note's text

// The first place that covers no element's box (as its outline stands out,
// three pixels round): the bottom right corner, the bottom left, along the
// bottom edge; the same at the top; up the right and the left edge; each with the
// note's lines as wide as the screen allows, then wrapped to a half and a
// third of it. None free: the bottom right corner.
NotePlace PlaceNote(const ElementBoxes& elements, const TextPainter& text, const std::string& note, float lineHeight,
                    int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  std::vector<Rect> boxes;
  for (const ElementBoxes::Box& box : elements.boxes()) {
    if (box.drawn) boxes.push_back({box.rect.x1 - 3.0f, box.rect.y1 - 3.0f, box.rect.x2 + 3.0f, box.rect.y2 + 3.0f});
  }
  const auto free = [&](const Rect& area) {
    return std::none_of(boxes.begin(), boxes.end(), [&](const Rect& box) { return Overlap(area, box); });
  };
  NotePlace first;
  for (float share : {1.0f, 2.0f, 3.0f}) {
    NotePlace place;
    place.limit = (w - 2.0f * kNoteMargin) / share;
    // The note's lines as the printer wraps them, and the background round them.
    float noteWidth = 0.0f;
    const std::vector<std::string> lines = text.Wrap(TextPainter::Lines(note), place.limit, lineHeight, 1.0f);
    for (const std::string& line : lines) noteWidth = std::max(noteWidth, text.Width(line, lineHeight, 1.0f));
    const float areaWidth = noteWidth + 8.0f, areaHeight = lineHeight * static_cast<float>(lines.size()) + 4.0f;
    const float left = kNoteMargin - 4.0f, right = w - kNoteMargin + 4.0f - areaWidth;
    const float top = kNoteMargin - 4.0f, bottom = h - kNoteMargin + 4.0f - areaHeight;
    std::vector<std::pair<float, float>> tries;
    const float across = std::max(8.0f, w / 32.0f), down = std::max(8.0f, h / 32.0f);
    for (float y : {bottom, top}) {
      tries.emplace_back(right, y);
      tries.emplace_back(left, y);
      for (float x = right - across; x > left; x -= across) tries.emplace_back(x, y);
    }
    for (float x : {right, left}) {
      for (float y = bottom - down; y > top; y -= down) tries.emplace_back(x, y);
    }
    bool found = false;
    for (const auto& corner : tries) {
      place.area = {corner.first, corner.second, corner.first + areaWidth, corner.second + areaHeight};
      found = free(place.area);
      if (found) break;
    }
    if (!found) place.area = {right, bottom, right + areaWidth, bottom + areaHeight};
    // Right-aligned at the screen's right edge, left-aligned elsewhere.
    place.alignment = place.area.x1 == right ? 2 : 1;
    place.x = place.alignment == 2 ? w - kNoteMargin : place.area.x1 + 4.0f;
    place.y = place.area.y1 + 2.0f;
    if (found || note.empty()) return place;
    if (share == 1.0f) first = place;
  }
  return first;
}

}  // namespace

Picture::Picture(int w, int h, std::uint32_t background)
    : width(w), height(h), rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = static_cast<std::uint8_t>(background);
    rgba[i + 1] = static_cast<std::uint8_t>(background >> 8);
    rgba[i + 2] = static_cast<std::uint8_t>(background >> 16);
    rgba[i + 3] = 255;
  }
}

std::uint32_t Picture::At(int x, int y) const {
  const std::uint8_t* px = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
  return static_cast<std::uint32_t>(px[0]) | static_cast<std::uint32_t>(px[1]) << 8 |
         static_cast<std::uint32_t>(px[2]) << 16 | static_cast<std::uint32_t>(px[3]) << 24;
}

bool Font::Load(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  return Use(std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
}

bool Font::Use(std::vector<unsigned char> bytes) {
  data_ = std::move(bytes);
  stbtt_fontinfo info;
  if (data_.empty() || stbtt_InitFont(&info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0)) == 0) {
    data_.clear();
    return false;
  }
  return true;
}

Picture RenderFrame(const std::vector<std::string>& calls, int width, int height, const RenderOptions& options) {
  Picture picture = Ground(width, height, options);
  PaintFrame(picture, calls, options);
  return picture;
}

Picture Ground(int width, int height, const RenderOptions& options) {
  Picture picture(width, height, options.background);
  if (options.backdrop) PaintBackdrop(picture);
  return picture;
}

void PaintedTiles::Reset(int width, int height) {
  constexpr int kSize = 1 << kShift;
  columns = (width + kSize - 1) / kSize;
  rows = (height + kSize - 1) / kSize;
  marks.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
}

void PaintFrame(Picture& picture, const std::vector<std::string>& calls, const RenderOptions& options,
                std::vector<ElementBox>* boxes, PaintedTiles* painted, LabelPlaces* places) {
  static const TextureMap kNoTextures;
  const TextureMap& textures = options.textures != nullptr ? *options.textures : kNoTextures;
  const int width = picture.width, height = picture.height;
  if (painted != nullptr) painted->Reset(width, height);
  if (places != nullptr) *places = {};
  Painter painter(picture, painted);
  TextPainter text(painter, options.font);
  TextState state;
  state.wrapX = static_cast<float>(width);
  state.centreWidth = static_cast<float>(width);
  const float labelHeight = std::max(10.0f, static_cast<float>(std::min(width, height)) / 90.0f);
  unsigned long raster = 0;  // the raster of the render state 1, for textured quads
  std::map<std::string, std::string> names;  // sprites and textures the preview named
  std::string heldTexture;  // the texture of the next sprite drawing, if named
  ElementBoxes elements(width, height);

  for (const std::string& call : calls) {
    const ParsedCall c = Parse(call);
    const std::vector<std::string>& a = c.args;
    Rect rect;
    Colour colour;
    if (c.name == "DrawFilledRect") {
      if (ReadRect(a, 0, rect) && ReadColour(a, 1, colour)) {
        painter.Fill(rect, colour);
        elements.Extend(rect);
      }
    } else if (c.name == "DrawGradientRect") {
      Colour corners[4];
      if (ReadRect(a, 0, rect) && ReadColour(a, 1, corners[0]) && ReadColour(a, 2, corners[1]) &&
          ReadColour(a, 3, corners[2]) && ReadColour(a, 4, corners[3])) {
        painter.Gradient(rect, corners);
        elements.Extend(rect);
      }
    } else if (c.name == "PreviewElement") {
      elements.Mark(c.text);
    } else if (c.name == "PreviewTexture") {
      heldTexture = c.text;
    } else if (c.name == "PreviewName") {
      if (!a.empty()) names[a[0]] = c.text;
    } else if (c.name == "PreviewImage") {
      const auto image = textures.find(c.text);
      if (ReadRect(a, 0, rect) && image != textures.end()) {
        painter.Textured(rect, image->second, Colour{}, Rect{0.0f, 0.0f, 1.0f, 1.0f});
        elements.Extend(rect);
      }
    } else if (c.name == "RenderStateSet") {
      if (Int(a, 0) == 1 && a.size() > 1) raster = std::strtoul(a[1].c_str(), nullptr, 10);
    } else if (c.name == "SpriteDraw" || c.name == "SpriteDrawUv" || c.name == "SpriteDrawAt" ||
               c.name == "SpriteDrawQuad" || c.name == "PreviewArea" || c.name == "TexturedQuadDraw") {
      bool ok;
      std::string label;
      std::string named;  // the preview's name for the sprite or texture drawn
      if (c.name == "SpriteDrawQuad") {
        // Four corners: their bounding box.
        float xs[4], ys[4];
        for (int i = 0; i < 4; ++i) {
          xs[i] = Float(a, static_cast<std::size_t>(1 + 2 * i));
          ys[i] = Float(a, static_cast<std::size_t>(2 + 2 * i));
        }
        rect = {*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4),
                *std::max_element(ys, ys + 4)};
        ok = ReadColour(a, 9, colour);
        label = SpriteLabel(names, a);
      } else if (c.name == "TexturedQuadDraw") {
        // Centre, depth, half width, half height, red, green, blue, alpha, ...
        const float x = Float(a, 0), y = Float(a, 1), hw = Float(a, 3), hh = Float(a, 4);
        rect = {x - hw, y - hh, x + hw, y + hh};
        colour = {Int(a, 5), Int(a, 6), Int(a, 7), Int(a, 8)};
        ok = a.size() >= 9;
        label = "texture " + std::to_string(raster);
        const auto name = names.find(std::to_string(raster));
        if (name != names.end()) {
          named = name->second;
          label = named + " (" + label + ")";
        }
      } else if (c.name == "SpriteDrawAt") {
        // Left, top, width, height.
        const float x = Float(a, 1), y = Float(a, 2);
        rect = {x, y, x + Float(a, 3), y + Float(a, 4)};
        ok = ReadColour(a, 5, colour);
        label = SpriteLabel(names, a);
      } else if (c.name == "SpriteDraw" || c.name == "SpriteDrawUv") {
        ok = ReadRect(a, 1, rect) && ReadColour(a, 2, colour);
        label = SpriteLabel(names, a);
      } else {
        ok = ReadRect(a, 0, rect) && ReadColour(a, 1, colour);
        label = c.text;
      }
      const bool sprite = c.name != "PreviewArea" && c.name != "TexturedQuadDraw";
      std::string texture;
      if (sprite) texture.swap(heldTexture);
      if (sprite && !a.empty() && names.count(a[0]) != 0) named = names[a[0]];
      if (!ok) continue;
      elements.Extend(rect);
      // The texture the sprite holds, else the stand-in of what the preview named it.
      auto image = textures.find(texture);
      if (texture.empty() || image == textures.end()) image = textures.find(named);
      if (image != textures.end() && (!texture.empty() || !named.empty())) {
        if (c.name == "SpriteDrawQuad") {
          // The corners bottom left, bottom right, top left, top right of the texture.
          float corners[4][4];
          for (int i = 0; i < 4; ++i) {
            corners[i][0] = Float(a, static_cast<std::size_t>(1 + 2 * i));
            corners[i][1] = Float(a, static_cast<std::size_t>(2 + 2 * i));
            corners[i][2] = i % 2 == 0 ? 0.0f : 1.0f;
            corners[i][3] = i < 2 ? 1.0f : 0.0f;
          }
          painter.TexturedTriangles(corners, image->second, colour);
          continue;
        }
        // Texture coordinates of the corners: bottom left, bottom right, top left, top right.
        Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
        if (c.name == "SpriteDrawUv" && a.size() >= 11) uv = {Float(a, 3), Float(a, 8), Float(a, 5), Float(a, 4)};
        painter.Textured(rect, image->second, colour, uv);
        continue;
      }
      if (!texture.empty()) label = texture + " (" + label + ")";
      painter.Fill(rect, Colour{colour.r, colour.g, colour.b, colour.a / 5});
      painter.Outline(rect, Colour{colour.r, colour.g, colour.b, std::max(colour.a, 160)}, 2);
      // The label inside the frame.
      const Span inside = painter.Cover(rect);
      painter.Clip({inside.x0 + 2, inside.x1 - 2, inside.y0 + 2, inside.y1 - 2});
      Label(text, std::min(rect.x1, rect.x2) + 4.0f, std::min(rect.y1, rect.y2) + 3.0f, labelHeight, label, width);
      painter.Unclip();
    } else if (c.name == "TextSetScale") {
      state.scaleX = Float(a, 0, 1.0f);
      state.scaleY = Float(a, 1, 1.0f);
    } else if (c.name == "TextSetColour") {
      ReadColour(a, 0, state.colour);
    } else if (c.name == "TextSetAlpha") {
      state.alpha = Float(a, 0, 255.0f);
    } else if (c.name == "TextSetAlignment") {
      state.alignment = Int(a, 0, 1);
    } else if (c.name == "TextSetJustify") {
      // Justified texts are drawn left-aligned.
    } else if (c.name == "TextSetWrapX") {
      state.wrapX = Float(a, 0);
    } else if (c.name == "TextSetRightWrapX") {
      state.rightWrapX = Float(a, 0);
    } else if (c.name == "TextSetCentreWidth") {
      state.centreWidth = Float(a, 0);
    } else if (c.name == "TextSetBackground") {
      state.background = Int(a, 0) != 0;
    } else if (c.name == "TextSetBackgroundColour") {
      ReadColour(a, 0, state.backgroundColour);
    } else if (c.name == "TextSetEdge") {
      state.edge = Int(a, 0);
    } else if (c.name == "TextSetShadow") {
      state.shadow = Int(a, 0);
    } else if (c.name == "TextSetDropColour") {
      ReadColour(a, 0, state.dropColour);
    } else if (c.name == "TextPrint" || c.name == "TextPrintFromBottom") {
      elements.Extend(text.Print(state, Float(a, 0), Float(a, 1), c.text, c.name == "TextPrintFromBottom", width));
    }
  }

  // The note where no element's box lies: the corners, then along the
  // bottom and the top edge.
  const NotePlace note = PlaceNote(elements, text, options.note, labelHeight, width, height);
  if (options.outline) {
    DrawOutlines(elements, painter, text, labelHeight, width, height, note.area,
                 places != nullptr ? &places->labels : nullptr);
  }
  if (!options.note.empty()) {
    TextState s;
    s.scaleY = labelHeight / kLineUnit;
    s.scaleX = s.scaleY / 2.0f;
    s.alignment = note.alignment;
    // Wrapped to the width PlaceNote measured.
    s.wrapX = note.x + note.limit;
    s.rightWrapX = note.x - note.limit;
    s.colour = {255, 255, 255, 220};
    s.background = true;
    s.backgroundColour = {0, 0, 0, 160};
    text.Print(s, note.x, note.y, options.note, false, width);
  }
  if (places != nullptr) places->note = {"note", note.area.x1, note.area.y1, note.area.x2, note.area.y2};
  if (boxes != nullptr) {
    boxes->clear();
    for (const ElementBoxes::Box& box : elements.boxes()) {
      if (box.drawn) boxes->push_back({box.id, box.rect.x1, box.rect.y1, box.rect.x2, box.rect.y2});
    }
  }
}

bool WritePng(const std::string& path, const Picture& picture) {
  return stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4) != 0;
}

std::string EncodePng(const Picture& picture) {
  std::string bytes;
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  stbi_write_png_to_func(append, &bytes, picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4);
  return bytes;
}

}  // namespace preview
