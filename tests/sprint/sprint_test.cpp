// The sprint plug-in in the game double: what it patches at load, and how
// the game's sprint query answers afterwards.
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "testbed/fixture.h"
#include "testbed/routines_core.h"
#include "testbed/routines_sprint.h"
#include "tests/support/unwritable_log.h"

namespace testbed {
namespace {

constexpr char kQueryRoutine[] = "sprint::SprintPulseQuery(host::Pad*)";
constexpr std::uint32_t kInVehicle = 0x100;
constexpr char kEnabledIni[] = "[Settings]\nDisableForBikes=1\n";

class SprintTest : public GameTest {
 protected:
  // Loads Endurix with this ini file beside it (null: none), then forgets
  // what loading logged.
  Plugin& LoadEndurix(const char* ini = nullptr) {
    if (ini != nullptr) WriteFile("Endurix.ini", ini);
    Plugin& endurix = Load("Endurix.asi");
    log().Clear();
    return endurix;
  }

  // The game's code at the query site, on that pad record: the answer in AL.
  int Query(std::uint32_t pad) {
    RunSetup setup;
    setup.registers.ecx = pad;
    return static_cast<int>(game().RunSite(kSprintQuerySite, setup).after.eax & 0xFF);
  }

  // Player n's character, with this flags word.
  std::uint32_t Character(int player, std::uint32_t flags) {
    const std::uint32_t character = MakeCharacter();
    game().Set<std::uint32_t>(character + 0x46C, flags);
    SetPlayerCharacter(player, character);
    return character;
  }
};

// ---- The module -------------------------------------------------------------

TEST_F(SprintTest, ExportsNothingAndImportsSystemDllsOnly) {
  Plugin& endurix = LoadEndurix();
  EXPECT_EQ(endurix.ExportCount(), 0);
  EXPECT_EQ(endurix.NonSystemImports(), std::vector<std::string>{});
}

TEST_F(SprintTest, LoadingReadsTheIniBesideTheModuleAndRedirectsTheQuery) {
  Plugin& endurix = Load("Endurix.asi");
  EXPECT_EQ(log().Of({"CreateFileA", "MessageBoxA"}),
            (std::vector<std::string>{"CreateFileA('<plugin>\\Endurix.log')", "CreateFileA('<plugin>\\Endurix.ini')"}));
  EXPECT_EQ(game().Bytes(kSprintQuerySite, 1)[0], 0xE8);
  EXPECT_EQ(game().BranchTarget(kSprintQuerySite), endurix.Symbol(kQueryRoutine));
}

// Without its own path the module cannot find its ini file: it goes on as if
// the file were missing, without a message.
TEST_F(SprintTest, ModulePathUnknownCountsAsMissingIni) {
  for (bool failHandle : {true, false}) {
    SCOPED_TRACE(failHandle ? "GetModuleHandleExA fails" : "GetModuleFileNameA truncates");
    Unload();
    system().Reset();
    game().Reset();
    system().failModuleHandleEx = failHandle;
    system().truncateModuleFileName = !failHandle;
    WriteFile("Endurix.ini", kEnabledIni);
    Plugin& endurix = Load("Endurix.asi");
    EXPECT_EQ(log().Count("CreateFileA"), 0);
    EXPECT_EQ(log().Count("MessageBoxA"), 0);
    EXPECT_EQ(game().BranchTarget(kSprintQuerySite), endurix.Symbol(kQueryRoutine));

    Character(0, kInVehicle);
    SetSprintHeld(PadRecord(0), true);
    log().Clear();
    EXPECT_EQ(Query(PadRecord(0)), 1);
    EXPECT_EQ(log().all(), (std::vector<std::string>{Call("PadGet", 0), Call("PadSprintHeld", Hex{PadRecord(0)})}));
  }
}

// ---- Where the query is installed ------------------------------------------------

struct SiteCase {
  const char* name;
  std::uint32_t imageBase;  // of the running executable
  // What the executable holds at the (relocated) site; null: the double's
  // own CALL of PadSprintTap, or its filler when relocated.
  void (*prepare)(GameDouble& game, std::uint32_t site, std::uint32_t relocation);
  bool installed;
};

void WriteCall(GameDouble& game, std::uint32_t site, std::uint32_t target) {
  std::uint8_t code[5] = {0xE8};
  const std::uint32_t displacement = target - (site + 5);
  std::memcpy(code + 1, &displacement, 4);
  game.Write(site, code, sizeof code);
}

std::ostream& operator<<(std::ostream& out, const SiteCase& c) { return out << c.name; }

const SiteCase kSiteCases[] = {
    {"supported executable", 0x400000, nullptr, true},
    {"supported executable loaded elsewhere", 0x500000,
     [](GameDouble& game, std::uint32_t site, std::uint32_t relocation) {
       WriteCall(game, site, kPadSprintTap + relocation);
     },
     true},
    {"call of PadSprintTap's unrelocated address", 0x500000,
     [](GameDouble& game, std::uint32_t site, std::uint32_t) { WriteCall(game, site, kPadSprintTap); }, false},
    {"other code at the site", 0x500000, nullptr, false},
    {"call of another routine", 0x400000,
     [](GameDouble& game, std::uint32_t site, std::uint32_t) { game.WriteSite(site, 0xE8, "OtherPluginHook"); },
     false},
    {"jump to PadSprintTap", 0x400000,
     [](GameDouble& game, std::uint32_t site, std::uint32_t) { game.WriteSite(site, 0xE9, "PadSprintTap"); },
     false},
    {"site not readable", 0x400000,
     [](GameDouble& game, std::uint32_t site, std::uint32_t) {
       game.SetProtection(site & ~0xFFFu, 0x1000, PAGE_NOACCESS);
     },
     false},
};

class SprintSiteTest : public SprintTest, public ::testing::WithParamInterface<SiteCase> {};

TEST_P(SprintSiteTest, InstallsOnlyOverTheCallOfPadSprintTap) {
  const SiteCase& c = GetParam();
  const std::uint32_t relocation = c.imageBase - 0x400000;
  const std::uint32_t site = kSprintQuerySite + relocation;
  if (c.imageBase != 0x400000) system().gameModule = reinterpret_cast<HMODULE>(c.imageBase);
  if (c.prepare != nullptr) c.prepare(game(), site, relocation);
  MEMORY_BASIC_INFORMATION region;
  VirtualQuery(reinterpret_cast<void*>(site), &region, sizeof region);
  const bool readable = region.Protect != PAGE_NOACCESS;
  const std::vector<std::uint8_t> before = readable ? game().Bytes(site, 5) : std::vector<std::uint8_t>{};

  Plugin& endurix = Load("Endurix.asi");
  if (c.installed) {
    EXPECT_EQ(game().BranchTarget(site), endurix.Symbol(kQueryRoutine));
    return;
  }
  EXPECT_EQ(log().Count("VirtualProtect"), 0);
  if (readable) {
    EXPECT_EQ(game().Bytes(site, 5), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Sites, SprintSiteTest, ::testing::ValuesIn(kSiteCases));

// ---- The answers ----------------------------------------------------------------------

struct Step {
  int pad;
  bool held;
  int answer;
};

// One pulse per player: while held it alternates from what that player's
// previous hold left; a release answers no and leaves it.
TEST_F(SprintTest, AnswersAlternateWhileHeldAndNoWhileReleased) {
  LoadEndurix();
  Character(0, kInVehicle);  // riders are not told apart unless asked for
  const Step steps[] = {
      {0, true, 1}, {0, true, 0}, {0, true, 1}, {0, true, 0},  // four calls from false
      {0, false, 0},
      {0, true, 1}, {0, true, 0}, {0, true, 1},  // an odd hold ...
      {0, false, 0}, {0, false, 0},
      {0, true, 0}, {0, true, 1},  // ... makes the next one start with no
      {1, true, 1}, {0, true, 0}, {1, false, 0}, {0, true, 1},  // the second pad's pulse is its own
      // Both players holding, calls interleaved: each alternates.
      {1, true, 0}, {0, true, 0}, {1, true, 1}, {0, true, 1}, {1, true, 0}, {0, true, 0},
  };
  int i = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("step " + std::to_string(i++));
    const std::uint32_t pad = PadRecord(step.pad);
    SetSprintHeld(pad, step.held);
    log().Clear();
    EXPECT_EQ(Query(pad), step.answer);
    EXPECT_EQ(log().all(), (std::vector<std::string>{Call("PadGet", 0), Call("PadSprintHeld", Hex{pad})}));
  }
}

// With DisableForBikes=1 a rider gets the game's own answer, as it stands,
// and the pulse is not moved by it.
TEST_F(SprintTest, RidersGetTheGamesOwnAnswer) {
  LoadEndurix(kEnabledIni);
  const std::uint32_t pad = PadRecord(0);
  const std::uint32_t character = Character(0, 0);
  SetSprintHeld(pad, true);
  struct RideStep {
    bool inVehicle;
    bool tap;
    int answer;
  };
  const RideStep steps[] = {
      {false, false, 1},
      {true, true, 1}, {true, false, 0}, {true, true, 1},  // three hand-backs
      {false, true, 0}, {false, false, 1},
  };
  int i = 0;
  for (const RideStep& step : steps) {
    SCOPED_TRACE("step " + std::to_string(i++));
    game().Set<std::uint32_t>(character + 0x46C, step.inVehicle ? kInVehicle : 0);
    SetSprintTapAnswer(pad, step.tap);
    log().Clear();
    EXPECT_EQ(Query(pad), step.answer);
    const char* asked = step.inVehicle ? "PadSprintTap" : "PadSprintHeld";
    EXPECT_EQ(log().all(), (std::vector<std::string>{Call("PadGet", 0), Call("PlayerCharacterFind", 0),
                                                     Call(asked, Hex{pad})}));
  }
}

// The first pad is tested with the first player's character, any other pad
// with the second player's.
TEST_F(SprintTest, EachPadIsTestedWithItsPlayersCharacter) {
  LoadEndurix(kEnabledIni);
  const std::uint32_t otherPad = game().Allocate(0x200);
  struct PadCase {
    const char* name;
    std::uint32_t pad;
    bool hasFirst, hasSecond;  // characters of players 0 and 1
    std::uint32_t firstFlags, secondFlags;
    int player;  // whose character is looked up
    bool handedBack;
  };
  const PadCase cases[] = {
      {"first pad, first player rides", PadRecord(0), true, true, kInVehicle, 0, 0, true},
      {"first pad, second player rides", PadRecord(0), true, true, 0, kInVehicle, 0, false},
      {"second pad, second player rides", PadRecord(1), true, true, 0, kInVehicle, 1, true},
      {"second pad, first player rides", PadRecord(1), true, true, kInVehicle, 0, 1, false},
      {"another pad record, second player rides", otherPad, true, true, 0, kInVehicle, 1, true},
      {"second pad, no second player", PadRecord(1), true, false, kInVehicle, 0, 1, false},
      {"first pad, every flag but in-vehicle", PadRecord(0), true, true, ~kInVehicle, kInVehicle, 0, false},
  };
  for (const PadCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetPlayerCharacter(0, c.hasFirst ? Character(0, c.firstFlags) : 0);
    SetPlayerCharacter(1, c.hasSecond ? Character(1, c.secondFlags) : 0);
    SetSprintHeld(c.pad, false);
    SetSprintTapAnswer(c.pad, true);
    log().Clear();
    EXPECT_EQ(Query(c.pad), c.handedBack ? 1 : 0);
    EXPECT_EQ(log().all(),
              (std::vector<std::string>{Call("PadGet", 0), Call("PlayerCharacterFind", c.player),
                                        Call(c.handedBack ? "PadSprintTap" : "PadSprintHeld", Hex{c.pad})}));
  }
}

// ---- Endurix.log ------------------------------------------------------------------

// The log beside the module: the plug-in, the executable, the value read and
// what became of the query.
TEST_F(SprintTest, TheLogTellsWhatLoadingDid) {
  const std::string kOff = "off: holding the control keeps sprinting everywhere, in vehicles too";
  const std::string kTakenOver = "Sprint query taken over at 0x60A68D: holding the control keeps sprinting";
  const std::string kSupported = "Game executable: 1.0 US (38079 at 0x82457C)";
  struct LogCase {
    const char* name;
    const char* ini;  // null: none
    bool supported;   // the 1.0 US marker and the call at the query site
    bool protectFails;
    std::vector<std::string> lines;  // after the first, "Endurix <version>"
  };
  const LogCase cases[] = {
      {"on", kEnabledIni, true, false,
       {kSupported,
        "Endurix.ini read: DisableForBikes = 1 (on: in a vehicle the sprint control works as in the game, tap it)",
        kTakenOver}},
      {"another number", "[Settings]\nDisableForBikes=2\n", true, false,
       {kSupported, "Endurix.ini read: DisableForBikes = 2 (" + kOff + ")", kTakenOver}},
      {"no such key", "[Settings]\nDisableForCars=1\n", true, false,
       {kSupported, "Endurix.ini read: no DisableForBikes number in [Settings], so 0, the default (" + kOff + ")",
        kTakenOver}},
      {"no file", nullptr, true, false,
       {kSupported,
        "Endurix.ini could not be read (missing, or held by another program): DisableForBikes is 0, the default (" +
            kOff + ")",
        kTakenOver}},
      {"another executable", nullptr, false, false,
       {"Game executable not supported: 0x82457C holds 38078 (0x000094BE), where the 1.0 US executable holds 38079",
        "Endurix.ini could not be read (missing, or held by another program): DisableForBikes is 0, the default (" +
            kOff + ")",
        "Sprint query not taken over: 0x60A68D does not call the game's sprint tap routine (0x5407F0) in this "
        "executable, so it is left alone"}},
      {"the patch cannot be written", kEnabledIni, true, true,
       {kSupported,
        "Endurix.ini read: DisableForBikes = 1 (on: in a vehicle the sprint control works as in the game, tap it)",
        "Patch not written at 0x60A68D: a CALL (E8) to 0x"}},
  };
  for (const LogCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (!c.supported) {
      game().Reset(false);
      game().Set<std::uint32_t>(kVersionMarkerAddress, 38078);
      game().Set<std::uint8_t>(kSprintQuerySite, 0x90);
    }
    if (c.protectFails) system().protectFailures = {{kSprintQuerySite, kSprintQuerySite + 5}};
    LoadEndurix(c.ini);
    Unload();
    std::ifstream file(folder_ + "Endurix.log", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::string expected = "Endurix " QUILLON_VERSION "\r\n";
    for (const std::string& line : c.lines) expected += line + "\r\n";
    if (c.protectFails) {
      // The routine's address is the module's; the reason follows it.
      EXPECT_EQ(text.substr(0, text.rfind("0x") + 2), expected.substr(0, expected.size() - 2));
      EXPECT_NE(text.find("; its memory's protection could not be changed (error 487)\r\n"), std::string::npos);
    } else {
      EXPECT_EQ(text, expected);
    }
  }
}

// What Endurix did, as the game sees it: the query site's code, the value
// it took, and the answers and game calls of a ride.
struct SprintBehaviour {
  std::vector<std::uint8_t> site;
  bool disableForBikes;
  std::vector<int> answers;
  std::vector<std::string> calls;
};

// A log that cannot be written changes nothing else: Endurix loads (the same
// calls, the same code at the site) and answers exactly as with its log, which holds nothing it did not hold, or
// the lines that fitted.
TEST_F(SprintTest, ALogThatCannotBeWrittenChangesNothingElse) {
  struct LoadCase {
    const char* name;
    const char* ini;  // null: none
    bool protectFails;
  };
  const LoadCase cases[] = {
      {"on", kEnabledIni, false},
      {"off", "[Settings]\nDisableForBikes=0\n", false},
      {"no file", nullptr, false},
      {"the patch cannot be written", kEnabledIni, true},
  };
  // Loads and rides: on foot and in a vehicle, the control held or tapped.
  auto play = [this](const LoadCase& c, std::optional<UnwritableLog> how) {
    TearDown();
    SetUp();
    std::optional<LogThatCannotBeWritten> failure;
    if (how) {
      failure.emplace(*how, folder_, folder_ + "Endurix.log");
      EXPECT_TRUE(failure->ready());
    }
    if (c.protectFails) system().protectFailures = {{kSprintQuerySite, kSprintQuerySite + 5}};
    if (c.ini != nullptr) WriteFile("Endurix.ini", c.ini);
    Plugin& endurix = Load("Endurix.asi");  // its calls are kept
    SprintBehaviour seen{game().Bytes(kSprintQuerySite, 5), endurix.Global<bool>("sprint::DisableForBikes"), {}, {}};
    const std::uint32_t pad = PadRecord(0);
    const std::uint32_t character = Character(0, 0);
    for (const bool inVehicle : {false, true}) {
      game().Set<std::uint32_t>(character + 0x46C, inVehicle ? kInVehicle : 0);
      for (const bool held : {true, true, false, true}) {
        SetSprintHeld(pad, held);
        SetSprintTapAnswer(pad, !held);
        seen.answers.push_back(Query(pad));
      }
    }
    seen.calls = log().all();
    Unload();
    failure.reset();
    return seen;
  };
  auto logLines = [this] { return LogFileLines(folder_ + "Endurix.log"); };
  for (const LoadCase& c : cases) {
    const SprintBehaviour expected = play(c, std::nullopt);
    const std::vector<std::string> written = logLines();
    ASSERT_GE(written.size(), 3u) << c.name;
    for (const UnwritableLog how : kUnwritableLogs) {
      SCOPED_TRACE(std::string(c.name) + ", log " + NameOf(how));
      const SprintBehaviour seen = play(c, how);
      EXPECT_EQ(seen.site, expected.site);
      EXPECT_EQ(seen.disableForBikes, expected.disableForBikes);
      EXPECT_EQ(seen.answers, expected.answers);
      EXPECT_EQ(seen.calls, expected.calls);
      const auto left = LogLinesLeft(how, written);
      if (!left) {
        EXPECT_EQ(GetFileAttributesA((folder_ + "Endurix.log").c_str()), INVALID_FILE_ATTRIBUTES);
      } else {
        EXPECT_EQ(logLines(), *left);
      }
      EXPECT_EQ(static_cast<std::size_t>(system().fileWrites), LogWritesTried(how, left ? left->size() : 0));
    }
  }
}

// ---- The ini file ------------------------------------------------------------------

struct IniCase {
  const char* name;
  const char* ini;  // null: no file
  bool disableForBikes;
};

std::ostream& operator<<(std::ostream& out, const IniCase& c) { return out << c.name; }

const IniCase kIniCases[] = {
    {"1", "[Settings]\nDisableForBikes=1\n", true},
    {"0x1", "[Settings]\nDisableForBikes=0x1\n", true},
    {"01", "[Settings]\nDisableForBikes=01\n", true},
    {"1abc", "[Settings]\nDisableForBikes=1abc\n", true},
    {"1 with comments", "; Endurix\n[Settings] ; the only section\nDisableForBikes = 1 // riders\n", true},
    {"1 in a CRLF file with a byte-order mark", "\xEF\xBB\xBF[Settings]\r\nDisableForBikes=1\r\n", true},
    {"the first of two lines", "[Settings]\nDisableForBikes=1\nDisableForBikes=0\n", true},
    {"0", "[Settings]\nDisableForBikes=0\n", false},
    {"yes", "[Settings]\nDisableForBikes=yes\n", false},
    {"empty", "[Settings]\nDisableForBikes=\n", false},
    {"2", "[Settings]\nDisableForBikes=2\n", false},
    {"-1", "[Settings]\nDisableForBikes=-1\n", false},
    {"beyond 32 bits, 1 when wrapped", "[Settings]\nDisableForBikes=4294967297\n", false},
    {"hexadecimal beyond 32 bits", "[Settings]\nDisableForBikes=0x100000001\n", false},
    {"missing file", nullptr, false},
    {"empty file", "", false},
    {"missing section", "DisableForBikes=1\n", false},
    {"missing key", "[Settings]\nDisableForCars=1\n", false},
    {"key in another section", "[Settings]\n[Other]\nDisableForBikes=1\n", false},
    {"names are case-sensitive", "[settings]\ndisableforbikes=1\n", false},
};

class SprintIniTest : public SprintTest, public ::testing::WithParamInterface<IniCase> {};

// Seen from the game: a rider held to the game's answer (no) or pulsed (yes).
TEST_P(SprintIniTest, DisableForBikesIsExactlyOne) {
  const IniCase& c = GetParam();
  LoadEndurix(c.ini);
  const std::uint32_t pad = PadRecord(0);
  Character(0, kInVehicle);
  SetSprintHeld(pad, true);
  SetSprintTapAnswer(pad, false);
  EXPECT_EQ(Query(pad), c.disableForBikes ? 0 : 1);
  EXPECT_EQ(log().Count("PadSprintTap"), c.disableForBikes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Values, SprintIniTest, ::testing::ValuesIn(kIniCases));

// The shipped file is off as it stands and on with its value set to 1.
TEST_F(SprintTest, ShippedIniSwitchesWithItsValue) {
  std::ifstream file(BuildFolder() + "Endurix.ini", std::ios::binary);
  const std::string shipped((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::string::size_type value = shipped.find("DisableForBikes=0\n");
  ASSERT_NE(value, std::string::npos);
  std::string enabled = shipped;
  enabled[value + std::string("DisableForBikes=").size()] = '1';

  for (bool expectOn : {false, true}) {
    SCOPED_TRACE(expectOn ? "set to 1" : "as shipped");
    Unload();
    game().Reset();
    LoadEndurix((expectOn ? enabled : shipped).c_str());
    Character(0, kInVehicle);
    SetSprintHeld(PadRecord(0), true);
    EXPECT_EQ(Query(PadRecord(0)), expectOn ? 0 : 1);
  }
}

}  // namespace
}  // namespace testbed
