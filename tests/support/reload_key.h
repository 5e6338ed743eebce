// The reload key of the tests' settings files (RELOAD_SETTINGS 82), the key
// state the system gives while it is held, and a press of it.
#pragma once

#include <cstdint>

#include "testbed/session.h"

namespace testbed {

constexpr int kReloadKey = 82;
constexpr std::int16_t kKeyDown = static_cast<std::int16_t>(0x8000);

// The reload key held for `frames` frames, then let go.
inline void PressReloadKey(GameSession& session, int frames = 1) {
  session.system().keyStates[kReloadKey] = kKeyDown;
  for (int i = 0; i < frames; ++i) session.Frame();
  session.system().keyStates[kReloadKey] = 0;
}

}  // namespace testbed
