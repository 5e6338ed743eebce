// Game events: fixed call sites of the game seen as events with handlers
// that run before and after the game's own routine at that site.
//
// A CALL event's hook replaces the call at its site by a call of the event's
// entry; the entry runs the before-handlers, calls whatever the site called
// before it was hooked (the game's routine, or another plug-in's earlier hook
// of the same site) with the game's registers, runs the after-handlers and
// hands that routine's result (EAX:EDX) back. A JMP event's site is a jump
// into the game's code; its hook runs the before-handlers with every register
// and flag saved, then continues into the code the site jumped to.
//
// The first subscription installs the hook, and only on the supported
// executable: on any other the handlers never run.
#pragma once

#include <cstdint>

#include "core/patch.h"

namespace core {

using EventHandler = void (*)();

enum class HookKind : std::uint8_t { Call, Jump };

struct GameEvent {
  static constexpr int kMaxHandlers = 4;

  // What the site called or jumped to before it was hooked. First field: the
  // entry code reads it at offset 0.
  std::uintptr_t original;
  HostAddress site;
  HookKind kind;
  void (*entry)();  // this event's entry code
  bool hooked;
  std::uint8_t beforeCount;
  std::uint8_t afterCount;
  EventHandler before[kMaxHandlers];
  EventHandler after[kMaxHandlers];
};

void SubscribeBefore(GameEvent& event, EventHandler handler);
void SubscribeAfter(GameEvent& event, EventHandler handler);

}  // namespace core

// The plug-in's events, each bound to one site of the game.
extern "C" {
extern core::GameEvent InitialiseEvent;  // 0x5BF3A1: the game's initialisation
extern core::GameEvent ReleaseAllEvent;  // 0x53D910
extern core::GameEvent ReleaseIdleEvent;  // 0x71982E
extern core::GameEvent ReloadPollEvent;  // 0x53E981: once per frame
extern core::GameEvent StatsBoxEvent;    // 0x53E4FF: once per frame
}
