// What a call into a plug-in costs, counted by single-stepping it in the game
// double: every instruction from the call's entry to its return, the C
// runtime and the system libraries it calls included, the double's recorders
// excluded (from a recorder's stub to the return into its caller; a callback
// of the plug-in's that a recorder makes counts again); a repeated string
// instruction counts once. Heap allocations are counted at the heap itself:
// every entry into ntdll's RtlAllocateHeap or RtlReAllocateHeap (where
// HeapAlloc, malloc and the C runtime's own allocations all arrive) while the
// plug-in's instructions are counted.
#pragma once

#include <cstdint>
#include <vector>

// One call as the game's code makes it: the stack slots pushed, ECX and EDI
// loaded, then a call of `target`.
struct FrameStep {
  std::uint32_t target, ecx, edi, count;
  std::uint32_t args[28];
};
static_assert(sizeof(FrameStep) == 128, "FrameRun reads the steps by offset");

extern "C" {
// Makes each call of `steps` in turn, `depth` bytes below its own frame,
// with the x87 stack empty; a float result a call leaves there is dropped.
void FrameRun(const FrameStep* steps, std::uint32_t count, std::uint32_t depth);
}

namespace bench {

// A call of `target` with these stack slots, ECX and EDI.
FrameStep Step(std::uint32_t target, std::uint32_t ecx, std::uint32_t edi, const std::vector<std::uint32_t>& args);

inline void Play(const std::vector<FrameStep>& steps, std::uint32_t depth) {
  FrameRun(steps.data(), static_cast<std::uint32_t>(steps.size()), depth);
}

struct StepCounts {
  long instructions = 0;
  long allocations = 0;
};

// Plays the steps once, single-stepped, and counts them. `plugin` is the
// image [begin, end) of the plug-in, whose callbacks from a recorder count.
StepCounts CountSteps(const std::vector<FrameStep>& steps, std::uint32_t depth, std::uintptr_t pluginBegin,
                      std::uintptr_t pluginEnd);

// Commits the stack well below the depths the benchmarks play at, page by
// page (the stack guard is not stepped over one page at a time otherwise).
void CommitStack();

}  // namespace bench
