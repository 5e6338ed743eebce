// Writing into the game's code: the patch primitives.
//
// Sites are host addresses of the supported executable at its image base
// 0x400000; every primitive writes at site + (running image base − 0x400000),
// the image base being fetched once and kept. The bytes written are made
// writable for exactly their own extent and their previous protection is put
// back afterwards; the instruction cache is flushed after each write. A site
// whose protection cannot be changed is left alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace core {

using HostAddress = std::uint32_t;

constexpr std::uint8_t kCallOpcode = 0xE8;
constexpr std::uint8_t kJumpOpcode = 0xE9;

// The running address of a host code site.
std::uintptr_t RelocateSite(HostAddress site);

// True when [address, address + size) is committed memory that can be read.
bool Readable(const void* address, unsigned size);

// Where the CALL (kCallOpcode) or JMP (kJumpOpcode) at a host code site
// leads, as a running address; 0 when the site is not readable or holds
// another instruction.
std::uintptr_t BranchTarget(HostAddress site, std::uint8_t opcode);

// Copies `size` bytes to `address` through a temporary protection change.
// Returns false, having written nothing, when the protection cannot be changed.
bool WriteProtected(std::uintptr_t address, const void* bytes, std::size_t size);

void PatchBytes(HostAddress site, const void* bytes, std::size_t size);
void PatchCall(HostAddress site, std::uintptr_t routine);
void PatchJump(HostAddress site, std::uintptr_t target);
void PatchNops(HostAddress site, std::size_t count);
void PatchByte(HostAddress site, std::uint8_t value);
void PatchDword(HostAddress site, std::uint32_t value);
void PatchPointer(HostAddress site, const void* pointer);

// Routines and plug-in objects by their address.
template <typename Function>
std::uintptr_t CodeAddress(Function* routine) {
  return reinterpret_cast<std::uintptr_t>(routine);
}

template <typename Function>
void PatchCall(HostAddress site, Function* routine) {
  PatchCall(site, CodeAddress(routine));
}

template <typename Function>
void PatchJump(HostAddress site, Function* target) {
  PatchJump(site, CodeAddress(target));
}

// One entry of a feature's flat patch list:
//   core::Apply({core::Call(0x58AA25, RadarRingDraw), core::Nops(0x58A818, 16)});
struct Patch {
  enum class Kind : std::uint8_t { Call, Jump, Nops, Byte, Dword, Pointer };
  Kind kind;
  HostAddress site;
  std::uintptr_t value;  // routine, target, count, byte, 32-bit value or pointer
};

template <typename Function>
Patch Call(HostAddress site, Function* routine) {
  return {Patch::Kind::Call, site, CodeAddress(routine)};
}
template <typename Function>
Patch Jump(HostAddress site, Function* target) {
  return {Patch::Kind::Jump, site, CodeAddress(target)};
}
inline Patch Nops(HostAddress site, std::size_t count) { return {Patch::Kind::Nops, site, count}; }
inline Patch Byte(HostAddress site, std::uint8_t value) { return {Patch::Kind::Byte, site, value}; }
inline Patch Dword(HostAddress site, std::uint32_t value) { return {Patch::Kind::Dword, site, value}; }
inline Patch Pointer(HostAddress site, const void* pointer) {
  return {Patch::Kind::Pointer, site, reinterpret_cast<std::uintptr_t>(pointer)};
}

void Apply(const Patch& patch);

// Applies a list in its order.
void Apply(std::initializer_list<Patch> patches);

}  // namespace core
