// Reading the shipped settings file through the real plug-in in the game
// double, against the bare open, read and close of the same file.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "config/hud_settings.h"
#include "bench/clock.h"
#include "bench/stepping.h"
#include "testbed/fixture.h"
#include "testbed/routines_core.h"

namespace {

using bench::Now;

// The yardstick for the plug-in's read: one open, one read and one close, with nothing parsed.
// CountSteps also calls it by address, so it keeps a single pointer-sized argument.
void BareRead(const char* path) {
  // Static, so the 64 KiB stay off the stack and no heap allocation of its own adds to the count.
  // At most 65536 bytes are read.
  static char buffer[64 * 1024];
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD read = 0;
  ReadFile(file, buffer, sizeof buffer, &read, nullptr);
  CloseHandle(file);
}

// Driven by main through Run, so TestBody stays empty and Run calls SetUp and TearDown itself.
class SettingsBench : public testbed::GameTest {
 public:
  void TestBody() override {}
  void Run(int rounds, int reads) {
    SetUp();
    std::string shipped;
    {
      // A file that cannot be opened leaves the string empty; otherwise the loop ends at the first
      // fread that returns 0.
      FILE* file = std::fopen((testbed::BuildFolder() + "shipped\\Quillon\\quillon.dat").c_str(), "rb");
      char chunk[4096];
      for (std::size_t n; file != nullptr && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) shipped.append(chunk, n);
      if (file != nullptr) std::fclose(file);
    }
    WriteSettings(shipped);
    LoadQuillon();
    StartGame();
    const std::string path = folder_ + "Quillon\\quillon.dat";
    // Found by its full signature. The reference parameter is passed as an address, so a pointer
    // type stands in for it here.
    auto read = reinterpret_cast<void(__cdecl*)(config::HudSettingsRecord*)>(
        plugin().Symbol("config::ReadHudSettings(config::HudSettingsRecord&)"));
    // The plug-in's own record, so the timed reads and parses write where the plug-in keeps its
    // settings.
    auto* settings = &plugin().Global<config::HudSettingsRecord>("config::HudSettings");

    system().record = false;  // the double's own log is no part of the measure
    for (int i = 0; i < 200; ++i) read(settings);  // warm up
    // Taken after the warm-up, so what only the first reads allocate is left out.
    const int allocationsBefore = system().allocations;
    double best = 1e30, bestBare = 1e30;
    // The two alternate read by read, so that both see the same state of
    // the machine; each round's mean counts, the best round wins.
    for (int round = 0; round < rounds; ++round) {
      double total = 0.0, totalBare = 0.0;
      for (int i = 0; i < reads; ++i) {
        // The middle stamp ends one measure and starts the other. The bare total is taken before
        // the plug-in's is added up, which keeps that addition out of both.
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
    // Taken before the parse loop below, so it covers the timed reads alone.
    const int allocations = system().allocations - allocationsBefore;

    // The parse alone, from the file held in memory.
    const auto parse = plugin().Symbol("config::ParseHudSettings(char const*, unsigned int, config::HudSettingsRecord&)");
    auto parseCall = reinterpret_cast<void(__cdecl*)(const char*, std::size_t, config::HudSettingsRecord*)>(parse);
    double bestParse = 1e30;
    for (int round = 0; round < rounds; ++round) {
      const double begin = Now();
      for (int i = 0; i < reads; ++i) parseCall(shipped.data(), shipped.size(), settings);
      bestParse = std::min(bestParse, (Now() - begin) / reads);
    }
    // Its instructions in the plug-in, single-stepped.
    const auto slot = [](const void* p) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)); };
    // FrameRun pushes the arguments last to first, as __cdecl expects, so they are listed in
    // declaration order, each as one 32-bit slot.
    const std::vector<FrameStep> parseStep = {bench::Step(static_cast<std::uint32_t>(parse), 0, 0,
                                                          {slot(shipped.data()), static_cast<std::uint32_t>(shipped.size()),
                                                           slot(settings)})};
    const std::uintptr_t begin = plugin().base(), end = plugin().base() + plugin().size();
    // Runs 64 KiB below the caller's stack. CountSteps clears its counters on entry, so the second
    // count starts from zero and can be compared with the first.
    const bench::StepCounts counted = bench::CountSteps(parseStep, 0x10000, begin, end);
    const bench::StepCounts again = bench::CountSteps(parseStep, 0x10000, begin, end);
    // Only a message: the figure printed below is still the first count.
    if (again.instructions != counted.instructions) {
      std::printf("  the parse's instructions differ from parse to parse: %ld, %ld\n", counted.instructions,
                  again.instructions);
    }

    // The read's allocations at the heap, against those of the bare read (the
    // system's CreateFileA makes one for its path).
    const bench::StepCounts readCounts = bench::CountSteps(
        {bench::Step(slot(reinterpret_cast<const void*>(read)), 0, 0, {slot(settings)})}, 0x10000, begin, end);
    // Code outside the plug-in counts too as long as no recorder has been entered, so allocations
    // inside CreateFileA show up in both figures.
    const bench::StepCounts bareCounts = bench::CountSteps(
        {bench::Step(slot(reinterpret_cast<const void*>(&BareRead)), 0, 0, {slot(path.c_str())})}, 0x10000, begin, end);

    std::printf("settings parse of the shipped file in Quillon.asi, instructions: %ld (goal: at most 10000)\n",
                counted.instructions);
    std::printf("settings parse of the shipped file in Quillon.asi, heap allocations: %ld (goal: 0)\n",
                counted.allocations);
    std::printf("settings parse of the shipped file in Quillon.asi, time: %.2f us (goal: none; timed)\n", bestParse);
    std::printf("settings read of the shipped file in Quillon.asi (%zu bytes), time: %.2f us (goal: none; timed)\n",
                shipped.size(), best);
    std::printf("bare open, read and close of the same file, time: %.2f us (goal: none; timed)\n", bestBare);
    // Best mean against best mean: 21.0 us over 20.0 us, for example, prints 1.050 and just meets
    // the goal.
    std::printf("settings read, time ratio to the bare read: %.3f (goal: at most 1.05)\n", best / bestBare);
    std::printf("settings read, heap allocations per read: %ld (goal: at most the bare read's, %ld)\n",
                readCounts.allocations, bareCounts.allocations);
    std::printf("settings read, allocations through the plug-in's imports: %d (goal: 0; in %d reads after warming up)\n",
                allocations, rounds * reads);
    TearDown();
  }
};

}  // namespace

int main() {
  // Touches 384 KiB of stack page by page first, because FrameRun lowers the stack pointer by 64
  // KiB in one step and could otherwise land beyond the guard page.
  bench::CommitStack();
  SettingsBench bench;
  // 7 rounds of 2000 make 14000 timed reads, as many bare reads and as many parses.
  bench.Run(7, 2000);
  return 0;
}
