// The game's 2D drawing: rectangles, sprites, filled and gradient
// rectangles, the progress bar, and the render states around them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/numeric.h"
#include "host/binding.h"

namespace host {

// A rectangle as the game keeps it: RectInit(x1, y1, x2, y2) stores
// x1 (left) at byte 0, y2 (bottom) at 4, x2 (right) at 8 and y1 (top) at 0xC.
struct Rect {
  float left;
  float bottom;
  float right;
  float top;
};
static_assert(offsetof(Rect, left) == 0x0 && offsetof(Rect, bottom) == 0x4 && offsetof(Rect, right) == 0x8 &&
                  offsetof(Rect, top) == 0xC,
              "the game's rectangle layout");

struct Texture;  // one texture of a texture dictionary

// The game's sprite object: one texture pointer.
struct Sprite {
  Texture* texture;
};
static_assert(sizeof(Sprite) == 4, "the game's sprite record");

// Sets a colour's four bytes (the colour in ECX); which side removes the four
// arguments no reference shows.
inline constexpr EitherCleanup<0x7170C0, Ecx::Object,
                               Rgba*(Rgba*, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)>
    ColourSetRgba{};
inline constexpr Method<0x4041C0, void(Rect*, float x1, float y1, float x2, float y2)> RectInit{};

// The sprite's constructor and destructor; the destructor destroys a texture
// the sprite still holds.
inline constexpr Method<0x727230, void(Sprite*)> SpriteInit{};
inline constexpr Method<0x7281E0, void(Sprite*)> SpriteRelease{};
// Readies the game's 2D drawing for a frame.
inline constexpr Cdecl<0x727350, void()> SpriteFrameBegin{};

inline constexpr Method<0x728350, void(Sprite*, const Rect* rect, const Rgba* colour)> SpriteDraw{};
inline constexpr Method<0x7282C0, void(Sprite*, float x, float y, float width, float height, const Rgba* colour)>
    SpriteDrawAt{};
// The sprite over a rectangle with texture coordinates (u, v) for each of its
// four corners.
inline constexpr Method<0x728420, void(Sprite*, const Rect* rect, const Rgba* colour, float u1, float v1, float u2,
                                       float v2, float u3, float v3, float u4, float v4)>
    SpriteDrawUv{};
// The sprite's texture over four corners.
inline constexpr Method<0x728520, void(Sprite*, float x1, float y1, float x2, float y2, float x3, float y3,
                                       float x4, float y4, const Rgba* colour)>
    SpriteDrawQuad{};
inline constexpr Cdecl<0x727B60, void(const Rect* rect, const Rgba* colour)> DrawFilledRect{};
inline constexpr Cdecl<0x727C10, void(const Rect* rect, const Rgba* c1, const Rgba* c2, const Rgba* c3,
                                      const Rgba* c4)>
    DrawGradientRect{};

// The game's progress bar; width and height travel in 32-bit slots.
inline constexpr Cdecl<0x728640, void(float x, float y, std::uint16_t width, std::uint8_t height, float progress,
                                      std::int8_t change, std::uint8_t showPercent, std::uint8_t border,
                                      Rgba colour, Rgba changeColour)>
    DrawProgressBar{};

// Draws the texture of render state 1 as a screen quad; every argument in a
// 32-bit slot of its own.
inline constexpr Cdecl<0x70D000, void(float centreX, float centreY, float depth, float halfWidth, float halfHeight,
                                      std::uint8_t r, std::uint8_t g, std::uint8_t b, std::int16_t intensity,
                                      float reciprocalDepth, std::uint8_t a, std::uint8_t flagU,
                                      std::uint8_t flagV)>
    TexturedQuadDraw{};

// A rectangle built by the game's RectInit (x1, y1, x2, y2).
inline Rect MakeRect(float x1, float y1, float x2, float y2) {
  Rect rect;
  RectInit(&rect, x1, y1, x2, y2);
  return rect;
}

// The same with each edge snapped to the pixel grid (core::Snap).
inline Rect MakeSnappedRect(float x1, float y1, float x2, float y2) {
  return MakeRect(core::Snap(x1), core::Snap(y1), core::Snap(x2), core::Snap(y2));
}

// ---- Render states --------------------------------------------------------

// The render engine's function table: byte 0x20 sets a render state, byte
// 0x24 reads one through a pointer.
struct RenderEngineTable {
  std::uint8_t unknown[0x20];
  int(__cdecl* setState)(int state, std::uintptr_t value);
  int(__cdecl* getState)(int state, void* value);
};
static_assert(offsetof(RenderEngineTable, setState) == 0x20 && offsetof(RenderEngineTable, getState) == 0x24,
              "the render engine's function table");

inline constexpr Global<RenderEngineTable*, 0xC97B24> RenderEngine{};

// The render states the drawing sets: shading (7) and vertex alpha (12).
inline constexpr int kRenderStateShadeMode = 7;
inline constexpr int kRenderStateVertexAlpha = 12;

inline void RenderStateSet(int state, std::uintptr_t value) { RenderEngine()->setState(state, value); }
inline std::uintptr_t RenderStateGet(int state) {
  std::uintptr_t value = 0;
  RenderEngine()->getState(state, &value);
  return value;
}

}  // namespace host
