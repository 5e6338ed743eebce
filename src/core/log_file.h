// The log's file, as the system keeps it: created anew, written line by line,
// closed. Each host has its own side (log_file_windows.cpp in the game,
// log_file_posix.cpp on the portable host).
#pragma once

#include <cstddef>
#include <cstdint>

namespace core {

using LogFile = std::intptr_t;
constexpr LogFile kNoLogFile = -1;

// Creates the file at `path` (a path of the game, with backslashes),
// replacing an earlier one; others may read it while it is open, nobody else
// may write it. kNoLogFile when it cannot be created.
LogFile LogFileCreate(const char* path);

// Writes `size` bytes whole to the system; false when it could not.
bool LogFileWrite(LogFile file, const char* bytes, std::size_t size);

void LogFileClose(LogFile file);

}  // namespace core
