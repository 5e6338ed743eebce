// The folder that holds the plug-in module, where its files live.
#pragma once

#include <cstddef>

namespace core {

// The folder of this module, ending in a backslash. Worked out on the first
// call and kept. When the module's own path cannot be obtained, an error box
// is shown (once) and the folder of the game executable is used instead.
const char* PluginFolder();

// Joins the plug-in folder and `relative` into out[0..size). False, with
// `out` empty, when the result does not fit.
bool PluginPath(const char* relative, char* out, std::size_t size);

// The longest path the plug-ins handle, without the terminating zero.
constexpr std::size_t kMaxPathLength = 32767;

}  // namespace core
