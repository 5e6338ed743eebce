#include "hud_scene.h"

#include <cstdint>
#include <fstream>
#include <memory>

#include "config/colour_values.h"
#include "config/hud_settings.h"
#include "frontend/menu_page_table.h"
#include "stand_in_art.h"
#include "testbed/session.h"
#include "testbed/routines_captions.h"
#include "testbed/routines_core.h"
#include "testbed/routines_loading_screens.h"
#include "testbed/routines_menu_legend.h"
#include "testbed/routines_menu_drawing.h"
#include "testbed/routines_panel.h"
#include "testbed/routines_stats.h"
#include "testbed/routines_text.h"
#include "testbed/routines_textures.h"
#include "testbed/texture_files.h"
#include "text_table.h"
#include "txd.h"

namespace preview {

const char kSceneWords[] = "on-foot, vehicle, aircraft, mission, script-menu, loading or menu";

std::optional<Scene> SceneFromWord(std::string_view word) {
  struct Named {
    std::string_view word;
    Scene scene;
  };
  static constexpr Named kScenes[] = {{"on-foot", Scene::OnFoot},     {"vehicle", Scene::Vehicle},
                                      {"aircraft", Scene::Aircraft},  {"mission", Scene::Mission},
                                      {"script-menu", Scene::ScriptMenu}, {"loading", Scene::Loading},
                                      {"menu", Scene::Menu}};
  for (const Named& named : kScenes) {
    if (named.word == word) return named.scene;
  }
  return std::nullopt;
}

namespace {

using namespace testbed;
using Settings = config::HudSettingsRecord;

// What a scene is made of, each part left to the game when its switch is off.
enum class Part {
  StatsBox, Radar, PlaneRadar, PlayerPanel, HelpText, MissionTimers, Subtitles, AreaName, VehicleName, RadioName,
  ScriptMenu, LoadingScreen, MenuPage,
};

// A feature switch of the settings.
struct Switch {
  bool Settings::*on;
  const char* key;
};
constexpr Switch kColours{&Settings::ENABLE_COLORS, "ENABLE_COLORS"};
constexpr Switch kProgressBars{&Settings::ENABLE_PROGRESS_BARS, "ENABLE_PROGRESS_BARS"};
constexpr Switch kMenuPages{&Settings::ENABLE_MENU_PAGES, "ENABLE_MENU_PAGES"};

struct PartSwitch {
  Part part;
  Switch which;
};
constexpr PartSwitch kPartSwitches[] = {
    {Part::StatsBox, {&Settings::ENABLE_STATS_BOX, "ENABLE_STATS_BOX"}},
    {Part::Radar, {&Settings::ENABLE_RADAR, "ENABLE_RADAR"}},
    {Part::PlaneRadar, {&Settings::ENABLE_RADAR, "ENABLE_RADAR"}},
    {Part::PlayerPanel, {&Settings::ENABLE_PLAYER_INFO, "ENABLE_PLAYER_INFO"}},
    {Part::HelpText, {&Settings::ENABLE_TEXT_BOX, "ENABLE_TEXT_BOX"}},
    {Part::MissionTimers, {&Settings::ENABLE_TIMERS, "ENABLE_TIMERS"}},
    {Part::Subtitles, {&Settings::ENABLE_SUBTITLES, "ENABLE_SUBTITLES"}},
    {Part::AreaName, {&Settings::ENABLE_AREA_NAMES, "ENABLE_AREA_NAMES"}},
    {Part::VehicleName, {&Settings::ENABLE_VEHICLE_NAMES, "ENABLE_VEHICLE_NAMES"}},
    {Part::RadioName, {&Settings::ENABLE_RADIO_NAMES, "ENABLE_RADIO_NAMES"}},
    {Part::ScriptMenu, {&Settings::ENABLE_MENU_SYSTEM, "ENABLE_MENU_SYSTEM"}},
    {Part::LoadingScreen, {&Settings::ENABLE_LOADING_SCREENS, "ENABLE_LOADING_SCREENS"}},
    {Part::MenuPage, {&Settings::ENABLE_FRONTEND, "ENABLE_FRONTEND"}},
};

const Switch& SwitchOf(Part part) {
  for (const PartSwitch& entry : kPartSwitches) {
    if (entry.part == part) return entry.which;
  }
  return kPartSwitches[0].which;
}

// The moment each scene shows, its parts in the order the game draws them.
struct SceneMoment {
  Scene scene;
  std::vector<Part> parts;
  int weapon;             // 0: fists
  std::uint32_t wanted;   // the wanted level
  bool inVehicle, inAircraft;
  const char* help;       // the help message's key, or null
};

constexpr int kPistol = 22;

const SceneMoment& MomentOf(Scene scene) {
  static const SceneMoment kMoments[] = {
      {Scene::OnFoot,
       {Part::StatsBox, Part::Radar, Part::PlayerPanel, Part::HelpText, Part::AreaName},
       kPistol, 2, false, false, "PV_HELP"},
      {Scene::Vehicle, {Part::Radar, Part::PlayerPanel, Part::VehicleName, Part::RadioName}, 0, 0, true, false,
       nullptr},
      {Scene::Aircraft,
       {Part::Radar, Part::PlaneRadar, Part::PlayerPanel, Part::HelpText, Part::VehicleName},
       0, 0, true, true, "PV_FLY"},
      {Scene::Mission, {Part::Radar, Part::PlayerPanel, Part::MissionTimers, Part::Subtitles}, kPistol, 3, false,
       false, nullptr},
      {Scene::ScriptMenu, {Part::ScriptMenu, Part::PlayerPanel, Part::HelpText}, 0, 0, false, false, "PV_SHOP"},
      {Scene::Loading, {Part::LoadingScreen}, 0, 0, false, false, nullptr},
      {Scene::Menu, {Part::MenuPage}, 0, 0, false, false, nullptr},
  };
  for (const SceneMoment& moment : kMoments) {
    if (moment.scene == scene) return moment;
  }
  return kMoments[0];
}

Settings ReadSettings(const std::string& text) {
  Settings settings;
  config::ParseHudSettings(text.data(), text.size(), settings);
  return settings;
}

constexpr int kPistolModel = 346;
constexpr int kPistolDictionarySlot = 7;
constexpr std::uint32_t kStarCount = 6;
constexpr int kMenuFrames = 150;
constexpr int kBandFrames = 16;       // the help band slides down in 16 frames
constexpr int kPictureTries = 500;    // seeds tried for the asked loading picture
constexpr std::uint32_t kPlaneClass = 3;
constexpr std::uint16_t kPlaneModel = 593;
constexpr float kBlipUnits = 22.0f;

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
void PrintAt(std::uint32_t site, const std::string& text) {
  RunSetup print;
  print.args = Args({Slot(100.0f), Slot(100.0f), Game().Text(text)});
  Game().RunSite(site, print);
}

// The name of the texture number `number` of a dictionary file, as the
// plug-in numbers them (the game lists a dictionary last texture first).
std::string TextureNumbered(const std::string& bytes, int number) {
  auto dictionary = std::make_unique<txd::Dictionary>();
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (txd::Read(data, bytes.size(), *dictionary).error != txd::Error::None) return {};
  if (number < 0 || static_cast<std::size_t>(number) >= dictionary->count) return {};
  return dictionary->textures[dictionary->count - 1 - static_cast<std::size_t>(number)].name;
}

class SceneRun : public GameSession {
 public:
  explicit SceneRun(const SceneOptions& options)
      : options_(options), settings_(ReadSettings(options.settings)), moment_(MomentOf(options.scene)) {}

