// Game events: fixed call sites of the game seen as events with handlers
// that run before and after the game's own routine at that site.
//
// A CALL event's hook replaces the call at its site by a call of the event's
// entry. The entry runs the before-handlers, then hands control to whatever
// the site called before it was hooked (the game's routine, or another
// plug-in's earlier hook of the same site) with the game's registers and
// exactly the game's stack: only the return address is swapped for the
// event's resume stub, the game's own being kept in the event record. That
// routine finds its arguments where the game put them and removes them or
// not as its convention says. When it returns, the resume stub keeps its
// result (EAX, EDX, ECX, the flags and the whole x87 state, so a float in
// ST0 too), runs the after-handlers, and returns to the game's address with
// the result unchanged.
//
// A JMP event's site is a jump into the game's code; its hook runs the
// before-handlers with every register, the flags and the x87 state saved,
// then continues into the code the site jumped to.
//
// Handlers always run with the direction flag clear, an empty x87 stack and
// the game's x87 control word.
//
// The first subscription installs the hook, and only on the supported
// executable: on any other the handlers never run. A site's routine must not
// reach the same site again before it returns (one saved return address per
// event).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/patch.h"

namespace core {

using EventHandler = void (*)();

enum class HookKind : std::uint8_t { Call, Jump };

struct GameEvent {
  static constexpr int kMaxHandlers = 4;

  // The first three fields are read by the entry code at fixed offsets.
  std::uintptr_t original;    // what the site called or jumped to before it was hooked
  std::uintptr_t gameReturn;  // the game's return address while the site's routine runs
  void (*resume)();           // this event's resume stub: the site's routine returns there
  HostAddress site;
  HookKind kind;
  void (*entry)();  // this event's entry code
  bool hooked;
  std::uint8_t beforeCount;
  std::uint8_t afterCount;
  EventHandler before[kMaxHandlers];
  EventHandler after[kMaxHandlers];
};

static_assert(offsetof(GameEvent, original) == 0 && offsetof(GameEvent, gameReturn) == 4 &&
                  offsetof(GameEvent, resume) == 8,
              "the entry code reads these fields by offset");

void SubscribeBefore(GameEvent& event, EventHandler handler);
void SubscribeAfter(GameEvent& event, EventHandler handler);

// The host's side of an event's entry, readied before its site is hooked:
// nothing in the game, where the entry is machine code (events_windows.cpp);
// on the portable host the handler that runs the event when the host
// program runs its site (events_portable.cpp).
void PrepareEntry(GameEvent& event);

}  // namespace core

// Defines the event `name` bound to `site` (kind Call or Jump), with its own
// entry and resume stubs: each pushes the event record and goes on into the
// shared entry code (events_windows.cpp). On the portable host the entry is
// a routine of the plug-in that is never run, only named by the hooked site.
#if defined(QUILLON_PORTABLE_HOST)
#define CORE_GAME_EVENT(name, site, kind)                                                 \
  extern "C" void name##Entry() {}                                                        \
  extern "C" core::GameEvent name;                                                        \
  core::GameEvent name = {0, 0, nullptr, site, core::HookKind::kind, name##Entry, false, 0, 0, {}, {}};
#else
#define CORE_GAME_EVENT(name, site, kind)                                                        \
  extern "C" void name##Entry();                                                                 \
  extern "C" void name##Resume();                                                                \
  asm(".text\n\t.p2align 4\n_" #name "Entry:\n\tpushl $_" #name "\n\tjmp _Event" #kind "Entry\n" \
      "\t.p2align 4\n_" #name "Resume:\n\tpushl $_" #name "\n\tjmp _EventCallResume\n");         \
  extern "C" core::GameEvent name;                                                               \
  core::GameEvent name = {0, 0, name##Resume, site, core::HookKind::kind, name##Entry, false, 0, 0, {}, {}};
#endif

// The plug-in's events, each bound to one site of the game.
extern "C" {
extern core::GameEvent InitialiseEvent;   // 0x5BF3A1: the game's initialisation
extern core::GameEvent ReleaseAllEvent;   // 0x53D910
extern core::GameEvent ReleaseIdleEvent;  // 0x71982E
extern core::GameEvent ReloadPollEvent;   // 0x53E981: once per frame
extern core::GameEvent StatsBoxEvent;     // 0x53E4FF: once per frame
}
