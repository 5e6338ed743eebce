// The events on the portable host: a hooked site leads to the event's
// entry, whose handler runs the before-handlers, the routine the site called
// or jumped to before (with the game's arguments and ECX), then, for a CALL
// site, the after-handlers, and leaves that routine's result. The register
// and x87 guarantees of the game's entry code are the Windows double's to
// judge.
#include "core/events.h"
#include "host/portable_calls.h"

extern "C" void EventRunBefore(core::GameEvent* event);
extern "C" void EventRunAfter(core::GameEvent* event);

namespace core {
namespace {

host::portable::Result RunEvent(void* context, const host::portable::Frame& frame) {
  auto* event = static_cast<GameEvent*>(context);
  EventRunBefore(event);
  const host::portable::Result result =
      host::portable::RunSiteRoutine(event->original, frame.ecx, frame.slots, frame.count);
  if (event->kind == HookKind::Call) EventRunAfter(event);
  return result;
}

}  // namespace

void PrepareEntry(GameEvent& event) {
  host::portable::RegisterRoutine(reinterpret_cast<std::uintptr_t>(event.entry), RunEvent, &event);
}

}  // namespace core
