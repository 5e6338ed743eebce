// The picture drifting behind every menu page, its overlay, and the side
// panel chosen by the page.
#pragma once

namespace frontend {

// Drawn by the menu frame on each of its calls, after the black fill; the
// drifting picture advances by one step per call.
void MenuBackgroundDraw();

// One step of the drifting picture in the given phase (0, 1 or 2).
void MenuBackgroundAnimate(int phase);

}  // namespace frontend
