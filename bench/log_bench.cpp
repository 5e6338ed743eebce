// What Quillon's log costs in the game double: start-up and a press of the
// reload key on the shipped files, with the log written and with it left
// out (its folder cannot be written), and the frames on which nothing
// happens (the key held on an unchanged file, the key up, the HUD's drawing
// point without a notice). Best of many rounds, in microseconds; the
// double's own call log is off.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/clock.h"
#include "testbed/fixture.h"
#include "testbed/routines_core.h"

namespace {

using bench::Now;

constexpr SHORT kKeyDown = static_cast<SHORT>(0x8000);

std::string Shipped(const std::string& name) {
  std::ifstream file(testbed::BuildFolder() + "shipped\\Quillon\\" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct Phases {
  double startup = 1e30, press = 1e30, held = 1e30, quiet = 1e30, hud = 1e30;
};

class LogBench : public testbed::GameTest {
 public:
  void TestBody() override {}

  // One round of each phase; `best` keeps the fastest of each.
  void Run(bool log, Phases& best) {
    std::string settings = Shipped("quillon.dat");
    settings.replace(settings.find("RELOAD_SETTINGS 0"), 17, "RELOAD_SETTINGS 82");
    const std::string colours = Shipped("hudcolor.dat");
    {
      SetUp();
      system().record = false;
      game().SetLogging(false);
      if (!log) system().unwritableFolders = {folder_};
      WriteSettings(settings);
      WriteFile("Quillon\\hudcolor.dat", colours);
      LoadQuillon();
      auto time = [](double& phase, auto run) {
        const double begin = Now();
        run();
        phase = std::min(phase, Now() - begin);
      };
      time(best.startup, [this] { StartGame(); });
      system().keyStates[82] = kKeyDown;
      time(best.press, [this] { Frame(); });
      time(best.held, [this] { Frame(); });
      system().keyStates[82] = 0;
      time(best.quiet, [this] { Frame(); });
      game().Set<std::uint32_t>(testbed::kMillisecondCounter, 10000);  // the notice is over
      time(best.hud, [this] { game().RunSite(testbed::kStatsBoxSite); });
      TearDown();
    }
  }
};

}  // namespace

int main() {
  LogBench bench;
  Phases with, without;
  for (int i = 0; i < 5; ++i) bench.Run(true, with);  // warm up
  with = Phases();
  // The two alternate round by round, so that both see the same state of
  // the machine.
  constexpr int kRounds = 150;
  for (int i = 0; i < kRounds; ++i) {
    bench.Run(true, with);
    bench.Run(false, without);
  }
  std::printf("Quillon's log in Quillon.asi, in the game double under Wine, on the shipped files (best of %d, us): "
              "with the log / without / difference\n",
              kRounds);
  auto row = [](const char* name, double a, double b) { std::printf("  %-46s %9.1f %9.1f %9.1f\n", name, a, b, a - b); };
  row("start-up (the game's initialisation call)", with.startup, without.startup);
  row("reload key pressed (first frame)", with.press, without.press);
  row("reload key held, file unchanged", with.held, without.held);
  row("quiet frame (key up)", with.quiet, without.quiet);
  row("HUD drawing point, no notice", with.hud, without.hud);
  return 0;
}
