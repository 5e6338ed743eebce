// The plug-in's sprite objects: carriers of textures of the plug-in's
// dictionaries into the game's sprite drawing. They never own a texture: the
// game's sprite destructor destroys a texture its sprite still holds, and the
// textures belong to their dictionaries. A drawing routine lends a sprite a
// texture for one draw (SpriteLoan) and the sprite holds none afterwards.
#pragma once

#include "host/sprites.h"

namespace textures {

constexpr int kSplashSpriteCount = 7;

extern host::Sprite SliderSprite;
extern host::Sprite SplashSprites[kSplashSpriteCount];
extern host::Sprite ScratchSprite;

// The game's sprite constructor on each sprite object, in the order
// SliderSprite, SplashSprites 0 to 6, ScratchSprite (at load, on the
// supported executable only).
void ConstructSprites();
// The game's sprite destructor on each, in the reverse order, each sprite's
// texture set to none first (at exit, after ConstructSprites only).
void DestroySprites();

// Lends `sprite` a texture (none is allowed) for as long as the loan lives;
// the sprite holds no texture afterwards.
class SpriteLoan {
 public:
  SpriteLoan(host::Sprite& sprite, host::Texture* texture) : sprite_(sprite) { sprite_.texture = texture; }
  ~SpriteLoan() { sprite_.texture = nullptr; }
  SpriteLoan(const SpriteLoan&) = delete;
  SpriteLoan& operator=(const SpriteLoan&) = delete;

 private:
  host::Sprite& sprite_;
};

// SpriteDraw of `sprite` over (x1, y1, x2, y2), built with the game's
// RectInit, in `colour`, with `texture` lent for the draw. The texture comes
// as an argument: whoever takes it from a dictionary does so before the
// rectangle is built.
void DrawLent(host::Sprite& sprite, host::Texture* texture, float x1, float y1, float x2, float y2,
              const host::Rgba& colour);

}  // namespace textures
