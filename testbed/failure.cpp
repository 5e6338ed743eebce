/*
 * Passes the message a Failure has collected to one replaceable hook.
 */
#include "testbed/failure.h"

#include <cstdio>
#include <cstdlib>

namespace testbed {
namespace {

void PrintAndAbort(const char* file, int line, const std::string& message) {
  std::fprintf(stderr, "%s:%d: %s\n", file, line, message.c_str());
  std::abort();
}

FailureHook g_hook = PrintAndAbort;

}  // namespace

void SetFailureHook(FailureHook hook) { g_hook = hook != nullptr ? hook : PrintAndAbort; }

// Destructors are noexcept by default, so a hook that throws terminates the program.
Failure::~Failure() { g_hook(file_, line_, text_.str()); }

}  // namespace testbed
