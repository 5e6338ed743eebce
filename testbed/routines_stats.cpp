// The game's HUD colour table writer, the day of the week and the branch of
// the game's own statistics display.
#include "testbed/routines_stats.h"

#include "testbed/game_double.h"
#include "testbed/routines_core.h"

namespace testbed {
namespace {

// On the table: index, r, g, b, a. Stores the colour where HudColourGet
// reads it.
void SetHudColour(RoutineCall& call) {
  const auto index = static_cast<std::int32_t>(call.Arg(0));
  if (index < 0 || index >= kHudColourCount) return;
  const std::uint8_t colour[4] = {static_cast<std::uint8_t>(call.Arg(1)), static_cast<std::uint8_t>(call.Arg(2)),
                                  static_cast<std::uint8_t>(call.Arg(3)), static_cast<std::uint8_t>(call.Arg(4))};
  Game().Write(call.self() + 4 * static_cast<std::uint32_t>(index), colour, sizeof colour);
}

GameArea area(
    {
        {"HudColourSet", 0x58FD20, Convention::Method, "_ibbbb", 'v', SetHudColour},
    },
    {},
    [] {
      GameDouble& game = Game();
      game.Set<std::uint8_t>(kCurrentWeekDay, 0);
      const std::uint8_t branch[2] = {kStatsDisplayBranchOpcode, kStatsDisplayBranchDisplacement};
      game.Write(kStatsDisplayBranch, branch, sizeof branch);
    });

}  // namespace
}  // namespace testbed
