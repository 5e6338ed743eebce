// The picture drifting behind every menu page, its overlay, and the side
// panel chosen by the page.
#pragma once

#include <cstdint>

namespace frontend {

// The drifting picture: its offsets in layout units, its alpha (0..40) and
// its phase (1 while BgPhase1 is set, else 2 while BgPhase2 is set, else 0).
// The side panel's alpha (0, 5, ... 255) only ever rises. All zero at load.
extern float BgOffsetX;
extern float BgOffsetY;
extern std::int32_t BgAlpha;
extern std::uint8_t BgPhase1;
extern std::uint8_t BgPhase2;
extern std::int32_t PanelFade;

// Drawn by the menu frame on each of its calls, after the black fill; the
// drifting picture advances by one step per call.
void MenuBackgroundDraw();

// One step of the drifting picture in the given phase (0, 1 or 2).
void MenuBackgroundAnimate(int phase);

}  // namespace frontend
