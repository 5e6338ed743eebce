// The preview's frame: the real plug-in in the double draws what the HUD
// tests expect of each element, with the settings the modder gives, its
// switches included; the loading pictures and the menu; and the program's
// arguments and exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "frame_renderer.h"
#include "hud_scene.h"
#include "outline_keys.h"
#include "testbed/fixture.h"
#include "txd.h"

namespace preview {
namespace {

std::vector<std::string> Record(SceneOptions options) {
  options.plugin = testbed::BuildFolder() + "Quillon.asi";
  std::string error;
  const std::vector<std::string> calls = RecordHudFrame(options, error);
  EXPECT_EQ(error, "");
  return calls;
}

std::vector<std::string> Record(const std::string& settings, Scene scene = Scene::OnFoot) {
  SceneOptions options;
  options.settings = settings;
  options.scene = scene;
  return Record(options);
}

std::string ShippedFile(const char* name) {
  std::ifstream file(std::string(QUILLON_DIST_DIR "/Quillon/") + name, std::ios::binary);
  EXPECT_TRUE(file) << name << ": `make` paints it";
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The first call of that routine.
std::vector<std::string>::const_iterator First(const std::vector<std::string>& calls, const std::string& name) {
  return std::find_if(calls.begin(), calls.end(),
                      [&](const std::string& call) { return call.rfind(name + "(", 0) == 0; });
}

bool Has(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

bool HasText(const std::vector<std::string>& calls, const std::string& text) {
  return std::any_of(calls.begin(), calls.end(),
                     [&](const std::string& call) { return call.find("'" + text + "'") != std::string::npos; });
}

// 1920 x 1080: a layout unit is 1.2 pixels; positions truncate, and
// rectangle edges sit half a pixel before the whole pixel.
TEST(PreviewFrameTest, TheDefaultFrameDrawsEachElementWhereTheHudTestsPutIt) {
  const std::vector<std::string> calls = Record("");
  // Health 60 of 100: frame, half-alpha track, fill to 1733 - 0.4 * 204 = 1651.4 (HUD red).
  EXPECT_TRUE(Has(calls, "DrawFilledRect([1527.5 125.5 1733.5 142.5], (0,0,0,255))"));
  EXPECT_TRUE(Has(calls, "DrawFilledRect([1528.5 126.5 1732.5 141.5], (255,38,41,127))"));
  EXPECT_TRUE(Has(calls, "DrawFilledRect([1528.5 126.5 1650.5 141.5], (255,38,41,255))"));
  // The clock at 1920 - 183, 34 in 1.2 x 2.28; the money at 79.
  EXPECT_TRUE(Has(calls, "TextSetScale(1.2, 2.28)"));
  EXPECT_TRUE(Has(calls, "TextPrint(1737, 34, '12:34')"));
  EXPECT_TRUE(Has(calls, "TextPrint(1737, 79, '$4250')"));
  // Six wanted stars 55 pixels apart from 1920 - 21, at 194.
  EXPECT_TRUE(Has(calls, "TextPrint(1899, 194, ']')"));
  EXPECT_TRUE(Has(calls, "TextPrint(1624, 194, ']')"));
  // The radar map's stand-in: 105, 130 from the top left, 93 units (111 pixels) each way.
  EXPECT_TRUE(Has(calls, "PreviewImage([15 45 237 267], 'radar map')"));
  // The player in its middle, 22 units (26.4 pixels) wide.
  EXPECT_TRUE(Has(calls, "PreviewImage([112.8 142.8 139.2 169.2], 'player blip')"));
  // Every element of the scene drew, each between its marks.
  for (const char* text : {"Wednesday", "Harbour Row", "93-7"}) EXPECT_TRUE(HasText(calls, text)) << text;
  for (const char* element : {"stats-box", "radar", "weapon-icon", "ammo", "clock", "money", "health", "armour",
                              "breath", "wanted-stars", "help-text-beside-radar", "area-name"}) {
    EXPECT_TRUE(Has(calls, testbed::Call("PreviewElement", element))) << element;
  }
  // A script menu is no part of it.
  EXPECT_FALSE(HasText(calls, "Gun Shop"));
}

TEST(PreviewFrameTest, TheModdersSettingsPlaceTheElements) {
  const std::vector<std::string> calls = Record("CLOCK_POSN 200 50\nCLOCK_SCALE 0.5 1\n");
  EXPECT_TRUE(Has(calls, "TextSetScale(0.6, 1.2)"));
  EXPECT_TRUE(Has(calls, testbed::Call("TextPrint", 1680.0f, 60.0f, "12:34")));
}

// The drawing calls the elements of `marks` made, between their marks; with
// no marks, those made outside every mark (a loading screen, a menu page).
std::set<std::string> DrawnBy(const std::vector<std::string>& calls, const std::set<std::string>& marks) {
  static const std::set<std::string> kDrawing = {"DrawFilledRect", "DrawGradientRect", "TextPrint",
                                                 "TextPrintFromBottom", "SpriteDraw", "SpriteDrawUv",
                                                 "SpriteDrawAt", "SpriteDrawQuad", "TexturedQuadDraw",
                                                 "PreviewImage", "PreviewArea"};
  std::set<std::string> drawn;
  std::string current;
  for (const std::string& call : calls) {
    const std::string name = call.substr(0, call.find('('));
    if (name == "PreviewElement") {
      current = call.substr(16, call.size() - 18);
    } else if (kDrawing.count(name) != 0 && (marks.empty() ? current.empty() : marks.count(current) != 0)) {
      drawn.insert(call);
    }
  }
  return drawn;
}

// Each switch that is off leaves its element to the game: none of the calls
// the plug-in makes for it with the switch on is there, nor the element's
// marks, and the corner note lists the switch.
struct SwitchCase {
  const char* key;
  Scene scene;
  std::set<std::string> marks;  // the element's marks; none: what is drawn outside every mark
  bool restyles = false;        // the switch changes how the plug-in draws the element: its marks stay
};

TEST(PreviewFrameTest, EachSwitchedOffElementIsLeftToTheGame) {
  const SwitchCase cases[] = {
      {"ENABLE_PLAYER_INFO", Scene::OnFoot,
       {"weapon-icon", "ammo", "clock", "money", "health", "armour", "breath", "wanted-stars"}},
      {"ENABLE_RADAR", Scene::OnFoot, {"radar"}},
      {"ENABLE_RADAR", Scene::Aircraft, {"radar", "plane-radar"}},
      {"ENABLE_STATS_BOX", Scene::OnFoot, {"stats-box"}},
      {"ENABLE_TEXT_BOX", Scene::OnFoot, {"help-text-beside-radar"}},
      {"ENABLE_TEXT_BOX", Scene::ScriptMenu, {"help-text-menu-band"}},
      {"ENABLE_AREA_NAMES", Scene::OnFoot, {"area-name"}},
      {"ENABLE_VEHICLE_NAMES", Scene::Vehicle, {"vehicle-name"}},
      {"ENABLE_RADIO_NAMES", Scene::Vehicle, {"radio-name"}},
      {"ENABLE_TIMERS", Scene::Mission, {"mission-timers-right", "mission-timers-top"}},
      {"ENABLE_SUBTITLES", Scene::Mission, {"subtitles"}},
      {"ENABLE_MENU_SYSTEM", Scene::ScriptMenu, {"script-menu"}},
      // The bar of the loading screens in the game's own style.
      {"ENABLE_PROGRESS_BARS", Scene::Loading, {"loading-bar"}, true},
      {"ENABLE_LOADING_SCREENS", Scene::Loading, {}},
      {"ENABLE_FRONTEND", Scene::Menu, {}},
      // ENABLE_MENU_PAGES changes which table the game's menu code uses, not the drawing.
  };
  for (const SwitchCase& c : cases) {
    SceneOptions options;
    options.scene = c.scene;
    options.settings = std::string(c.key) + " 1\n";
    const std::set<std::string> drawn = DrawnBy(Record(options), c.marks);
    EXPECT_FALSE(drawn.empty()) << c.key << " on";
    EXPECT_TRUE(SwitchedOff(options).empty()) << c.key << " on";
    options.settings = std::string(c.key) + " 0\n";
    const std::vector<std::string> off = Record(options);
    for (const std::string& mark : c.marks) {
      EXPECT_EQ(Has(off, testbed::Call("PreviewElement", mark)), c.restyles) << c.key << ": " << mark;
    }
    for (const std::string& call : off) EXPECT_EQ(drawn.count(call), 0u) << c.key << " off: " << call;
    const std::vector<std::string> listed = SwitchedOff(options);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), c.key), 1) << c.key;
  }
}

// With ENABLE_COLORS off the colour file is not read: the game's colours
// stay, and the corner note lists the switch in every HUD scene.
TEST(PreviewFrameTest, TheColourFileCountsOnlyWithItsSwitch) {
  for (bool on : {true, false}) {
    SceneOptions options;
    options.settings = on ? "" : "ENABLE_COLORS 0\n";
    options.colours = "HUD_COLOUR_RED 1 2 3\n";
    const std::vector<std::string> calls = Record(options);
    EXPECT_EQ(Has(calls, "DrawFilledRect([1528.5 126.5 1650.5 141.5], (1,2,3,255))"), on);
    for (Scene scene : {Scene::OnFoot, Scene::Vehicle, Scene::Aircraft, Scene::Mission, Scene::ScriptMenu}) {
      options.scene = scene;
      const std::vector<std::string> listed = SwitchedOff(options);
      EXPECT_EQ(std::count(listed.begin(), listed.end(), "ENABLE_COLORS"), on ? 0 : 1) << static_cast<int>(scene);
    }
  }
}

// The six loading pictures, each the texture of its number in the dictionary
// (numbered as the game lists them, the file's last texture first).
TEST(PreviewFrameTest, EachLoadingPictureCanBeShown) {
  const std::string file = ShippedFile("quillscs.txd");
  auto dictionary = std::make_unique<txd::Dictionary>();
  ASSERT_EQ(txd::Read(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), *dictionary).error,
            txd::Error::None);
  std::set<std::string> shown;
  for (int picture = 0; picture < 6; ++picture) {
    SceneOptions options;
    options.scene = Scene::Loading;
    options.loadingTextures = file;
    options.loadingPicture = picture;
    const std::vector<std::string> calls = Record(options);
    const auto sprite = First(calls, "SpriteDraw");
    ASSERT_NE(sprite, calls.end());
    ASSERT_NE(sprite, calls.begin());
    const std::string name = dictionary->textures[dictionary->count - 1 - static_cast<std::size_t>(picture)].name;
    EXPECT_EQ(sprite[-1], testbed::Call("PreviewTexture", name)) << picture;
    // Over the whole 16:9 screen.
    EXPECT_NE(sprite->find(testbed::FormatArg(testbed::RectArg{0.0f, 0.0f, 1920.0f, 1080.0f})), std::string::npos)
        << *sprite;
    shown.insert(sprite[-1]);
  }
  EXPECT_EQ(shown.size(), 6u);
}

