#include "core/patch.h"

#include <windows.h>

#include <cstring>

namespace core {
namespace {

constexpr std::uintptr_t kHostImageBase = 0x400000;

constexpr std::uint8_t kNop = 0x90;
constexpr std::size_t kBranchLength = 5;

constexpr DWORD kReadableProtections = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY |
                                       PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE |
                                       PAGE_EXECUTE_WRITECOPY;

bool g_relocationKnown = false;
std::uintptr_t g_relocation = 0;

void WriteBranch(HostAddress site, std::uint8_t opcode, std::uintptr_t target) {
  const std::uintptr_t at = RelocateSite(site);
  std::uint8_t code[5];
  code[0] = opcode;
  const std::uint32_t displacement = static_cast<std::uint32_t>(target - (at + sizeof code));
  std::memcpy(code + 1, &displacement, sizeof displacement);
  WriteProtected(at, code, sizeof code);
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

std::uintptr_t BranchTarget(HostAddress site, std::uint8_t opcode) {
  const std::uintptr_t at = RelocateSite(site);
  const auto* code = reinterpret_cast<const std::uint8_t*>(at);
  if (!Readable(code, kBranchLength) || code[0] != opcode) return 0;
  std::uint32_t displacement = 0;
  std::memcpy(&displacement, code + 1, sizeof displacement);
  return at + kBranchLength + displacement;
}

bool WriteProtected(std::uintptr_t address, const void* bytes, std::size_t size) {
  void* target = reinterpret_cast<void*>(address);
  DWORD previous = 0;
  if (!VirtualProtect(target, size, PAGE_EXECUTE_READWRITE, &previous)) return false;
  std::memcpy(target, bytes, size);
  DWORD unused = 0;
  VirtualProtect(target, size, previous, &unused);
  FlushInstructionCache(GetCurrentProcess(), target, size);
  return true;
}

void PatchBytes(HostAddress site, const void* bytes, std::size_t size) {
  WriteProtected(RelocateSite(site), bytes, size);
}

void PatchCall(HostAddress site, std::uintptr_t routine) { WriteBranch(site, kCallOpcode, routine); }

void PatchJump(HostAddress site, std::uintptr_t target) { WriteBranch(site, kJumpOpcode, target); }

void PatchNops(HostAddress site, std::size_t count) {
  // Written in pieces of a small buffer, so that any count works without
  // an allocation; each piece is one protected write of its own bytes.
  std::uint8_t nops[64];
  std::memset(nops, kNop, sizeof nops);
  std::uintptr_t at = RelocateSite(site);
  while (count > 0) {
    const std::size_t piece = count < sizeof nops ? count : sizeof nops;
    WriteProtected(at, nops, piece);
    at += piece;
    count -= piece;
  }
}

void PatchByte(HostAddress site, std::uint8_t value) { PatchBytes(site, &value, sizeof value); }

void PatchDword(HostAddress site, std::uint32_t value) { PatchBytes(site, &value, sizeof value); }

void PatchPointer(HostAddress site, const void* pointer) {
  PatchDword(site, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer)));
}

void Apply(const Patch& patch) {
  switch (patch.kind) {
    case Patch::Kind::Call: PatchCall(patch.site, patch.value); break;
    case Patch::Kind::Jump: PatchJump(patch.site, patch.value); break;
    case Patch::Kind::Nops: PatchNops(patch.site, patch.value); break;
    case Patch::Kind::Byte: PatchByte(patch.site, static_cast<std::uint8_t>(patch.value)); break;
    case Patch::Kind::Dword: PatchDword(patch.site, static_cast<std::uint32_t>(patch.value)); break;
    case Patch::Kind::Pointer: PatchPointer(patch.site, reinterpret_cast<const void*>(patch.value)); break;
  }
}

void Apply(std::initializer_list<Patch> patches) {
  for (const Patch& patch : patches) Apply(patch);
}

}  // namespace core
