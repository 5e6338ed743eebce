#include "scenes.h"

#include <cstring>

#include "frontend/menu_page_table.h"

namespace studio {

const std::vector<Scene>& Scenes() {
  static const std::vector<Scene> scenes = [] {
    std::vector<Scene> list = {
        {"hud-on-foot", SceneGroup::Hud, "On foot", 0},
        {"hud-vehicle", SceneGroup::Hud, "In a vehicle", 0},
        {"hud-aircraft", SceneGroup::Hud, "In an aircraft", 0},
        {"hud-mission", SceneGroup::Hud, "On a mission", 0},
        {"hud-script-menu", SceneGroup::Hud, "Script menu", 0},
    };
    for (int page = 0; page < frontend::kMenuPageCount; ++page) {
      const char* title = frontend::MenuPageTable[page].title;
      const std::string key(title, strnlen(title, frontend::kTextKeySize));
      list.push_back({"menu-" + std::to_string(page), SceneGroup::Menu,
                      "Page " + std::to_string(page) + (key.empty() ? " (no title)" : ": " + key), page});
    }
    list.push_back({"loading-notice-a", SceneGroup::Loading, "Notice screen, first paragraph", 0});
    list.push_back({"loading-notice-bc", SceneGroup::Loading, "Notice screen, two paragraphs", 0});
    list.push_back({"loading-title", SceneGroup::Loading, "Title screen: the logo", 0});
    for (int splash = 1; splash <= 5; ++splash) {
      list.push_back({"loading-picture-" + std::to_string(splash), SceneGroup::Loading,
                      "Loading picture " + std::to_string(splash) + " with the bar", splash});
    }
    return list;
  }();
  return scenes;
}

}  // namespace studio
