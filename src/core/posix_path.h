// The game's paths, with their backslashes, as POSIX takes them: the same
// path with each backslash a slash (the portable host's files).
#pragma once

#include <cstddef>

namespace core {

template <std::size_t N>
const char* PosixPath(const char* path, char (&out)[N]) {
  std::size_t i = 0;
  for (; path[i] != '\0' && i + 1 < N; ++i) out[i] = path[i] == '\\' ? '/' : path[i];
  out[i] = '\0';
  return out;
}

}  // namespace core
