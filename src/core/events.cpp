#include "core/events.h"

#include <cstddef>
#include <cstring>

#include "core/game_version.h"

namespace core {
namespace {

constexpr std::uint8_t kCallOpcode = 0xE8;
constexpr std::uint8_t kJumpOpcode = 0xE9;

// Hooks the event's site. The site must hold the branch its kind names; a
// site that holds anything else is not touched.
void Install(GameEvent& event) {
  const std::uintptr_t at = RelocateSite(event.site);
  const std::uint8_t expected = event.kind == HookKind::Call ? kCallOpcode : kJumpOpcode;
  if (!Readable(reinterpret_cast<const void*>(at), 5)) return;
  const auto* code = reinterpret_cast<const std::uint8_t*>(at);
  if (code[0] != expected) return;
  std::int32_t displacement;
  std::memcpy(&displacement, code + 1, sizeof displacement);
  event.original = at + 5 + static_cast<std::uintptr_t>(displacement);
  if (event.kind == HookKind::Call) {
    PatchCall(event.site, event.entry);
  } else {
    PatchJump(event.site, event.entry);
  }
  event.hooked = true;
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

static_assert(offsetof(GameEvent, original) == 0, "the entry code reads the original at offset 0");

}  // namespace core

// Called by the entry code.
extern "C" void EventRunBefore(core::GameEvent* event) {
  for (int i = 0; i < event->beforeCount; ++i) event->before[i]();
}

extern "C" void EventRunAfter(core::GameEvent* event) {
  for (int i = 0; i < event->afterCount; ++i) event->after[i]();
}

// The shared entry code. Each event's own entry pushes the event record and
// jumps here, so on arrival [esp] is the record and [esp+4] the game's stack.
asm(R"(
    .text
    .p2align 4
_EventCallThunk:
    push %eax
    push %ecx
    push %edx
    pushl 12(%esp)
    call _EventRunBefore
    add $4, %esp
    pop %edx
    pop %ecx
    pop %eax
    push %eax
    mov 4(%esp), %eax
    mov (%eax), %eax
    xchg %eax, (%esp)
    call *(%esp)
    add $4, %esp
    push %eax
    push %edx
    pushl 8(%esp)
    call _EventRunAfter
    add $4, %esp
    pop %edx
    pop %eax
    add $4, %esp
    ret

    .p2align 4
_EventJumpThunk:
    pushfl
    pushal
    pushl 36(%esp)
    cld
    call _EventRunBefore
    add $4, %esp
    popal
    popfl
    push %eax
    mov 4(%esp), %eax
    mov (%eax), %eax
    mov %eax, 4(%esp)
    pop %eax
    ret
)");

#define GAME_EVENT(name, site, kind)                                             \
  extern "C" void name##Entry();                                                 \
  asm(".text\n\t.p2align 4\n_" #name "Entry:\n\tpushl $_" #name "\n\tjmp _Event" #kind \
      "Thunk\n");                                                                \
  core::GameEvent name = {0, site, core::HookKind::kind, name##Entry, false, 0, 0, {}, {}};

GAME_EVENT(InitialiseEvent, 0x5BF3A1, Call)
GAME_EVENT(ReleaseAllEvent, 0x53D910, Call)
GAME_EVENT(ReleaseIdleEvent, 0x71982E, Jump)
GAME_EVENT(ReloadPollEvent, 0x53E981, Call)
GAME_EVENT(StatsBoxEvent, 0x53E4FF, Call)