// A dictionary's textures are clamped at the edges whatever addressing their
// filter word names: the game's sprites take it from the render states, which
// the menu and the loading screen set to clamp.
TEST(PreviewFrameTest, TexturesAreClampedWhateverTheirFilterWordSays) {
  const std::uint8_t pixel[4] = {1, 2, 3, 255};
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"screen", 0x3302}, {"tiled", 0x1102}, {"acrossonly", 0x1302}, {"downonly", 0x3102}};
  std::vector<txd::Picture> pictures;
  for (const auto& [name, filter] : cases) pictures.push_back({name, 1, 1, pixel, txd::Format::A8R8G8B8, filter});
  std::string file(txd::FileSize(pictures.data(), pictures.size()), '\0');
  ASSERT_NE(txd::Write(pictures.data(), pictures.size(), reinterpret_cast<std::uint8_t*>(file.data()), file.size()), 0u);
  const TextureMap textures = DecodeTextures(file);
  for (const auto& [name, filter] : cases) {
    const auto texture = textures.find(name);
    ASSERT_NE(texture, textures.end()) << name;
    EXPECT_TRUE(texture->second.clampU && texture->second.clampV) << name << " (filter word " << filter << ")";
  }
}

// The pause page: black first, the shipped background's drifting picture,
// the entries at W / 2 - 169 and H / 2 + P(row): 540 - 358, 540 - 268.
TEST(PreviewFrameTest, TheMenuDrawsThePausePageOverTheShippedBackground) {
  SceneOptions options;
  options.scene = Scene::Menu;
  options.sliderTextures = ShippedFile("menu_slider.txd");
  options.backgroundTextures = ShippedFile("menu_background.txd");
  const std::vector<std::string> calls = Record(options);
  const auto fill = First(calls, "DrawFilledRect");
  ASSERT_NE(fill, calls.end());
  EXPECT_EQ(*fill, "DrawFilledRect([0 0 1.92e+03 1.08e+03], (0,0,0,255))");
  EXPECT_TRUE(Has(calls, "PreviewTexture('background_drift')"));
  // In words of the stand-in text table, or (--keys) as the game's text keys.
  EXPECT_TRUE(Has(calls, "TextPrint(791, 182, 'Resume')"));
  EXPECT_TRUE(Has(calls, "TextPrint(791, 272, 'Map')"));
  options.keys = true;
  const std::vector<std::string> keys = Record(options);
  EXPECT_TRUE(Has(keys, "TextPrint(791, 182, 'FEP_RES')"));
  EXPECT_TRUE(Has(keys, "TextPrint(791, 272, 'FEH_MAP')"));
}

