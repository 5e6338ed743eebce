// The shortest text that reads back as the same float, in the form
// std::to_chars(first, last, value) gives it: the fixed or the scientific
// notation, whichever is shorter (fixed on a tie): "0.85", "105", "1e+05",
// "1.5e-07", "-0". Ours, because the WebAssembly build's C++ library
// (emscripten 3.1.6) lacks that overload of std::to_chars, and the plug-in's
// would bring 180 KB of tables into the DLL for the log's few numbers.
#pragma once

namespace config {

// Writes into [first, last); returns the end of the text, or nullptr when it
// does not fit (32 bytes always do).
char* FloatText(char* first, char* last, float value);

}  // namespace config
