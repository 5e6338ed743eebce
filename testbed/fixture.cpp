// In the test programs what the double finds wrong fails the running test.
#include "testbed/fixture.h"

#include "testbed/failure.h"

namespace testbed {
namespace {

const bool g_failureHookSet = [] {
  SetFailureHook([](const char* file, int line, const std::string& message) {
    ADD_FAILURE_AT(file, line) << message;
  });
  return true;
}();

}  // namespace
}  // namespace testbed
