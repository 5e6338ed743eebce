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

}  // namespace host

#else

namespace host {

// A plain routine: the caller removes the arguments.
template <std::uintptr_t Address, typename Signature>
struct Cdecl;
template <std::uintptr_t Address, typename R, typename... A>
struct Cdecl<Address, R(A...)> {
  static constexpr std::uintptr_t address = Address;
  R operator()(A... args) const {
    return reinterpret_cast<R(__cdecl*)(A...)>(Address)(args...);
  }
};

// A method: the object in ECX, the callee removes the stack arguments.
template <std::uintptr_t Address, typename Signature>
struct Method;
template <std::uintptr_t Address, typename R, typename Object, typename... A>
struct Method<Address, R(Object*, A...)> {
  static constexpr std::uintptr_t address = Address;
  R operator()(Object* object, A... args) const {
    return reinterpret_cast<R(__thiscall*)(Object*, A...)>(Address)(object, args...);
  }
};

// A plain routine that removes its own stack arguments.
template <std::uintptr_t Address, typename Signature>
struct Stdcall;
template <std::uintptr_t Address, typename R, typename... A>
struct Stdcall<Address, R(A...)> {
  static constexpr std::uintptr_t address = Address;
  R operator()(A... args) const {
    return reinterpret_cast<R(__stdcall*)(A...)>(Address)(args...);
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
