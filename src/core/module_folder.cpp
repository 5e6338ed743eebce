/*
 * Finds a module's folder by asking Windows for the module's full path and cutting it after the
 * last backslash, so that a relative name can be appended directly. Both public functions share
 * ModuleFolder and differ only in the handle they pass.
 */
#include "core/module_folder.h"

#include <windows.h>

#include <cstring>

namespace core {
namespace {

// The full path of `module` (null: the executable) cut after its last
// backslash.
bool ModuleFolder(HMODULE module, char* out, std::size_t size) {
  const DWORD capacity = static_cast<DWORD>(size);
  const DWORD length = capacity == 0 ? 0 : GetModuleFileNameA(module, out, capacity);
  // A truncated path is reported as length == capacity, so equality counts as failure.
  if (length == 0 || length >= capacity) {
    if (size != 0) out[0] = '\0';
    return false;
  }
  char* slash = std::strrchr(out, '\\');
  if (slash != nullptr) {
    slash[1] = '\0';
  } else {
    out[0] = '\0';
  }
  return true;
}

}  // namespace

bool OwnModuleFolder(char* out, std::size_t size) {
  HMODULE self = nullptr;
  // Looks the module up by an address inside it and takes no reference, so there is nothing to
  // release.
  const DWORD flags =
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  if (!GetModuleHandleExA(flags, reinterpret_cast<LPCSTR>(&OwnModuleFolder), &self)) {
    if (size != 0) out[0] = '\0';
    return false;
  }
  return ModuleFolder(self, out, size);
}

bool ExecutableFolder(char* out, std::size_t size) { return ModuleFolder(nullptr, out, size); }

}  // namespace core
