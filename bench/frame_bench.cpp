// What a frame of the plug-in costs in the game double: HUD frames (on foot
// with the statistics box; in an aircraft), each the game passing every
// patched site once; pause menu frames (a settings page with sliders, the
// map page); loading-screen frames (a picture with the bar, the notice). Each
// is timed against the same game-routine calls replayed straight into the
// recorders, both with the double in its benchmark mode; its instructions and
// heap allocations per frame once warmed up are counted by single-stepping
// (bench/stepping.h); a digest of its logged game calls shows that a change
// of speed left them as they were.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/clock.h"
#include "bench/stepping.h"
#include "tests/hud/hud_test_support.h"
#include "testbed/fixture.h"
#include "testbed/routines_captions.h"
#include "testbed/routines_core.h"
#include "testbed/routines_loading_screens.h"
#include "testbed/routines_menu.h"
#include "testbed/routines_menu_drawing.h"
#include "testbed/routines_menu_legend.h"
#include "testbed/routines_panel.h"
#include "testbed/routines_stats.h"
#include "testbed/routines_text.h"
#include "testbed/routines_textures.h"

namespace testbed {
namespace {

using bench::Now;
using bench::Play;
using bench::Step;

// The plug-in's frames run 64 KiB below the benchmark's, the replays 256
// KiB below: a replayed call's argument that points at a record on the
// plug-in's stack then never points into a live frame of the replay.
constexpr std::uint32_t kFrameDepth = 0x10000;
constexpr std::uint32_t kReplayDepth = 0x40000;

// A site or replaced routine of the game as the game's code reaches it: at
// a patched CALL the game calls what the call leads to; a routine replaced
// from its first byte is called at its address.
FrameStep Site(std::uint32_t address, const std::vector<std::uint32_t>& args, std::uint32_t ecx = 0,
               std::uint32_t edi = 0) {
  const bool call = Game().Bytes(address, 1)[0] == 0xE8;
  return Step(call ? Game().BranchTarget(address) : address, ecx, edi, args);
}

// The captured calls, made straight into the recorders.
std::vector<FrameStep> Replay(const std::vector<RawCall>& calls) {
  std::vector<FrameStep> steps;
  for (const RawCall& call : calls) steps.push_back(Step(call.address, call.ecx, 0, call.args));
  return steps;
}

struct Figures {
  double frame, replay;
  long instructions, allocations;
  std::size_t sites, calls, logged;
  std::uint32_t digest;
};

class FrameBench : public GameTest {
 public:
  void TestBody() override {}

  // The shipped settings, the plug-in loaded, the game started.
  void Start() {
    std::string shipped;
    FILE* file = std::fopen((BuildFolder() + "shipped\\Quillon\\quillon.dat").c_str(), "rb");
    char chunk[4096];
    for (std::size_t n; file != nullptr && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
      shipped.append(chunk, n);
    }
    if (file != nullptr) std::fclose(file);
    WriteSettings(shipped);
    LoadQuillon();
    StartGame();
    game().SetScreen(1920, 1080);
  }

  // ---- The HUD ----