  bool Start(std::string& error) {
    SetUp();
    // No reload key: the scene draws one frame. With the notice, the key the
    // frame presses, so that start-up subscribes the poll: on the first line,
    // whose key counts over a later one.
    WriteSettings("RELOAD_SETTINGS " + std::to_string(Notice() ? ReloadKey() : 0) + "\n" + options_.settings);
    if (!options_.colours.empty()) WriteFile("Quillon\\hudcolor.dat", options_.colours);
    if (!options_.loadingTextures.empty()) WriteFile("Quillon\\quillscs.txd", options_.loadingTextures);
    if (!options_.sliderTextures.empty()) WriteFile("Quillon\\menu_slider.txd", options_.sliderTextures);
    if (!options_.backgroundTextures.empty()) WriteFile("Quillon\\menu_background.txd", options_.backgroundTextures);
    // The game's own HUD colours, which stay with ENABLE_COLORS off: the
    // plug-in's defaults stand in for them.
    for (int i = 0; i < config::kColourKeyCount; ++i) {
      const config::Colour& c = config::kColourKeys[i].fallback;
      const std::uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
      game().Write(kHudColours + 4 * static_cast<std::uint32_t>(i), bytes, 4);
    }
    // The game's text table: the stand-in words, or the keys themselves.
    if (!options_.keys) {
      for (std::size_t i = 0; i < kStandInTextCount; ++i) {
        game().SetText(std::string(kStandInTexts[i].key), std::string(kStandInTexts[i].text));
      }
    }
    // The dictionaries load from the files, as the game loads them.
    game().On("TexDictionaryLoad", [this](RoutineCall& call) { files_.Load(call); });
    game().On("TexDictionaryForEach", [this](RoutineCall& call) { files_.Visit(call); });
    // The texture each sprite drawing holds, in order.
    for (const char* routine : {"SpriteDraw", "SpriteDrawUv", "SpriteDrawAt"}) {
      game().On(routine, [this](RoutineCall& call) {
        drawnTextures_.push_back(TextureFiles::TextureName(Game().Read<std::uint32_t>(call.self())));
      });
    }
    if (options_.plugin.empty()) {
      if (!LoadQuillon().loaded()) {
        error = "cannot load the plug-in";
        return false;
      }
    } else if (!std::ifstream(options_.plugin)) {
      error = "cannot find the plug-in " + options_.plugin;
      return false;
    } else if (!LoadFrom(options_.plugin).loaded()) {
      error = "cannot load the plug-in " + options_.plugin;
      return false;
    }
    game().SetScreen(options_.width, options_.height);
    StartGame();
    return true;
  }
  void Finish() { TearDown(); }