// The map page's legend: each row the plug-in's name; the game's own
// routine prints its name beside it only when asked, as the stand-in table
// gives it, or as its key with --keys; the corner note says when they are
// left out.
TEST(PreviewFrameTest, TheMapLegendShowsTheGamesOwnNamesOnlyWhenAsked) {
  struct Case {
    bool gameNames, keys;
    int plugInNames, gameNamesShown;  // prints of the first row's name (code 3), of the plug-in's and the game's
    bool noted;
  };
  const Case cases[] = {{false, false, 1, 0, true}, {true, false, 1, 1, false}, {true, true, 1, 1, false}};
  for (const Case& c : cases) {
    SceneOptions options;
    options.scene = Scene::Menu;
    options.menuPage = 5;
    options.gameLegendNames = c.gameNames;
    options.keys = c.keys;
    const std::vector<std::string> calls = Record(options);
    const auto prints = [&](const std::string& text) {
      return std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
        return call.rfind("TextPrint(", 0) == 0 && call.find("'" + text + "'") != std::string::npos;
      });
    };
    const std::string what = std::string(c.gameNames ? "game names" : "plug-in names") + (c.keys ? ", keys" : "");
    EXPECT_EQ(prints(c.keys ? "LG_01" : "Safe House") - (c.keys ? 0 : c.gameNamesShown), c.plugInNames) << what;
    EXPECT_EQ(prints(c.keys ? "marker 3" : "Safe House") - (c.keys ? 0 : c.plugInNames), c.gameNamesShown) << what;
    // The twelve kinds of marker the scene's map shows: only their keys name a "marker".
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& call) { return call.find("'marker ") != std::string::npos; }),
              c.keys ? 12 : 0)
        << what;
    EXPECT_EQ(CornerNote(options, {}, 0).find("the game's own legend names are not drawn") != std::string::npos, c.noted)
        << what;
  }
  // Another page has no legend to speak of.
  SceneOptions pause;
  pause.scene = Scene::Menu;
  EXPECT_EQ(CornerNote(pause, {}, 0).find("legend"), std::string::npos);
}