  // The player with a pistol, the statistics asked for, a help message shown,
  // the mission clock and two counters, a script menu, and in an aircraft
  // the player's plane.
  void HudState(bool aircraft) {
    GameDouble& g = game();
    character_ = MakeCharacter();
    SetPlayerCharacter(0, character_);
    SetModel(346, "colt45", 7);
    AddTexture(MakePoolDictionary(7), "colt45ICON");
    SetCurrentWeapon(character_, 2, 22, 7, 100);
    SetWeaponInfo(WeaponInfoRecord(22), {0, 346, 2, 17});
    g.Set<std::int32_t>(WeaponInfoRecord(22, 1) + 0x0C, 346);
    SetStatModifier(10, 100.0f);
    SetStatModifier(8, 1000.0f);
    g.Set<std::uint32_t>(kFrameCounter, 8);
    g.Set<std::uint8_t>(PlayerRecordAddress(0) + 0x14F, 100);
    g.Set<std::uint8_t>(PlayerRecordAddress(0) + 0x150, 100);
    g.Set<float>(character_ + 0x540, 60.0f);
    g.Set<float>(character_ + 0x548, 40.0f);
    const std::uint32_t playerData = g.Read<std::uint32_t>(character_ + 0x480);
    g.Set<float>(playerData + 0x44, 500.0f);
    g.Set<std::uint32_t>(g.Read<std::uint32_t>(playerData) + 0x2C, 2);  // wanted level
    const int stats[][2] = {{64, 1000}, {225, 500}, {22, 0}, {23, 999}, {21, 1}, {25, 250}, {69, 10}, {71, 123}};
    for (const auto& stat : stats) SetStat(stat[0], static_cast<float>(stat[1]));
    SetStatsDisplayRequested(true);
    g.Set<std::uint8_t>(kCurrentWeekDay, 3);
    g.SetText("DAY_3", "Wednesday");
    g.renderStates()[7] = 1;
    g.renderStates()[12] = 0;

    for (std::uint32_t buffer : {kHelpMessageCurrent, kHelpMessageLast, kHelpMessageShown}) {
      WriteGameText(buffer, "Press ~k~~PED_SPRINT~ to run faster.");
    }
    g.Set<std::int32_t>(kHelpMessageState, 1);
    g.Set<std::int32_t>(kHelpMessageFadeTimer, 600);
    g.Set<std::int32_t>(kHelpMessageTimer, 1000);
    g.Set<float>(kHelpMessageDuration, 4.0f);
    g.Set<std::uint8_t>(kHelpMessagePermanent, 1);
    g.Set<float>(kFrameTimeStep, 1.0f);

    g.Set<std::uint8_t>(kTimersDisplayed, 1);
    g.Set<std::uint8_t>(kTimerShownFlag, 1);
    for (std::uint32_t i = 0; i < 4; ++i) g.Set<std::uint16_t>(kCounterShownFlags + 2 * i, 1);
    SetClock("CLOCKKEY", "12:34");
    SetCounter(1, "COUNTKEY", 0, "17", 8);
    SetCounter(2, "BARKEY", 1, "75", 7);

    g.SetText("MNU_ONE", "Drive");
    g.SetText("MNU_TWO", "Bet ~1~ on ~1~");
    g.SetText("MNU_3", "Leave");
    g.SetText("MNU_T", "Casino");
    ScriptMenuPanel(3, 1)
        .Item(0, 0, "MNU_ONE")
        .Item(0, 1, "MNU_TWO", 500, 3)
        .Item(0, 2, "MNU_3")
        .Style(0, 1)
        .Selected(1)
        .Background(true)
        .Title("MNU_T")
        .InSlot(0);
    g.Set<std::uint8_t>(kScriptMenuActive, 1);

    if (aircraft) {
      const std::uint32_t vehicle = MakeVehicle();
      const std::uint32_t matrix = g.Allocate(0x40);
      g.Set<std::uint32_t>(vehicle + 0x14, matrix);
      g.Set<float>(matrix + 0x00, 1.0f);
      g.Set<float>(matrix + 0x08, 0.2f);
      g.Set<float>(matrix + 0x28, 0.9f);
      g.Set<float>(matrix + 0x38, 150.0f);  // altitude
      g.Set<std::uint16_t>(vehicle + 0x22, 520);
      g.Set<std::uint32_t>(vehicle + 0x594, 3);
      SetPlayerVehicle(vehicle);
    }
  }

