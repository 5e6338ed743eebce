// The game double on the portable host: the game's range is an image mapped
// at the game's own addresses (on Linux with mmap; in WebAssembly it is
// linear memory below the program's data), each recorder is the handler of
// its routine's address (host/portable_calls.h), and running a site calls
// the routine its CALL or JMP leads to: a recorder through its handler, a
// plug-in routine through the invoker of its own type.
//
// Under AddressSanitizer the range outside the game's code is unreadable
// until the double writes it: a global the double does not hold, a record
// read past its end or a text past its terminator is reported where the
// plug-in reads it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "testbed/game_double.h"
#include "testbed/plugin_portable.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESTBED_ASAN 1
#include <sanitizer/asan_interface.h>
#endif
#endif

namespace testbed {
namespace {

// The game's code and constant data end here; the data beyond is unreadable
// until written.
constexpr std::uint32_t kCodeEnd = 0x858000;
constexpr std::uint32_t kImageBegin = 0x400000;

void* At(std::uint32_t address) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)); }

void Poison(std::uint32_t address, std::size_t size) {
#if defined(TESTBED_ASAN)
  __asan_poison_memory_region(At(address), size);
#else
  (void)address;
  (void)size;
#endif
}

void Unpoison(std::uint32_t address, std::size_t size) {
#if defined(TESTBED_ASAN)
  __asan_unpoison_memory_region(At(address), size);
#else
  (void)address;
  (void)size;
#endif
}

// The image, mapped once for the life of the program.
void MapImage() {
  static const bool mapped = [] {
#if defined(__linux__)
    void* image = mmap(At(kImageBegin), kGameEnd - kImageBegin, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    if (image != At(kImageBegin)) {
      std::fprintf(stderr, "the game's range 0x%X to 0x%X cannot be mapped in this process\n", kImageBegin,
                   kGameEnd);
      std::abort();
    }
#endif
    host::portable::SetFailureHandler([](const char* message) { DOUBLE_FAILURE() << message; });
    return true;
  }();
  (void)mapped;
}

// The double's own reads see every byte, readable to the game or not (and
// not through memcpy, which checks them).
__attribute__((no_sanitize("address", "undefined"), no_builtin("memcpy"))) void CopyRaw(
    std::uint8_t* to, const std::uint8_t* from, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) to[i] = from[i];
}

}  // namespace

std::string HostFilePath(std::string path) {
  for (char& c : path) c = c == '\\' ? '/' : c;
  return path;
}

namespace {

// The range as a reset leaves it: 0xCC throughout, the data unreadable.
void ClearPages(std::uint32_t begin, std::uint32_t end) {
  Unpoison(begin, end - begin);
  std::memset(At(begin), 0xCC, end - begin);
  if (end > kCodeEnd) Poison(std::max(begin, kCodeEnd), end - std::max(begin, kCodeEnd));
}

}  // namespace

void GameDouble::ClearRange() {
  // The whole range once; then only the pages written since (the double and
  // the plug-in's patches write through host::portable::WriteGameMemory; the
  // plug-in cannot write elsewhere without a report).
  static bool cleared = false;
  MapImage();
  constexpr auto kPage = static_cast<std::uint32_t>(host::portable::kPageSize);
  if (!cleared) {
    for (std::uint32_t page = kImageBegin; page < kGameEnd; page += kPage) host::portable::TakeWrittenPage(page);
    ClearPages(kGameBegin, kGameEnd);
    cleared = true;
    return;
  }
  for (std::uint32_t page = kImageBegin; page < kGameEnd; page += kPage) {
    if (host::portable::TakeWrittenPage(page)) ClearPages(std::max(page, kGameBegin), page + kPage);
  }
}

void GameDouble::PlaceRoutine(std::uint32_t id) {
  host::portable::RegisterRoutine(routines_[id].address, &GameDouble::Handle, this);
}

void GameDouble::FinishReset() {}

void GameDouble::Write(std::uint32_t address, const void* bytes, std::size_t size) {
  host::portable::WriteGameMemory(address, bytes, size);
}

void GameDouble::CopyOut(std::uint32_t address, void* to, std::size_t size) const {
  CopyRaw(static_cast<std::uint8_t*>(to), static_cast<const std::uint8_t*>(At(address)), size);
}

bool GameDouble::Readable(std::uint32_t address, std::size_t size) const {
  return host::portable::Readable(At(address), size);
}

