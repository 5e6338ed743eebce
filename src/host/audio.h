// The game's audio engine, as far as the plug-in makes sounds through it.
#pragma once

#include "host/binding.h"

namespace host {

struct AudioEngineRecord;

inline constexpr Global<AudioEngineRecord, 0xB6BC90> AudioEngine{};
inline constexpr Method<0x506EA0, void(AudioEngineRecord*, int event, float a, float b)> AudioFrontendEvent{};

}  // namespace host
