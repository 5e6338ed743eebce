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
constexpr std::uint32_t kBytesSite = 0x401160;
constexpr std::uint32_t kAcrossPagesSite = 0x401FFC;  // 8 bytes, the last 4 on the next page
constexpr std::uint32_t kScratch = 0x401000;  // the pages that hold every site
constexpr std::uint32_t kSecondPage = 0x402000;
constexpr std::uint32_t kGlobalBytesAddress = 0x401170;  // never relocated
constexpr int kPatchCount = 10;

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
        {kBytesSite + relocation, {'q', 'u', 'i', 'l', 'l', 0}},
        {kAcrossPagesSite + relocation, {1, 2, 3, 4, 5, 6, 7, 8}},
        {kGlobalBytesAddress, {'p', 'e', 'n', 0}},
    };
  }

  // What the probe's Apply reported for each patch.
  std::vector<int> Reported() {
    const auto* written = &plugin().Global<std::uint8_t>("ProbeWritten");
    return std::vector<int>(written, written + kPatchCount);
  }

  // The scratch pages (moved by `relocation`) as they must look: 0xCC except
  // for the bytes written there.
  void ExpectOnly(const std::vector<Written>& written, std::uint32_t relocation) {
    std::vector<std::uint8_t> expected(0x2000, 0xCC);
    const std::uint32_t begin = kScratch + relocation;
    for (const Written& w : written) {
      if (w.site < begin || w.site + w.bytes.size() > begin + expected.size()) continue;  // the unmoved global
      std::memcpy(expected.data() + (w.site - begin), w.bytes.data(), w.bytes.size());
    }
    EXPECT_EQ(game().Bytes(kScratch + relocation, expected.size()), expected);
  }
};

TEST_F(PatchTest, EachPrimitiveWritesExactlyItsBytes) {
  Load("patch_probe.asi");
  ExpectOnly(Expected(0), 0);
  EXPECT_EQ(Reported(), std::vector<int>(kPatchCount, 1));
}

// One protection change for the whole of each write (the long NOP run too),
// the previous protection back, one flush.
TEST_F(PatchTest, EachWriteUnprotectsExactlyItsBytesThenRestoresAndFlushes) {
  Load("patch_probe.asi");
  std::vector<std::string> expected;
  for (const Written& w : Expected(0)) {
    const int size = static_cast<int>(w.bytes.size());
    expected.push_back(Call("VirtualProtect", Hex{w.site}, size, Hex{PAGE_EXECUTE_READWRITE}));
    expected.push_back(Call("VirtualProtect", Hex{w.site}, size, Hex{PAGE_EXECUTE_READ}));
    expected.push_back(Call("FlushInstructionCache", Hex{w.site}, size));
  }
  EXPECT_EQ(log().Of({"VirtualProtect", "FlushInstructionCache"}), expected);
  for (std::uint32_t page : {kScratch, kSecondPage}) {
    MEMORY_BASIC_INFORMATION region;
    ASSERT_EQ(VirtualQuery(reinterpret_cast<void*>(page), &region, sizeof region), sizeof region);
    EXPECT_EQ(region.Protect, static_cast<DWORD>(PAGE_EXECUTE_READ)) << std::hex << page;
  }
}

// A write over two pages of different protections gives each its own back.
TEST_F(PatchTest, AWriteAcrossPagesRestoresEachPagesOwnProtection) {
  game().SetProtection(kSecondPage, 0x1000, PAGE_READONLY);
  Load("patch_probe.asi");
  std::vector<std::string> calls;
  for (const std::string& call : log().Of({"VirtualProtect", "FlushInstructionCache"})) {
    if (call.find("0x401FFC") != std::string::npos || call.find("0x402000") != std::string::npos) calls.push_back(call);
  }
  EXPECT_EQ(calls,
            (std::vector<std::string>{
                Call("VirtualProtect", Hex{kAcrossPagesSite}, 8, Hex{PAGE_EXECUTE_READWRITE}),
                Call("VirtualProtect", Hex{kAcrossPagesSite}, 4, Hex{PAGE_EXECUTE_READ}),
                Call("VirtualProtect", Hex{kSecondPage}, 4, Hex{PAGE_READONLY}),
                Call("FlushInstructionCache", Hex{kAcrossPagesSite}, 8),
            }));
  ExpectOnly(Expected(0), 0);
  for (const auto& page : {std::pair<std::uint32_t, DWORD>{kScratch, PAGE_EXECUTE_READ}, {kSecondPage, PAGE_READONLY}}) {
    MEMORY_BASIC_INFORMATION region;
    ASSERT_EQ(VirtualQuery(reinterpret_cast<void*>(page.first), &region, sizeof region), sizeof region);
    EXPECT_EQ(region.Protect, page.second) << std::hex << page.first;
  }
}

TEST_F(PatchTest, SitesMoveWithTheImageBaseFetchedOnce) {
  constexpr std::uint32_t kRelocation = 0x10000;
  system().gameModule = reinterpret_cast<HMODULE>(0x400000 + kRelocation);
  Load("patch_probe.asi");
  ExpectOnly(Expected(kRelocation), kRelocation);
  EXPECT_EQ(game().Bytes(kGlobalBytesAddress, 4), (std::vector<std::uint8_t>{'p', 'e', 'n', 0}));
  EXPECT_EQ(system().moduleHandleNullCalls, 1);
}

// A site whose page cannot be made writable is left alone (the page is
// read-only code: writing it anyway would fault) and reported; the others
// are written.
TEST_F(PatchTest, AWriteWhoseProtectionCannotChangeIsSkippedAndReported) {
  system().protectFailures = {{kJumpSite, kJumpSite + 5}};
  Load("patch_probe.asi");
  std::vector<Written> written = Expected(0);
  written.erase(written.begin() + 1);
  ExpectOnly(written, 0);
  EXPECT_EQ(log().Count("FlushInstructionCache"), kPatchCount - 1);
  std::vector<int> reported(kPatchCount, 1);
  reported[1] = 0;
  EXPECT_EQ(Reported(), reported);
}

}  // namespace
}  // namespace testbed
