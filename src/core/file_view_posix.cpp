// The file view on the portable host: the game's paths, with their
// backslashes, opened through POSIX.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "core/file_view.h"
#include "core/plugin_folder.h"
#include "core/posix_path.h"
#include "host/portable_calls.h"

namespace core {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
char g_buffer[kBufferSize];
bool g_bufferInUse = false;
char g_path[kMaxPathLength + 1];

}  // namespace

FileView::FileView(const char* path) {
  if (const auto opened = host::portable::System().fileOpened) opened(path);
  const int file = open(PosixPath(path, g_path), O_RDONLY);
  if (file < 0) return;
  struct stat status;
  // A directory also opens with O_RDONLY, so anything but a regular file is turned away here and
  // the view stays unread.
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(file);
    return;
  }
  const auto fileSize = static_cast<unsigned long long>(status.st_size);
  // The buffer serves one view at a time; a second view alive alongside it is mapped instead, as
  // is a file of 65536 bytes or more.
  if (!g_bufferInUse && fileSize < kBufferSize) {
    std::size_t filled = 0;
    // A read may return less than asked, so only a return of 0 counts as the end of the file.
    for (ssize_t got = 0; filled < kBufferSize; filled += static_cast<std::size_t>(got)) {
      got = ::read(file, g_buffer + filled, kBufferSize - filled);
      if (got < 0) {
        close(file);
        return;
      }
      if (got == 0) break;
    }
    // A full buffer means the file grew after fstat and its end was not seen, so mapping takes
    // over.
    if (filled < kBufferSize) {
      g_bufferInUse = true;
      data_ = g_buffer;
      size_ = filled;
      read_ = true;
      close(file);
      return;
    }
  }
  // mmap refuses a length of zero.
  if (fileSize == 0) {
    read_ = true;
  } else if (fileSize < 0x7FFFFFFFull) {
    void* mapped = mmap(nullptr, static_cast<std::size_t>(fileSize), PROT_READ, MAP_PRIVATE, file, 0);
    if (mapped != MAP_FAILED) {
      mapping_ = mapped;
      data_ = static_cast<const char*>(mapped);
      size_ = static_cast<std::size_t>(fileSize);
      read_ = true;
    }
  }
  // The mapping outlives the descriptor.
  close(file);
}

FileView::~FileView() {
  if (mapping_ != nullptr) munmap(mapping_, size_);
  // Only the view holding the buffer frees it for the next one.
  if (data_ == g_buffer) g_bufferInUse = false;
}

}  // namespace core
