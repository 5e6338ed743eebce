// Included first into every source of the WebAssembly build (and only there):
// the float overload of std::to_chars that its C++ library lacks, so that the
// portable code that calls it (the settings checker, the editor) builds
// unchanged. Without it the call would go to the deleted bool overload.
#pragma once

#include <charconv>
#include <system_error>

#include "float_text.h"

namespace std {

inline to_chars_result to_chars(char* first, char* last, float value) {
  char* const end = studio::FloatText(first, last, value);
  return end != nullptr ? to_chars_result{end, errc()} : to_chars_result{last, errc::value_too_large};
}

}  // namespace std
