// The notice screens, the title screen, the loading pictures and the
// loading bar in place of the game's.
#pragma once

namespace frontend {

void LoadingScreensInstall();

}  // namespace frontend