  std::vector<std::string> Record() {
    if (options_.scene == Scene::Loading) {
      DrawLoadingScreen();
    } else if (options_.scene == Scene::Menu) {
      if (Takes(kMenuFrameRoutine)) {
        DrawMenuPage(options_.menuPage);
      } else {
        log().Clear();
      }
    } else {
      SetState();
      DrawHud();
    }
    return NamedTextures();
  }

 private:
  // Whether the plug-in's code is reached at the site (or at the routine's
  // first byte): the branch there leads out of the game's routines. Where it
  // does not, the game draws its own element there, which the preview leaves
  // out: the plug-in's own switches decide what is drawn, so that a plug-in
  // that ignores a switch shows in the picture. (Where the plug-in's code
  // lies is not known on every host; where the branch leads is.)
  bool Takes(std::uint32_t address) { return game().LeadsOutOfTheGame(address); }
  void Mark(const char* element) { log().Add(Call("PreviewElement", element)); }

  bool Notice() const { return options_.reloadNotice && ShowsHud(options_.scene); }
  std::int32_t ReloadKey() const { return settings_.RELOAD_SETTINGS > 0 ? settings_.RELOAD_SETTINGS : kDefaultReloadKey; }

  // The frame's reload poll, with the key down for this frame only: the
  // plug-in reads the files again (the modder's settings as they stand) and
  // shows its notice.
  void PressReloadKey() {
    WriteSettings(options_.settings);
    system().keyStates[ReloadKey()] = static_cast<std::int16_t>(0x8000);
    Frame();
    system().keyStates.erase(ReloadKey());
  }

  // The game's call at the statistics box's site, where the plug-in draws the
  // box (`box`: in the scenes that show it) and after it the reload notice.
  void StatsBoxSite(bool box) {
    if (!Takes(kStatsBoxSite)) return;
    if (box) Mark("stats-box");
    const std::size_t from = log().all().size();
    game().RunSite(kStatsBoxSite);
    if (Notice()) {
      // The notice's drawing starts with its text background, which the
      // statistics box never sets.
      const std::vector<std::string>& calls = log().all();
      for (std::size_t i = from; i < calls.size(); ++i) {
        if (CallName(calls[i]) != "TextSetBackground") continue;
        noticeAt_ = i;
        break;
      }
    }
    Mark("");
  }
  // A text of the scene, as the game's text table would give it.
  std::string Text(const char* key) const {
    const StandInText* entry = FindStandInText(key);
    return options_.keys || entry == nullptr ? std::string(key) : std::string(entry->text);
  }

