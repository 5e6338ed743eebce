#include "core/events.h"

#include <cstdio>

#include "core/game_version.h"

namespace core {
namespace {

// Hooks the event's site. The site must hold the branch its kind names; a
// site that holds anything else is not touched. A hook that could not be
// written is tried again by the next subscription.
void Install(GameEvent& event) {
  const std::uint8_t opcode = event.kind == HookKind::Call ? kCallOpcode : kJumpOpcode;
  const std::uintptr_t original = BranchTarget(event.site, opcode);
  if (original == 0) {
    char what[112];
    const auto* code = reinterpret_cast<const std::uint8_t*>(RelocateSite(event.site));
    if (Readable(code, 5)) {
      std::snprintf(what, sizeof what, "the hook of an event; a %s (%02X) was expected there, the site holds %02X %02X %02X %02X %02X",
                    opcode == kCallOpcode ? "CALL" : "JMP", opcode, code[0], code[1], code[2], code[3], code[4]);
    } else {
      std::snprintf(what, sizeof what, "the hook of an event; the site cannot be read");
    }
    ReportPatchFailure(event.site, what);
    return;
  }
  event.original = original;
  PrepareEntry(event);
  event.hooked = event.kind == HookKind::Call ? PatchCall(event.site, event.entry) : PatchJump(event.site, event.entry);
}

void Add(GameEvent& event, EventHandler* list, std::uint8_t& count, EventHandler handler) {
  if (!GameVersionSupported()) return;
  if (count == GameEvent::kMaxHandlers) return;
  list[count++] = handler;
  if (!event.hooked) Install(event);
}

}  // namespace

void SubscribeBefore(GameEvent& event, EventHandler handler) {
  Add(event, event.before, event.beforeCount, handler);
}

void SubscribeAfter(GameEvent& event, EventHandler handler) {
  Add(event, event.after, event.afterCount, handler);
}

}  // namespace core

// Called by the entry code.
extern "C" void EventRunBefore(core::GameEvent* event) {
  for (int i = 0; i < event->beforeCount; ++i) event->before[i]();
}

extern "C" void EventRunAfter(core::GameEvent* event) {
  for (int i = 0; i < event->afterCount; ++i) event->after[i]();
}

CORE_GAME_EVENT(InitialiseEvent, 0x5BF3A1, Call)
CORE_GAME_EVENT(ReleaseAllEvent, 0x53D910, Call)
CORE_GAME_EVENT(ReleaseIdleEvent, 0x71982E, Jump)
CORE_GAME_EVENT(ReloadPollEvent, 0x53E981, Call)
CORE_GAME_EVENT(StatsBoxEvent, 0x53E4FF, Call)
