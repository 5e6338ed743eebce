// The plug-in's front-end menu: its drawing and its actions in place of the
// game's.
#pragma once

namespace frontend {

void FrontendInstall();

}  // namespace frontend
