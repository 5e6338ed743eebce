// What the statistics box reads of the game besides the shared bindings.
#pragma once

#include <cstdint>

#include "core/host.h"

namespace host {

// The game's day of the week, the number in the text key "DAY_<n>".
inline constexpr Global<std::uint8_t, 0xB7014E> CurrentWeekDay{};

}  // namespace host
