// The log's file on the portable host, through POSIX.
#include <fcntl.h>
#include <unistd.h>

#include "core/log_file.h"
#include "core/plugin_folder.h"
#include "core/posix_path.h"
#include "host/portable_calls.h"

namespace core {

LogFile LogFileCreate(const char* path) {
  // The host program's callback gets the path as the game wrote it, before conversion, and is told
  // even of a file that then cannot be opened.
  if (const auto opened = host::portable::System().fileOpened) opened(path);
  char posixPath[kMaxPathLength + 1];
  const int file = open(PosixPath(path, posixPath), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  return file < 0 ? kNoLogFile : static_cast<LogFile>(file);
}

bool LogFileWrite(LogFile file, const char* bytes, std::size_t size) {
  std::size_t done = 0;
  // write may take only part: if 60 of 100 bytes go out, the next pass sends the other 40 from
  // offset 60.
  while (done < size) {
    const ssize_t wrote = write(static_cast<int>(file), bytes + done, size - done);
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

void LogFileClose(LogFile file) { close(static_cast<int>(file)); }

}  // namespace core
