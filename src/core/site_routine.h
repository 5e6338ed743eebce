// What a Call or Jump patch keeps of the plug-in routine it installs: in the
// game nothing (the game's code runs the routine itself); on the portable
// host an invoker made from the routine's own type, with which the host
// program runs the routine when it runs the site.
#pragma once

#include <cstdint>

#if defined(QUILLON_PORTABLE_HOST)
#include "host/portable_calls.h"

namespace core {

using SiteRoutine = host::portable::PluginRoutine;

template <typename Function>
SiteRoutine SiteRoutineOf(Function* routine) {
  return host::portable::RoutineOf(routine);
}

inline void RegisterSiteRoutine(std::uintptr_t address, const SiteRoutine& routine) {
  host::portable::RegisterPluginRoutine(address, routine);
}

}  // namespace core

#else

namespace core {

struct SiteRoutine {};

template <typename Function>
constexpr SiteRoutine SiteRoutineOf(Function*) {
  return {};
}

inline void RegisterSiteRoutine(std::uintptr_t, const SiteRoutine&) {}

}  // namespace core

#endif