// The audio page's radio station has the stand-in name the vehicle scene
// shows, or its key with --keys.
TEST(PreviewFrameTest, TheAudioPageNamesTheRadioStationAsTheVehicleSceneDoes) {
  for (bool keys : {false, true}) {
    SceneOptions options;
    options.keys = keys;
    options.scene = Scene::Vehicle;
    const std::string name = keys ? "PV_RADIO" : "Palm Coast FM";
    EXPECT_TRUE(HasText(Record(options), name)) << name;
    options.scene = Scene::Menu;
    options.menuPage = 3;
    const std::vector<std::string> audio = Record(options);
    EXPECT_TRUE(HasText(audio, name)) << name;
    EXPECT_FALSE(std::any_of(audio.begin(), audio.end(),
                             [](const std::string& call) { return call.find("STATION") != std::string::npos; }));
  }
}

// Every element a scene marks has its keys for the outlines.
TEST(PreviewFrameTest, EveryMarkedElementHasItsOutlineKeys) {
  for (Scene scene : {Scene::OnFoot, Scene::Vehicle, Scene::Aircraft, Scene::Mission, Scene::ScriptMenu}) {
    int marks = 0;
    for (const std::string& call : Record("RADAR_TOP 0\nMISSIONTIMERS_TOP 0\nRADIO_NAME_TOP 1\n", scene)) {
      if (call.rfind("PreviewElement('", 0) != 0 || call == "PreviewElement('')") continue;
      const std::string id = call.substr(16, call.size() - 18);
      EXPECT_NE(FindOutlineElement(id), nullptr) << id;
      ++marks;
    }
    EXPECT_GT(marks, 2) << static_cast<int>(scene);
  }
}

