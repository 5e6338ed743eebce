// What the layout editor can show: the preview's scenes (quillon-preview
// --scene): the HUD at the moments the preview draws, every page of the
// pause menu (from the plug-in's own page table) and each loading picture.
// Portable.
#pragma once

#include <string>
#include <vector>

#include "hud_scene.h"

namespace studio {

enum class SceneGroup { Hud, Menu, Loading };

struct Scene {
  std::string name;   // what scripts pass: "hud-on-foot", "menu-34", "loading-picture-2"
  SceneGroup group;
  std::string label;  // what the page shows
  int number;         // the menu page (--page), the loading picture (--picture), else 0
  preview::Scene scene;
};

// In the order the page lists them; the first is the default.
const std::vector<Scene>& Scenes();

// The scene named `name`, or null.
const Scene* FindScene(const std::string& name);

}  // namespace studio
