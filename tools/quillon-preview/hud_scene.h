// One frame of the real Quillon.asi in the game double and the drawing calls
// the double recorded for it:
//   - the HUD: every HUD element switched on, a sample game state for each
//     (money, wanted level, radar, a help message, two mission timers, the
//     statistics box, a script menu, captions);
//   - a loading screen: a picture of quillscs.txd and the loading bar half way;
//   - a page of the pause menu, drawn by the plug-in with its dictionaries.
// Each sprite drawing is preceded by "PreviewTexture('name')", the texture it
// held.
#pragma once

#include <string>
#include <vector>

namespace preview {

enum class Screen { Hud, Loading, Menu };

struct SceneOptions {
  Screen screen = Screen::Hud;
  std::string plugin;        // the Quillon.asi to load
  std::string settings;      // the text of quillon.dat (the HUD switches are forced on)
  std::string colours;       // the text of hudcolor.dat; empty: none (the defaults)
  std::string loadingTextures;  // the bytes of quillscs.txd, for the loading screen
  std::string sliderTextures;   // the bytes of menu_slider.txd and menu_background.txd, for the menu
  std::string backgroundTextures;
  int menuPage = 41;            // the menu page shown (41: the pause page), its entry 1 selected
  int loadingSlot = 1;          // the loading screen's picture slot, 1 to 5
  int width = 1920, height = 1080;
};

// The frame's recorded calls, in order, as the double logs them, with the
// HUD's radar map area added as "PreviewArea([x1 y1 x2 y2], (r,g,b,a), 'label')"
// (the map itself is the game's). Empty with `error` set when the plug-in
// cannot be loaded.
std::vector<std::string> RecordHudFrame(const SceneOptions& options, std::string& error);

}  // namespace preview
