#include "core/game_version.h"

#include <cstdint>
#include <cstring>

#include "core/patch.h"

namespace core {
namespace {

constexpr std::uintptr_t kVersionMarkerAddress = 0x82457C;
constexpr std::uint32_t kVersionMarker = 38079;

enum class Answer { Unknown, Yes, No };
Answer g_answer = Answer::Unknown;

}  // namespace

bool GameVersionSupported() {
  if (g_answer == Answer::Unknown) {
    const void* marker = reinterpret_cast<const void*>(kVersionMarkerAddress);
    std::uint32_t value = 0;
    if (Readable(marker, sizeof value)) std::memcpy(&value, marker, sizeof value);
    g_answer = value == kVersionMarker ? Answer::Yes : Answer::No;
  }
  return g_answer == Answer::Yes;
}

}  // namespace core
