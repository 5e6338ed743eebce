#include "textures/sprites.h"

namespace textures {

host::Sprite SliderSprite;
host::Sprite SplashSprites[kSplashSpriteCount];
host::Sprite ScratchSprite;

}  // namespace textures
