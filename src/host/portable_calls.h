// The game boundary on the portable host: the element code built for Linux
// (32-bit, under the sanitizers) and for WebAssembly, without the game.
//
// A game routine is a call through the handler the host program registers
// for its address, with the arguments in 32-bit slots as the game's stack
// would hold them (floats as their bits, pointers and integers widened as
// the game's caller pushes them, a colour's four bytes in one slot) and, for
// a method, the object as ECX. A handler answers with what the routine
// leaves in EAX, EDX and ST0. A call of an address nobody registered fails
// loudly, naming the address.
//
// Globals stay plain reads and writes at their real addresses: the host
// program provides the game-memory image there. The plug-in's routines that
// the patches install at the game's sites are run through invokers made from
// their own C++ types (RoutineOf). Nothing here depends on x86 code or on
// the i386 stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace host::portable {

using Slot = std::uint32_t;

// What a routine leaves: EAX, EDX and, for a float result, ST0.
struct Result {
  std::uint32_t eax = 0;
  std::uint32_t edx = 0;
  float st0 = 0.0f;
};

// A call as the game makes it: the routine's address, ECX (the object of a
// method, 0 otherwise) and the stack slots, the first argument at [0].
struct Frame {
  std::uintptr_t address;
  Slot ecx;
  const Slot* slots;
  std::size_t count;
};

using Handler = Result (*)(void* context, const Frame& frame);

// The game's address range, where its routines and globals lie.
constexpr std::uintptr_t kGameBegin = 0x401000;
constexpr std::uintptr_t kGameEnd = 0xD00000;

// The game's routines, as the host program stands in for them (a later
// registration of an address takes the place of the earlier one).
void RegisterRoutine(std::uintptr_t address, Handler handler, void* context);
// Calls the game routine at frame.address: a routine the plug-in replaced
// with a JMP at its first byte runs the plug-in's routine, as the game's
// code would; any other runs its handler. Without one, the failure handler
// is told which address was called and the call leaves zeros.
Result CallRoutine(const Frame& frame);

// Where the portable host's own failures go (a test failure, an abort in a
// fuzz target); by default they are printed and the process aborts.
using FailureHandler = void (*)(const char* message);
void SetFailureHandler(FailureHandler handler);
void Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---- Slots -------------------------------------------------------------------

template <typename T>
Slot ToSlot(T value) {
  if constexpr (std::is_same_v<T, float>) {
    Slot bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  } else if constexpr (std::is_pointer_v<T>) {
    return static_cast<Slot>(reinterpret_cast<std::uintptr_t>(value));
  } else if constexpr (std::is_enum_v<T>) {
    return ToSlot(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T>) {
    static_assert(sizeof(T) <= sizeof(Slot), "one slot each");
    // Signed values sign-extended, unsigned ones zero-extended.
    if constexpr (std::is_signed_v<T>) {
      return static_cast<Slot>(static_cast<std::int32_t>(value));
    } else {
      return static_cast<Slot>(value);
    }
  } else {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(Slot), "a record of one slot");
    Slot bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    return bits;
  }
}

// An argument as the callee reads it from its slot: a byte or 16-bit
// argument takes the slot's low bits.
template <typename T>
T FromSlot(Slot slot) {
  if constexpr (std::is_reference_v<T>) {
    return *reinterpret_cast<std::remove_reference_t<T>*>(static_cast<std::uintptr_t>(slot));
  } else if constexpr (std::is_same_v<T, float>) {
    float value;
    std::memcpy(&value, &slot, sizeof value);
    return value;
  } else if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<T>(static_cast<std::uintptr_t>(slot));
  } else if constexpr (std::is_same_v<T, bool>) {
    return (slot & 0xFFu) != 0;
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    return static_cast<T>(slot);
  } else {
    T value;
    std::memcpy(&value, &slot, sizeof value);
    return value;
  }
}

// A result as the caller reads it: a float from ST0, 64 bits from EDX:EAX,
// a byte or 16-bit result from the low bits of EAX.
template <typename R>
R FromResult(const Result& result) {
  if constexpr (std::is_void_v<R>) {
    return;
  } else if constexpr (std::is_same_v<R, float>) {
    return result.st0;
  } else if constexpr (sizeof(R) == 8) {
    return static_cast<R>(static_cast<std::uint64_t>(result.edx) << 32 | result.eax);
  } else {
    return FromSlot<R>(result.eax);
  }
}

template <typename R>
Result ToResult(R value) {
  Result result;
  if constexpr (std::is_same_v<R, float>) {
    result.st0 = value;
  } else if constexpr (sizeof(R) == 8) {
    const auto bits = static_cast<std::uint64_t>(value);
    result.eax = static_cast<std::uint32_t>(bits);
    result.edx = static_cast<std::uint32_t>(bits >> 32);
  } else {
    result.eax = ToSlot(value);
  }
  return result;
}

// A call of the game routine at `address` with these arguments.
template <typename R, typename... A>
R CallAt(std::uintptr_t address, Slot ecx, A... args) {
  const Slot slots[sizeof...(A) + 1] = {ToSlot(args)..., 0};
  return FromResult<R>(CallRoutine({address, ecx, slots, sizeof...(A)}));
}