// With outlines, in every scene at the sizes modders try (4:3, 16:9 small
// and large, portrait): every outlined element's label lies on the screen,
// and the corner note on the screen and over no element's box.
TEST(PreviewFrameTest, LabelsAndTheNoteStayOnTheScreenAndOffTheElements) {
  Font font;
  ASSERT_TRUE(font.Load(testbed::BuildFolder() + "DejaVuSans.ttf"));
  const std::string settings = ShippedFile("quillon.dat");
  struct Size {
    int width, height;
  };
  for (Scene scene : {Scene::OnFoot, Scene::Vehicle, Scene::Aircraft, Scene::Mission, Scene::ScriptMenu, Scene::Loading,
                      Scene::Menu}) {
    for (const Size size : {Size{800, 600}, Size{960, 540}, Size{1920, 1080}, Size{1080, 1920}}) {
      SceneOptions options;
      options.scene = scene;
      options.settings = settings;
      options.width = size.width;
      options.height = size.height;
      RenderOptions render;
      render.font = &font;
      render.outline = true;
      render.backdrop = ShowsHud(scene);
      render.note = CornerNote(options, {"one more note of the program"}, 12);
      Picture picture = Ground(size.width, size.height, render);
      std::vector<ElementBox> boxes;
      LabelPlaces places;
      PaintFrame(picture, Record(options), render, &boxes, nullptr, &places);
      const std::string where = std::to_string(static_cast<int>(scene)) + " at " + std::to_string(size.width) + "x" +
                                std::to_string(size.height);
      const auto onScreen = [&](const ElementBox& r) {
        return r.x1 >= 0.0f && r.y1 >= 0.0f && r.x2 <= static_cast<float>(size.width) &&
               r.y2 <= static_cast<float>(size.height) && r.x1 < r.x2 && r.y1 < r.y2;
      };
      const auto outlined = std::count_if(boxes.begin(), boxes.end(),
                                          [](const ElementBox& box) { return FindOutlineElement(box.id) != nullptr; });
      EXPECT_EQ(places.labels.size(), static_cast<std::size_t>(outlined)) << where;
      for (const ElementBox& label : places.labels) EXPECT_TRUE(onScreen(label)) << where << ": " << label.id;
      EXPECT_TRUE(onScreen(places.note)) << where;
      for (const ElementBox& box : boxes) {
        const bool overlap = places.note.x1 < box.x2 && box.x1 < places.note.x2 && places.note.y1 < box.y2 &&
                             box.y1 < places.note.y2;
        EXPECT_FALSE(overlap) << where << ": the note over " << box.id;
      }
    }
  }
}

