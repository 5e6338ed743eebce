// The folders of modules of the running process.
#pragma once

#include <cstddef>

namespace core {

// The folder of the module that holds this code, ending in a backslash,
// into out[0..size). False, with `out` empty, when the module's path cannot
// be obtained whole.
bool OwnModuleFolder(char* out, std::size_t size);

// The same for the game executable.
bool ExecutableFolder(char* out, std::size_t size);

}  // namespace core
