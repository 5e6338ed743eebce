// The map legend: the game's list of marker kinds the map shows, and the
// routine that draws the icon of one.
#include "testbed/routines_menu_legend.h"

#include "testbed/game_double.h"

namespace testbed {
namespace {

GameArea area(
    {
        // x, y, and the marker code in a 32-bit slot.
        {"LegendIconDraw", 0x5828A0, Convention::Plain, "iiw", 'v', nullptr},
    },
    {},
    [] { Game().Set<std::uint16_t>(kLegendCount, 0); });

}  // namespace
}  // namespace testbed
