/*
 * Stands in for the running game and the operating system, so that plug-in code can make its game
 * calls against registered handlers. A game call arrives at CallRoutine as a frame, goes to the
 * plug-in routine that a jump written over the game routine leads to, and otherwise to the handler
 * registered for that address. Writes to game memory mark their pages, and TakeWrittenPage hands
 * those marks out. Handlers, marks and entry registers are process-wide state without locking, so
 * handlers have to be registered before the first call that needs them.
 */
#include "host/portable_calls.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "host/system.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLON_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUILLON_ASAN 1
#endif
#if defined(QUILLON_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace host::portable {
namespace {

struct Registered {
  Handler handler;
  void* context;
};

// The map is a local static, built on first use, so a registration made during another source's
// static initialisation still finds it constructed.
std::unordered_map<std::uintptr_t, Registered>& Routines() {
  static std::unordered_map<std::uintptr_t, Registered> routines;
  return routines;
}

std::unordered_map<std::uintptr_t, PluginRoutine>& PluginRoutines() {
  static std::unordered_map<std::uintptr_t, PluginRoutine> routines;
  return routines;
}

void PrintAndAbort(const char* message) {
  std::fprintf(stderr, "portable host: %s\n", message);
  std::abort();
}

FailureHandler g_failure = PrintAndAbort;

// Where a JMP at the first byte of a game routine leads (0: none). The
// bytes are read as they are: the image may keep the routine's entry
// unreadable to the plug-in.
__attribute__((no_sanitize("address"))) std::uintptr_t ReplacedBy(std::uintptr_t address) {
  constexpr std::uint8_t kJump = 0xE9;
  // All five bytes of the jump must lie inside the game's range before the first one is read.
  if (address < kGameBegin || address + 5 > kGameEnd) return 0;
  const auto* code = reinterpret_cast<const volatile std::uint8_t*>(address);
  if (code[0] != kJump) return 0;
  std::uint32_t displacement = 0;
  // The displacement is stored low byte first, so the loop starts at the highest byte. It counts
  // from the end of the five-byte jump: E9 10 00 00 00 at 0x500000 leads to 0x500015.
  for (int i = 4; i >= 1; --i) displacement = displacement << 8 | code[i];
  return address + 5 + displacement;
}
Registers g_entered = {};
// The pages of the game's range written since they were last asked about.
constexpr std::uintptr_t kImageBegin = kGameBegin & ~(kPageSize - 1);
bool g_writtenPages[(kGameEnd - kImageBegin) / kPageSize];
SystemHandlers g_system;
char g_moduleFolder[4096];

}  // namespace

void SetFailureHandler(FailureHandler handler) { g_failure = handler != nullptr ? handler : PrintAndAbort; }

// Text beyond 511 characters is cut. An installed handler may return, which is why callers in this
// namespace follow Fail with a neutral result.
void Fail(const char* format, ...) {
  char message[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message, sizeof message, format, arguments);
  va_end(arguments);
  g_failure(message);
}

void RegisterRoutine(std::uintptr_t address, Handler handler, void* context) {
  Routines()[address] = {handler, context};
}

Result CallRoutine(const Frame& frame) {
  // The jump is looked up on every call, so a patch written later takes effect at once. A target
  // that is no registered plug-in routine falls through to the handler of the original address.
  if (const std::uintptr_t target = ReplacedBy(frame.address)) {
    if (const PluginRoutine* routine = FindPluginRoutine(target)) {
      return RunPluginRoutine(target, *routine, frame.ecx, frame.slots, frame.count);
    }
  }
  const auto& routines = Routines();
  const auto found = routines.find(frame.address);
  if (found == routines.end()) {
    Fail("the game routine at 0x%X was called, but nothing stands in for it",
         static_cast<unsigned>(frame.address));
    return {};
  }
  return found->second.handler(found->second.context, frame);
}

void RegisterPluginRoutine(std::uintptr_t address, PluginRoutine routine) { PluginRoutines()[address] = routine; }

// The pointer stays valid while further routines are registered, since an unordered_map does not
// move its elements when it grows.
const PluginRoutine* FindPluginRoutine(std::uintptr_t address) {
  const auto& routines = PluginRoutines();
  const auto found = routines.find(address);
  return found == routines.end() ? nullptr : &found->second;
}

