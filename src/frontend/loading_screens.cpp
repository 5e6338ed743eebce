#include "frontend/loading_screens.h"

#include "core/patch.h"

namespace frontend {

void LoadingScreensInstall() {}

}  // namespace frontend
