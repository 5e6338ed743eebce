#include "bench/stepping.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "testbed/game_double.h"

extern "C" {
// While set, FrameRun runs each call with the trap flag set.
std::uint8_t g_frameTrace = 0;
std::uint8_t g_stepping = 0;
// Where FrameRun goes on after a call: the call has returned.
void FrameRunReturn();
// The double's recorder entry (testbed/thunks.S), where every stub jumps.
void RecorderEntry();
}

asm(R"(
    .text
    .globl _FrameRun
    .globl _FrameRunReturn
_FrameRun:
    push %ebp
    mov %esp, %ebp
    push %ebx
    push %esi
    push %edi
    sub $8, %esp
    mov 8(%ebp), %ebx
    mov 12(%ebp), %esi
    sub 16(%ebp), %esp
    mov %esp, -20(%ebp)
1:  test %esi, %esi
    jz 9f
    mov 12(%ebx), %ecx
2:  test %ecx, %ecx
    jz 3f
    dec %ecx
    pushl 16(%ebx,%ecx,4)
    jmp 2b
3:  mov 4(%ebx), %ecx
    mov 8(%ebx), %edi
    cmpb $0, _g_frameTrace
    je 4f
    movb $1, _g_stepping
    pushfl
    orl $0x100, (%esp)
    popfl
4:  call *(%ebx)
_FrameRunReturn:
    movb $0, _g_stepping
    mov -20(%ebp), %esp
    fnstsw %ax                  /* a float result left on the empty x87 stack: dropped */
    test $0x3800, %ax
    jz 5f
    fstp %st(0)
5:
    add $128, %ebx
    dec %esi
    jmp 1b
9:  lea -12(%ebp), %esp
    pop %edi
    pop %esi
    pop %ebx
    pop %ebp
    ret
)");

namespace bench {
namespace {

constexpr DWORD kTrapFlag = 0x100;

// Code entered from the counted code that does not count (a recorder), or
// code entered from a recorder that counts again (the plug-in's callback):
// left when control comes back to `returnAddress` with the stack above
// `stack`.
struct Nesting {
  std::uint32_t returnAddress;
  std::uint32_t stack;
  bool counts;
};

struct Counter {
  std::uintptr_t pluginBegin = 0, pluginEnd = 0;
  std::uintptr_t heapEntries[2] = {};
  Nesting nesting[32];
  int depth = 0;
  std::uint32_t lastCounted = 0;
  StepCounts counts;

  bool Counting() const { return depth == 0 || nesting[depth - 1].counts; }
  void Enter(std::uint32_t stack, bool counted) {
    if (depth == static_cast<int>(sizeof nesting / sizeof nesting[0])) {
      std::fprintf(stderr, "recorders and callbacks nest too deeply\n");
      std::abort();
    }
    nesting[depth++] = {*reinterpret_cast<const std::uint32_t*>(static_cast<std::uintptr_t>(stack)), stack, counted};
  }
};

Counter g_counter;

// A recorder's stub: push $id ; jmp RecorderEntry (testbed/game_double.cpp).
bool IsRecorderStub(std::uint32_t eip) {
  if (eip < testbed::kGameBegin || eip + 10 > testbed::kGameEnd) return false;
  const auto* code = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(eip));
  if (code[0] != 0x68 || code[5] != 0xE9) return false;
  std::uint32_t displacement;
  std::memcpy(&displacement, code + 6, sizeof displacement);
  return eip + 10 + displacement == reinterpret_cast<std::uintptr_t>(&RecorderEntry);
}

// Each step reports the instruction about to run, at Eip.
LONG CALLBACK CountStep(EXCEPTION_POINTERS* info) {
  if (info->ExceptionRecord->ExceptionCode != EXCEPTION_SINGLE_STEP) return EXCEPTION_CONTINUE_SEARCH;
  CONTEXT& context = *info->ContextRecord;
  if (g_stepping == 0) {
    context.EFlags &= ~kTrapFlag;
    return EXCEPTION_CONTINUE_EXECUTION;
  }
  context.EFlags |= kTrapFlag;
  Counter& c = g_counter;
  const std::uint32_t eip = context.Eip;
  const std::uint32_t esp = context.Esp;
  // A call of the frame has returned (the game's own routine, when its site
  // leads into a recorder).
  if (eip == reinterpret_cast<std::uintptr_t>(&FrameRunReturn)) {
    c.depth = 0;
    return EXCEPTION_CONTINUE_EXECUTION;
  }
  if (c.depth > 0 && eip == c.nesting[c.depth - 1].returnAddress && esp > c.nesting[c.depth - 1].stack) --c.depth;
  if (c.Counting()) {
    if (IsRecorderStub(eip)) c.Enter(esp, false);
  } else if (eip >= c.pluginBegin && eip < c.pluginEnd) {
    c.Enter(esp, true);
  }
  if (!c.Counting()) return EXCEPTION_CONTINUE_EXECUTION;
  if (eip != c.lastCounted) ++c.counts.instructions;  // a repeated string instruction once
  c.lastCounted = eip;
  if (eip == c.heapEntries[0] || eip == c.heapEntries[1]) ++c.counts.allocations;
  return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

FrameStep Step(std::uint32_t target, std::uint32_t ecx, std::uint32_t edi, const std::vector<std::uint32_t>& args) {
  FrameStep step{target, ecx, edi, static_cast<std::uint32_t>(args.size()), {}};
  if (args.size() > sizeof step.args / sizeof step.args[0]) {
    std::printf("a call of %zu arguments at 0x%x\n", args.size(), target);
    std::abort();
  }
  std::copy(args.begin(), args.end(), step.args);
  return step;
}

StepCounts CountSteps(const std::vector<FrameStep>& steps, std::uint32_t depth, std::uintptr_t pluginBegin,
                      std::uintptr_t pluginEnd) {
  static const PVOID handler = AddVectoredExceptionHandler(1, CountStep);
  if (handler == nullptr) std::abort();
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  Counter& c = g_counter;
  c = Counter{};
  c.pluginBegin = pluginBegin;
  c.pluginEnd = pluginEnd;
  c.heapEntries[0] = reinterpret_cast<std::uintptr_t>(GetProcAddress(ntdll, "RtlAllocateHeap"));
  c.heapEntries[1] = reinterpret_cast<std::uintptr_t>(GetProcAddress(ntdll, "RtlReAllocateHeap"));
  g_frameTrace = 1;
  Play(steps, depth);
  g_frameTrace = 0;
  return c.counts;
}

void __attribute__((noinline)) CommitStack() {
  volatile char pad[0x60000];
  for (std::size_t i = 0; i < sizeof pad; i += 4096) pad[i] = 0;
}

}  // namespace bench
