// The patch primitives, byte for byte, through a module that applies each of
// them once at load (patch_probe.asi).
#include <cstring>

#include "testbed/fixture.h"

namespace testbed {
namespace {

constexpr std::uint32_t kCallSite = 0x401100;
constexpr std::uint32_t kJumpSite = 0x401110;
constexpr std::uint32_t kNopSite = 0x401120;
constexpr std::uint32_t kByteSite = 0x401130;
constexpr std::uint32_t kDwordSite = 0x401140;
constexpr std::uint32_t kPointerSite = 0x401150;
constexpr std::uint32_t kLongNopSite = 0x401200;
constexpr std::uint32_t kScratch = 0x401000;  // the page that holds every site

std::vector<std::uint8_t> Le32(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

std::vector<std::uint8_t> Branch(std::uint8_t opcode, std::uint32_t at, std::uint32_t target) {
  std::vector<std::uint8_t> code = {opcode};
  const auto displacement = Le32(target - (at + 5));
  code.insert(code.end(), displacement.begin(), displacement.end());
  return code;
}

struct Written {
  std::uint32_t site;
  std::vector<std::uint8_t> bytes;
};

class PatchTest : public GameTest {
 protected:
  // What the probe must have written, at sites moved by `relocation`.
  std::vector<Written> Expected(std::uint32_t relocation) {
    const auto routine = static_cast<std::uint32_t>(plugin().Symbol("ProbeRoutine"));
    const auto object = static_cast<std::uint32_t>(plugin().Symbol("ProbeObject"));
    return {
        {kCallSite + relocation, Branch(0xE8, kCallSite + relocation, routine)},
        {kJumpSite + relocation, Branch(0xE9, kJumpSite + relocation, routine)},
        {kNopSite + relocation, {0x90, 0x90, 0x90}},
        {kByteSite + relocation, {0xEB}},
        {kDwordSite + relocation, {0x78, 0x56, 0x34, 0x12}},
        {kPointerSite + relocation, Le32(object)},
        {kLongNopSite + relocation, std::vector<std::uint8_t>(100, 0x90)},
    };
  }

  // The scratch pages as they must look: 0xCC except for the written bytes.
  void ExpectOnly(const std::vector<Written>& written, std::uint32_t relocation) {
    std::vector<std::uint8_t> expected(0x2000, 0xCC);
    for (const Written& w : written) {
      std::memcpy(expected.data() + (w.site - kScratch - relocation), w.bytes.data(), w.bytes.size());
    }
    EXPECT_EQ(game().Bytes(kScratch + relocation, expected.size()), expected);
  }
};

TEST_F(PatchTest, EachPrimitiveWritesExactlyItsBytes) {
  Load("patch_probe.asi");
  ExpectOnly(Expected(0), 0);
}

TEST_F(PatchTest, EachWriteUnprotectsExactlyItsBytesThenRestoresAndFlushes) {
  Load("patch_probe.asi");
  std::vector<std::string> expected;
  for (const Written& w : Expected(0)) {
    // The long run of NOPs is written in pieces of 64 bytes.
    for (std::uint32_t done = 0; done < w.bytes.size(); done += 64) {
      const std::size_t piece = std::min<std::size_t>(64, w.bytes.size() - done);
      expected.push_back(Call("VirtualProtect", Hex{w.site + done}, static_cast<int>(piece), Hex{PAGE_EXECUTE_READWRITE}));
      expected.push_back(Call("VirtualProtect", Hex{w.site + done}, static_cast<int>(piece), Hex{PAGE_EXECUTE_READ}));
      expected.push_back(Call("FlushInstructionCache", Hex{w.site + done}, static_cast<int>(piece)));
    }
  }
  EXPECT_EQ(log().Of({"VirtualProtect", "FlushInstructionCache"}), expected);
  MEMORY_BASIC_INFORMATION region;
  ASSERT_EQ(VirtualQuery(reinterpret_cast<void*>(kScratch), &region, sizeof region), sizeof region);
  EXPECT_EQ(region.Protect, static_cast<DWORD>(PAGE_EXECUTE_READ));
}

TEST_F(PatchTest, SitesMoveWithTheImageBaseFetchedOnce) {
  constexpr std::uint32_t kRelocation = 0x10000;
  system().gameModule = reinterpret_cast<HMODULE>(0x400000 + kRelocation);
  Load("patch_probe.asi");
  ExpectOnly(Expected(kRelocation), kRelocation);
  EXPECT_EQ(system().moduleHandleNullCalls, 1);
}

// A site whose page cannot be made writable is left alone (the page is
// read-only code: writing it anyway would fault); the others are written.
TEST_F(PatchTest, AWriteWhoseProtectionCannotChangeIsSkipped) {
  system().protectFailures = {{kJumpSite, kJumpSite + 5}};
  Load("patch_probe.asi");
  std::vector<Written> written = Expected(0);
  written.erase(written.begin() + 1);
  ExpectOnly(written, 0);
  EXPECT_EQ(log().Count("FlushInstructionCache"), 7);  // eight writes (the NOP run takes two), one skipped
}

}  // namespace
}  // namespace testbed
