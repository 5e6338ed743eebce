/*
 * Turns patch requests into byte writes at relocated sites and reports each refused one. The Patch
 * functions and both Apply overloads end in WriteBranch, WriteBytes or PatchNops, which call the
 * platform's write primitives. When a write is refused, Failed joins a description of it with
 * WriteRefusal's reason and passes both to the one handler, so a handler has to be set before
 * patching for failures to be heard. BranchTarget goes the other way and reads where an existing
 * branch leads.
 */
#include "core/patch.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace core {
namespace {

// One opcode byte and a 32-bit displacement.
constexpr std::size_t kBranchLength = 5;

// While this is null, failures show only in the return values.
PatchFailureHandler g_failureHandler = nullptr;

// Tells the handler that the write of `what` (a printf format) at `site`
// was not made, and why.
void Failed(HostAddress site, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Has to run right after the refused write, because WriteRefusal speaks of the latest one. The
// sentence lives on this stack frame, so the handler can use it only during the call.
void Failed(HostAddress site, const char* format, ...) {
  if (g_failureHandler == nullptr) return;
  char what[96];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(what, sizeof what, format, arguments);
  va_end(arguments);
  char sentence[208];
  std::snprintf(sentence, sizeof sentence, "%s; %s", what, WriteRefusal());
  g_failureHandler(site, sentence);
}

// "EB" or "05 00 00 00": the first bytes of a write, for its report.
const char* HexBytes(const void* bytes, std::size_t size, char (&out)[32]) {
  out[0] = '\0';
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  std::size_t at = 0;
  // Each further byte needs four characters: a space, two digits and the terminator. Ten bytes
  // take 29 characters and end the loop.
  for (std::size_t i = 0; i < size && at + 4 < sizeof out; ++i) {
    at += static_cast<std::size_t>(std::snprintf(out + at, sizeof out - at, i == 0 ? "%02X" : " %02X", p[i]));
  }
  if (at + 4 >= sizeof out) std::snprintf(out + at, sizeof out - at, " ..");
  return out;
}

bool WriteBranch(HostAddress site, std::uint8_t opcode, std::uintptr_t target) {
  const std::uintptr_t at = RelocateSite(site);
  std::uint8_t code[kBranchLength];
  code[0] = opcode;
  // The processor counts from the end of the instruction. A branch at 0x401000 to 0x400F00 gets
  // 0x400F00 - 0x401005 = 0xFFFFFEFB, which is -261: backward targets work through unsigned
  // wraparound.
  const std::uint32_t displacement = static_cast<std::uint32_t>(target - (at + sizeof code));
  std::memcpy(code + 1, &displacement, sizeof displacement);
  if (WriteProtected(at, code, sizeof code)) return true;
  Failed(site, "a %s (%02X) to 0x%08X", opcode == kCallOpcode ? "CALL" : "JMP", opcode,
         static_cast<unsigned>(target));
  return false;
}

// Takes the site for the report and the address for the write separately, since the two differ
// once a site is relocated.
bool WriteBytes(HostAddress site, std::uintptr_t at, const void* bytes, std::size_t size) {
  if (WriteProtected(at, bytes, size)) return true;
  char hex[32];
  Failed(site, "%u byte%s (%s)", static_cast<unsigned>(size), size == 1 ? "" : "s", HexBytes(bytes, size, hex));
  return false;
}

}  // namespace

std::uintptr_t BranchTarget(HostAddress site, std::uint8_t opcode) {
  const std::uintptr_t at = RelocateSite(site);
  const auto* code = reinterpret_cast<const std::uint8_t*>(at);
  // Readability is tested first, so that the opcode is not fetched from unmapped memory.
  if (!Readable(code, kBranchLength) || code[0] != opcode) return 0;
  std::uint32_t displacement = 0;
  std::memcpy(&displacement, code + 1, sizeof displacement);
  // Undoes the subtraction in WriteBranch.
  return at + kBranchLength + displacement;
}

void SetPatchFailureHandler(PatchFailureHandler handler) { g_failureHandler = handler; }

// Passes `what` on unchanged, without a WriteRefusal reason, as no write was attempted.
void ReportPatchFailure(HostAddress site, const char* what) {
  if (g_failureHandler != nullptr) g_failureHandler(site, what);
}

bool PatchBytes(HostAddress site, const void* bytes, std::size_t size) {
  return WriteBytes(site, RelocateSite(site), bytes, size);
}

bool PatchCall(HostAddress site, std::uintptr_t routine) { return WriteBranch(site, kCallOpcode, routine); }

bool PatchJump(HostAddress site, std::uintptr_t target) { return WriteBranch(site, kJumpOpcode, target); }

bool PatchNops(HostAddress site, std::size_t count) {
  if (WriteNops(RelocateSite(site), count)) return true;
  Failed(site, "%u NOPs (90)", static_cast<unsigned>(count));
  return false;
}

bool PatchByte(HostAddress site, std::uint8_t value) { return PatchBytes(site, &value, sizeof value); }

bool PatchDword(HostAddress site, std::uint32_t value) { return PatchBytes(site, &value, sizeof value); }

bool PatchPointer(HostAddress site, const void* pointer) {
  // The site holds a 32-bit operand, so just the low 32 bits of the pointer are stored.
  return PatchDword(site, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer)));
}

bool Apply(const Patch& patch) {
  switch (patch.kind) {
    case Patch::Kind::Call:
      // The routine is registered before the branch is written, so the site never leads to one
      // that is still unregistered.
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
      // The address is passed twice, bypassing RelocateSite, which PatchBytes would apply.
      return WriteBytes(patch.site, patch.site, reinterpret_cast<const void*>(patch.value), patch.size);
  }
  // Reached only when `kind` holds none of the listed values.
  return false;
}

bool Apply(std::initializer_list<Patch> patches) {
  bool all = true;
  // Apply stands left of && so that it still runs after a failure; with the operands swapped, the
  // first refused patch would skip all the later ones.
  for (const Patch& patch : patches) all = Apply(patch) && all;
  return all;
}

}  // namespace core
