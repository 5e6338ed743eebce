// The game's audio engine, as far as the plug-in makes sounds through it.
#pragma once

#include <cstdint>

#include "host/binding.h"

namespace host {

struct AudioEngineRecord;

inline constexpr Global<AudioEngineRecord, 0xB6BC90> AudioEngine{};
inline constexpr Method<0x506EA0, void(AudioEngineRecord*, int event, float a, float b)> AudioFrontendEvent{};

// Apply the two audio options (methods that do not read the engine).
inline constexpr Method<0x506F90, void(AudioEngineRecord*, std::uint8_t on)> AudioBasSettingApply{};
inline constexpr Method<0x506F80, void(AudioEngineRecord*, std::uint8_t on)> AudioArtSettingApply{};

// The name of a radio station, asked of a scratch object of 880 bytes that the
// caller provides (uninitialised) on its own stack.
struct RadioScratchRecord {
  std::uint8_t bytes[880];
};
inline constexpr Method<0x4E9E10, const char*(RadioScratchRecord*, std::int8_t station)> RadioStationNameGet{};

}  // namespace host
