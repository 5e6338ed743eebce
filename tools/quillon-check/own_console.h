// For the modders' tools on Windows: a program started by dropping a file on
// it in Explorer gets a console window of its own, which closes the moment
// the program ends. Such a window is kept open until a key is pressed; a
// program run from a command prompt (or with its input redirected) ends at
// once. Elsewhere this does nothing.
#pragma once

#ifdef _WIN32
#include <windows.h>

#include <conio.h>
#include <cstdio>
#endif

namespace tools {

inline void KeepOwnConsoleOpen() {
#ifdef _WIN32
  DWORD processes[2];
  DWORD mode = 0;
  const bool console = GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
  if (console && GetConsoleProcessList(processes, 2) == 1) {
    std::fputs("\nPress a key to close this window.\n", stdout);
    std::fflush(stdout);
    _getch();
  }
#endif
}

}  // namespace tools