std::string GameDouble::ReadText(std::uint32_t address) const {
  constexpr std::size_t kMost = 4096;
  constexpr std::size_t kPiece = 64;
  if (address == 0) return {};
  std::size_t room = kMost;
  if (address < kGameEnd) room = std::min<std::size_t>(room, kGameEnd - address);
  // A piece at a time, each as far as the memory can be read, up to the
  // terminator.
  std::string text;
  char piece[kPiece];
  for (std::size_t at = 0; at < room;) {
    std::size_t size = std::min(kPiece, room - at);
#if defined(TESTBED_ASAN)
    const auto* from = static_cast<const char*>(At(address)) + at;
    if (const void* unreadable = __asan_region_is_poisoned(const_cast<char*>(from), size)) {
      size = static_cast<std::size_t>(static_cast<const char*>(unreadable) - from);
    }
#endif
    CopyOut(address + static_cast<std::uint32_t>(at), piece, size);
    const std::size_t length = strnlen(piece, size);
    text.append(piece, length);
    if (length < kPiece) break;
    at += size;
  }
  return text;
}

host::portable::Result GameDouble::Handle(void* context, const host::portable::Frame& frame) {
  auto& game = *static_cast<GameDouble*>(context);
  const Routine* routine = game.RoutineAt(static_cast<std::uint32_t>(frame.address));
  if (routine == nullptr) return {};
  // Fewer arguments than the routine reads, or other than it removes itself:
  // the call does not fit the game's routine (extra arguments the caller
  // removes are harmless).
  const RoutineDefinition& definition = routine->definition;
  const auto slots = static_cast<std::size_t>(SlotCount(definition));
  if (frame.count < slots || (frame.count != slots && definition.convention != Convention::Plain)) {
    DOUBLE_FAILURE() << definition.name << " was called with " << frame.count
                     << " stack arguments; the game's routine takes " << slots;
  }
  // The arguments as the game's stack holds them, and what lies beyond.
  std::uint32_t args[64] = {};
  for (std::size_t i = 0; i < frame.count && i < 64; ++i) args[i] = frame.slots[i];
  RecorderFrame entry{};
  const host::portable::Registers& registers = host::portable::EnteredRegisters();
  entry.eax = registers.eax;
  entry.edx = registers.edx;
  entry.ecx = frame.ecx;
  entry.ebx = registers.ebx;
  entry.esi = registers.esi;
  entry.edi = registers.edi;
  entry.ebp = registers.ebp;
  // The caller's stack lies above this frame.
  entry.esp = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&args));
  RoutineCall call(entry, args);
  game.Record(*routine, call);
  host::portable::Result result;
  result.eax = call.eax();
  result.edx = call.edx();
  result.st0 = call.returnsFloat() ? call.floatResult() : 0.0f;
  return result;
}

RunResult GameDouble::Run(std::uint32_t routine, const RunSetup& setup, bool returnsFloat) {
  RunResult result;
  result.before = setup.registers;
  result.after = setup.registers;
  result.stackDelta = setup.cleanup == Cleanup::Caller ? 0 : static_cast<std::int32_t>(4 * setup.args.size());
  result.floatDepth = static_cast<int>(setup.floatStack.size()) + (returnsFloat ? 1 : 0);
  result.floatStack = setup.floatStack;
  result.floatResult = 0.0f;

  const Registers& r = setup.registers;
  host::portable::SetEnteredRegisters({r.eax, r.ecx, r.edx, r.ebx, r.esi, r.edi, r.ebp});
  const host::portable::Result answer =
      host::portable::RunSiteRoutine(routine, r.ecx, setup.args.data(), setup.args.size());
  result.after.eax = answer.eax;
  result.after.edx = answer.edx;
  if (returnsFloat) result.floatResult = answer.st0;
  return result;
}

RunResult GameDouble::RunSite(std::uint32_t site, const RunSetup& setup, std::size_t) {
  const std::uint32_t target = BranchTarget(site);
  bool returnsFloat = setup.returnsFloat;
  if (const Routine* original = SiteRoutine(site)) returnsFloat = returnsFloat || original->definition.result == 'f';
  if (target == 0) {
    DOUBLE_FAILURE() << "the portable host runs only a CALL or JMP at a site; 0x" << std::hex << site
                     << " holds neither";
    return Run(0, setup, returnsFloat);
  }
  return Run(target, setup, returnsFloat);
}

RunResult GameDouble::CallRoutine(std::uint32_t address, const RunSetup& setup) {
  return Run(address, setup, setup.returnsFloat);
}

}  // namespace testbed
