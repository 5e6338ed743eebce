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

// The shared entry code. Each event's own stubs push the event record and
// jump here, so on arrival [esp] is the record and esp + 4 the game's stack.
//
// Around the handlers: the flags and the registers the handlers may change
// are saved, the x87 state is saved whole with fnsave (which leaves the x87
// stack empty) and the game's control word is loaded again; the direction
// flag is cleared.
asm(R"(
    .text

    .macro EVENT_HANDLERS_RUN runner, record
    sub $108, %esp
    fnsave (%esp)
    fldcw (%esp)
    cld
    pushl 108+\record(%esp)
    call \runner
    add $4, %esp
    frstor (%esp)
    add $108, %esp
    .endm

/* A CALL site. [esp] the record, [esp+4] the game's return address, then the
   game's stack arguments. */
    .p2align 4
    .globl _EventCallEntry
_EventCallEntry:
    pushfl
    pushal
    EVENT_HANDLERS_RUN _EventRunBefore, 36
    mov 36(%esp), %eax          /* the record */
    mov 40(%esp), %edx          /* the game's return address, kept */
    mov %edx, 4(%eax)
    mov 8(%eax), %edx           /* the site's routine returns to the resume stub */
    mov %edx, 40(%esp)
    mov (%eax), %edx            /* and is reached by the ret below */
    mov %edx, 36(%esp)
    popal
    popfl
    ret

/* The site's routine returned to the resume stub: [esp] the record, esp + 4
   the game's stack as the routine left it. */
    .p2align 4
    .globl _EventCallResume
_EventCallResume:
    pushfl
    push %eax
    push %ecx
    push %edx
    EVENT_HANDLERS_RUN _EventRunAfter, 16
    mov 16(%esp), %eax
    mov 4(%eax), %eax           /* back to the game's return address */
    mov %eax, 16(%esp)
    pop %edx
    pop %ecx
    pop %eax
    popfl
    ret

/* A JMP site. [esp] the record, esp + 4 the game's stack at the jump. */
    .p2align 4
    .globl _EventJumpEntry
_EventJumpEntry:
    pushfl
    pushal
    EVENT_HANDLERS_RUN _EventRunBefore, 36
    mov 36(%esp), %eax
    mov (%eax), %eax            /* on into the code the site jumped to */
    mov %eax, 36(%esp)
    popal
    popfl
    ret
)");

CORE_GAME_EVENT(InitialiseEvent, 0x5BF3A1, Call)
CORE_GAME_EVENT(ReleaseAllEvent, 0x53D910, Call)
CORE_GAME_EVENT(ReleaseIdleEvent, 0x71982E, Jump)
CORE_GAME_EVENT(ReloadPollEvent, 0x53E981, Call)
CORE_GAME_EVENT(StatsBoxEvent, 0x53E4FF, Call)
