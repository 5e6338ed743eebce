#include "hud_scene.h"

#include <windows.h>

#include <cstdint>
#include <fstream>

#include "testbed/fixture.h"
#include "testbed/routines_captions.h"
#include "testbed/routines_core.h"
#include "testbed/routines_loading_screens.h"
#include "testbed/routines_menu_drawing.h"
#include "testbed/routines_panel.h"
#include "testbed/routines_stats.h"
#include "testbed/routines_text.h"
#include "testbed/routines_textures.h"
#include "testbed/texture_files.h"
#include "tests/hud/hud_test_support.h"

namespace preview {
namespace {

using namespace testbed;

// Every HUD element, the loading screens and the menu on; no reload key.
constexpr char kForcedSwitches[] =
    "ENABLE_PLAYER_INFO 1\nENABLE_RADAR 1\nENABLE_SUBTITLES 1\nENABLE_RADIO_NAMES 1\nENABLE_AREA_NAMES 1\n"
    "ENABLE_VEHICLE_NAMES 1\nENABLE_STATS_BOX 1\nENABLE_TEXT_BOX 1\nENABLE_TIMERS 1\nENABLE_PROGRESS_BARS 1\n"
    "ENABLE_MENU_SYSTEM 1\nENABLE_LOADING_SCREENS 1\nENABLE_MENU_PAGES 1\nENABLE_FRONTEND 1\nRELOAD_SETTINGS 0\n";

constexpr int kPistol = 22;
constexpr int kPistolModel = 346;
constexpr int kPistolDictionarySlot = 7;
constexpr std::uint32_t kWantedLevel = 3;
constexpr std::uint32_t kStarCount = 6;
constexpr int kMenuFrames = 150;

std::uint32_t Packed(int r, int g, int b, int a) {
  return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16 |
         static_cast<std::uint32_t>(a) << 24;
}

// Stack arguments (built anew: assigning a list to the vector trips a false
// null-pointer warning of GCC 12).
std::vector<std::uint32_t> Args(std::initializer_list<std::uint32_t> values) { return std::vector<std::uint32_t>(values); }

// A call the game's own HUD code makes before the plug-in's part: its
// colours, alignments and fonts, which the plug-in keeps.
void GameCall(const char* routine, std::vector<std::uint32_t> args) {
  RunSetup setup;
  setup.args = std::move(args);
  Game().CallRoutine(Game().RoutineAddress(routine), setup);
}

void GameTextStyle(int r, int g, int b, int alignment, int font) {
  GameCall("TextSetColour", {Packed(r, g, b, 255)});
  GameCall("TextSetAlignment", {static_cast<std::uint32_t>(alignment)});
  GameCall("TextSetFontStyle", {static_cast<std::uint32_t>(font)});
  GameCall("TextSetEdge", {1});
  GameCall("TextSetDropColour", {Packed(0, 0, 0, 255)});
}

// A print site of the game's HUD code, with the game's own position.
void PrintAt(std::uint32_t site, const char* text) {
  RunSetup print;
  print.args = Args({Slot(100.0f), Slot(100.0f), Game().Text(text)});
  Game().RunSite(site, print);
}

class Scene : public GameTest {
 public:
  void TestBody() override {}

  bool Start(const SceneOptions& options, std::string& error) {
    SetUp();
    WriteSettings(kForcedSwitches + options.settings);
    if (!options.colours.empty()) WriteFile("Quillon\\hudcolor.dat", options.colours);
    if (!options.loadingTextures.empty()) WriteFile("Quillon\\quillscs.txd", options.loadingTextures);
    if (!options.sliderTextures.empty()) WriteFile("Quillon\\menu_slider.txd", options.sliderTextures);
    if (!options.backgroundTextures.empty()) WriteFile("Quillon\\menu_background.txd", options.backgroundTextures);
    // The dictionaries load from the files, as the game loads them.
    game().On("TexDictionaryLoad", [this](RoutineCall& call) { files_.Load(call); });
    game().On("TexDictionaryForEach", [this](RoutineCall& call) { files_.Visit(call); });
    // The texture each sprite drawing holds, in order.
    for (const char* routine : {"SpriteDraw", "SpriteDrawUv", "SpriteDrawAt"}) {
      game().On(routine, [this](RoutineCall& call) {
        drawnTextures_.push_back(TextureFiles::TextureName(Game().Read<std::uint32_t>(call.self())));
      });
    }
    if (GetFileAttributesA(options.plugin.c_str()) == INVALID_FILE_ATTRIBUTES) {
      error = "cannot find the plug-in " + options.plugin;
      return false;
    }
    if (!LoadFrom(options.plugin).loaded()) {
      error = "cannot load the plug-in " + options.plugin;
      return false;
    }
    game().SetScreen(options.width, options.height);
    StartGame();
    return true;
  }
  void Finish() { TearDown(); }

