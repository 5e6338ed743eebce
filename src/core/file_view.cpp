#include "core/file_view.h"

#include <windows.h>

namespace core {
namespace {

// Settings files are a few kilobytes: one read of this size takes them whole.
constexpr DWORD kBufferSize = 64 * 1024;
char g_buffer[kBufferSize];
bool g_bufferInUse = false;

}  // namespace

FileView::FileView(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;

  if (!g_bufferInUse) {
    DWORD read = 0;
    if (!ReadFile(file, g_buffer, kBufferSize, &read, nullptr)) {  // e.g. a locked range: not read
      CloseHandle(file);
      return;
    }
    if (read < kBufferSize) {
      g_bufferInUse = true;
      data_ = g_buffer;
      size_ = read;
      read_ = true;
      CloseHandle(file);
      return;
    }
  }

  // Too large for the buffer (or the buffer is taken): map the file.
  LARGE_INTEGER fileSize;
  if (GetFileSizeEx(file, &fileSize)) {
    if (fileSize.QuadPart == 0) {
      read_ = true;  // an empty file has nothing to map
    } else if (static_cast<unsigned long long>(fileSize.QuadPart) < 0x7FFFFFFFull) {
      HANDLE section = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
      if (section != nullptr) {
        mapping_ = MapViewOfFile(section, FILE_MAP_READ, 0, 0, 0);
        CloseHandle(section);
        if (mapping_ != nullptr) {
          data_ = static_cast<const char*>(mapping_);
          size_ = static_cast<std::size_t>(fileSize.QuadPart);
          read_ = true;
        }
      }
    }
  }
  CloseHandle(file);
}

FileView::~FileView() {
  if (mapping_ != nullptr) UnmapViewOfFile(mapping_);
  if (data_ == g_buffer) g_bufferInUse = false;
}

}  // namespace core
