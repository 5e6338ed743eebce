// The module folders on the portable host: the folder the host program
// names for the plug-in, for its own module and for the executable alike.
#include <cstring>

#include "core/module_folder.h"
#include "host/portable_calls.h"

namespace core {

bool OwnModuleFolder(char* out, std::size_t size) {
  const char* folder = host::portable::ModuleFolder();
  const std::size_t length = std::strlen(folder);
  if (length == 0 || length >= size) {
    if (size != 0) out[0] = '\0';
    return false;
  }
  std::memcpy(out, folder, length + 1);
  return true;
}

bool ExecutableFolder(char* out, std::size_t size) { return OwnModuleFolder(out, size); }

}  // namespace core