  void SetState() {
    character_ = MakeCharacter();
    SetPlayerCharacter(0, character_);
    // The game's fist icon, whose texture the preview paints itself.
    game().Set<std::uint32_t>(kHudUnarmedIcon, 0);
    if (moment_.weapon == kPistol) {
      // A pistol with its icon texture, 7 rounds in the clip of 100.
      SetModel(kPistolModel, "colt45", kPistolDictionarySlot);
      AddTexture(MakePoolDictionary(kPistolDictionarySlot), "colt45ICON", &iconRaster_);
      SetCurrentWeapon(character_, 2, kPistol, 7, 100);
      SetWeaponInfo(WeaponInfoRecord(kPistol), {0, kPistolModel, 2, 17});
      SetWeaponInfo(WeaponInfoRecord(kPistol, 1), {0, kPistolModel, 2, 17});
    }
    // Health 60 of 100, armour 40 of 100, breath half.
    SetStatModifier(10, 100.0f);
    SetStatModifier(8, 1000.0f);
    game().Set<std::uint32_t>(kFrameCounter, 8);
    game().Set<std::uint8_t>(PlayerRecordAddress(0) + 0x14F, 100);
    game().Set<std::uint8_t>(PlayerRecordAddress(0) + 0x150, 100);
    game().Set<float>(character_ + 0x540, 60.0f);
    game().Set<float>(character_ + 0x548, 40.0f);
    game().Set<float>(PlayerData() + 0x44, 500.0f);
    game().Set<std::uint32_t>(game().Read<std::uint32_t>(PlayerData()) + 0x2C, moment_.wanted);

    if (moment_.inVehicle) {
      const std::uint32_t vehicle = MakeVehicle();
      const std::uint32_t matrix = game().Allocate(0x40);
      game().Set<std::uint32_t>(vehicle + 0x14, matrix);
      // Level, or banking a little in the air at 300 above the ground.
      game().Set<float>(matrix + 0x08, moment_.inAircraft ? 0.26f : 0.0f);
      game().Set<float>(matrix + 0x28, moment_.inAircraft ? 0.96f : 1.0f);
      game().Set<float>(matrix + 0x38, moment_.inAircraft ? 300.0f : 10.0f);
      if (moment_.inAircraft) {
        game().Set<std::uint16_t>(vehicle + 0x22, kPlaneModel);
        game().Set<std::uint32_t>(vehicle + 0x594, kPlaneClass);
      }
      SetPlayerVehicle(vehicle);
    }

    // The statistics, for the box the player asks for on foot.
    const struct {
      int id;
      float value;
    } stats[] = {{64, 1000.0f}, {225, 500.0f}, {22, 350.0f}, {23, 600.0f}, {21, 200.0f}, {25, 250.0f}, {69, 400.0f}};
    for (const auto& stat : stats) SetStat(stat.id, stat.value);
    SetStatsDisplayRequested(options_.scene == Scene::OnFoot);
    game().Set<std::uint8_t>(kCurrentWeekDay, 3);

    // The help box: a message fully shown.
    if (moment_.help != nullptr) {
      for (std::uint32_t buffer : {kHelpMessageCurrent, kHelpMessageLast, kHelpMessageShown}) {
        WriteGameText(buffer, Text(moment_.help));
      }
      game().Set<std::int32_t>(kHelpMessageState, 1);
      game().Set<std::int32_t>(kHelpMessageFadeTimer, 600);
      game().Set<std::int32_t>(kHelpMessageTimer, 1000);
      game().Set<float>(kHelpMessageDuration, 4.0f);
    }

    // Two timers, faded in: the mission clock and a bar counter.
    game().Set<std::uint8_t>(kTimersDisplayed, 1);
    game().Set<std::uint8_t>(kTimerShownFlag, 1);
    for (std::uint32_t i = 0; i < 4; ++i) game().Set<std::uint16_t>(kCounterShownFlags + 2 * i, 1);
    SetClock("PV_TIME", "01:30");
    SetCounter(0, "PV_HEALTH", 1, "65", 0);
    game().renderStates()[7] = 3;
    game().renderStates()[12] = 0;

    // A shop's script menu of three rows, the second selected.
    if (options_.scene == Scene::ScriptMenu) {
      ScriptMenuPanel(3, 1)
          .Item(0, 0, "PV_M1")
          .Item(0, 1, "PV_M2", 500)
          .Item(0, 2, "PV_M3")
          .Style(0, 1)
          .Selected(1)
          .Background(true)
          .Title("PV_MT")
          .InSlot(0);
      game().Set<std::uint8_t>(kScriptMenuActive, 1);
    }
  }

  // The HUD of one frame, part by part, as the game's HUD code reaches the
  // plug-in's routines and sites.
  void DrawHud() {
    if (options_.scene == Scene::ScriptMenu && Takes(kHelpTextSite)) {
      // The band over the menu has slid down.
      for (int frame = 0; frame < kBandFrames; ++frame) game().RunSite(kHelpTextSite);
    }
    log().Clear();
    drawnTextures_.clear();
    if (Notice()) PressReloadKey();
    log().Add(Call("PreviewName", static_cast<int>(iconRaster_), art::kPistolIcon));
    log().Add(Call("PreviewName", Hex{kHudUnarmedIcon}, art::kFistIcon));
    // The statistics box's site comes first in the game's HUD, shown or not.
    if (Notice() && moment_.parts.front() != Part::StatsBox) StatsBoxSite(false);
    for (Part part : moment_.parts) DrawPart(part);
  }

