// What the game double saw: every call of a recorded game routine and of a
// watched system routine, in order, as text such as
//   TextPrint(1896, 120, 'HELLO')
// Floats print in their shortest round-trip form, so equal text means equal
// bits; rectangles print as [x1 y1 x2 y2] (left, top, right, bottom),
// colours as (r,g,b,a), texts quoted, addresses in hexadecimal.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace testbed {

struct Hex {
  std::uint32_t value;
};
struct RectArg {
  float x1, y1, x2, y2;
};
struct RgbaArg {
  int r, g, b, a;
};
// An argument the routine's recorder does not record (its letter is _).
struct Unrecorded {};

std::string FormatFloat(float value);
std::string FormatArg(float value);
std::string FormatArg(double value) = delete;  // write 1.5f: the game passes floats
std::string FormatArg(int value);
std::string FormatArg(unsigned value);
std::string FormatArg(const char* text);
std::string FormatArg(const std::string& text);
std::string FormatArg(Hex value);
std::string FormatArg(RectArg rect);
std::string FormatArg(RgbaArg colour);
inline std::string FormatArg(Unrecorded) { return "_"; }

// One call as the log writes it: Call("TextPrint", 10.0f, 20.0f, "HELLO").
template <typename... Args>
std::string Call(const std::string& name, const Args&... args) {
  std::string text = name + "(";
  bool first = true;
  ((text += (first ? "" : ", ") + FormatArg(args), first = false), ...);
  return text + ")";
}

class CallLog {
 public:
  void Add(std::string call) { calls_.push_back(std::move(call)); }
  void Clear() { calls_.clear(); }
  const std::vector<std::string>& all() const { return calls_; }

  // The calls of the named routines only, in order.
  std::vector<std::string> Of(std::initializer_list<const char*> names) const;
  // The calls of every routine but the named ones.
  std::vector<std::string> Without(std::initializer_list<const char*> names) const;
  // How many calls the routine received.
  int Count(const char* name) const;
  // How many times exactly this call was made.
  int Occurrences(const std::string& call) const;

 private:
  std::vector<std::string> calls_;
};

// The name part of a logged call.
std::string CallName(const std::string& call);

}  // namespace testbed
