// The legend of the map page: the icon and the name of each kind of marker
// the map shows, in columns of seven rows along the bottom left.
#pragma once

namespace frontend {

// Drawn by the menu frame on the map page, after the map itself.
void MapLegendDraw();

}  // namespace frontend
