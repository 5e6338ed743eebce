/*
 * Builds full paths for files kept beside the plug-in module. PluginPath gets its folder from
 * PluginFolder, which fills one static buffer and returns a pointer into it, so later calls skip
 * the lookup.
 */
#include "core/plugin_folder.h"

#include <cstring>

#include "core/module_folder.h"
#include "host/system.h"

namespace core {
namespace {

char g_folder[kMaxPathLength + 1];
bool g_folderKnown = false;

}  // namespace

const char* PluginFolder() {
  if (!g_folderKnown) {
    g_folderKnown = true;
    if (!OwnModuleFolder(g_folder, sizeof g_folder)) {
      host::ErrorBox("FILESYSTEM\nFailed to retrieve plugin dir path", "plugin-sdk");
      ExecutableFolder(g_folder, sizeof g_folder);
    }
  }
  return g_folder;
}

bool PluginPath(const char* relative, char* out, std::size_t size) {
  const char* folder = PluginFolder();
  const std::size_t folderLength = std::strlen(folder);
  const std::size_t relativeLength = std::strlen(relative);
  if (size == 0) return false;
  // Equality is refused too, because the terminator needs a byte: 10 + 5 characters need a size of
  // 16.
  if (folderLength + relativeLength >= size) {
    out[0] = '\0';
    return false;
  }
  std::memcpy(out, folder, folderLength);
  std::memcpy(out + folderLength, relative, relativeLength + 1);
  return true;
}

}  // namespace core
