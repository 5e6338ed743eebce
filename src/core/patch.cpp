#include "core/patch.h"

#include <cstring>

namespace core {
namespace {

constexpr std::size_t kBranchLength = 5;

bool WriteBranch(HostAddress site, std::uint8_t opcode, std::uintptr_t target) {
  const std::uintptr_t at = RelocateSite(site);
  std::uint8_t code[kBranchLength];
  code[0] = opcode;
  const std::uint32_t displacement = static_cast<std::uint32_t>(target - (at + sizeof code));
  std::memcpy(code + 1, &displacement, sizeof displacement);
  return WriteProtected(at, code, sizeof code);
}

}  // namespace

std::uintptr_t BranchTarget(HostAddress site, std::uint8_t opcode) {
  const std::uintptr_t at = RelocateSite(site);
  const auto* code = reinterpret_cast<const std::uint8_t*>(at);
  if (!Readable(code, kBranchLength) || code[0] != opcode) return 0;
  std::uint32_t displacement = 0;
  std::memcpy(&displacement, code + 1, sizeof displacement);
  return at + kBranchLength + displacement;
}

bool PatchBytes(HostAddress site, const void* bytes, std::size_t size) {
  return WriteProtected(RelocateSite(site), bytes, size);
}

bool PatchCall(HostAddress site, std::uintptr_t routine) { return WriteBranch(site, kCallOpcode, routine); }

bool PatchJump(HostAddress site, std::uintptr_t target) { return WriteBranch(site, kJumpOpcode, target); }

bool PatchByte(HostAddress site, std::uint8_t value) { return PatchBytes(site, &value, sizeof value); }

bool PatchDword(HostAddress site, std::uint32_t value) { return PatchBytes(site, &value, sizeof value); }

bool PatchPointer(HostAddress site, const void* pointer) {
  return PatchDword(site, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer)));
}

bool Apply(const Patch& patch) {
  switch (patch.kind) {
    case Patch::Kind::Call:
      RegisterSiteRoutine(patch.value, patch.routine);
      return PatchCall(patch.site, patch.value);
    case Patch::Kind::Jump:
      RegisterSiteRoutine(patch.value, patch.routine);
      return PatchJump(patch.site, patch.value);
    case Patch::Kind::Nops: return PatchNops(patch.site, patch.value);
    case Patch::Kind::Byte: return PatchByte(patch.site, static_cast<std::uint8_t>(patch.value));
    case Patch::Kind::Dword: return PatchDword(patch.site, static_cast<std::uint32_t>(patch.value));
    case Patch::Kind::Pointer: return PatchPointer(patch.site, reinterpret_cast<const void*>(patch.value));
    case Patch::Kind::Bytes: return PatchBytes(patch.site, reinterpret_cast<const void*>(patch.value), patch.size);
    case Patch::Kind::GlobalBytes:
      return WriteProtected(patch.site, reinterpret_cast<const void*>(patch.value), patch.size);
  }
  return false;
}

bool Apply(std::initializer_list<Patch> patches) {
  bool all = true;
  for (const Patch& patch : patches) all = Apply(patch) && all;
  return all;
}

}  // namespace core
