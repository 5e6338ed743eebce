/* Machine-level entries of the game double.

   RecorderEntry: every recorded game routine starts with
       push $id ; jmp RecorderEntry
   so on arrival [esp] is the routine's id, [esp+4] the caller's return
   address and [esp+8] the first stack argument. All registers and flags are
   saved into a frame for DispatchRecorder (C++), which records the call,
   runs its behaviour and fills the frame's EAX/EDX; the globals below say how
   many argument bytes the routine removes and whether it returns a float on
   the x87 stack.

   RunnerEnter / RunnerReturn: run game code as the game would, with chosen
   registers, stack arguments and values on the x87 stack, and capture every
   register, the x87 environment and the x87 values afterwards; the x87
   stack is left empty again whatever the code did. */

    .text

    .globl _RecorderEntry
_RecorderEntry:
    pushfl
    pushal
    mov %esp, %eax
    push %eax
    cld
    call _DispatchRecorder
    add $4, %esp
    cmpb $0, _g_recorderReturnsFloat
    je 1f
    flds _g_recorderFloat
1:  popal
    popfl
    /* From here on only MOV and LEA: the flags stay as the frame has them. */
    lea 4(%esp), %esp           /* drop the id */
    mov %ecx, _g_recorderScratch
    mov (%esp), %ecx            /* return address */
    mov %ecx, _g_recorderReturn
    mov _g_recorderPopBytes, %ecx
    lea (%esp,%ecx), %esp
    mov _g_recorderReturn, %ecx
    mov %ecx, (%esp)
    mov _g_recorderScratch, %ecx
    ret

/* void RunnerEnter(void): reads g_runner* set by the C++ side. */
    .globl _RunnerEnter
_RunnerEnter:
    push %ebp
    push %ebx
    push %esi
    push %edi
    pushfl
    mov %esp, _g_runnerHostEsp
    fnstcw _g_runnerHostControl
    xor %ecx, %ecx
6:  cmp _g_runnerFloatCount, %ecx
    je 7f
    flds _g_runnerFloatsIn(,%ecx,4)
    inc %ecx
    jmp 6b
7:  fnstenv _g_runnerEnvIn        /* masks the exceptions: the control word again */
    fldcw _g_runnerEnvIn
    mov _g_runnerArgCount, %ecx
2:  test %ecx, %ecx
    jz 3f
    dec %ecx
    pushl _g_runnerArgs(,%ecx,4)
    jmp 2b
3:  mov %esp, _g_runnerBaseEsp
    cmpb $0, _g_runnerPushReturn
    je 4f
    pushl $_RunnerReturn
4:  pushl _g_runnerIn+28        /* eflags */
    popfl
    mov _g_runnerIn+4, %ecx
    mov _g_runnerIn+8, %edx
    mov _g_runnerIn+12, %ebx
    mov _g_runnerIn+16, %esi
    mov _g_runnerIn+20, %edi
    mov _g_runnerIn+24, %ebp
    mov _g_runnerIn+0, %eax
    jmp *_g_runnerTarget

    .globl _RunnerReturn
_RunnerReturn:
    pushfl
    popl _g_runnerOut+28
    mov %eax, _g_runnerOut+0
    mov %ecx, _g_runnerOut+4
    mov %edx, _g_runnerOut+8
    mov %ebx, _g_runnerOut+12
    mov %esi, _g_runnerOut+16
    mov %edi, _g_runnerOut+20
    mov %ebp, _g_runnerOut+24
    mov %esp, _g_runnerOutEsp
    mov _g_runnerHostEsp, %esp
    fnstenv _g_runnerEnvOut
    fldcw _g_runnerEnvOut
    cmpb $0, _g_runnerWantsFloat
    je 5f
    fstps _g_runnerFloat
5:  mov _g_runnerFloatCount, %ecx
8:  test %ecx, %ecx
    jz 9f
    dec %ecx
    fstps _g_runnerFloatsOut(,%ecx,4)
    jmp 8b
9:  fninit
    fldcw _g_runnerHostControl
    popfl
    pop %edi
    pop %esi
    pop %ebx
    pop %ebp
    ret
