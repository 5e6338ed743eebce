// What the layout editor can show: the HUD in the preview's game states, the
// pages of the pause menu (from the plug-in's own page table) and the
// loading screens. Portable.
#pragma once

#include <string>
#include <vector>

namespace studio {

enum class SceneGroup { Hud, Menu, Loading };

struct Scene {
  std::string name;   // what scripts pass: "hud-on-foot", "menu-34", "loading-picture-2"
  SceneGroup group;
  std::string label;  // what the page shows
  int number;         // the menu page, the loading screen's splash number (0: notice or title), else 0
};

// In the order the page lists them; the first is the default.
const std::vector<Scene>& Scenes();

}  // namespace studio
