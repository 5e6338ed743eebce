// A read-only view of a whole file's bytes, without a heap allocation: small
// files are read into a buffer of the module, larger ones are mapped.
#pragma once

#include <cstddef>

namespace core {

class FileView {
 public:
  // An empty view when the file cannot be opened or read.
  explicit FileView(const char* path);
  ~FileView();
  FileView(const FileView&) = delete;
  FileView& operator=(const FileView&) = delete;

  const char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  void* mapping_ = nullptr;  // the mapped view, when the file is mapped
};

}  // namespace core
