// A test module: at load it subscribes one handler before and after events
// of its own at test sites of the double, whose routines take two stack
// arguments, remove them or not, and return a float. The handler records
// what it found and then behaves as any handler may: it uses the whole x87
// stack and leaves garbage in EAX, ECX and EDX.
#include <cstdint>

#include "core/events.h"

CORE_GAME_EVENT(ProbeCallerCleanupEvent, 0x405000, Call)
CORE_GAME_EVENT(ProbeCalleeCleanupEvent, 0x405010, Call)
CORE_GAME_EVENT(ProbeJumpEvent, 0x405020, Jump)

extern "C" {
// Over every run of the handler: how many runs, whether the direction flag
// was ever set, and the deepest x87 stack it found.
__attribute__((used)) std::uint32_t ProbeHandlerRuns = 0;
__attribute__((used)) std::uint32_t ProbeHandlerDirectionSet = 0;
__attribute__((used)) std::uint32_t ProbeHandlerFloatDepth = 0;
}

namespace {

constexpr std::uint32_t kDirectionFlag = 0x400;

struct FloatEnvironment {
  std::uint32_t control, status, tags, rest[4];
};

void Handler() {
  std::uint32_t flags = 0;
  asm volatile("pushfl\n\tpopl %0" : "=r"(flags));
  FloatEnvironment environment{};
  asm volatile("fnstenv %0\n\tfldcw %0" : "+m"(environment));
  std::uint32_t depth = 0;
  for (int i = 0; i < 8; ++i) depth += ((environment.tags >> (2 * i)) & 3u) != 3u ? 1u : 0u;

  ++ProbeHandlerRuns;
  if ((flags & kDirectionFlag) != 0) ProbeHandlerDirectionSet = 1;
  if (depth > ProbeHandlerFloatDepth) ProbeHandlerFloatDepth = depth;

  asm volatile(
      "fld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\t"
      "fstp %%st(0)\n\tfstp %%st(0)\n\tfstp %%st(0)\n\tfstp %%st(0)\n\t"
      "fstp %%st(0)\n\tfstp %%st(0)\n\tfstp %%st(0)\n\tfstp %%st(0)\n\t"
      "movl $0xBAD0EAAA, %%eax\n\tmovl $0xBAD0ECCC, %%ecx\n\tmovl $0xBAD0EDDD, %%edx"
      :
      :
      : "eax", "ecx", "edx", "cc", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
}

struct Probe {
  Probe() {
    for (core::GameEvent* event : {&ProbeCallerCleanupEvent, &ProbeCalleeCleanupEvent}) {
      core::SubscribeBefore(*event, Handler);
      core::SubscribeAfter(*event, Handler);
    }
    core::SubscribeBefore(ProbeJumpEvent, Handler);
  }
} g_probe;

}  // namespace
