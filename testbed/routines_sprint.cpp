// The game's sprint control queries on a pad record and the call site whose
// query the sprint plug-in takes over.
#include "testbed/routines_sprint.h"

#include <map>

#include "testbed/game_double.h"

namespace testbed {
namespace {

std::map<std::uint32_t, bool> g_held;
std::map<std::uint32_t, bool> g_tapAnswers;

// The game's routines answer in AL and leave the rest of EAX as it happens
// to be; only the low byte means anything.
void Answer(RoutineCall& call, const std::map<std::uint32_t, bool>& answers) {
  auto answer = answers.find(call.self());
  call.Return(0x5EAD0000u | (answer != answers.end() && answer->second ? 1u : 0u));
}

GameArea area(
    {
        {"PadSprintHeld", kPadSprintHeld, Convention::Method, "x", 'b',
         [](RoutineCall& call) { Answer(call, g_held); }},
        {"PadSprintTap", kPadSprintTap, Convention::Method, "x", 'b',
         [](RoutineCall& call) { Answer(call, g_tapAnswers); }},
    },
    {
        {kSprintQuerySite, 0xE8, "PadSprintTap"},
    },
    [] {
      g_held.clear();
      g_tapAnswers.clear();
    });

}  // namespace

void SetSprintHeld(std::uint32_t pad, bool held) { g_held[pad] = held; }
void SetSprintTapAnswer(std::uint32_t pad, bool answer) { g_tapAnswers[pad] = answer; }

}  // namespace testbed