  void SetState() {
    character_ = MakeCharacter();
    SetPlayerCharacter(0, character_);
    // A pistol with its icon texture, 7 rounds in the clip of 100.
    SetModel(kPistolModel, "colt45", kPistolDictionarySlot);
    AddTexture(MakePoolDictionary(kPistolDictionarySlot), "colt45ICON", &iconRaster_);
    SetCurrentWeapon(character_, 2, kPistol, 7, 100);
    SetWeaponInfo(WeaponInfoRecord(kPistol), {0, kPistolModel, 2, 17});
    SetWeaponInfo(WeaponInfoRecord(kPistol, 1), {0, kPistolModel, 2, 17});
    // Health 60 of 100, armour 40 of 100, breath half.
    SetStatModifier(10, 100.0f);
    SetStatModifier(8, 1000.0f);
    game().Set<std::uint32_t>(kFrameCounter, 8);
    game().Set<std::uint8_t>(PlayerRecordAddress(0) + 0x14F, 100);
    game().Set<std::uint8_t>(PlayerRecordAddress(0) + 0x150, 100);
    game().Set<float>(character_ + 0x540, 60.0f);
    game().Set<float>(character_ + 0x548, 40.0f);
    game().Set<float>(PlayerData() + 0x44, 500.0f);
    game().Set<std::uint32_t>(game().Read<std::uint32_t>(PlayerData()) + 0x2C, kWantedLevel);

    // The statistics box, asked for on foot.
    const struct {
      int id;
      float value;
    } stats[] = {{64, 1000.0f}, {225, 500.0f}, {22, 350.0f}, {23, 600.0f}, {21, 200.0f}, {25, 250.0f}, {69, 400.0f}};
    for (const auto& stat : stats) SetStat(stat.id, stat.value);
    SetStatsDisplayRequested(true);
    game().Set<std::uint8_t>(kCurrentWeekDay, 3);
    const struct {
      const char* key;
      const char* text;
    } texts[] = {{"DAY_3", "Wednesday"}, {"FEH_STA", "Stats"},        {"STAT068", "Respect"},
                 {"STAT225", "Lung capacity"}, {"CURWSKL", "Weapon skill"}, {"STAT022", "Stamina"},
                 {"STAT023", "Muscle"},     {"STAT021", "Fat"},          {"STAT025", "Sex appeal"},
                 {"PV_TIME", "Time"},       {"PV_COUNT", "Targets"},     {"PV_HEALTH", "Damage"},
                 {"PV_M1", "Drive"},        {"PV_M2", "Bet ~1~ on red"}, {"PV_M3", "Leave"},
                 {"PV_MT", "Casino"}};
    for (const auto& text : texts) game().SetText(text.key, text.text);

    // The help box: a message fully shown.
    const char* message = "Hold the sprint key to keep running. Visit the gym to build up stamina.";
    for (std::uint32_t buffer : {kHelpMessageCurrent, kHelpMessageLast, kHelpMessageShown}) {
      WriteGameText(buffer, message);
    }
    game().Set<std::int32_t>(kHelpMessageState, 1);
    game().Set<std::int32_t>(kHelpMessageFadeTimer, 600);
    game().Set<std::int32_t>(kHelpMessageTimer, 1000);
    game().Set<float>(kHelpMessageDuration, 4.0f);

    // Two timers, faded in: the mission clock and a bar counter.
    game().Set<std::uint8_t>(kTimersDisplayed, 1);
    game().Set<std::uint8_t>(kTimerShownFlag, 1);
    for (std::uint32_t i = 0; i < 4; ++i) game().Set<std::uint16_t>(kCounterShownFlags + 2 * i, 1);
    SetClock("PV_TIME", "01:30");
    SetCounter(0, "PV_HEALTH", 1, "65", 0);
    game().renderStates()[7] = 3;
    game().renderStates()[12] = 0;

    // A script menu of three rows, the second selected.
    ScriptMenuPanel(3, 1)
        .Item(0, 0, "PV_M1")
        .Item(0, 1, "PV_M2", 500)
        .Item(0, 2, "PV_M3")
        .Style(0, 1)
        .Selected(1)
        .Background(true)
        .Title("PV_MT")
        .InSlot(0);
  }

