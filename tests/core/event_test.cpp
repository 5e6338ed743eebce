// The plug-in's event hooks at the game's call sites.
#include "testbed/fixture.h"
#include "testbed/routines_core.h"

namespace testbed {
namespace {

constexpr const char* kGetDictionaryTexture =
    "textures::GetDictionaryTexture(textures::TextureDictionary&, unsigned int)";

class EventTest : public GameTest {
 protected:
  // Loads a dictionary of the plug-in by asking it for a texture.
  std::uint32_t LoadDictionary() {
    const std::uint32_t dictionary = MakeTextureDictionary(3);
    game().On("TexDictionaryLoad", [dictionary](RoutineCall& call) { call.Return(dictionary); });
    RunSetup setup;
    setup.args = {static_cast<std::uint32_t>(plugin().Symbol("textures::SliderDictionary")), 0};
    game().CallRoutine(static_cast<std::uint32_t>(plugin().Symbol(kGetDictionaryTexture)), setup);
    return dictionary;
  }
};

struct CallEvent {
  const char* name;
  std::uint32_t site;
  const char* routine;  // what the game calls there
  const char* settings;
  bool started;         // the site is run after start-up
};

class CallEventTest : public EventTest, public ::testing::WithParamInterface<CallEvent> {};

TEST_P(CallEventTest, TheSitesRoutineRunsOnceWithTheGamesRegistersAndItsResultComesBack) {
  const CallEvent& event = GetParam();
  WriteSettings(event.settings);
  LoadQuillon();
  if (event.started) StartGame();
  Registers seen;
  game().On(event.routine, [&seen](RoutineCall& call) {
    seen.eax = call.frame().eax;
    seen.ecx = call.frame().ecx;
    seen.edx = call.frame().edx;
    call.Return64(0x1122334455667788ull);
  });
  log().Clear();

  RunSetup setup;
  setup.registers.eax = 0x0EAA0EAA;
  setup.registers.ecx = 0x0ECC0ECC;
  setup.registers.edx = 0x0EDD0EDD;
  const RunResult result = game().RunSite(event.site, setup);

  EXPECT_TRUE(plugin().Contains(game().BranchTarget(event.site)));
  EXPECT_EQ(log().Count(event.routine), 1);
  EXPECT_EQ(seen.eax, setup.registers.eax);
  EXPECT_EQ(seen.ecx, setup.registers.ecx);
  EXPECT_EQ(seen.edx, setup.registers.edx);
  EXPECT_EQ(result.after.eax, 0x55667788u);
  EXPECT_EQ(result.after.edx, 0x11223344u);
}

INSTANTIATE_TEST_SUITE_P(
    Sites, CallEventTest,
    ::testing::Values(CallEvent{"Initialise", kInitialiseSite, "GameInitialise", "", false},
                      CallEvent{"ReleaseAll", kReleaseAllSite, "GameTexturesRelease", "", true},
                      CallEvent{"ReloadPoll", kReloadPollSite, "GameFrameStep", "RELOAD_SETTINGS 82\n", true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(EventTest, TheJumpEventHandsEveryRegisterAndFlagToTheGamesCode) {
  LoadQuillon();
  StartGame();
  RecorderFrame seen{};
  game().On("GameIdleStep", [&seen](RoutineCall& call) { seen = call.frame(); });

  RunSetup setup;
  setup.registers = {0x01010101, 0x02020202, 0x03030303, 0x04040404, 0x05050505, 0x06060606, 0x07070707,
                    0x0CD7};  // carry, parity, adjust, zero, sign, direction and overflow set
  game().RunSite(kReleaseIdleSite, setup);

  EXPECT_EQ(seen.eax, setup.registers.eax);
  EXPECT_EQ(seen.ecx, setup.registers.ecx);
  EXPECT_EQ(seen.edx, setup.registers.edx);
  EXPECT_EQ(seen.ebx, setup.registers.ebx);
  EXPECT_EQ(seen.esi, setup.registers.esi);
  EXPECT_EQ(seen.edi, setup.registers.edi);
  EXPECT_EQ(seen.ebp, setup.registers.ebp);
  constexpr std::uint32_t kStatusFlags = 0x0CD5;
  EXPECT_EQ(seen.eflags & kStatusFlags, setup.registers.eflags & kStatusFlags);
}

TEST_F(EventTest, HandlersRunBeforeOrAfterTheGamesRoutineAsEachEventPlacesThem) {
  WriteSettings("RELOAD_SETTINGS 82\n");
  LoadQuillon();
  log().Clear();

  StartGame();  // start-up after the game's initialisation call
  const std::vector<std::string> startup = log().Of({"GameInitialise", "CreateFileA"});
  ASSERT_GE(startup.size(), 2u);
  EXPECT_EQ(startup[0], Call("GameInitialise"));
  EXPECT_EQ(startup[1], "CreateFileA('<plugin>\\Quillon\\quillon.dat')");

  log().Clear();
  Frame();  // the reload poll after the game's frame call
  EXPECT_EQ(log().Of({"GameFrameStep", "GetKeyState"}),
            (std::vector<std::string>{Call("GameFrameStep"), "GetKeyState(82)"}));

  std::uint32_t dictionary = LoadDictionary();
  log().Clear();
  game().RunSite(kReleaseAllSite);  // release-all before the game's call
  EXPECT_EQ(log().Of({"TexDictionaryDestroy", "GameTexturesRelease"}),
            (std::vector<std::string>{Call("TexDictionaryDestroy", Hex{dictionary}), Call("GameTexturesRelease")}));

  dictionary = LoadDictionary();
  game().Set<std::uint32_t>(kMillisecondCounter, 3001);  // idleness is measured on this clock
  log().Clear();
  game().RunSite(kReleaseIdleSite);  // release-idle before the game's code
  EXPECT_EQ(log().Of({"TexDictionaryDestroy", "GameIdleStep"}),
            (std::vector<std::string>{Call("TexDictionaryDestroy", Hex{dictionary}), Call("GameIdleStep")}));
}

// Another plug-in hooked the sites first: the hooks call its routine, which
// goes on to the game's.
TEST_F(EventTest, AnEarlierHookOfTheSameSiteKeepsWorking) {
  for (std::uint32_t site : {kInitialiseSite, kReleaseAllSite}) game().WriteSite(site, 0xE8, "OtherPluginHook");
  game().WriteSite(kReleaseIdleSite, 0xE9, "OtherPluginHook");
  LoadQuillon();

  StartGame();
  game().RunSite(kReleaseAllSite);
  game().RunSite(kReleaseIdleSite);

  EXPECT_EQ(log().Count("OtherPluginHook"), 3);
  EXPECT_EQ(log().Count("GameInitialise") + log().Count("GameTexturesRelease") + log().Count("GameIdleStep"), 0);
  EXPECT_EQ(log().Occurrences("CreateFileA('<plugin>\\Quillon\\quillon.dat')"), 1);  // start-up ran
}

TEST_F(EventTest, StartupRunsOnceWhenTheGamePassesItsSiteTwice) {
  LoadQuillon();
  StartGame();
  StartGame();
  EXPECT_EQ(log().Count("GameInitialise"), 2);
  EXPECT_EQ(log().Occurrences("CreateFileA('<plugin>\\Quillon\\quillon.dat')"), 1);
}

// The event entry with routines of either cleanup that return a float,
// through a module with events of its own at test sites (event_probe.asi):
// its handler runs before and after each call and uses the whole x87 stack.
class EventEntryTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Load("event_probe.asi");
    log().Clear();
  }
  std::uint32_t Probe(const char* name) { return plugin().Global<std::uint32_t>(name); }
};

struct EntryCase {
  const char* name;
  std::uint32_t site;
  const char* routine;
  std::int32_t removed;  // argument bytes the routine removes
};

class CallEntryTest : public EventEntryTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(CallEntryTest, TheRoutineSeesTheGamesStackAndRegistersAndItsResultComesBackWhole) {
  const EntryCase& entry = GetParam();
  ASSERT_TRUE(plugin().Contains(game().BranchTarget(entry.site)));
  Registers seen;
  std::uint32_t returnAddress = 0;
  game().On(entry.routine, [&](RoutineCall& call) {
    seen.eax = call.frame().eax;
    seen.ecx = call.frame().ecx;
    seen.edx = call.frame().edx;
    returnAddress = call.frame().returnAddress;
    call.ReturnFloat(call.ArgFloat(0) + call.ArgFloat(1));
    call.Return64(0x1122334455667788ull);
  });

  RunSetup setup;
  setup.args = {Slot(1.5f), Slot(2.25f), 0x5EC0DD00};  // the third slot is the game's own
  setup.registers.eax = 0x0EAA0EAA;
  setup.registers.ecx = 0x0ECC0ECC;
  setup.registers.edx = 0x0EDD0EDD;
  const RunResult result = game().RunSite(entry.site, setup);

  EXPECT_EQ(log().all(), std::vector<std::string>{Call(entry.routine, 1.5f, 2.25f)});
  EXPECT_EQ(result.stackDelta, entry.removed);
  EXPECT_TRUE(plugin().Contains(returnAddress)) << "the routine returns into the event's resume code";
  EXPECT_EQ(seen.eax, setup.registers.eax);
  EXPECT_EQ(seen.ecx, setup.registers.ecx);
  EXPECT_EQ(seen.edx, setup.registers.edx);
  EXPECT_EQ(result.floatResult, 3.75f);
  EXPECT_EQ(result.floatDepth, 1);
  EXPECT_EQ(result.after.eax, 0x55667788u);
  EXPECT_EQ(result.after.edx, 0x11223344u);
  EXPECT_EQ(Probe("ProbeHandlerRuns"), 2u);
  EXPECT_EQ(Probe("ProbeHandlerDirectionSet"), 0u);
  EXPECT_EQ(Probe("ProbeHandlerFloatDepth"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Conventions, CallEntryTest,
    ::testing::Values(EntryCase{"CallerCleanup", kProbeCallerCleanupSite, "ProbeCallerCleanup", 0},
                      EntryCase{"CalleeCleanup", kProbeCalleeCleanupSite, "ProbeCalleeCleanup", 8}),
    [](const auto& test) { return std::string(test.param.name); });

// A jump may leave values on the x87 stack for the code it reaches, and may
// come with the direction flag set: the handler sees neither.
TEST_F(EventEntryTest, TheJumpEntryKeepsTheX87StackAndTheFlagsForTheGamesCode) {
  ASSERT_TRUE(plugin().Contains(game().BranchTarget(kProbeJumpSite)));
  RecorderFrame seen{};
  game().On("ProbeJumpTarget", [&seen](RoutineCall& call) {
    seen = call.frame();
    call.ReturnFloat(call.ArgFloat(0) * call.ArgFloat(1));
  });

  RunSetup setup;
  setup.args = {Slot(3.0f), Slot(0.5f)};
  setup.floatStack = {1.25f, -7.5f};
  setup.registers.eflags = 0x0CD7;  // carry, parity, adjust, zero, sign, direction and overflow set
  const RunResult result = game().RunSite(kProbeJumpSite, setup);

  EXPECT_EQ(log().all(), std::vector<std::string>{Call("ProbeJumpTarget", 3.0f, 0.5f)});
  EXPECT_EQ(result.floatResult, 1.5f);
  EXPECT_EQ(result.floatStack, (std::vector<float>{1.25f, -7.5f}));
  EXPECT_EQ(seen.eflags & 0x0CD5u, 0x0CD5u);
  EXPECT_EQ(seen.eax, setup.registers.eax);
  EXPECT_EQ(seen.ecx, setup.registers.ecx);
  EXPECT_EQ(seen.edx, setup.registers.edx);
  EXPECT_EQ(Probe("ProbeHandlerRuns"), 1u);
  EXPECT_EQ(Probe("ProbeHandlerDirectionSet"), 0u);
  EXPECT_EQ(Probe("ProbeHandlerFloatDepth"), 0u);
}

}  // namespace
}  // namespace testbed