  // The patched HUD sites in the order the game's HUD passes them, each once.
  std::vector<FrameStep> HudFrame(bool aircraft) {
    GameDouble& g = game();
    const std::uint32_t sprite = g.Allocate(16);
    const std::uint32_t rect = g.Allocate(16);
    const float corners[4] = {100.25f, 80.5f, 300.5f, 50.75f};
    g.Write(rect, corners, sizeof corners);
    const std::uint32_t colour = g.Allocate(4);
    const std::uint8_t rgba[4] = {10, 20, 30, 77};
    g.Write(colour, rgba, 4);
    const std::uint32_t in = g.Allocate(8);
    const std::uint32_t out = g.Allocate(8);
    g.Set<float>(in, 0.5f);
    g.Set<float>(in + 4, -0.25f);
    auto text = [&](const char* t) { return g.Text(t); };
    const auto f = [](float v) { return Slot(v); };

    std::vector<FrameStep> steps = {Site(kStatsBoxSite, {})};
    // The radar.
    steps.push_back(Site(kRadarRingSite, {rect, colour}, sprite));
    if (aircraft) {
      std::vector<std::uint32_t> quad;
      for (int i = 0; i < 8; ++i) quad.push_back(f(10.0f * static_cast<float>(i)));
      quad.push_back(colour);
      steps.push_back(Site(kPlaneRingSite, quad, sprite));
      steps.push_back(Site(kPlaneRadarSite, {rect, colour}));
      steps.push_back(Site(kPlaneRadarLevelSite, {rect, colour}));
    }
    for (int blip = 0; blip < 4; ++blip) steps.push_back(Site(kRadarPointRoutine, {out, in}));
    // The player panel.
    steps.push_back(Site(kWeaponIconRoutine, {character_, f(30.0f), f(40.0f), f(200.7f)}));
    steps.push_back(Site(kAmmoRoutine, {character_, f(1.0f), f(2.0f)}));
    steps.push_back(Site(kClockScaleSite, {f(0.5f), f(0.6f)}));
    steps.push_back(Site(kClockPrintSite, {f(500.0f), f(60.0f), text("12:34")}));
    steps.push_back(Site(kMoneyScaleSite, {f(0.5f), f(0.6f)}));
    steps.push_back(Site(kMoneyPrintSite, {f(500.0f), f(60.0f), text("$1234")}));
    for (std::uint32_t routine : {kHealthBarRoutine, kArmourBarRoutine, kBreathBarRoutine}) {
      steps.push_back(Site(routine, {0, f(10.0f), f(20.0f)}));
    }
    const std::uint32_t star = text("]");
    for (std::uint32_t i = 0; i < 6; ++i) {
      steps.push_back(Site(kWantedStarStepSite, {0x1234}, 0, i));
      steps.push_back(Site(kWantedStarPrintSite, {f(500.0f), f(80.0f), star}));
    }
    // Captions.
    steps.push_back(Site(kSubtitleSite, {f(123.0f), f(-45.0f), text("Where have you been?")}));
    steps.push_back(Site(kAreaNameSite, {f(123.0f), f(-45.0f), text("Grove Street")}));
    if (aircraft) {
      steps.push_back(Site(kVehicleNameSite, {f(123.0f), f(-45.0f), text("Dodo")}));
      steps.push_back(Site(kRadioNameScaleSite, {f(0.5f), f(1.0f)}));
      steps.push_back(Site(kRadioNameAlignSite, {2}));
      steps.push_back(Site(kRadioNamePrintSite, {f(123.0f), f(-45.0f), text("Radio Los Santos")}));
    }
    // Help text, timers, a progress bar, the script menu, the box behind
    // printed text.
    steps.push_back(Site(kHelpTextSite, {}));
    steps.push_back(Site(kMissionTimersSite, {}));
    steps.push_back(Site(0x728640, {f(100.25f), f(50.75f), 200, 20, f(62.5f), 0, 1, 1, 0xC96432C8u, 0xFF1E140Au}));
    steps.push_back(Site(kScriptMenuDisplay, {0xFFFFFF00, 1}));
    steps.push_back(Site(kPrintedTextBoxSite, {rect, colour}));
    return steps;
  }

  // ---- The front end ----

  // A fresh game with the dictionaries the plug-in reads from its folder:
  // the slider's, the menu backgrounds' and the loading screens'.
  void FrontendStart() {
    SetUp();
    AddDictionaryFile(folder_ + "Quillon\\menu_slider.txd", 3);
    AddDictionaryFile(folder_ + "Quillon\\menu_background.txd", 11);
    AddDictionaryFile(folder_ + "Quillon\\quillscs.txd", 9);
    Start();
  }

