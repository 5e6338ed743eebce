#include "core/plugin_folder.h"

#include <windows.h>

#include <cstring>

namespace core {
namespace {

char g_folder[kMaxPathLength + 1];
bool g_folderKnown = false;

// The full path of `module` (null: the executable) into g_folder; false when
// it cannot be obtained whole.
bool ModulePath(HMODULE module) {
  const DWORD length = GetModuleFileNameA(module, g_folder, sizeof g_folder);
  if (length == 0 || length >= sizeof g_folder) {
    g_folder[0] = '\0';
    return false;
  }
  return true;
}

bool OwnModulePath() {
  HMODULE self = nullptr;
  const DWORD flags =
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  if (!GetModuleHandleExA(flags, reinterpret_cast<LPCSTR>(&g_folder), &self)) return false;
  return ModulePath(self);
}

// Cuts the path after its last backslash.
void KeepFolder() {
  char* slash = std::strrchr(g_folder, '\\');
  if (slash != nullptr) {
    slash[1] = '\0';
  } else {
    g_folder[0] = '\0';
  }
}

}  // namespace

const char* PluginFolder() {
  if (!g_folderKnown) {
    g_folderKnown = true;
    if (!OwnModulePath()) {
      MessageBoxA(GetActiveWindow(), "FILESYSTEM\nFailed to retrieve plugin dir path", "plugin-sdk",
                  MB_ICONERROR);
      ModulePath(nullptr);
    }
    KeepFolder();
  }
  return g_folder;
}

bool PluginPath(const char* relative, char* out, std::size_t size) {
  const char* folder = PluginFolder();
  const std::size_t folderLength = std::strlen(folder);
  const std::size_t relativeLength = std::strlen(relative);
  if (size == 0) return false;
  if (folderLength + relativeLength >= size) {
    out[0] = '\0';
    return false;
  }
  std::memcpy(out, folder, folderLength);
  std::memcpy(out + folderLength, relative, relativeLength + 1);
  return true;
}

}  // namespace core
