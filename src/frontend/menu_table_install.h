// Points the game's menu code at the plug-in's menu page table and its save
// slot states.
#pragma once

namespace frontend {

void MenuTableInstall();

}  // namespace frontend