  // The HUD of one frame, element by element, as the game's HUD code reaches
  // the plug-in's routines and sites.
  void Draw() {
    log().Clear();
    drawnTextures_.clear();
    log().Add(Call("PreviewName", static_cast<int>(iconRaster_), "pistol icon"));
    log().Add(Call("PreviewName", Hex{kHudUnarmedIcon}, "fist icon"));
    // The script menu panel lies under the rest.
    RunSetup menu;
    menu.args = Args({0xFFFFFF00, 1});
    game().CallRoutine(kScriptMenuDisplay, menu);

    // The statistics box first: the radar follows its decision.
    game().RunSite(kStatsBoxSite);
    Radar();
    PlayerPanel();
    game().RunSite(kHelpTextSite);
    game().RunSite(kMissionTimersSite);
    Captions();
  }

  // A loading screen, its picture slid in, and the game's bar half way.
  void DrawLoadingScreen(int slot) {
    RunSetup prepare;
    prepare.args = Args({0xFFFFFF00, 1});  // the loading screens, not the notices
    game().CallRoutine(kSplashesPrepare, prepare);
    game().Set<std::int32_t>(kSplashNumber, slot);
    game().Set<std::uint8_t>(kLoadingScreenActive, 1);
    for (int i = 0; i < 16; ++i) {
      log().Clear();
      drawnTextures_.clear();
      game().CallRoutine(kSplashRender);
    }
    RunSetup bar;
    bar.args = Args({Slot(0.0f), Slot(0.0f), 100, 10, Slot(50.0f), 0, 0, 1, Packed(255, 255, 255, 255), Packed(0, 0, 0, 0)});
    game().RunSite(kLoadingBarSite, bar);
  }

  // A menu page, entry 1 selected, after the background has faded in: the
  // last of kMenuFrames frames, 20 ms apart.
  void DrawMenuPage(int page) {
    game().Set<std::uint8_t>(kMenuManager + 0x15D, static_cast<std::uint8_t>(page));
    game().Set<std::int32_t>(kMenuManager + 0x54, 1);
    game().Set<std::uint8_t>(kMenuManager + 0x5C, 1);  // the menu is up: the background animates
    for (int frame = 0; frame < kMenuFrames; ++frame) {
      game().Set<std::uint32_t>(kMillisecondCounter, 20u * static_cast<std::uint32_t>(frame));
      game().Set<std::uint32_t>(kGameTimeMs, 20u * static_cast<std::uint32_t>(frame));
      log().Clear();
      drawnTextures_.clear();
      RunSetup setup;
      setup.registers.ecx = kMenuManager;
      setup.cleanup = Cleanup::Callee;
      game().CallRoutine(kMenuFrameRoutine, setup);
    }
  }

  // The log with the texture each sprite drawing held before it.
  std::vector<std::string> NamedTextures() const {
    std::vector<std::string> calls;
    std::size_t drawing = 0;
    for (const std::string& call : Game().log().all()) {
      const std::string name = CallName(call);
      if ((name == "SpriteDraw" || name == "SpriteDrawUv" || name == "SpriteDrawAt") && drawing < drawnTextures_.size()) {
        calls.push_back(Call("PreviewTexture", drawnTextures_[drawing++]));
      }
      calls.push_back(call);
    }
    return calls;
  }

  void Radar() {
    // The map is the game's: its area, through the plug-in's transform.
    const std::uint32_t in = game().Allocate(8), out = game().Allocate(8);
    float corners[2][2];
    for (int i = 0; i < 2; ++i) {
      const float v = i == 0 ? -1.0f : 1.0f;
      game().Set<float>(in, v);
      game().Set<float>(in + 4, v);
      RunSetup transform;
      transform.args = Args({out, in});
      game().CallRoutine(kRadarPointRoutine, transform);
      corners[i][0] = game().Read<float>(out);
      corners[i][1] = game().Read<float>(out + 4);
    }
    log().Add(Call("PreviewArea", RectArg{corners[0][0], corners[1][1], corners[1][0], corners[0][1]},
                   RgbaArg{120, 160, 110, 160}, "radar map (the game's)"));

    const std::uint32_t sprite = game().Allocate(16), rect = game().Allocate(16), colour = game().Allocate(4);
    game().Set<std::uint32_t>(colour, Packed(255, 255, 255, 255));
    log().Add(Call("PreviewName", Hex{sprite}, "radar ring"));
    RunSetup ring;
    ring.args = Args({rect, colour});
    ring.registers.ecx = sprite;
    ring.cleanup = Cleanup::Callee;
    game().RunSite(kRadarRingSite, ring);
  }

