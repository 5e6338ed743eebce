// The patch primitives on the portable host: the game-memory image sits at
// the game's own addresses, so nothing is relocated, and every write goes
// straight into the image.
#include "core/patch.h"
#include "host/portable_calls.h"

namespace core {

std::uintptr_t RelocateSite(HostAddress site) { return site; }

bool Readable(const void* address, unsigned size) { return host::portable::Readable(address, size); }

bool WriteProtected(std::uintptr_t address, const void* bytes, std::size_t size) {
  host::portable::WriteGameMemory(address, bytes, size);
  return true;
}

bool WriteNops(std::uintptr_t address, std::size_t count) {
  constexpr std::uint8_t kNop = 0x90;
  for (std::size_t i = 0; i < count; ++i) WriteProtected(address + i, &kNop, 1);
  return true;
}

// Every write into the image is made.
const char* WriteRefusal() { return ""; }

}  // namespace core
