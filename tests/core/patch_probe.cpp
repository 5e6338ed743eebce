// A test module: at load it applies each patch primitive once, at scratch
// sites of the game's code range, so that the double can check the bytes,
// the protection handling and the relocation of every primitive, and what
// each one reported.
#include <cstdint>

#include "core/patch.h"

extern "C" {
// Whatever the probe patches in points here.
__attribute__((used)) void ProbeRoutine() {}
__attribute__((used)) std::uint32_t ProbeObject = 0;
// What Apply reported for each patch below, in their order: 1 written, 0 skipped.
__attribute__((used)) std::uint8_t ProbeWritten[10] = {};
}

namespace {

// Spans the end of the first scratch page and the start of the next.
const std::uint8_t kAcrossPages[8] = {1, 2, 3, 4, 5, 6, 7, 8};

struct Probe {
  Probe() {
    const core::Patch patches[] = {
        core::Call(0x401100, ProbeRoutine),
        core::Jump(0x401110, ProbeRoutine),
        core::Nops(0x401120, 3),
        core::Byte(0x401130, 0xEB),
        core::Dword(0x401140, 0x12345678),
        core::Pointer(0x401150, &ProbeObject),
        core::Nops(0x401200, 100),
        core::Bytes(0x401160, "quill", 6),
        core::Bytes(0x401FFC, kAcrossPages, sizeof kAcrossPages),
        core::GlobalBytes(0x401170, "pen", 4),  // a global: at its plain address
    };
    static_assert(sizeof patches / sizeof patches[0] == sizeof ProbeWritten, "one result per patch");
    int i = 0;
    for (const core::Patch& patch : patches) ProbeWritten[i++] = core::Apply(patch) ? 1 : 0;
  }
} g_probe;

}  // namespace
