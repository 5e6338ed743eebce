// One frame of the real Quillon.asi in the game double and the drawing calls
// the double recorded for it, at a moment the game really shows:
//   - on-foot: the player panel with a pistol and two wanted stars, the
//     radar, the statistics box the player asks for, a help message and the
//     area name;
//   - vehicle: the panel, the radar, the vehicle and radio station names;
//   - aircraft: the panel, the radar with the plane radar, the altitude
//     gauge and the aircraft ring, a help message beside them, the name;
//   - mission: the panel with three stars, the radar, the mission clock and
//     a bar counter, a subtitle;
//   - script-menu: a shop's script menu, the help message in the band over
//     it, the panel;
//   - loading: a loading picture of quillscs.txd and the loading bar;
//   - menu: a page of the pause menu with its dictionaries.
// With the reload notice, a HUD scene's frame is the one just after a press
// of the reload key: the frame's reload poll runs before its HUD, as in the
// game, so the plug-in reads the files again and draws its own notice
// (marked "reload-notice").
// The plug-in reads the modder's settings as they are, and its switches
// decide what is drawn: the scene runs an element's sites only where the
// plug-in's code is reached there; a site the plug-in left to the game (its
// switch off) is where the game draws its own element, and the scene draws
// nothing of it. The same on both hosts. The game's own sprites (the radar's map, ring
// and blips, the weapon icons) are named for the preview's stand-in art;
// each sprite drawing is preceded by "PreviewTexture('name')", the texture
// it held; each HUD element's calls lie between "PreviewElement('id')" and
// "PreviewElement('')" (outline_keys.h), and so do the loading bar's, so
// that the corner note keeps clear of it. Only the game double's API: no
// system calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame_renderer.h"

namespace preview {

enum class Scene { OnFoot, Vehicle, Aircraft, Mission, ScriptMenu, Loading, Menu };

// The scene of a --scene word: on-foot, vehicle, aircraft, mission,
// script-menu, loading, menu.
std::optional<Scene> SceneFromWord(std::string_view word);
extern const char kSceneWords[];  // "on-foot | vehicle | ..." for messages

struct SceneOptions {
  Scene scene = Scene::OnFoot;
  std::string plugin;        // the Quillon.asi to load; empty: the plug-in the program holds (the portable host)
  std::string settings;      // the text of quillon.dat
  std::string colours;       // the text of hudcolor.dat; empty: none (the defaults)
  std::string loadingTextures;  // the bytes of quillscs.txd, for the loading screen
  std::string sliderTextures;   // the bytes of menu_slider.txd and menu_background.txd, for the menu
  std::string backgroundTextures;
  int menuPage = 41;            // the menu page shown (41: the pause page), its entry 1 selected
  int loadingPicture = 0;       // the loading picture shown, 0 to 5
  bool keys = false;            // texts as their text keys instead of the stand-in words
  // The map legend's names as the game's own routine prints them, beside
  // the plug-in's (what the plug-in's change of that routine does to them
  // is not known): drawn only when asked.
  bool gameLegendNames = false;
  // The HUD scenes: the frame just after one press of the reload key (the
  // file's RELOAD_SETTINGS, or kDefaultReloadKey where it names none).
  bool reloadNotice = false;
  int width = 1920, height = 1080;
};

constexpr int kDefaultReloadKey = 82;  // R

// The frame's recorded calls, in order, as the double logs them. Empty with
// `error` set when the plug-in cannot be loaded.
std::vector<std::string> RecordHudFrame(const SceneOptions& options, std::string& error);

// The feature switches that are off in the settings and leave something of
// the scene to the game ("ENABLE_RADAR", ...), in the order of the file's keys.
std::vector<std::string> SwitchedOff(const SceneOptions& options);

// Whether the scene shows the HUD: painted over the backdrop, with the
// stand-in art for the game's own sprites (stand_in_art.h).
bool ShowsHud(Scene scene);

// The textures of a dictionary file's bytes by name, for the renderer; none
// when the bytes are not a dictionary.
TextureMap DecodeTextures(const std::string& bytes);

// The note in the picture's corner: what the picture stands in, then each
// of `notes`, the switches that leave parts of the scene to the game, and
// how many warnings the checker has about the files drawn (the layout
// editor's picture has the same note, pixel for pixel).
std::string CornerNote(const SceneOptions& options, const std::vector<std::string>& notes, int warnings);

}  // namespace preview
