#include "frontend/menu_background.h"

namespace frontend {

void MenuBackgroundDraw() {}

void MenuBackgroundAnimate(int) {}

}  // namespace frontend
