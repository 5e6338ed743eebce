// How the plug-ins reach the game: routines called and globals read at their
// fixed host addresses, each one named declaration with its calling
// convention. Routines and globals are used at their plain addresses; only
// code sites are relocated (core/patch.h).
//
// Built for the portable host (QUILLON_PORTABLE_HOST: Linux and WebAssembly,
// without the game), a routine is a typed call through the handler the host
// program registers for its address (host/portable_calls.h), and the calling
// convention keywords of the plug-in's own routines mean nothing.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace host {
// Whether a routine takes an object in ECX (its first argument).
enum class Ecx : bool { None, Object };
}  // namespace host

#if defined(QUILLON_PORTABLE_HOST)
#include "host/portable_calls.h"

#define __cdecl
#define __thiscall
#define __stdcall

namespace host {

template <std::uintptr_t Address, typename Signature>
struct Cdecl;
template <std::uintptr_t Address, typename R, typename... A>
struct Cdecl<Address, R(A...)> {
  static constexpr std::uintptr_t address = Address;
  R operator()(A... args) const { return portable::CallAt<R>(Address, 0, args...); }
};

template <std::uintptr_t Address, typename Signature>
struct Method;
template <std::uintptr_t Address, typename R, typename Object, typename... A>
struct Method<Address, R(Object*, A...)> {
  static constexpr std::uintptr_t address = Address;
  R operator()(Object* object, A... args) const { return portable::CallAt<R>(Address, portable::ToSlot(object), args...); }
};

template <std::uintptr_t Address, typename Signature>
struct Stdcall;
template <std::uintptr_t Address, typename R, typename... A>
struct Stdcall<Address, R(A...)> {
  static constexpr std::uintptr_t address = Address;
  R operator()(A... args) const { return portable::CallAt<R>(Address, 0, args...); }
};

// A routine whose cleanup no reference confirms (see the game's form below):
// here simply a call, the object first with Ecx::Object.
template <std::uintptr_t Address, Ecx kEcx, typename Signature>
struct EitherCleanup;
template <std::uintptr_t Address, Ecx kEcx, typename R, typename... A>
struct EitherCleanup<Address, kEcx, R(A...)> {
  static constexpr std::uintptr_t address = Address;
  R operator()(A... args) const {
    if constexpr (kEcx == Ecx::Object) {
      return WithObject(args...);
    } else {
      return portable::CallAt<R>(Address, 0, args...);
    }
  }

 private:
  template <typename O, typename... B>
  static R WithObject(O object, B... rest) {
    return portable::CallAt<R>(Address, portable::ToSlot(object), rest...);
  }
};

}  // namespace host

#else

namespace host {

namespace detail {

// The game routine's address, held once in the plug-in's read-only image,
// where every call reads it (`call *slot`: one instruction, where an address
// put into a register first takes two). The compiler would build the value
// of any constant object of its own into the code, so `slot` is only
// declared here and the assembler sets it: its four bytes are all that the
// routine Hold holds, which nothing calls and which, like every inline
// routine, comes once into the image. The compiler reads `slot` again at
// every call; nothing writes it.
template <std::uintptr_t Address, typename Pointer>
class RoutineSlot {
 public:
  static const Pointer& Get() {
    static_cast<void>(&Hold);
    return slot;
  }

 private:
  static Pointer slot;
  [[gnu::naked, gnu::used]] static void Hold() { asm(".globl %c0\n%c0:\n\t.long %c1" ::"i"(&slot), "i"(Address)); }
};

}  // namespace detail

// A plain routine: the caller removes the arguments.
template <std::uintptr_t Address, typename Signature>
struct Cdecl;
template <std::uintptr_t Address, typename R, typename... A>
struct Cdecl<Address, R(A...)> {
  static constexpr std::uintptr_t address = Address;
  R operator()(A... args) const { return detail::RoutineSlot<Address, R(__cdecl*)(A...)>::Get()(args...); }
};

// A method: the object in ECX, the callee removes the stack arguments.
template <std::uintptr_t Address, typename Signature>
struct Method;
template <std::uintptr_t Address, typename R, typename Object, typename... A>
struct Method<Address, R(Object*, A...)> {
  static constexpr std::uintptr_t address = Address;
  R operator()(Object* object, A... args) const {
    return detail::RoutineSlot<Address, R(__thiscall*)(Object*, A...)>::Get()(object, args...);
  }
};

// A plain routine that removes its own stack arguments.
template <std::uintptr_t Address, typename Signature>
struct Stdcall;
template <std::uintptr_t Address, typename R, typename... A>
struct Stdcall<Address, R(A...)> {
  static constexpr std::uintptr_t address = Address;
  R operator()(A... args) const { return detail::RoutineSlot<Address, R(__stdcall*)(A...)>::Get()(args...); }
};

namespace detail {

// An argument in its 32-bit stack slot.
template <typename T>
std::uint32_t ToSlot(T value) {
  static_assert(sizeof(T) <= 4 && (std::is_integral_v<T> || std::is_pointer_v<T> || std::is_floating_point_v<T>),
                "one 32-bit slot an argument");
  if constexpr (std::is_pointer_v<T>) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(value));
  } else if constexpr (std::is_floating_point_v<T>) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  } else {
    return static_cast<std::uint32_t>(value);
  }
}