// With the reload notice the frame is the one just after a press of the
// reload key: the plug-in reads the file again, counts the checker's
// warnings and draws its notice, marked for the outlines and the note.
TEST(PreviewFrameTest, TheReloadNoticeIsThePlugInsOwnAfterOnePress) {
  // Three slips: a ';' in a pair, a misspelt key, a key given twice. The
  // colour file stays out of the count.
  const std::string slips = "ENABLE_COLORS 0\nCLOCK_POSN 153;40\nMONEY_SCLAE 1 2\nRADAR_TOP 1\nRADAR_TOP 0\n";
  const std::string clean = "ENABLE_COLORS 0\nCLOCK_POSN 153 40\n";
  const std::string counted = "Quillon: settings reloaded, 3 warnings (see Quillon\\quillon.log)";
  struct Case {
    std::string settings;
    Scene scene;
    bool notice;
    std::string key;   // the key the frame reads, or "" when none
    std::string text;  // the notice printed, or "" when none
  };
  const Case cases[] = {
      {slips, Scene::OnFoot, true, "82", counted},
      {slips, Scene::OnFoot, false, "", ""},
      {clean, Scene::OnFoot, true, "82", "Quillon: settings reloaded"},
      // The file's own key; a scene without the statistics box.
      {"RELOAD_SETTINGS 116\n" + clean, Scene::Vehicle, true, "116", "Quillon: settings reloaded"},
      {slips, Scene::Mission, true, "82", counted},
      // The file switches the notice off: the plug-in reloads and shows none.
      {"RELOAD_NOTICE 0\n" + clean, Scene::OnFoot, true, "82", ""},
  };
  for (const Case& c : cases) {
    SceneOptions options;
    options.settings = c.settings;
    options.scene = c.scene;
    options.reloadNotice = c.notice;
    const std::vector<std::string> calls = Record(options);
    const std::string where = c.settings + (c.notice ? " with the notice" : "");
    EXPECT_EQ(Has(calls, "GetKeyState(" + c.key + ")"), !c.key.empty()) << where;
    const auto printed = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
      return call.rfind("TextPrint(", 0) == 0 && call.find("'Quillon: ") != std::string::npos;
    });
    const auto mark = std::find(calls.begin(), calls.end(), "PreviewElement('reload-notice')");
    if (c.text.empty()) {
      EXPECT_EQ(printed, calls.end()) << where << ": " << *printed;
      continue;
    }
    ASSERT_NE(printed, calls.end()) << where;
    EXPECT_NE(printed->find("'" + c.text + "')"), std::string::npos) << where << ": " << *printed;
    // Between its marks, after the key was read.
    ASSERT_LT(mark, printed) << where;
    EXPECT_EQ(std::find_if(mark + 1, printed, [](const std::string& call) { return call.rfind("PreviewElement(", 0) == 0; }),
              printed)
        << where;
    EXPECT_LT(First(calls, "GetKeyState"), mark) << where;
  }
}

TEST(PreviewFrameTest, AMissingPlugInIsReported) {
  SceneOptions options;
  options.plugin = testbed::BuildFolder() + "NoSuch.asi";
  std::string error;
  EXPECT_TRUE(RecordHudFrame(options, error).empty());
  EXPECT_NE(error.find("NoSuch.asi"), std::string::npos) << error;
}

// ---- The program ----

struct ProgramRun {
  int status;
  std::string output;  // standard output and error
};

// The build's program, or another copy of it.
ProgramRun RunPreview(const std::string& arguments, const std::string& program = testbed::BuildFolder() + "quillon-preview.exe") {
  const std::string command = "\"" + program + "\" " + arguments + " 2>&1";
  FILE* pipe = _popen(command.c_str(), "r");
  ProgramRun run{-1, {}};
  if (pipe == nullptr) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
  run.status = _pclose(pipe);
  return run;
}

