// The patch primitives' side that touches the running process: relocation,
// page protections and the instruction cache.
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/patch.h"

namespace core {
namespace {

constexpr std::uintptr_t kHostImageBase = 0x400000;

constexpr std::uint8_t kNop = 0x90;

constexpr DWORD kReadableProtections = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY |
                                       PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE |
                                       PAGE_EXECUTE_WRITECOPY;

constexpr std::uintptr_t kPage = 0x1000;
// A patch is a few bytes; a write over more pages than this is refused.
constexpr std::size_t kMaxPages = 16;

bool g_relocationKnown = false;
std::uintptr_t g_relocation = 0;

// Why the last write was not made.
char g_why[96];

void Refuse(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Refuse(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(g_why, sizeof g_why, format, arguments);
  va_end(arguments);
}

// Makes [at, at + size) writable with one protection change, lets `write`
// fill it, then gives each page its own previous protection back (one call
// per run of pages that had the same) and flushes the instruction cache.
template <typename Write>
bool WriteCode(std::uintptr_t at, std::size_t size, Write write) {
  if (size == 0) return true;
  const std::uintptr_t end = at + size;
  const std::uintptr_t firstPage = at & ~(kPage - 1);
  const std::size_t pages = (end - 1 - firstPage) / kPage + 1;
  if (pages > kMaxPages) {
    Refuse("it spans more than %u pages", static_cast<unsigned>(kMaxPages));
    return false;
  }
  DWORD protections[kMaxPages];
  for (std::size_t i = 0; i < pages; ++i) {
    MEMORY_BASIC_INFORMATION region;
    const void* page = reinterpret_cast<const void*>(firstPage + i * kPage);
    if (VirtualQuery(page, &region, sizeof region) != sizeof region) {
      Refuse("its memory could not be queried (error %lu)", GetLastError());
      return false;
    }
    protections[i] = region.Protect;
  }
  void* target = reinterpret_cast<void*>(at);
  DWORD previous = 0;
  if (!VirtualProtect(target, size, PAGE_EXECUTE_READWRITE, &previous)) {
    Refuse("its memory's protection could not be changed (error %lu)", GetLastError());
    return false;
  }
  write(static_cast<std::uint8_t*>(target));
  for (std::size_t i = 0; i < pages;) {
    std::size_t next = i + 1;
    while (next < pages && protections[next] == protections[i]) ++next;
    const std::uintptr_t runBegin = i == 0 ? at : firstPage + i * kPage;
    const std::uintptr_t runEnd = next == pages ? end : firstPage + next * kPage;
    DWORD unused = 0;
    VirtualProtect(reinterpret_cast<void*>(runBegin), runEnd - runBegin, protections[i], &unused);
    i = next;
  }
  FlushInstructionCache(GetCurrentProcess(), target, size);
  return true;
}

}  // namespace

std::uintptr_t RelocateSite(HostAddress site) {
  if (!g_relocationKnown) {
    g_relocation = reinterpret_cast<std::uintptr_t>(GetModuleHandleA(nullptr)) - kHostImageBase;
    g_relocationKnown = true;
  }
  return site + g_relocation;
}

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

bool WriteProtected(std::uintptr_t address, const void* bytes, std::size_t size) {
  return WriteCode(address, size, [bytes, size](std::uint8_t* to) { std::memcpy(to, bytes, size); });
}

bool WriteNops(std::uintptr_t address, std::size_t count) {
  return WriteCode(address, count, [count](std::uint8_t* to) { std::memset(to, kNop, count); });
}

const char* WriteRefusal() { return g_why; }

}  // namespace core
