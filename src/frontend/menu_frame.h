// The whole menu screen each time the game draws it.
#pragma once

namespace frontend {

// Replaces the game's menu frame routine from its first byte: the game calls
// it on the menu manager, with no stack arguments; it reads the manager at
// its fixed address. On the quit page it saves the menu settings and ends
// the process.
void MenuFrameDraw();

}  // namespace frontend
