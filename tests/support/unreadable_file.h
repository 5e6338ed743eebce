// A file that a test makes unreadable for as long as the object lives, in one
// of the ways a player's machine does it; the file's state before is put back
// when the object goes (a removed file stays removed).
#pragma once

#include <string>

#if defined(QUILLON_PORTABLE_HOST)
#include <sys/stat.h>
#include <unistd.h>

#include "testbed/game_double.h"
#else
#include <windows.h>
#endif

namespace testbed {

enum class Unreadable {
  Removed,             // deleted, or renamed away by a save that writes a new file
  HeldWithoutSharing,  // open in a program that shares it with nobody (Windows only)
  Folder,              // a folder of that name stands where the file was
};

inline const char* NameOf(Unreadable how) {
  switch (how) {
    case Unreadable::Removed: return "removed";
    case Unreadable::HeldWithoutSharing: return "held without sharing";
    case Unreadable::Folder: return "a folder in its place";
  }
  return "?";
}

#if defined(QUILLON_PORTABLE_HOST)

// The portable host's files: the game's paths as the host takes them. A
// file held without sharing has no POSIX counterpart.
class UnreadableFile {
 public:
  UnreadableFile(const std::string& path, Unreadable how) : path_(HostFilePath(path)), how_(how) {
    if (how == Unreadable::HeldWithoutSharing) return;
    unlink(path_.c_str());
    if (how == Unreadable::Folder) made_ = mkdir(path_.c_str(), 0755) == 0;
  }
  ~UnreadableFile() {
    if (made_) rmdir(path_.c_str());
  }
  UnreadableFile(const UnreadableFile&) = delete;
  UnreadableFile& operator=(const UnreadableFile&) = delete;

  bool ready() const {
    struct stat status;
    switch (how_) {
      case Unreadable::Removed: return stat(path_.c_str(), &status) != 0;
      case Unreadable::HeldWithoutSharing: return false;
      case Unreadable::Folder: return made_;
    }
    return false;
  }

 private:
  std::string path_;
  Unreadable how_;
  bool made_ = false;
};

constexpr Unreadable kUnreadableWays[] = {Unreadable::Removed, Unreadable::Folder};

#else

class UnreadableFile {
 public:
  UnreadableFile(const std::string& path, Unreadable how) : path_(path), how_(how) {
    switch (how) {
      case Unreadable::Removed:
        DeleteFileA(path.c_str());
        break;
      case Unreadable::HeldWithoutSharing:
        handle_ = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
        break;
      case Unreadable::Folder:
        DeleteFileA(path.c_str());
        made_ = CreateDirectoryA(path.c_str(), nullptr) != FALSE;
        break;
    }
  }
  ~UnreadableFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    if (made_) RemoveDirectoryA(path_.c_str());
  }
  UnreadableFile(const UnreadableFile&) = delete;
  UnreadableFile& operator=(const UnreadableFile&) = delete;

  // Whether the way could be set up (a test of the reader means nothing
  // otherwise).
  bool ready() const {
    switch (how_) {
      case Unreadable::Removed: return GetFileAttributesA(path_.c_str()) == INVALID_FILE_ATTRIBUTES;
      case Unreadable::HeldWithoutSharing: return handle_ != INVALID_HANDLE_VALUE;
      case Unreadable::Folder: return made_;
    }
    return false;
  }

 private:
  std::string path_;
  Unreadable how_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  bool made_ = false;
};

// (A file locked by LockFile is not among them: the game double's Windows
// layer does not hold reads to such locks.)
constexpr Unreadable kUnreadableWays[] = {Unreadable::Removed, Unreadable::HeldWithoutSharing, Unreadable::Folder};

#endif

}  // namespace testbed