TEST(PreviewProgramTest, RefusesWhatItCannotDoWithOneLine) {
  std::ofstream(testbed::BuildFolder() + "preview-test.dat") << "CLOCK_POSN 153;40\n";
  std::ofstream(testbed::BuildFolder() + "preview-clean.dat") << "CLOCK_POSN 153 40\n";
  struct Case {
    std::string arguments;
    int status;
    std::string output;  // what it prints, among its output
  };
  const Case cases[] = {
      {"--settings no-such.dat", 2, "quillon-preview: cannot read no-such.dat: no such file\n"},
      {"--settings . ", 2, "quillon-preview: cannot read .: is a folder, not a file\n"},
      {"--settings preview-clean.dat --colours no-such-colours.dat", 2,
       "quillon-preview: cannot read no-such-colours.dat: no such file\n"},
      {"--out preview.bmp", 2, "quillon-preview: --out wants a file name ending in .png, not preview.bmp\n"},
      {"--size 16000x9000", 2,
       "quillon-preview: --size wants WIDTHxHEIGHT, each 16 to 16384 and at most 100 million pixels (10000x10000), "
       "not 16000x9000\n"},
      {"--picture 6", 2, "quillon-preview: --picture wants 0 to 5, not 6\n"},
      {"--page 45", 2, "quillon-preview: --page wants 0 to 44, not 45\n"},
      {"--scene swimming", 2,
       "quillon-preview: --scene wants on-foot, vehicle, aircraft, mission, script-menu, loading or menu, not "
       "swimming\n"},
      {"--sise 800x600", 2, "quillon-preview: unknown option '--sise' (quillon-preview --help lists them)\n"},
      {"--scene --settings preview-clean.dat", 2, "quillon-preview: --scene wants a value, not the option --settings\n"},
      {"--settings preview-clean.dat --out", 2, "quillon-preview: --out wants a value\n"},
      {"--version", 0, "quillon-preview "},
      // What counts only in another scene is said, and the picture drawn.
      {"--settings preview-clean.dat --page 5 --size 64x36 --out preview-test.png", 0,
       "quillon-preview: warning: --page counts only with --scene menu: not used\n"},
      {"--settings preview-clean.dat --scene menu --picture 2 --size 64x36 --out preview-test.png", 0,
       "quillon-preview: warning: --picture counts only with --scene loading: not used\n"},
      {"--settings preview-clean.dat --scene loading --reload-notice --size 64x36 --out preview-test.png", 0,
       "quillon-preview: warning: --reload-notice counts only with the HUD scenes: not used\n"},
      {"--settings preview-clean.dat --reload-notice --log --size 64x36 --out preview-test.png", 0,
       "; just after a press of the reload key 82 (the file sets none)"},
      {"--settings preview-clean.dat --scene loading --outline --log --size 64x36 --out preview-test.png", 0,
       "; no settings key places this screen"},
      // The checker's warnings about the file drawn, then the picture.
      {"--settings preview-test.dat --size 64x36 --out preview-test.png", 0,
       "preview-test.dat:1: warning: a ';' starts a comment"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = RunPreview(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_NE(run.output.find(c.output), std::string::npos) << c.arguments << ": " << run.output;
  }
}

// The dictionaries of the menu and the loading screens are read beside the
// settings file, else from the Quillon folder beside the program's tools
// folder; one that is in neither is named in the corner note.
TEST(PreviewProgramTest, FindsTheDictionariesBesideTheSettingsOrInTheGameFolder) {
  std::ofstream(testbed::BuildFolder() + "preview-clean.dat") << "CLOCK_POSN 153 40\n";
  // The copy in the install layout, whose ..\Quillon holds them (a Windows path: the command goes through cmd).
  std::string installed = "Z:" QUILLON_DIST_DIR "/tools/quillon-preview.exe";
  std::replace(installed.begin(), installed.end(), '/', '\\');
  const std::string settings = "--settings preview-clean.dat --size 64x36 --out preview-test.png --log";
  struct Case {
    std::string arguments, program;
    std::vector<std::string> shown, absent;
  };
  const Case cases[] = {
      {"--scene menu " + settings, installed, {"PreviewTexture('background_drift')"}, {"note: no ", "its pictures"}},
      {"--scene loading " + settings, installed, {"PreviewTexture('loading_"}, {"its pictures"}},
      // The build's folder has neither beside the settings nor in ..\Quillon.
      {"--scene menu " + settings, testbed::BuildFolder() + "quillon-preview.exe",
       {"no menu_slider.txd: its pictures are boxes; no menu_background.txd: its pictures are boxes"}, {}},
      {"--scene loading " + settings, testbed::BuildFolder() + "quillon-preview.exe",
       {"no quillscs.txd: its pictures are boxes"}, {}},
  };
  for (const Case& c : cases) {
    const ProgramRun run = RunPreview(c.arguments, c.program);
    EXPECT_EQ(run.status, 0) << c.arguments << ": " << run.output;
    for (const std::string& text : c.shown) EXPECT_NE(run.output.find(text), std::string::npos) << c.program << " " << text;
    for (const std::string& text : c.absent) EXPECT_EQ(run.output.find(text), std::string::npos) << c.program << " " << text;
  }
}

}  // namespace
}  // namespace preview