  // The pause menu showing `page` with its first entry selected: the
  // display page's settings, or a point of the map with a name and twelve
  // markers in the map's key.
  std::vector<FrameStep> MenuFrame(int page) {
    GameDouble& g = game();
    g.Set<std::uint8_t>(kMenuManager + 0x15D, static_cast<std::uint8_t>(page));
    g.Set<std::int32_t>(kMenuManager + 0x54, 0);
    g.Set<std::int32_t>(kMenuManager + 0x3C, 192);  // brightness: half
    g.Set<float>(kMenuManager + 0x40, 1.2f);        // draw distance
    g.Set<std::uint8_t>(kMenuManager + 0x4B, 1);    // widescreen
    g.Set<std::int32_t>(kMenuManager + 0xCC, 3);    // anti-aliasing
    g.Set<std::int32_t>(kMenuManager + 0xD8, 1);    // video mode
    SetFxQuality(2);
    SetVideoModes(MakeVideoModeTexts({"640x480", "1920x1080"}), 2);
    g.Set<float>(kMenuManager + 0x70, 1234.5f);  // the map's point
    g.Set<float>(kMenuManager + 0x74, -250.25f);
    SetPlaceName("Downtown");
    const std::int16_t legend[] = {-2, -1, 0, 3, 5, 8, 10, 12, 16, 20, 25, 30};  // markers in the map's key
    for (std::uint32_t i = 0; i < 12; ++i) g.Set<std::int16_t>(kLegendList + 2 * i, legend[i]);
    g.Set<std::uint16_t>(kLegendCount, 12);
    return {Site(kMenuFrameRoutine, {}, kMenuManager)};
  }

  // A loading screen: splash 1, a picture, with the loading bar; or the
  // notice screen, splash 0.
  std::vector<FrameStep> LoadingFrame(bool notice) {
    GameDouble& g = game();
    RunSetup prepare;
    prepare.args = {notice ? 1u : 0u, 1};
    g.CallRoutine(kSplashesPrepare, prepare);
    ShowSplash(notice ? 0 : 1);
    const auto f = [](float v) { return Slot(v); };
    std::vector<FrameStep> steps = {Site(kSplashRender, {})};
    if (!notice) {
      steps.push_back(Site(kLoadingBarSite, {f(0.0f), f(0.0f), 100, 10, f(40.0f), 0, 0, 1, 0xFF0000FFu, 0xFF00FF00u}));
    }
    return steps;
  }

  // ---- Measuring ----

