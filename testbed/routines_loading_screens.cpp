// The game's loading screens: the routines that prepare and draw its
// splashes, the loading bar's call site, the splash number and the flag of
// the loading screen.
#include "testbed/routines_loading_screens.h"

#include "testbed/game_double.h"

namespace testbed {
namespace {

GameArea area(
    {
        {"SplashesPrepare", kSplashesPrepare, Convention::Plain, "bb", 'v', nullptr},
        {"SplashRender", kSplashRender, Convention::Plain, "", 'v', nullptr},
    },
    {
        {kLoadingBarSite, 0xE8, "DrawProgressBar"},
    },
    [] {
      Game().Set<std::int32_t>(kSplashNumber, 0);
      for (std::uint32_t flag : {kLoadingScreenActive, kLoadingScreenFading, kLoadingScreenReadyToDelete}) {
        Game().Set<std::uint8_t>(flag, 0);
      }
    });

}  // namespace

void ShowSplash(std::int32_t splash, SplashPhase phase) {
  GameDouble& game = Game();
  game.Set<std::int32_t>(kSplashNumber, splash);
  game.Set<std::uint8_t>(kLoadingScreenActive, 1);
  game.Set<std::uint8_t>(kLoadingScreenFading, phase == SplashPhase::Fading ? 1 : 0);
  game.Set<std::uint8_t>(kLoadingScreenReadyToDelete, phase == SplashPhase::Ending ? 1 : 0);
}

}  // namespace testbed
