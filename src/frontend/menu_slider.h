// The menu's textured slider: track, fill cut at the value, percentage and
// knob.
#pragma once

namespace frontend {

// The percentage between its formatting and its printing; room for the
// longest, "-2147483648%".
extern char SliderText[16];

// A slider over (x, y, x + width, y + height) in pixels at the fraction v
// (0..1), with a square knob of side `height` when `knob` is set.
void MenuSliderDraw(float x, float y, float width, float height, bool knob, float v);

}  // namespace frontend
