#include "frontend/map_legend.h"

namespace frontend {

void MapLegendDraw() {}

}  // namespace frontend
