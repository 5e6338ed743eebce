/*
 * Manages the sprites' lifetime and draws through them, with a texture attached just for the span
 * of a draw.
 */
#include "textures/sprites.h"

namespace textures {

host::Sprite SliderSprite;
host::Sprite SplashSprites[kSplashSpriteCount];
host::Sprite ScratchSprite;

void ConstructSprites() {
  host::SpriteInit(&SliderSprite);
  for (host::Sprite& sprite : SplashSprites) host::SpriteInit(&sprite);
  host::SpriteInit(&ScratchSprite);
}

void DestroySprites() {
  auto release = [](host::Sprite& sprite) {
    sprite.texture = nullptr;
    host::SpriteRelease(&sprite);
  };
  release(ScratchSprite);
  for (int slot = kSplashSpriteCount - 1; slot >= 0; --slot) release(SplashSprites[slot]);
  release(SliderSprite);
}

void DrawLent(host::Sprite& sprite, host::Texture* texture, float x1, float y1, float x2, float y2,
              const host::Rgba& colour) {
  // Named so that the loan lasts until the function returns; an unnamed temporary would end at its
  // own semicolon, leaving SpriteDraw without the texture.
  const SpriteLoan loan(sprite, texture);
  const host::Rect rect = host::MakeRect(x1, y1, x2, y2);
  host::SpriteDraw(&sprite, &rect, &colour);
}

}  // namespace textures
