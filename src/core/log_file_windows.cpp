// The log's file in the game: one WriteFile a line, no buffer of our own.
#include <windows.h>

#include "core/log_file.h"

namespace core {

LogFile LogFileCreate(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return kNoLogFile;
  return reinterpret_cast<LogFile>(file);
}

bool LogFileWrite(LogFile file, const char* bytes, std::size_t size) {
  DWORD done = 0;
  return WriteFile(reinterpret_cast<HANDLE>(file), bytes, static_cast<DWORD>(size), &done, nullptr) && done == size;
}

void LogFileClose(LogFile file) { CloseHandle(reinterpret_cast<HANDLE>(file)); }

}  // namespace core
