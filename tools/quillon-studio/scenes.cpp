/*
 * Builds one list of scenes in three runs: the HUD moments, the menu pages and the loading
 * pictures. The list is made at the first call and then kept unchanged, so pointers that the
 * lookup returns into it stay good.
 */
#include "scenes.h"

#include <cstring>

#include "frontend/menu_page_table.h"
#include "text_table.h"

namespace studio {

const std::vector<Scene>& Scenes() {
  static const std::vector<Scene> scenes = [] {
    // The HUD scenes by the preview's --scene words.
    struct Hud {
      const char* word;
      const char* label;
    };
    std::vector<Scene> list;
    for (const Hud& hud : {Hud{"on-foot", "On foot"}, Hud{"vehicle", "In a vehicle"}, Hud{"aircraft", "In an aircraft"},
                           Hud{"mission", "On a mission"}, Hud{"script-menu", "Script menu"}}) {
      // Each word here must be known to SceneFromWord, as its result is dereferenced at once.
      list.push_back({std::string("hud-") + hud.word, SceneGroup::Hud, hud.label, 0, *preview::SceneFromWord(hud.word)});
    }
    for (int page = 0; page < frontend::kMenuPageCount; ++page) {
      // Its title in the preview's words, with the key the plug-in looks up.
      const char* title = frontend::MenuPageTable[page].title;
      // The length is bounded by the key size, so a title that fills it needs no closing null.
      const std::string key(title, strnlen(title, frontend::kTextKeySize));
      const preview::StandInText* words = preview::FindStandInText(key);
      std::string label = "Page " + std::to_string(page);
      // An untitled page is named by its number alone, and a key without preview words is shown as
      // it stands.
      if (key.empty()) {
        label += " (no title)";
      } else if (words != nullptr && !words->text.empty()) {
        label += ": " + std::string(words->text) + " (" + key + ")";
      } else {
        label += ": " + key;
      }
      list.push_back({"menu-" + std::to_string(page), SceneGroup::Menu, label, page, preview::Scene::Menu});
    }
    for (int picture = 0; picture <= 5; ++picture) {
      list.push_back({"loading-picture-" + std::to_string(picture), SceneGroup::Loading,
                      "Loading picture " + std::to_string(picture) + " with the bar", picture, preview::Scene::Loading});
    }
    return list;
  }();
  return scenes;
}

const Scene* FindScene(const std::string& name) {
  for (const Scene& scene : Scenes()) {
    if (scene.name == name) return &scene;
  }
  return nullptr;
}

}  // namespace studio