Result RunPluginRoutine(std::uintptr_t address, const PluginRoutine& routine, Slot ecx, const Slot* stack,
                        std::size_t count) {
  constexpr std::size_t kMaxArity = 32;
  // A routine may take fewer arguments than the stack holds, or exactly one more, in which case
  // ECX becomes its first. With two stack slots, arity 3 receives ECX, stack[0], stack[1]; arity 1
  // receives stack[0] alone; arity 4 fails.
  if (routine.arity > kMaxArity || (routine.arity > count && routine.arity != count + 1)) {
    Fail("the plug-in routine at 0x%X takes %u arguments; the game passes %u", static_cast<unsigned>(address),
         static_cast<unsigned>(routine.arity), static_cast<unsigned>(count));
    return {};
  }
  Slot slots[kMaxArity] = {};
  const std::size_t first = routine.arity == count + 1 ? 1 : 0;
  if (first == 1) slots[0] = ecx;
  for (std::size_t i = first; i < routine.arity; ++i) slots[i] = stack[i - first];
  Result result = routine.invoke(address, slots);
  // A routine without a result leaves EAX and EDX as they were on entry, so the caller gets the
  // entered values back instead of whatever invoke returned.
  if (!routine.returnsValue) {
    result.eax = g_entered.eax;
    result.edx = g_entered.edx;
  }
  return result;
}

Result RunSiteRoutine(std::uintptr_t address, Slot ecx, const Slot* stack, std::size_t count) {
  if (const PluginRoutine* routine = FindPluginRoutine(address)) {
    return RunPluginRoutine(address, *routine, ecx, stack, count);
  }
  return CallRoutine({address, ecx, stack, count});
}

const Registers& EnteredRegisters() { return g_entered; }
void SetEnteredRegisters(const Registers& registers) { g_entered = registers; }

void SetSystemHandlers(const SystemHandlers& handlers) { g_system = handlers; }
const SystemHandlers& System() { return g_system; }

void SetModuleFolder(const char* folder) {
  std::snprintf(g_moduleFolder, sizeof g_moduleFolder, "%s", folder != nullptr ? folder : "");
}

const char* ModuleFolder() { return g_moduleFolder; }

void WriteGameMemory(std::uintptr_t address, const void* bytes, std::size_t size) {
  if (size == 0) return;
  // Pages are marked only when the whole write lies in the image. The loop starts at the page
  // holding the first byte, so a write across a boundary marks both pages.
  if (address >= kImageBegin && address + size <= kGameEnd) {
    for (std::uintptr_t page = address & ~(kPageSize - 1); page < address + size; page += kPageSize) {
      g_writtenPages[(page - kImageBegin) / kPageSize] = true;
    }
  }
  void* to = reinterpret_cast<void*>(address);
#if defined(QUILLON_ASAN)
  // The range must be unpoisoned before the copy, or AddressSanitizer would report the memcpy
  // itself.
  __asan_unpoison_memory_region(to, size);
#endif
  std::memcpy(to, bytes, size);
}

// Asking clears the mark, so a second call returns false until the page is written again.
bool TakeWrittenPage(std::uintptr_t page) {
  if (page < kImageBegin || page >= kGameEnd) return false;
  bool& written = g_writtenPages[(page - kImageBegin) / kPageSize];
  const bool was = written;
  written = false;
  return was;
}

bool Readable(const void* address, std::size_t size) {
  if (address == nullptr) return false;
#if defined(QUILLON_ASAN)
  return __asan_region_is_poisoned(const_cast<void*>(address), size) == nullptr;
#else
  (void)size;
  return true;
#endif
}

}  // namespace host::portable

// ---- The system services through the host program's handlers ---------------------

namespace host {

std::int16_t KeyState(int key) {
  const auto handler = portable::System().keyState;
  if (handler == nullptr) {
    portable::Fail("the state of key %d was asked for, but nothing stands in for it", key);
    return 0;
  }
  return handler(key);
}

bool CursorPosition(CursorPoint& point) {
  const auto handler = portable::System().cursorPosition;
  if (handler == nullptr) {
    portable::Fail("the cursor position was asked for, but nothing stands in for it");
    return false;
  }
  return handler(&point.x, &point.y);
}

std::int64_t PerformanceCounter() {
  const auto handler = portable::System().performanceCounter;
  if (handler == nullptr) {
    portable::Fail("the performance counter was read, but nothing stands in for it");
    return 0;
  }
  return handler();
}

void EndProcess(std::uint32_t code) {
  // The handler is expected not to return, for example by throwing or exiting. If it does, the
  // failure is reported, and abort keeps control from reaching the caller.
  if (const auto handler = portable::System().endProcess) handler(code);
  portable::Fail("the process was ended with %u and went on", static_cast<unsigned>(code));
  std::abort();
}

void ErrorBox(const char* text, const char* caption) {
  if (const auto handler = portable::System().errorBox) {
    handler(text, caption);
  } else {
    portable::Fail("an error box was shown: %s: %s", caption, text);
  }
}

}  // namespace host
