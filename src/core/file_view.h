// A read-only view of a whole file's bytes, without a heap allocation: small
// files are read into a buffer of the module, larger ones are mapped.
#pragma once

#include <cstddef>

namespace core {

class FileView {
 public:
  // The file's bytes; an empty view, not read, when the file cannot be
  // opened or read whole.
  explicit FileView(const char* path);
  ~FileView();
  FileView(const FileView&) = delete;
  FileView& operator=(const FileView&) = delete;

  // Whether the file was read: its bytes are the view (none for an empty file).
  bool read() const { return read_; }
  const char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  bool read_ = false;
  void* mapping_ = nullptr;  // the mapped view, when the file is mapped
};

}  // namespace core
