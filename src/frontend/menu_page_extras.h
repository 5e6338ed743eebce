// The menu pages with a treatment of their own: the audio page's radio
// station icons, the map page's map and shade, and the statistics page's
// list and rating.
#pragma once

namespace frontend {

// The rating number in the game's text form, one byte per character; room
// for "-2147483648" and its terminator.
extern char StatsNumberText[12];

void RadioIconsDraw();
void MapPageDraw();
void StatsPageDraw();

}  // namespace frontend