// ---- The plug-in's routines -------------------------------------------------

// Calls the routine at `routine`, of the invoker's type, with its arguments
// from slots[0 .. arity).
using Invoker = Result (*)(std::uintptr_t routine, const Slot* slots);

struct PluginRoutine {
  Invoker invoke = nullptr;
  std::size_t arity = 0;
  bool returnsValue = false;  // without a value EAX and EDX stay as the game's code had them
};

template <typename R, typename... A, std::size_t... I>
Result InvokeWith(std::uintptr_t routine, const Slot* slots, std::index_sequence<I...>) {
  auto* function = reinterpret_cast<R (*)(A...)>(routine);
  if constexpr (std::is_void_v<R>) {
    function(FromSlot<A>(slots[I])...);
    return {};
  } else {
    return ToResult<R>(function(FromSlot<A>(slots[I])...));
  }
}

template <typename R, typename... A>
Result Invoke(std::uintptr_t routine, const Slot* slots) {
  return InvokeWith<R, A...>(routine, slots, std::index_sequence_for<A...>{});
}

template <typename R, typename... A>
PluginRoutine RoutineOf(R (*)(A...)) {
  return {&Invoke<R, A...>, sizeof...(A), !std::is_void_v<R>};
}

// The plug-in's routines by their address: those the patches install and
// those a host program calls by name.
void RegisterPluginRoutine(std::uintptr_t address, PluginRoutine routine);
const PluginRoutine* FindPluginRoutine(std::uintptr_t address);

// Runs a plug-in routine as the game's code reaches it, with ECX and the
// stack slots: a routine that takes one argument more than the stack holds
// is a method and takes ECX first. Fails when the stack holds fewer slots.
Result RunPluginRoutine(std::uintptr_t address, const PluginRoutine& routine, Slot ecx, const Slot* stack,
                        std::size_t count);

// Runs what the game's code reaches at `address` with ECX and the stack
// slots: a plug-in routine through its invoker, otherwise the handler
// registered there.
Result RunSiteRoutine(std::uintptr_t address, Slot ecx, const Slot* stack, std::size_t count);

// ---- The registers of the game's code -----------------------------------------

// The registers the game's code had where it reached the running site; a
// routine that reads a register of the game's code reads it here.
struct Registers {
  std::uint32_t eax, ecx, edx, ebx, esi, edi, ebp;
};
const Registers& EnteredRegisters();
void SetEnteredRegisters(const Registers& registers);

// ---- Routines the game calls through pointers in its memory -------------------

// A native function of type `Pointer` that calls the game routine at
// `routine` (a handler), for the function tables the game keeps in its
// memory: the plug-in calls through the pointer it finds there. A few
// routines of each type.
template <typename Pointer>
struct NativeEntries;
template <typename R, typename... A>
struct NativeEntries<R (*)(A...)> {
  using Pointer = R (*)(A...);
  static constexpr std::size_t kCount = 4;
  static inline std::uintptr_t routines[kCount] = {};

  template <std::size_t N>
  static R Entry(A... args) {
    return CallAt<R>(routines[N], 0, args...);
  }
  template <std::size_t... N>
  static Pointer Make(std::uintptr_t routine, std::index_sequence<N...>) {
    const Pointer entries[] = {&Entry<N>...};
    for (std::size_t n = 0; n < kCount; ++n) {
      if (routines[n] == 0 || routines[n] == routine) {
        routines[n] = routine;
        return entries[n];
      }
    }
    Fail("no native entry left for the routine at 0x%X", static_cast<unsigned>(routine));
    return nullptr;
  }
};

template <typename Pointer>
Pointer NativeEntry(std::uintptr_t routine) {
  return NativeEntries<Pointer>::Make(routine, std::make_index_sequence<NativeEntries<Pointer>::kCount>{});
}

// ---- The system and the game-memory image ------------------------------------------

// What the host program answers for the system services of host/system.h.
struct SystemHandlers {
  std::int16_t (*keyState)(int key) = nullptr;
  bool (*cursorPosition)(std::int32_t* x, std::int32_t* y) = nullptr;
  std::int64_t (*performanceCounter)() = nullptr;
  void (*endProcess)(std::uint32_t code) = nullptr;  // must not return
  void (*errorBox)(const char* text, const char* caption) = nullptr;
  void (*fileOpened)(const char* path) = nullptr;  // told of each file the plug-in opens, as it opens it
};
void SetSystemHandlers(const SystemHandlers& handlers);
const SystemHandlers& System();

// The folder of the plug-in module, ending in a separator (empty: none).
void SetModuleFolder(const char* folder);
const char* ModuleFolder();

// Writes into the game-memory image, making the bytes valid memory of the
// game (a patch, or the host program's own game state).
void WriteGameMemory(std::uintptr_t address, const void* bytes, std::size_t size);
// Whether the image's page at `page` (a multiple of kPageSize) was written
// through WriteGameMemory since the last time it was asked; asking forgets.
constexpr std::uintptr_t kPageSize = 0x1000;
bool TakeWrittenPage(std::uintptr_t page);
// Whether [address, address + size) can be read: not null and, under
// AddressSanitizer, not poisoned.
bool Readable(const void* address, std::size_t size);

}  // namespace host::portable
