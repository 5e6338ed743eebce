#include "testbed/fixture.h"

#include <windows.h>

#include <fstream>

namespace testbed {
namespace {

void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA((folder + "*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = entry.cFileName;
      if (name == "." || name == "..") continue;
      const std::string path = folder + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path + "\\");
      } else {
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(find, &entry));
    FindClose(find);
  }
  RemoveDirectoryA(folder.c_str());
}

void MakeFolders(const std::string& path) {
  for (std::size_t i = path.find('\\', 3); i != std::string::npos; i = path.find('\\', i + 1)) {
    CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
  }
}

// What the double finds wrong fails the running test.
const bool g_failureHookSet = [] {
  SetFailureHook([](const char* file, int line, const std::string& message) {
    ADD_FAILURE_AT(file, line) << message;
  });
  return true;
}();

}  // namespace

std::string BuildFolder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string text(path, length);
  return text.substr(0, text.find_last_of('\\') + 1);
}

void GameTest::SetUp() {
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

void GameTest::TearDown() {
  Unload();
  RemoveTree(folder_);
}

void GameTest::WriteFile(const std::string& relativePath, const std::string& content) {
  const std::string path = folder_ + relativePath;
  MakeFolders(path);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << content;
}

void GameTest::RemoveFile(const std::string& relativePath) { DeleteFileA((folder_ + relativePath).c_str()); }

Plugin& GameTest::Load(const std::string& fileName) { return LoadFrom(BuildFolder() + fileName); }

Plugin& GameTest::LoadFrom(const std::string& source) {
  const std::string target = folder_ + source.substr(source.find_last_of("\\/") + 1);
  if (!CopyFileA(source.c_str(), target.c_str(), FALSE)) {
    ADD_FAILURE() << "cannot copy " << source << " to " << target;
  }
  plugin_ = std::make_unique<Plugin>(target);
  return *plugin_;
}

void GameTest::Unload() { plugin_.reset(); }

void GameTest::StartGame() { Game().RunSite(0x5BF3A1); }

void GameTest::Frame() { Game().RunSite(0x53E981); }

}  // namespace testbed