// Calls the routine whose address is at `target` with ECX and `count` stack
// slots (the first at the lowest address); the stack pointer is kept in EDI,
// which every routine of the game preserves, and put back after the call.
// Returns EAX.
inline std::uint32_t CallKeepingStack(const std::uintptr_t& target, std::uint32_t ecx, const std::uint32_t* slots,
                                      std::uint32_t count) {
  std::uint32_t eax;
  const std::uint32_t* next = slots + count;
  asm volatile(
      "mov %%esp, %%edi\n\t"
      "1:\n\t"
      "cmp %[slots], %[next]\n\t"
      "je 2f\n\t"
      "sub $4, %[next]\n\t"
      "pushl (%[next])\n\t"
      "jmp 1b\n\t"
      "2:\n\t"
      "call *%[target]\n\t"
      "mov %%edi, %%esp\n\t"
      : "=a"(eax), "+c"(ecx), [next] "+d"(next)
      : [slots] "b"(slots), [target] "m"(target)
      : "edi", "memory", "cc", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)", "xmm0",
        "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7");
  return eax;
}

}  // namespace detail

// A routine whose cleanup no reference confirms: whether it or its caller
// removes the stack arguments is unknown, so it is called with the stack
// pointer kept and put back afterwards, and either way the stack is as it
// was. With Ecx::Object the first argument is the object, passed in ECX.
template <std::uintptr_t Address, Ecx kEcx, typename Signature>
struct EitherCleanup;
template <std::uintptr_t Address, Ecx kEcx, typename R, typename... A>
struct EitherCleanup<Address, kEcx, R(A...)> {
  static_assert(std::is_void_v<R> || std::is_integral_v<R> || std::is_pointer_v<R>, "a result in EAX");
  static_assert(kEcx == Ecx::None || sizeof...(A) > 0, "the object is the first argument");
  static constexpr std::uintptr_t address = Address;
  R operator()(A... args) const {
    const std::uint32_t slots[sizeof...(A) + 1] = {detail::ToSlot(args)..., 0};
    constexpr std::uint32_t first = kEcx == Ecx::Object ? 1 : 0;
    const std::uint32_t ecx = kEcx == Ecx::Object ? slots[0] : 0;
    const std::uint32_t eax = detail::CallKeepingStack(detail::RoutineSlot<Address, std::uintptr_t>::Get(), ecx,
                                                       slots + first, sizeof...(A) - first);
    if constexpr (std::is_pointer_v<R>) {
      return reinterpret_cast<R>(static_cast<std::uintptr_t>(eax));
    } else if constexpr (std::is_same_v<R, bool>) {
      return (eax & 0xFF) != 0;  // a bool in AL
    } else if constexpr (!std::is_void_v<R>) {
      return static_cast<R>(eax);
    }
  }
};
}  // namespace host

#endif

namespace host {


// A global of the game at a fixed address.
template <typename T, std::uintptr_t Address>
struct Global {
  static constexpr std::uintptr_t address = Address;
  T& operator()() const { return *reinterpret_cast<T*>(Address); }
  T* get() const { return reinterpret_cast<T*>(Address); }
};

// A colour: red, green, blue, alpha bytes; passed by value in one 32-bit slot.
struct Rgba {
  std::uint8_t r, g, b, a;
};
static_assert(sizeof(Rgba) == 4, "one 32-bit slot");

}  // namespace host
