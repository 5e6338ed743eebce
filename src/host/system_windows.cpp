/*
 * Answers the system services with direct Win32 calls and keeps no state of its own between them.
 */
#include "host/system.h"

#include <windows.h>

namespace host {

bool CursorPosition(CursorPoint& point) {
  POINT cursor;
  // On failure `point` keeps whatever the caller had in it.
  if (!GetCursorPos(&cursor)) return false;
  point = {static_cast<std::int32_t>(cursor.x), static_cast<std::int32_t>(cursor.y)};
  return true;
}

std::int16_t KeyState(int key) { return GetKeyState(key); }

std::int64_t PerformanceCounter() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return counter.QuadPart;
}

void EndProcess(std::uint32_t code) { ExitProcess(code); }

void ErrorBox(const char* text, const char* caption) { MessageBoxA(GetActiveWindow(), text, caption, MB_ICONERROR); }

}  // namespace host