  void DrawPart(Part part) {
    switch (part) {
      case Part::StatsBox:
        // The statistics box first: the radar follows its decision.
        StatsBoxSite(true);
        break;
      case Part::Radar: Radar(); break;
      case Part::PlaneRadar: PlaneRadar(); break;
      case Part::PlayerPanel: PlayerPanel(); break;
      case Part::HelpText:
        if (!Takes(kHelpTextSite)) break;
        Mark(options_.scene == Scene::ScriptMenu ? "help-text-menu-band"
             : !settings_.RADAR_TOP              ? "help-text"
             : moment_.inAircraft                ? "help-text-beside-plane-radar"
                                                 : "help-text-beside-radar");
        game().RunSite(kHelpTextSite);
        break;
      case Part::MissionTimers:
        if (!Takes(kMissionTimersSite)) break;
        Mark(settings_.MISSIONTIMERS_TOP ? "mission-timers-top" : "mission-timers-right");
        game().RunSite(kMissionTimersSite);
        break;
      case Part::Subtitles: {
        if (!Takes(kSubtitleSite)) break;
        Mark("subtitles");
        GameTextStyle(255, 255, 255, 0, 1);
        RunSetup subtitle;
        subtitle.args = Args({Slot(100.0f), Slot(100.0f), game().Text(Text("PV_SUB"))});
        game().RunSite(kSubtitleSite, subtitle);
        break;
      }
      case Part::AreaName:
        if (!Takes(kAreaNameSite)) break;
        Mark("area-name");
        GameTextStyle(172, 203, 241, 2, 0);
        PrintAt(kAreaNameSite, Text("PV_AREA"));
        break;
      case Part::VehicleName:
        if (!Takes(kVehicleNameSite)) break;
        Mark("vehicle-name");
        GameTextStyle(54, 104, 44, 2, 2);
        PrintAt(kVehicleNameSite, Text(moment_.inAircraft ? "PV_PLANE" : "PV_CAR"));
        break;
      case Part::RadioName: RadioName(); break;
      case Part::ScriptMenu: {
        if (!Takes(kScriptMenuDisplay)) break;
        Mark("script-menu");
        RunSetup menu;
        menu.args = Args({0xFFFFFF00, 1});
        game().CallRoutine(kScriptMenuDisplay, menu);
        break;
      }
      case Part::LoadingScreen:
      case Part::MenuPage: break;
    }
    Mark("");
  }

  // Where a point of the radar's square (-1 to 1, north up) lands on the
  // screen, through the plug-in's transform.
  std::pair<float, float> RadarPoint(float x, float y) {
    const std::uint32_t in = game().Allocate(8), out = game().Allocate(8);
    game().Set<float>(in, x);
    game().Set<float>(in + 4, y);
    RunSetup transform;
    transform.args = Args({out, in});
    game().CallRoutine(kRadarPointRoutine, transform);
    return {game().Read<float>(out), game().Read<float>(out + 4)};
  }

  void Radar() {
    if (!Takes(kRadarRingSite)) return;
    Mark("radar");
    // The map is the game's: its stand-in over the area the transform gives.
    const auto low = RadarPoint(-1.0f, -1.0f), high = RadarPoint(1.0f, 1.0f);
    log().Add(Call("PreviewImage", RectArg{std::min(low.first, high.first), std::min(low.second, high.second),
                                           std::max(low.first, high.first), std::max(low.second, high.second)},
                   art::kRadarMap));
    const std::uint32_t sprite = game().Allocate(16), rect = game().Allocate(16), colour = game().Allocate(4);
    game().Set<std::uint32_t>(colour, Packed(255, 255, 255, 255));
    log().Add(Call("PreviewName", Hex{sprite}, art::kRadarRing));
    RunSetup ring;
    ring.args = Args({rect, colour});
    ring.registers.ecx = sprite;
    ring.cleanup = Cleanup::Callee;
    game().RunSite(kRadarRingSite, ring);
    // The blips the game draws on the map: a shop, the mission's target,
    // north at the edge and the player in the middle.
    const float blip = static_cast<float>(std::min(options_.width, options_.height)) * kBlipUnits / 900.0f;
    const struct {
      float x, y;
      const char* art;
    } blips[] = {{-0.45f, 0.35f, art::kShopBlip}, {0.5f, -0.3f, art::kMissionBlip}, {0.0f, 1.0f, art::kNorthBlip},
                 {0.0f, 0.0f, art::kPlayerBlip}};
    for (const auto& b : blips) {
      const auto at = RadarPoint(b.x, b.y);
      log().Add(Call("PreviewImage", RectArg{at.first - blip / 2, at.second - blip / 2, at.first + blip / 2, at.second + blip / 2},
                     b.art));
    }
  }

