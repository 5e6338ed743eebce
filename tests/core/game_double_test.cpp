// The double itself: its recorders return no more than their convention
// promises, and running game code checks what the game relies on.
#include <gtest/gtest-spi.h>

#include "testbed/fixture.h"
#include "testbed/routines_core.h"
#include "testbed/routines_panel.h"

namespace testbed {
namespace {

constexpr std::uint32_t kStatusFlags = 0x8D5;

class GameDoubleTest : public GameTest {
 protected:
  // Machine code placed in the double's own code space.
  std::uint32_t Code(std::vector<std::uint8_t> bytes) {
    const std::uint32_t address = 0xCBF000;
    game().Write(address, bytes.data(), bytes.size());
    return address;
  }
};

struct NarrowResult {
  const char* routine;
  std::uint32_t answer;
  std::uint32_t kept;  // the bits of EAX that hold the result
};

class NarrowResultTest : public GameDoubleTest, public ::testing::WithParamInterface<NarrowResult> {};

TEST_P(NarrowResultTest, OnlyTheResultsBitsAreDefined) {
  const NarrowResult& c = GetParam();
  game().On(c.routine, [&c](RoutineCall& call) { call.Return(c.answer); });
  RunSetup setup;
  setup.registers.eflags = 0x202;
  std::uint32_t upper = 0, ecx = 0, edx = 0, flags = 0;
  for (int i = 0; i < 2; ++i) {
    const RunResult result = game().CallRoutine(game().RoutineAddress(c.routine), setup);
    EXPECT_EQ(result.after.eax & c.kept, c.answer);
    upper |= result.after.eax & ~c.kept;
    ecx |= result.after.ecx ^ setup.registers.ecx;
    edx |= result.after.edx ^ setup.registers.edx;
    flags |= result.after.eflags & kStatusFlags;
  }
  EXPECT_NE(upper, 0u);
  EXPECT_NE(ecx, 0u);
  EXPECT_NE(edx, 0u);
  EXPECT_NE(flags, 0u);
}

INSTANTIATE_TEST_SUITE_P(Routines, NarrowResultTest,
                         ::testing::Values(NarrowResult{"RampageActive", 1, 0xFF},
                                           NarrowResult{"TextCountLines", 3, 0xFFFF}),
                         [](const auto& test) { return std::string(test.param.routine); });

TEST_F(GameDoubleTest, A64BitResultKeepsEdx) {
  game().On("GameHudStep", [](RoutineCall& call) { call.Return64(0x0102030405060708ull); });
  const RunResult result = game().CallRoutine(game().RoutineAddress("GameHudStep"));
  EXPECT_EQ(result.after.eax, 0x05060708u);
  EXPECT_EQ(result.after.edx, 0x01020304u);
}

// At a site of the double, the arguments are removed as the routine the site
// called removes them: a method of two arguments, 8 bytes.
TEST_F(GameDoubleTest, TheCleanupAtASiteFollowsTheRoutineItCalled) {
  RunSetup setup;
  setup.args = {0, 0};
  EXPECT_EQ(game().RunSite(kRadarRingSite, setup).stackDelta, 8);
  game().WriteSite(kPlaneRadarSite, 0xE8, "SpriteDraw");  // a plain call's site now reaches a method
  EXPECT_NONFATAL_FAILURE(game().RunSite(kPlaneRadarSite, setup), "stack not balanced");
}

TEST_F(GameDoubleTest, ADirectionFlagLeftSetIsAFault) {
  const std::uint32_t code = Code({0xFD, 0xC3});  // std; ret
  EXPECT_NONFATAL_FAILURE(game().CallRoutine(code), "direction flag left set");
}

TEST_F(GameDoubleTest, AValueLeftOnTheX87StackIsAFault) {
  const std::uint32_t code = Code({0xD9, 0xE8, 0xC3});  // fld1; ret
  EXPECT_NONFATAL_FAILURE(game().CallRoutine(code), "x87 stack depth changed");
  RunSetup setup;
  setup.returnsFloat = true;
  EXPECT_EQ(game().CallRoutine(code, setup).floatResult, 1.0f);
}

// With the log off a routine still does what the game's does; captured, a
// call keeps what a replay needs: the routine, ECX and every argument slot.
TEST_F(GameDoubleTest, WithTheLogOffCallsStillActAndCanBeCaptured) {
  const std::uint32_t out = game().Allocate(4);
  std::vector<RawCall> calls;
  game().SetLogging(false);
  game().Capture(&calls);
  RunSetup set;
  set.args = {7, 2};
  game().CallRoutine(game().RoutineAddress("RenderStateSet"), set);
  RunSetup colour;
  colour.args = {out, 4, 0xFFFFFF80};
  colour.registers.ecx = 0xBAB22C;
  colour.cleanup = Cleanup::Callee;
  game().CallRoutine(game().RoutineAddress("HudColourGet"), colour);
  game().Capture(nullptr);
  game().CallRoutine(game().RoutineAddress("RenderStateSet"), set);

  EXPECT_TRUE(log().all().empty());
  EXPECT_EQ(game().renderStates()[7], 2u);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].address, game().RoutineAddress("RenderStateSet"));
  EXPECT_EQ(calls[0].args, (std::vector<std::uint32_t>{7, 2}));
  EXPECT_EQ(calls[1].address, game().RoutineAddress("HudColourGet"));
  EXPECT_EQ(calls[1].ecx, 0xBAB22Cu);
  EXPECT_EQ(calls[1].args, (std::vector<std::uint32_t>{out, 4, 0xFFFFFF80}));

  game().SetLogging(true);
  game().CallRoutine(game().RoutineAddress("RenderStateSet"), set);
  EXPECT_EQ(log().all(), std::vector<std::string>{Call("RenderStateSet", 7, 2)});
}

}  // namespace
}  // namespace testbed
