// The game session on Windows: a folder of its own under the temporary folder.
#include "testbed/session.h"

#include <windows.h>

#include <fstream>

#include "testbed/failure.h"

namespace testbed {
namespace {

// The folder must end with a backslash, since the search pattern and the entry names are appended
// to it directly. A folder that does not exist passes through without a report.
void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA((folder + "*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = entry.cFileName;
      // Descending into these two would recurse without end or climb out of the folder.
      if (name == "." || name == "..") continue;
      const std::string path = folder + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path + "\\");
      } else {
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(find, &entry));
    // An open search handle would keep the folder from being removed.
    FindClose(find);
  }
  RemoveDirectoryA(folder.c_str());
}

void MakeFolders(const std::string& path) {
  for (std::size_t i = path.find('\\', 3); i != std::string::npos; i = path.find('\\', i + 1)) {
    CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
  }
}

}  // namespace

std::string BuildFolder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  // On failure the length is 0 and the result is empty, as npos + 1 wraps to 0.
  std::string text(path, length);
  return text.substr(0, text.find_last_of('\\') + 1);
}

void GameSession::SetUp() {
  SystemStandIns::Get().Reset();
  Game().Reset();
  static int counter = 0;
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  folder_ = std::string(temp) + "quillon-test-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(++counter) + "\\";
  // Process ids repeat under Wine: what a crashed run left there goes first.
  RemoveTree(folder_);
  MakeFolders(folder_);
}

void GameSession::TearDown() {
  // Unloading comes first because Windows does not delete the file of a loaded module.
  Unload();
  RemoveTree(folder_);
}

void GameSession::WriteFile(const std::string& relativePath, const std::string& content) {
  const std::string path = folder_ + relativePath;
  MakeFolders(path);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << content;
}

void GameSession::RemoveFile(const std::string& relativePath) { DeleteFileA((folder_ + relativePath).c_str()); }

Plugin& GameSession::LoadFrom(const std::string& source) {
  // Either slash ends the folder part; a bare file name is kept whole.
  const std::string target = folder_ + source.substr(source.find_last_of("\\/") + 1);
  if (!CopyFileA(source.c_str(), target.c_str(), FALSE)) {
    DOUBLE_FAILURE() << "cannot copy " << source << " to " << target;
  }
  plugin_ = std::make_unique<Plugin>(target);
  return *plugin_;
}

}  // namespace testbed
