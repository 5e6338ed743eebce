// How the plug-ins reach the game: routines called and globals read at their
// fixed host addresses, each one named declaration with its calling
// convention. Routines and globals are used at their plain addresses; only
// code sites are relocated (core/patch.h).
#pragma once

#include <cstdint>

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