  void PlayerPanel() {
    RunSetup icon;
    icon.args = Args({character_, Slot(30.0f), Slot(40.0f), Slot(200.7f)});
    game().CallRoutine(kWeaponIconRoutine, icon);
    RunSetup ammo;
    ammo.args = Args({character_, Slot(1.0f), Slot(2.0f)});
    game().CallRoutine(kAmmoRoutine, ammo);

    struct Text {
      std::uint32_t scaleSite, printSite;
      const char* text;
      int r, g, b;
    };
    for (const Text& t : {Text{kClockScaleSite, kClockPrintSite, "12:34", 255, 255, 255},
                          Text{kMoneyScaleSite, kMoneyPrintSite, "$4250", 54, 104, 44}}) {
      GameTextStyle(t.r, t.g, t.b, 2, 3);
      RunSetup scale;
      scale.args = Args({Slot(0.5f), Slot(0.6f)});
      game().RunSite(t.scaleSite, scale);
      PrintAt(t.printSite, t.text);
    }

    for (std::uint32_t routine : {kHealthBarRoutine, kArmourBarRoutine, kBreathBarRoutine}) {
      RunSetup bar;
      bar.args = Args({0, Slot(10.0f), Slot(20.0f)});
      game().CallRoutine(routine, bar);
    }

    // The game draws six stars, the first three lit.
    for (std::uint32_t index = 0; index < kStarCount; ++index) {
      if (index < kWantedLevel) {
        GameTextStyle(144, 98, 16, 2, 2);
      } else {
        GameTextStyle(0, 0, 0, 2, 2);
      }
      RunSetup step;
      step.args = Args({0x1234});
      step.registers.edi = index;
      game().RunSite(kWantedStarStepSite, step);
      PrintAt(kWantedStarPrintSite, "]");
    }
  }

  void Captions() {
    GameTextStyle(255, 255, 255, 0, 1);
    RunSetup subtitle;
    subtitle.args = Args({Slot(100.0f), Slot(100.0f), game().Text("You want me to drive all the way out there?")});
    game().RunSite(kSubtitleSite, subtitle);
    GameTextStyle(172, 203, 241, 2, 0);
    PrintAt(kAreaNameSite, "Ganton");
    GameTextStyle(54, 104, 44, 2, 2);
    PrintAt(kVehicleNameSite, "Greenwood");
    GameTextStyle(150, 150, 150, 0, 2);
    RunSetup scale;
    scale.args = Args({Slot(0.5f), Slot(1.0f)});
    game().RunSite(kRadioNameScaleSite, scale);
    RunSetup alignment;
    alignment.args = Args({Slot(0)});
    game().RunSite(kRadioNameAlignSite, alignment);
    PrintAt(kRadioNamePrintSite, "Radio Los Santos");
  }

 private:
  std::uint32_t PlayerData() const { return Game().Read<std::uint32_t>(character_ + 0x480); }
  std::uint32_t character_ = 0;
  std::uint32_t iconRaster_ = 0;
  TextureFiles files_;
  std::vector<std::string> drawnTextures_;
};

}  // namespace

std::vector<std::string> RecordHudFrame(const SceneOptions& options, std::string& error) {
  Scene scene;
  std::vector<std::string> calls;
  if (scene.Start(options, error)) {
    if (options.screen == Screen::Loading) {
      scene.DrawLoadingScreen(options.loadingSlot);
      calls = scene.NamedTextures();
    } else if (options.screen == Screen::Menu) {
      scene.DrawMenuPage(options.menuPage);
      calls = scene.NamedTextures();
    } else {
      scene.SetState();
      scene.Draw();
      calls = scene.NamedTextures();
    }
  }
  scene.Finish();
  return calls;
}

}  // namespace preview