  void PlaneRadar() {
    // The aircraft ring, tilted with the aircraft.
    const std::uint32_t sprite = game().Allocate(16), colour = game().Allocate(4);
    game().Set<std::uint32_t>(colour, Packed(255, 255, 255, 255));
    if (Takes(kPlaneRingSite)) {
      Mark("radar");
      log().Add(Call("PreviewName", Hex{sprite}, art::kAircraftRing));
      RunSetup ring;
      for (int i = 0; i < 8; ++i) ring.args.push_back(Slot(0.0f));
      ring.args.push_back(colour);
      ring.registers.ecx = sprite;
      game().RunSite(kPlaneRingSite, ring);
      Mark("");
    }
    // The plane radar and its altitude gauge.
    if (!Takes(kPlaneRadarSite)) return;
    Mark("plane-radar");
    const std::uint32_t rect = game().Allocate(16);
    for (std::uint32_t site : {kPlaneRadarSite, kPlaneRadarLevelSite}) {
      RunSetup setup;
      setup.args = Args({rect, colour});
      game().RunSite(site, setup);
    }
  }

  void PlayerPanel() {
    if (Takes(kWeaponIconRoutine)) {
      Mark("weapon-icon");
      RunSetup icon;
      icon.args = Args({character_, Slot(30.0f), Slot(40.0f), Slot(200.7f)});
      game().CallRoutine(kWeaponIconRoutine, icon);
    }
    if (moment_.weapon != 0 && Takes(kAmmoRoutine)) {
      Mark("ammo");
      RunSetup ammo;
      ammo.args = Args({character_, Slot(1.0f), Slot(2.0f)});
      game().CallRoutine(kAmmoRoutine, ammo);
    }

    struct Text {
      const char* element;
      std::uint32_t scaleSite, printSite;
      const char* text;
      int r, g, b;
    };
    for (const Text& t : {Text{"clock", kClockScaleSite, kClockPrintSite, "12:34", 255, 255, 255},
                          Text{"money", kMoneyScaleSite, kMoneyPrintSite, "$4250", 54, 104, 44}}) {
      if (!Takes(t.printSite)) continue;
      Mark(t.element);
      GameTextStyle(t.r, t.g, t.b, 2, 3);
      RunSetup scale;
      scale.args = Args({Slot(0.5f), Slot(0.6f)});
      game().RunSite(t.scaleSite, scale);
      PrintAt(t.printSite, t.text);
    }

    // Health and armour; the breath bar only on foot, as the player comes
    // out of the water.
    struct Bar {
      const char* element;
      std::uint32_t routine;
    };
    for (const Bar& bar : {Bar{"health", kHealthBarRoutine}, Bar{"armour", kArmourBarRoutine},
                           Bar{"breath", kBreathBarRoutine}}) {
      if ((bar.routine == kBreathBarRoutine && options_.scene != Scene::OnFoot) || !Takes(bar.routine)) continue;
      Mark(bar.element);
      RunSetup setup;
      setup.args = Args({0, Slot(10.0f), Slot(20.0f)});
      game().CallRoutine(bar.routine, setup);
    }

    // With a wanted level the game draws six stars, as many lit.
    if (moment_.wanted == 0 || !Takes(kWantedStarPrintSite)) return;
    Mark("wanted-stars");
    for (std::uint32_t index = 0; index < kStarCount; ++index) {
      if (index < moment_.wanted) {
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

  void RadioName() {
    if (!Takes(kRadioNamePrintSite)) return;
    Mark(settings_.RADIO_NAME_TOP ? "radio-name-top" : "radio-name");
    GameTextStyle(150, 150, 150, 0, 2);
    RunSetup scale;
    scale.args = Args({Slot(0.5f), Slot(1.0f)});
    game().RunSite(kRadioNameScaleSite, scale);
    RunSetup alignment;
    alignment.args = Args({Slot(0)});
    game().RunSite(kRadioNameAlignSite, alignment);
    PrintAt(kRadioNamePrintSite, Text("PV_RADIO"));
  }

  // A loading screen with the asked picture, slid in, and the game's bar
  // half way. The picture of each load is the plug-in's random choice: the
  // seed it takes from the performance counter is tried until the first
  // slot holds the asked texture.
  void DrawLoadingScreen() {
    if (Takes(kSplashRender)) {
      DrawLoadingPicture();
    } else {
      log().Clear();
      drawnTextures_.clear();
    }
    // The bar, marked so that the corner note keeps clear of it.
    if (!Takes(kLoadingBarSite)) return;
    Mark("loading-bar");
    RunSetup bar;
    bar.args = Args({Slot(0.0f), Slot(0.0f), 100, 10, Slot(50.0f), 0, 0, 1, Packed(255, 255, 255, 255), Packed(0, 0, 0, 0)});
    game().RunSite(kLoadingBarSite, bar);
    Mark("");
  }
  void DrawLoadingPicture() {
    const std::string wanted = TextureNumbered(options_.loadingTextures, options_.loadingPicture);
    for (int seed = 0; seed < kPictureTries; ++seed) {
      system().performanceCounter = seed;
      PrepareLoadingScreens();
      game().Set<std::int32_t>(kSplashNumber, 1);
      game().Set<std::uint8_t>(kLoadingScreenActive, 1);
      drawnTextures_.clear();
      game().CallRoutine(kSplashRender);
      if (wanted.empty() || (!drawnTextures_.empty() && drawnTextures_.back() == wanted)) break;
    }
    for (int i = 0; i < 16; ++i) {
      log().Clear();
      drawnTextures_.clear();
      game().CallRoutine(kSplashRender);
    }
  }
  void PrepareLoadingScreens() {
    RunSetup prepare;
    prepare.args = Args({0xFFFFFF00, 1});  // the loading screens, not the notices
    game().CallRoutine(kSplashesPrepare, prepare);
  }

  // A menu page, entry 1 selected, after the background has faded in: the
  // last of kMenuFrames frames, 20 ms apart. The texts the game gives the
  // menu: the rating of the statistics page, the place under the map cursor,
  // the names of the saved games, the radio station's (the vehicle scene's).
  void DrawMenuPage(int page) {
    SetStatsRating(Text("PV_RATE"), 42);
    SetStationName(Text("PV_RADIO"));
    SetPlaceName(Text("PV_PLACE"));
    for (int slot = 0; slot < 8; ++slot) SetSaveSlotName(slot, Text("PV_SAVE"));
    // The menu's settings as a player has them: brightness, music and
    // effects volume, draw distance and mouse sensitivity part way, and
    // widescreen and subtitles on.
    game().Set<std::int32_t>(kMenuManager + 0x3C, 256);
    game().Set<std::int8_t>(kMenuManager + 0x50, 48);
    game().Set<std::int8_t>(kMenuManager + 0x4F, 40);
    game().Set<float>(kMenuManager + 0x40, 1.4f);
    game().Set<float>(kMouseSensitivity, 0.0025f);
    game().Set<std::uint8_t>(kMenuManager + 0x4B, 1);
    game().Set<std::uint8_t>(kMenuManager + 0x44, 1);
    // High effects, and the preview's size as the one video mode, chosen.
    SetFxQuality(2);
    const std::string mode = std::to_string(options_.width) + "x" + std::to_string(options_.height);
    SetVideoModes(MakeVideoModeTexts({mode.c_str()}), 1);
    game().Set<std::int32_t>(kMenuManager + 0xD8, 0);
    // The kinds of marker the map shows, for its legend, and whether the
    // game's routine prints their names.
    SetLegendNamesPrinted(options_.gameLegendNames);
    const std::int16_t legend[] = {3, 5, 6, 7, 9, 12, 18, 20, 26, 33, -2, -1};
    for (std::size_t i = 0; i < sizeof legend / sizeof legend[0]; ++i) {
      game().Set<std::int16_t>(kLegendList + 2 * static_cast<std::uint32_t>(i), legend[i]);
    }
    game().Set<std::uint16_t>(kLegendCount, static_cast<std::uint16_t>(sizeof legend / sizeof legend[0]));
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
      // The quit page saves the settings and ends the game: nothing more is drawn.
      if (RunEndingProcess([&] { game().CallRoutine(kMenuFrameRoutine, setup); })) break;
    }
  }

  // The log with the texture each sprite drawing held before it.
  std::vector<std::string> NamedTextures() const {
    std::vector<std::string> calls;
    std::size_t drawing = 0;
    const std::vector<std::string>& all = Game().log().all();
    for (std::size_t i = 0; i < all.size(); ++i) {
      const std::string& call = all[i];
      if (i == noticeAt_) calls.push_back(Call("PreviewElement", "reload-notice"));
      const std::string name = CallName(call);
      if ((name == "SpriteDraw" || name == "SpriteDrawUv" || name == "SpriteDrawAt") && drawing < drawnTextures_.size()) {
        calls.push_back(Call("PreviewTexture", drawnTextures_[drawing++]));
      }
      calls.push_back(call);
    }
    return calls;
  }

  std::uint32_t PlayerData() const { return Game().Read<std::uint32_t>(character_ + 0x480); }

  const SceneOptions& options_;
  const Settings settings_;
  const SceneMoment& moment_;
  std::uint32_t character_ = 0;
  std::uint32_t iconRaster_ = 0;
  TextureFiles files_;
  std::vector<std::string> drawnTextures_;
  std::size_t noticeAt_ = static_cast<std::size_t>(-1);  // the notice's first call in the log
};

}  // namespace

std::vector<std::string> RecordHudFrame(const SceneOptions& options, std::string& error) {
  SceneRun scene(options);
  std::vector<std::string> calls;
  if (scene.Start(error)) calls = scene.Record();
  scene.Finish();
  return calls;
}

bool ShowsHud(Scene scene) { return scene != Scene::Loading && scene != Scene::Menu; }

TextureMap DecodeTextures(const std::string& bytes) {
  TextureMap textures;
  auto dictionary = std::make_unique<txd::Dictionary>();
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (txd::Read(data, bytes.size(), *dictionary).error != txd::Error::None) return textures;
  for (std::size_t i = 0; i < dictionary->count; ++i) {
    const txd::Texture& t = dictionary->textures[i];
    TextureImage& image = textures[t.name];
    image.width = t.width;
    image.height = t.height;
    image.rgba.resize(txd::DecodedBytes(t));
    // Clamped at the edges whatever the filter word says: a sprite hands the
    // driver its raster only, and the addressing comes from the render
    // states, which the menu and the loading screen set to clamp.
    image.clampU = true;
    image.clampV = true;
    txd::Decode(t, txd::Channels::Rgba, image.rgba.data(), image.rgba.size());
  }
  return textures;
}

std::string CornerNote(const SceneOptions& options, const std::vector<std::string>& notes, int warnings) {
  std::string note = "Preview " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                     ": stand-in font" + (ShowsHud(options.scene) ? ", art and backdrop" : "") + " (not the game's)";
  for (const std::string& more : notes) note += "; " + more;
  if (options.scene == Scene::Menu && options.menuPage == frontend::kMapPage && !options.gameLegendNames) {
    note += "; the game's own legend names are not drawn";
  }
  if (options.reloadNotice && ShowsHud(options.scene)) {
    const Settings settings = ReadSettings(options.settings);
    note += "; just after a press of the reload key " +
            std::to_string(settings.RELOAD_SETTINGS > 0 ? settings.RELOAD_SETTINGS : kDefaultReloadKey);
    if (settings.RELOAD_SETTINGS <= 0) note += " (the file sets none)";
    if (!settings.RELOAD_NOTICE) note += ", which shows no notice with RELOAD_NOTICE 0";
  }
  const std::vector<std::string> off = SwitchedOff(options);
  if (!off.empty()) {
    note += "; switched off, left to the game: ";
    for (std::size_t i = 0; i < off.size(); ++i) note += (i == 0 ? "" : ", ") + off[i];
  }
  if (warnings > 0) {
    note += "; " + std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings") + " of quillon-check";
  }
  return note;
}

std::vector<std::string> SwitchedOff(const SceneOptions& options) {
  const Settings settings = ReadSettings(options.settings);
  const SceneMoment& moment = MomentOf(options.scene);
  std::vector<Switch> concerned;
  for (Part part : moment.parts) {
    concerned.push_back(SwitchOf(part));
    // The restyled bars of the statistics box, the timers and the loading screen.
    if (part == Part::StatsBox || part == Part::MissionTimers || part == Part::LoadingScreen) {
      concerned.push_back(kProgressBars);
    }
  }
  if (options.scene == Scene::Menu) {
    concerned.push_back(kMenuPages);
  } else if (options.scene != Scene::Loading) {
    concerned.push_back(kColours);
  }
  std::vector<std::string> off;
  for (const config::SettingField& field : config::kHudSettingFields) {
    for (const Switch& which : concerned) {
      if (field.key == which.key && !(settings.*which.on)) {
        off.emplace_back(field.key);
        break;
      }
    }
  }
  return off;
}

}  // namespace preview
