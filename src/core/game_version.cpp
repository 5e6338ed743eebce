/*
 * Probes the marker address afresh on each FindGameVersion call, while GameVersionSupported
 * compares the value once and answers from g_answer afterwards.
 */
#include "core/game_version.h"

#include <cstdint>
#include <cstring>

#include "core/patch.h"

namespace core {
namespace {

// Unknown is kept apart from No so that a failed match is remembered too, not probed again.
enum class Answer { Unknown, Yes, No };
Answer g_answer = Answer::Unknown;

}  // namespace

GameVersionFinding FindGameVersion() {
  const void* marker = reinterpret_cast<const void*>(kVersionMarkerAddress);
  GameVersionFinding finding = {Readable(marker, sizeof finding.value), 0};
  if (finding.readable) std::memcpy(&finding.value, marker, sizeof finding.value);
  return finding;
}

bool GameVersionSupported() {
  if (g_answer == Answer::Unknown) {
    const GameVersionFinding finding = FindGameVersion();
    g_answer = finding.readable && finding.value == kVersionMarker ? Answer::Yes : Answer::No;
  }
  return g_answer == Answer::Yes;
}

}  // namespace core
