// How the double reports what the game would not have accepted: one hook,
// a test failure in the test programs (fixture.cpp), something else in the
// preview and the fuzz targets; without a hook the message is printed and
// the program aborts.
//
//   DOUBLE_FAILURE() << "the sprite " << HexText(sprite) << " holds a destroyed texture";
#pragma once

#include <sstream>
#include <string>

namespace testbed {

using FailureHook = void (*)(const char* file, int line, const std::string& message);
void SetFailureHook(FailureHook hook);

// Collects a message and reports it at the end of the statement.
class Failure {
 public:
  Failure(const char* file, int line) : file_(file), line_(line) {}
  ~Failure();
  Failure(const Failure&) = delete;
  Failure& operator=(const Failure&) = delete;

  template <typename T>
  Failure& operator<<(const T& value) {
    text_ << value;
    return *this;
  }

 private:
  const char* file_;
  int line_;
  std::ostringstream text_;
};

}  // namespace testbed

#define DOUBLE_FAILURE() ::testbed::Failure(__FILE__, __LINE__)
