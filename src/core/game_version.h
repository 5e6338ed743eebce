// Recognising the supported game executable.
#pragma once

#include <cstdint>

namespace core {

// The supported executable (1.0 US) holds this 32-bit value at this address.
constexpr std::uintptr_t kVersionMarkerAddress = 0x82457C;
constexpr std::uint32_t kVersionMarker = 38079;

// What the running executable holds at the marker's address.
struct GameVersionFinding {
  bool readable;        // the address is readable memory
  std::uint32_t value;  // the value there, when readable
};

// Reads the marker, only when its address is readable, so that another
// executable is never faulted.
GameVersionFinding FindGameVersion();

// True when the running executable is the one all host addresses belong to:
// FindGameVersion gives the marker. Worked out on the first call and kept.
bool GameVersionSupported();

}  // namespace core
