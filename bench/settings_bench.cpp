// Reading the shipped settings file through the real plug-in in the game
// double, against the bare open, read and close of the same file.
#include <windows.h>

#include <cstdio>
#include <string>

#include "config/hud_settings.h"
#include "bench/clock.h"
#include "testbed/fixture.h"
#include "testbed/routines_core.h"

namespace {

using bench::Now;

void BareRead(const char* path) {
  static char buffer[64 * 1024];
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD read = 0;
  ReadFile(file, buffer, sizeof buffer, &read, nullptr);
  CloseHandle(file);
}

class SettingsBench : public testbed::GameTest {
 public:
  void TestBody() override {}
  void Run(int rounds, int reads) {
    SetUp();
    std::string shipped;
    {
      FILE* file = std::fopen((testbed::BuildFolder() + "shipped\\Quillon\\quillon.dat").c_str(), "rb");
      char chunk[4096];
      for (std::size_t n; file != nullptr && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) shipped.append(chunk, n);
      if (file != nullptr) std::fclose(file);
    }
    WriteSettings(shipped);
    LoadQuillon();
    StartGame();
    const std::string path = folder_ + "Quillon\\quillon.dat";
    auto read = reinterpret_cast<void(__cdecl*)(config::HudSettingsRecord*)>(
        plugin().Symbol("config::ReadHudSettings(config::HudSettingsRecord&)"));
    auto* settings = &plugin().Global<config::HudSettingsRecord>("config::HudSettings");

    system().record = false;  // the double's own log is no part of the measure
    for (int i = 0; i < 200; ++i) read(settings);  // warm up
    const int allocationsBefore = system().allocations;
    double best = 1e30, bestBare = 1e30;
    // The two alternate read by read, so that both see the same state of
    // the machine; each round's mean counts, the best round wins.
    for (int round = 0; round < rounds; ++round) {
      double total = 0.0, totalBare = 0.0;
      for (int i = 0; i < reads; ++i) {
        const double begin = Now();
        read(settings);
        const double middle = Now();
        BareRead(path.c_str());
        totalBare += Now() - middle;
        total += middle - begin;
      }
      best = std::min(best, total / reads);
      bestBare = std::min(bestBare, totalBare / reads);
    }
    const int allocations = system().allocations - allocationsBefore;

    // The parse alone, from the file held in memory.
    auto parse = reinterpret_cast<void(__cdecl*)(const char*, std::size_t, config::HudSettingsRecord*)>(
        plugin().Symbol("config::ParseHudSettings(char const*, unsigned int, config::HudSettingsRecord&)"));
    double bestParse = 1e30;
    for (int round = 0; round < rounds; ++round) {
      const double begin = Now();
      for (int i = 0; i < reads; ++i) parse(shipped.data(), shipped.size(), settings);
      bestParse = std::min(bestParse, (Now() - begin) / reads);
    }
    std::printf("ParseHudSettings of the same text in memory:    %.2f us\n", bestParse);
    std::printf("ReadHudSettings of the shipped file (%zu bytes): %.2f us\n", shipped.size(), best);
    std::printf("bare open, read and close of the same file:     %.2f us\n", bestBare);
    std::printf("ratio: %.3f (goal: at most 1.05)\n", best / bestBare);
    std::printf("heap allocations in %d reads after warming up: %d\n", rounds * reads, allocations);
    TearDown();
  }
};

}  // namespace

int main() {
  SettingsBench bench;
  bench.Run(7, 2000);
  return 0;
}
