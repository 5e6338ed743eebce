// Parsing the settings file held in memory: run once under callgrind for the
// instruction count (scripts/bench), or many times for the time per parse.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "config/hud_settings.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: parse_bench <settings file> [iterations]\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  std::stringstream buffer;
  buffer << file.rdbuf();
  const std::string text = buffer.str();
  const long iterations = argc > 2 ? std::atol(argv[2]) : 1;

  config::HudSettingsRecord record;
  const auto begin = std::chrono::steady_clock::now();
  for (long i = 0; i < iterations; ++i) config::ParseHudSettings(text.data(), text.size(), record);
  const auto end = std::chrono::steady_clock::now();
  if (iterations > 1) {
    const double us = std::chrono::duration<double, std::micro>(end - begin).count() / static_cast<double>(iterations);
    std::printf("settings parse of the shipped file, native x86-64 -O3, time: %.3f us (goal: none; timed, %zu bytes)\n",
                us, text.size());
  }
  return record.ENABLE_COLORS ? 0 : 1;
}
