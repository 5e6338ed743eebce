#include "core/game_version.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

namespace core {
namespace {

constexpr std::uintptr_t kVersionMarkerAddress = 0x82457C;
constexpr std::uint32_t kVersionMarker = 38079;

constexpr DWORD kReadableProtections = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY |
                                       PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE |
                                       PAGE_EXECUTE_WRITECOPY;

enum class Answer { Unknown, Yes, No };
Answer g_answer = Answer::Unknown;

}  // namespace

bool Readable(const void* address, unsigned size) {
  MEMORY_BASIC_INFORMATION region;
  if (VirtualQuery(address, &region, sizeof region) != sizeof region) return false;
  if (region.State != MEM_COMMIT) return false;
  if ((region.Protect & kReadableProtections) == 0) return false;
  if ((region.Protect & (PAGE_GUARD | PAGE_NOACCESS)) != 0) return false;
  const auto begin = reinterpret_cast<std::uintptr_t>(address);
  const auto regionEnd = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
  return begin + size <= regionEnd;
}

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
