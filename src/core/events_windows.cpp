// The machine code of the events in the game: the shared entry and resume
// code that every event's own stubs (CORE_GAME_EVENT) lead into.
#include "core/events.h"

namespace core {

void PrepareEntry(GameEvent&) {}

}  // namespace core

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

