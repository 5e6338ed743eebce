// A test module: at load it applies each patch primitive once, at scratch
// sites of the game's code range, so that the double can check the bytes,
// the protection handling and the relocation of every primitive.
#include <cstdint>

#include "core/patch.h"

extern "C" {
// Whatever the probe patches in points here.
__attribute__((used)) void ProbeRoutine() {}
__attribute__((used)) std::uint32_t ProbeObject = 0;
}

namespace {

struct Probe {
  Probe() {
    core::Apply({
        core::Call(0x401100, ProbeRoutine),
        core::Jump(0x401110, ProbeRoutine),
        core::Nops(0x401120, 3),
        core::Byte(0x401130, 0xEB),
        core::Dword(0x401140, 0x12345678),
        core::Pointer(0x401150, &ProbeObject),
        core::Nops(0x401200, 100),
    });
  }
} g_probe;

}  // namespace
