// The game's display settings: video modes, anti-aliasing and the effects
// quality.
#pragma once

#include <cstdint>

#include "host/binding.h"

namespace host {

// The texts of the video modes; an entry may be null.
inline constexpr Cdecl<0x745AF0, char**()> VideoModeListGet{};
inline constexpr Cdecl<0x7F2CC0, std::int32_t()> VideoModeCountGet{};
inline constexpr Cdecl<0x745C70, void(std::int32_t mode)> VideoModeSet{};
inline constexpr Cdecl<0x7F84E0, std::int32_t()> MultisampleMaxGet{};
inline constexpr Cdecl<0x7F8A90, void(std::int32_t level)> MultisampleSet{};

struct FxSettingsRecord;
inline constexpr Global<FxSettingsRecord, 0xA9AE00> FxSettings{};
inline constexpr Method<0x49EA50, std::int32_t(FxSettingsRecord*)> FxQualityGet{};
inline constexpr Method<0x49EA40, void(FxSettingsRecord*, std::int32_t quality)> FxQualitySet{};

}  // namespace host
