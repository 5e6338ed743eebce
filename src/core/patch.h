// Writing into the game's code: the patch primitives.
//
// Sites are host addresses of the supported executable at its image base
// 0x400000; every primitive writes at site + (running image base − 0x400000),
// the image base being fetched once and kept. The bytes of one write are made
// writable at once, for exactly their own extent; afterwards each page they
// touch gets its own previous protection back, and the instruction cache is
// flushed. A write whose protection cannot be changed is skipped, having
// written nothing, and reported: its primitive returns false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "core/site_routine.h"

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
// Fills `count` bytes at `address` with NOPs (0x90) in the same way.
bool WriteNops(std::uintptr_t address, std::size_t count);
// Why the last write of the two above was not made, in a few words.
const char* WriteRefusal();

bool PatchBytes(HostAddress site, const void* bytes, std::size_t size);
bool PatchCall(HostAddress site, std::uintptr_t routine);
bool PatchJump(HostAddress site, std::uintptr_t target);
bool PatchNops(HostAddress site, std::size_t count);
bool PatchByte(HostAddress site, std::uint8_t value);
bool PatchDword(HostAddress site, std::uint32_t value);
bool PatchPointer(HostAddress site, const void* pointer);

// Told of each write that was not made: the host site (a global's address
// for GlobalBytes) and a sentence saying what was to be written there and
// why it was not. Set by the plug-in that logs it; none by default.
using PatchFailureHandler = void (*)(HostAddress site, const char* what);
void SetPatchFailureHandler(PatchFailureHandler handler);
// Tells the handler of a failure found by other code (an event's site that
// does not hold the branch its hook expects, say).
void ReportPatchFailure(HostAddress site, const char* what);

// Routines and plug-in objects by their address.
template <typename Function>
std::uintptr_t CodeAddress(Function* routine) {
  return reinterpret_cast<std::uintptr_t>(routine);
}

template <typename Function>
bool PatchCall(HostAddress site, Function* routine) {
  return PatchCall(site, CodeAddress(routine));
}

template <typename Function>
bool PatchJump(HostAddress site, Function* target) {
  return PatchJump(site, CodeAddress(target));
}

// One entry of a feature's flat patch list:
//   core::Apply({core::Call(0x58AA25, RadarRingDraw), core::Nops(0x58A818, 16)});
struct Patch {
  enum class Kind : std::uint8_t { Call, Jump, Nops, Byte, Dword, Pointer, Bytes, GlobalBytes };
  Kind kind;
  HostAddress site;  // for GlobalBytes, the global's address
  std::uintptr_t value;  // routine, target, count, byte, 32-bit value, pointer, or the bytes to copy
  std::size_t size = 0;  // how many bytes to copy
  SiteRoutine routine = {};  // for Call and Jump (core/site_routine.h)
};

template <typename Function>
Patch Call(HostAddress site, Function* routine) {
  return {Patch::Kind::Call, site, CodeAddress(routine), 0, SiteRoutineOf(routine)};
}
template <typename Function>
Patch Jump(HostAddress site, Function* target) {
  return {Patch::Kind::Jump, site, CodeAddress(target), 0, SiteRoutineOf(target)};
}
inline Patch Nops(HostAddress site, std::size_t count) { return {Patch::Kind::Nops, site, count}; }
inline Patch Byte(HostAddress site, std::uint8_t value) { return {Patch::Kind::Byte, site, value}; }
inline Patch Dword(HostAddress site, std::uint32_t value) { return {Patch::Kind::Dword, site, value}; }
inline Patch Pointer(HostAddress site, const void* pointer) {
  return {Patch::Kind::Pointer, site, reinterpret_cast<std::uintptr_t>(pointer)};
}
// Copies `size` bytes of the plug-in's own data into the code at a site.
inline Patch Bytes(HostAddress site, const void* bytes, std::size_t size) {
  return {Patch::Kind::Bytes, site, reinterpret_cast<std::uintptr_t>(bytes), size};
}
// Copies `size` bytes over a constant global of the game (a text, say), at
// its plain address: like every global it is not relocated.
inline Patch GlobalBytes(HostAddress address, const void* bytes, std::size_t size) {
  return {Patch::Kind::GlobalBytes, address, reinterpret_cast<std::uintptr_t>(bytes), size};
}

// True when the patch was written.
bool Apply(const Patch& patch);

// Applies a list in its order; a skipped patch does not stop the others.
// True when every patch was written.
bool Apply(std::initializer_list<Patch> patches);

}  // namespace core
