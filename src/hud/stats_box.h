// The statistics box: a translucent panel with a title, seven statistic bars
// and the day of the week, shown while the player, on foot, asks for the
// statistics display.
#pragma once

namespace hud {

// Run once per frame, after the game's call at 0x53E4FF. Draws the box when
// it is asked for and tells the radar whether it is on screen.
void StatsBoxDraw();

// The game skips its own statistics display; the box is drawn instead.
void StatsBoxInstall();

}  // namespace hud
