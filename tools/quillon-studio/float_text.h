// The shortest text that reads back as the same float, in the form
// std::to_chars(first, last, value) gives it: the fixed or the scientific
// notation, whichever is shorter (fixed on a tie): "0.85", "105", "1e+05",
// "1.5e-07", "-0". The WebAssembly build's C++ library (emscripten 3.1.6)
// lacks that overload of std::to_chars; float_text_std.h supplies it from here.
#pragma once

namespace studio {

// Writes into [first, last); returns the end of the text, or nullptr when it
// does not fit (32 bytes always do).
char* FloatText(char* first, char* last, float value);

}  // namespace studio
