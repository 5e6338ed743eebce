// The system services the plug-in uses besides the game: the cursor, the
// performance counter, ending the process and the error box. In the game
// they are Windows' own; on the portable host the host program answers them.
#pragma once

#include <cstdint>

namespace host {

struct CursorPoint {
  std::int32_t x, y;
};

// The system's cursor position in screen coordinates; false when it cannot
// be had.
bool CursorPosition(CursorPoint& point);

// The state of a virtual key, as Windows gives it: negative while it is down.
std::int16_t KeyState(int key);

// The system's performance counter.
std::int64_t PerformanceCounter();

// Ends the process with `code`.
[[noreturn]] void EndProcess(std::uint32_t code);

// An error box over the game's window.
void ErrorBox(const char* text, const char* caption);

}  // namespace host