  // The calls of one frame as the double logs them; FRAME_BENCH_LOG=1 prints
  // them. Adds them to the figures' digest (FNV-1a, one call a line): the game
  // calls a frame makes, which a change of the plug-in's speed must leave as
  // they are.
  void LoggedFrame(const char* which, const std::vector<FrameStep>& frame, Figures& figures) {
    system().record = true;
    game().SetLogging(true);
    log().Clear();
    Play(frame, kFrameDepth);
    const bool print = std::getenv("FRAME_BENCH_LOG") != nullptr;
    if (print) std::printf("  the %s frame's calls:\n", which);
    for (std::string call : log().all()) {
      // Paths without the test folder, whose name changes from run to run.
      for (std::size_t at; (at = call.find(folder_)) != std::string::npos;) call.replace(at, folder_.size(), "<plugin>\\");
      // The plug-in's own objects by the order they first appear in, not by
      // their addresses, which move with the plug-in's code.
      for (std::size_t at = 0; (at = call.find("0x", at)) != std::string::npos;) {
        char* end = nullptr;
        const auto address = static_cast<std::uintptr_t>(std::strtoul(call.c_str() + at + 2, &end, 16));
        const auto length = static_cast<std::size_t>(end - call.c_str()) - at;
        if (!plugin().Contains(address)) {
          at += length;
          continue;
        }
        const auto known = pluginObjects_.emplace(address, pluginObjects_.size()).first;
        const std::string name = "<plugin object " + std::to_string(known->second) + ">";
        call.replace(at, length, name);
        at += name.size();
      }
      if (print) std::printf("    %s\n", call.c_str());
      for (const char c : call + "\n") figures.digest = (figures.digest ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    figures.logged += log().all().size();
    // The benchmark mode of the double: no log, so that a recorder costs what
    // the game's routine would cost its caller.
    system().record = false;
    game().SetLogging(false);
  }

  Figures Measure(const std::vector<FrameStep>& frame, int rounds, int frames) {
    pluginObjects_.clear();
    Figures figures{};
    figures.digest = 2166136261u;
    LoggedFrame("first", frame, figures);
    for (int i = 0; i < 200; ++i) Play(frame, kFrameDepth);
    LoggedFrame("warmed-up", frame, figures);

    std::vector<RawCall> calls;
    game().Capture(&calls);
    Play(frame, kFrameDepth);
    game().Capture(nullptr);
    const std::vector<FrameStep> replay = Replay(calls);
    for (int i = 0; i < 200; ++i) Play(replay, kReplayDepth);
    figures.sites = frame.size();
    figures.calls = replay.size();

    figures.frame = figures.replay = 1e30;
    // The two alternate frame by frame, so that both see the same state of
    // the machine; each round's mean counts, the best round wins.
    for (int round = 0; round < rounds; ++round) {
      double total = 0.0, totalReplay = 0.0;
      for (int i = 0; i < frames; ++i) {
        const double begin = Now();
        Play(frame, kFrameDepth);
        const double middle = Now();
        Play(replay, kReplayDepth);
        totalReplay += Now() - middle;
        total += middle - begin;
      }
      figures.frame = std::min(figures.frame, total / frames);
      figures.replay = std::min(figures.replay, totalReplay / frames);
    }

    bench::StepCounts counts[2];
    for (bench::StepCounts& count : counts) {
      count = bench::CountSteps(frame, kFrameDepth, plugin().base(), plugin().base() + plugin().size());
    }
    if (counts[0].instructions != counts[1].instructions || counts[0].allocations != counts[1].allocations) {
      std::printf("  the frame's counts differ from frame to frame: %ld, %ld instructions, %ld, %ld allocations\n",
                  counts[0].instructions, counts[1].instructions, counts[0].allocations, counts[1].allocations);
    }
    figures.instructions = counts[1].instructions;
    figures.allocations = std::max(counts[0].allocations, counts[1].allocations);
    return figures;
  }

  // One figure a line, name: value (goal: ...); each measured on the built
  // Quillon.asi, the code dist/ ships, in the double under Wine.
  void Report(const char* name, const Figures& f, long instructionGoal) {
    std::printf("%s in Quillon.asi, instructions per frame: %ld (goal: at most %ld)\n", name, f.instructions,
                instructionGoal);
    std::printf("%s in Quillon.asi, heap allocations per frame: %ld (goal: 0)\n", name, f.allocations);
    std::printf("%s in Quillon.asi, time ratio to the replayed game calls: %.3f (goal: at most 1.15)\n", name,
                f.frame / f.replay);
    std::printf("%s in Quillon.asi, time per frame: %.2f us (goal: none; timed, the replay takes %.2f us)\n", name,
                f.frame, f.replay);
    std::printf("%s in Quillon.asi, game calls per frame: %zu (goal: none; %zu sites)\n", name, f.calls, f.sites);
    std::printf("%s in Quillon.asi, digest of the logged calls: %08x (goal: unchanged by a change of speed; %zu "
                "calls)\n",
                name, f.digest, f.logged);
  }

  void RunHud(const char* name, bool aircraft, long instructionGoal) {
    SetUp();
    Start();
    HudState(aircraft);
    Report(name, Measure(HudFrame(aircraft), 7, 300), instructionGoal);
    TearDown();
  }
  void RunMenu(const char* name, int page, long instructionGoal) {
    FrontendStart();
    Report(name, Measure(MenuFrame(page), 7, 300), instructionGoal);
    TearDown();
  }
  void RunLoading(const char* name, bool notice, long instructionGoal) {
    FrontendStart();
    Report(name, Measure(LoadingFrame(notice), 7, 300), instructionGoal);
    TearDown();
  }

  std::uint32_t character_ = 0;
  std::map<std::uintptr_t, std::size_t> pluginObjects_;  // by the order of their first appearance in the log
};

}  // namespace
}  // namespace testbed

int main() {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  bench::CommitStack();
  testbed::FrameBench bench;
  bench.RunHud("HUD frame on foot with the statistics box", false, 8000);
  bench.RunHud("HUD frame in an aircraft", true, 7000);
  bench.RunMenu("menu frame, page 4 (display settings, two sliders)", 4, 3000);
  bench.RunMenu("menu frame, page 5 (the map)", 5, 2500);
  bench.RunLoading("loading-screen frame, splash 1 with the loading bar", false, 600);
  bench.RunLoading("loading-screen frame, the notice screen", true, 600);
  return 0;
}
