// The plug-in's sprite objects: carriers of textures of the plug-in's
// dictionaries into the game's sprite drawing. They never own a texture: a
// drawing routine sets a texture, draws, and sets the texture back to none.
#pragma once

#include "host/sprites.h"

namespace textures {

constexpr int kSplashSpriteCount = 7;

extern host::Sprite SliderSprite;
extern host::Sprite SplashSprites[kSplashSpriteCount];
extern host::Sprite ScratchSprite;

}  // namespace textures
