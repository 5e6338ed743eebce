// The game session on the portable host: a folder of its own under the
// system's temporary folder (in WebAssembly, the module's file system in
// memory), and the plug-in loaded from it.
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "testbed/session.h"

namespace testbed {
namespace {

void MakeFolders(const std::string& path) {
  for (std::size_t i = path.find('/', 1); i != std::string::npos; i = path.find('/', i + 1)) {
    mkdir(path.substr(0, i).c_str(), 0700);
  }
}

// The folder and everything in it, deepest first.
void RemoveTree(const std::string& folder) {
  const auto remove = [](const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); };
  if (nftw(folder.c_str(), remove, 16, FTW_DEPTH | FTW_PHYS) != 0) std::fprintf(stderr, "cannot remove %s\n", folder.c_str());
}

}  // namespace

std::string BuildFolder() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  const std::string text(path, length > 0 ? static_cast<std::size_t>(length) : 0);
  return text.substr(0, text.find_last_of('/') + 1);
}

void GameSession::SetUp() {
  SystemStandIns::Get().Reset();
  Game().Reset();
  static int counter = 0;
  const char* temp = std::getenv("TMPDIR");
  folder_ = std::string(temp != nullptr && *temp != '\0' ? temp : "/tmp") + "/quillon-test-" +
            std::to_string(getpid()) + "-" + std::to_string(++counter) + "/";
  MakeFolders(folder_);
}

void GameSession::TearDown() {
  Unload();
  RemoveTree(folder_);
}

void GameSession::WriteFile(const std::string& relativePath, const std::string& content) {
  const std::string path = HostFilePath(folder_ + relativePath);
  MakeFolders(path);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << content;
}

void GameSession::RemoveFile(const std::string& relativePath) { std::remove(HostFilePath(folder_ + relativePath).c_str()); }

Plugin& GameSession::LoadFrom(const std::string& source) {
  plugin_.reset();
  plugin_ = std::make_unique<Plugin>(folder_ + source.substr(source.find_last_of("\\/") + 1));
  return *plugin_;
}

}  // namespace testbed
