// Quillon\quillon.log: what the plug-in tells of its start-up and its
// reloads, and that a log that cannot be written changes nothing else.
#include <windows.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "config/hud_settings.h"
#include "testbed/fixture.h"
#include "testbed/routines_core.h"
#include "testbed/routines_textures.h"
#include "tests/support/feature_switches.h"
#include "tests/support/reload_key.h"
#include "tests/support/unwritable_log.h"

namespace testbed {
namespace {

// The path is relative and is joined straight onto `folder_`, which therefore has to end in a
// backslash; `Run` counts on the same when it puts "<folder>\" in its place.
constexpr const char* kLogFile = "Quillon\\quillon.log";

using Lines = std::vector<std::string>;

// The left side is taken by value, so a shared constant such as `kLoadLines` keeps its own lines
// while a chain of `+` builds up a whole expected log.
Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The lines of start-up up to the settings file: the plug-in and what it found.
const Lines kLoadLines = {
    "Quillon " QUILLON_VERSION,
    "Game executable: 1.0 US (38079 at 0x82457C): Quillon is active",
};

// One line per switch, every switch on but `off`.
Lines FeatureLines(const std::vector<std::string>& off = {}) {
  // The lines keep the order of `kFeatureSwitches`, because `ExpectLines` compares by position.
  // `FeatureLines({"ENABLE_COLORS"})` gives "ENABLE_COLORS: off" and ": on" for the other
  // switches.
  Lines lines;
  for (const char* key : kFeatureSwitches) {
    bool on = true;
    // Once one name matches, `on` stays false whatever follows. `name` is a std::string, so the
    // characters are compared and not the pointers.
    for (const std::string& name : off) on = on && name != key;
    lines.push_back(std::string(key) + (on ? ": on" : ": off"));
  }
  return lines;
}

// Expected where colours are on and the scenario writes no hudcolor.dat. The scenarios with
// ENABLE_COLORS 0 have no such line.
const std::string kNoColours =
    "Quillon\\hudcolor.dat could not be read (missing, or held by another program): every colour has its default";
// This wording names both files and so holds only with colours on. With ENABLE_COLORS 0 the
// scenarios spell out a shorter line that names quillon.dat alone.
const std::string kKeyLine =
    "Reload key: 82; while it is held, Quillon\\quillon.dat and Quillon\\hudcolor.dat are read again; each press "
    "also releases the texture dictionaries";

// A file with three kinds of warning: a switch word that reads as on, an
// unknown key, a key given twice.
const char* const kThreeWarnings =
    "RELOAD_SETTINGS 82\nENABLE_RADAR off\nCLOCK_POSN 1 2\nRADR_TOP 0\nCLOCK_POSN 3 4\n";

// The scenario functions are lambdas written outside the class, so what they use has to be public
// here; the log readers below serve only the tests and stay protected.
class LogTest : public GameTest {
 public:
  // The plug-in folder, for the scenarios (what they do is the session's).
  using GameTest::folder_;

  // A request for texture `number` of a dictionary record, as a drawing makes it.
  void RequestTexture(const char* record, std::uint32_t number) {
    RunSetup setup;
    // An argument slot is 32 bits wide. The routine takes the record by reference, so the slot
    // carries the record's address.
    setup.args = {static_cast<std::uint32_t>(plugin().Symbol(record)), number};
    // The routine is looked up by its full signature, so this text must change with its name or
    // parameter types.
    game().CallRoutine(static_cast<std::uint32_t>(plugin().Symbol(
                           "textures::GetDictionaryTexture(textures::TextureDictionary&, unsigned int)")),
                       setup);
  }

 protected:
  Lines LogLines() { return LogFileLines(folder_ + kLogFile); }
  bool LogExists() { return GetFileAttributesA((folder_ + kLogFile).c_str()) != INVALID_FILE_ATTRIBUTES; }
};

// An expected line: literal, or a regular expression when it starts with '~'.
void ExpectLines(const Lines& actual, const Lines& expected) {
  // The lengths are compared first, which keeps `expected[i]` in range in the loop; the loop ends
  // at the first line that differs.
  bool same = actual.size() == expected.size();
  for (std::size_t i = 0; same && i < actual.size(); ++i) {
    const std::string& want = expected[i];
    // `rfind('~', 0)` can match only at position 0, so this asks whether the line starts with '~'.
    // `substr(1)` drops that mark, and `regex_match` must cover the whole line, which is why loose
    // patterns end in ".*".
    same = want.rfind('~', 0) == 0 ? std::regex_match(actual[i], std::regex(want.substr(1))) : actual[i] == want;
  }
  if (same) return;
  std::string shown;
  for (const std::string& line : actual) shown += "  " + line + "\n";
  std::string wanted;
  for (const std::string& line : expected) wanted += "  " + line + "\n";
  // A non-fatal failure: the caller goes on, so one wrong scenario does not hide the results of
  // those after it.
  ADD_FAILURE() << "the log:\n" << shown << "expected:\n" << wanted;
}

// What the game and the player do, and the log's lines expected of it.
struct Scenario {
  const char* name;
  std::function<void(LogTest&)> play;
  // The complete log in order, not a selection: one extra line fails the comparison. `Run` does
  // not look at it.
  Lines lines;
};

// What the plug-in did, as the double saw it: every call, the settings
// record and the game's code.
struct Behaviour {
  std::vector<std::string> calls;
  std::vector<std::uint8_t> settings;
  std::vector<std::uint8_t> code;
};

// The table is built at the first call and then shared. Its functions capture nothing, so a
// scenario can be played many times, each time on the fixture it is given.
const std::vector<Scenario>& Scenarios() {
  // Kept as one object because the last scenario takes a range from it, and `begin` and `end` must
  // belong to the same vector. That range starts at index 3, since the first three switches are
  // spelled out there with the failed write between them.
  static const Lines kAllOn = FeatureLines();
  static const std::vector<Scenario> scenarios = {
      {"start-up on the supported executable",
       [](LogTest& t) {
         t.WriteSettings("RELOAD_SETTINGS 82\n");
         t.LoadQuillon();
         t.StartGame();
         for (int i = 0; i < 3; ++i) t.Frame();  // quiet frames add nothing
       },
       kLoadLines + Lines{"Quillon\\quillon.dat read: no warnings", kNoColours} + FeatureLines() + Lines{kKeyLine}},
      {"start-up on another executable",
       [](LogTest& t) {
         t.game().Reset(false);
         // One below the supported 38079, so a near miss must be refused too.
         t.game().Set<std::uint32_t>(kVersionMarkerAddress, 38078);
         // On the supported executable -1 means a read on every frame. The frame played below adds
         // no line here, which shows that the plug-in stays inactive.
         t.WriteSettings("RELOAD_SETTINGS -1\n");
         t.LoadQuillon();
         t.StartGame();
         t.Frame();
       },
       {"Quillon " QUILLON_VERSION,
        "Game executable not supported: 0x82457C holds 38078 (0x000094BE), where the 1.0 US executable holds 38079: "
        "Quillon stays inactive and changes nothing"}},
      {"start-up where the version marker cannot be read",
       [](LogTest& t) {
         t.game().Reset(false);
         // Protection applies to whole pages, so the address is rounded down to its 4 KiB page:
         // 0x82457C becomes 0x824000.
         t.game().SetProtection(kVersionMarkerAddress & ~0xFFFu, 0x1000, PAGE_NOACCESS);
         t.WriteSettings("");
         t.LoadQuillon();
         t.StartGame();
       },
       {"Quillon " QUILLON_VERSION,
        "Game executable not supported: 0x82457C cannot be read, where the 1.0 US executable holds 38079: Quillon "
        "stays inactive and changes nothing"}},
      {"a file with three kinds of warning",
       [](LogTest& t) {
         t.WriteSettings(kThreeWarnings);
         t.WriteFile("Quillon\\hudcolor.dat", "HUD_COLOUR_RED 300\n");
         t.LoadQuillon();
         t.StartGame();
       },
       kLoadLines +
           Lines{"Quillon\\quillon.dat read: 3 warnings", "~Quillon\\\\quillon\\.dat:2: warning: 'off' .*",
                 "~Quillon\\\\quillon\\.dat:4: warning: .*'RADR_TOP'.*",
                 "~Quillon\\\\quillon\\.dat:5: warning: 'CLOCK_POSN' .*", "Quillon\\hudcolor.dat read: 1 warning",
                 "~Quillon\\\\hudcolor\\.dat:1: warning: .*300.*"} +
           FeatureLines() + Lines{kKeyLine}},
      {"a reload with a new warning",
       [](LogTest& t) {
         t.WriteSettings("RELOAD_SETTINGS 82\n");
         t.LoadQuillon();
         t.StartGame();
         // Written after the start, so only the reload sees it. The first file did not name
         // ENABLE_TIMERS, which left it on; the 0 is therefore a change the log must report as
         // waiting for a restart.
         t.WriteSettings("RELOAD_SETTINGS 82\nRADAR_POSN 120,150\nENABLE_TIMERS 0\n");
         PressReloadKey(t, 3);  // held: one reload a frame, told once
         t.Frame();
       },
       kLoadLines + Lines{"Quillon\\quillon.dat read: no warnings", kNoColours} + FeatureLines() +
           Lines{kKeyLine, "Reload (key 82): Quillon\\quillon.dat read: 1 warning",
                 "~Quillon\\\\quillon\\.dat:2: warning: .*'120,150'.*",
                 "Reload (key 82): ENABLE_TIMERS is now off in the file, on since the game started: a switch takes "
                 "effect when the game is restarted",
                 "Reload (key 82): Quillon\\hudcolor.dat could not be read (missing, or held by another program): the "
                 "colours are kept as they were",
                 "Reload (key 82): the texture dictionaries are read again at their next use"}},
      {"a reload with the file missing",
       [](LogTest& t) {
         t.WriteSettings("RELOAD_SETTINGS 82\nENABLE_COLORS 0\n");
         t.LoadQuillon();
         t.StartGame();
         // Removed only after the start, so there are settings to keep when the reload finds no
         // file.
         t.RemoveFile("Quillon\\quillon.dat");
         PressReloadKey(t);
       },
       kLoadLines + Lines{"Quillon\\quillon.dat read: no warnings"} + FeatureLines({"ENABLE_COLORS"}) +
           Lines{"Reload key: 82; while it is held, Quillon\\quillon.dat is read again; each press also releases the "
                 "texture dictionaries",
                 "Reload (key 82): Quillon\\quillon.dat could not be read (missing, or held by another program): the "
                 "settings are kept as they were",
                 "Reload (key 82): the texture dictionaries are read again at their next use"}},
      {"a reload on every frame tells each change once",
       [](LogTest& t) {
         t.WriteSettings("RELOAD_SETTINGS -1\nENABLE_COLORS 0\n");
         t.LoadQuillon();
         t.StartGame();
         // This frame reads an unchanged file and must add no line. The new file below is then
         // read on three frames and its warning told once.
         t.Frame();
         t.WriteSettings("RELOAD_SETTINGS -1\nENABLE_COLORS 0\nCLOCK_SCALE 1 2 3\n");
         for (int i = 0; i < 3; ++i) t.Frame();
       },
       kLoadLines + Lines{"Quillon\\quillon.dat read: no warnings"} + FeatureLines({"ENABLE_COLORS"}) +
           Lines{"Reload key: none, RELOAD_SETTINGS -1 reads Quillon\\quillon.dat again on every frame; each change "
                 "is logged",
                 "Reload (every frame): Quillon\\quillon.dat read: 1 warning",
                 "~Quillon\\\\quillon\\.dat:3: warning: .*"}},
      {"texture dictionaries loaded, released, and a missing one once",
       [](LogTest& t) {
         // Only this dictionary gets a file, and its 9 textures are the number in the "loaded"
         // lines. menu_slider.txd is left out on purpose.
         AddDictionaryFile(t.folder_ + "Quillon\\quillscs.txd", 9);
         t.WriteSettings("RELOAD_SETTINGS 82\nENABLE_COLORS 0\n");
         t.LoadQuillon();
         t.StartGame();
         t.game().Set<std::uint32_t>(kMillisecondCounter, 1000);
         // Three requests to each dictionary, yet one "loaded" line and one "missing" line are
         // expected: repeated use is not told again.
         for (std::uint32_t number : {0u, 1u, 2u}) {
           t.RequestTexture("textures::LoadingDictionary", number);
           t.RequestTexture("textures::SliderDictionary", number);
         }
         // The last requests came at 1000, so both dictionaries have been idle for 3001 ms, just
         // past the 3 s named in the log.
         t.game().Set<std::uint32_t>(kMillisecondCounter, 4001);
         t.game().RunSite(kReleaseIdleSite);  // both are idle; only the loaded one is told
         // The missing file is not reported a second time here: the idle release does not make it
         // news again, while the reload key below does.
         t.RequestTexture("textures::SliderDictionary", 0);
         t.RequestTexture("textures::LoadingDictionary", 0);
         // The loading dictionary was requested again just above, so there is something to
         // release; the request after this one brings the third "loaded" line.
         t.game().RunSite(kReleaseAllSite);
         t.RequestTexture("textures::LoadingDictionary", 0);
         PressReloadKey(t);  // tells the missing one again at its next use
         t.RequestTexture("textures::SliderDictionary", 0);
       },
       kLoadLines + Lines{"Quillon\\quillon.dat read: no warnings"} + FeatureLines({"ENABLE_COLORS"}) +
           Lines{"Reload key: 82; while it is held, Quillon\\quillon.dat is read again; each press also releases the "
                 "texture dictionaries",
                 "Quillon\\quillscs.txd loaded: 9 textures",
                 "Quillon\\menu_slider.txd is missing or holds no texture: its pictures are drawn without it",
                 "Quillon\\quillscs.txd released (not used for 3 s)", "Quillon\\quillscs.txd loaded: 9 textures",
                 "Quillon\\quillscs.txd released (the game released its textures)",
                 "Quillon\\quillscs.txd loaded: 9 textures", "Reload (key 82): Quillon\\quillon.dat read: no warnings",
                 "Quillon\\quillscs.txd released (reload key: read again at its next use)",
                 "Reload (key 82): the texture dictionaries are read again at their next use",
                 "Quillon\\menu_slider.txd is missing or holds no texture: its pictures are drawn without it"}},
      {"an event site that holds other code",
       [](LogTest& t) {
         // Five bytes are the length of a near CALL, E8 and a 32-bit offset. They are written
         // before the plug-in is loaded, so it finds them in place of the call it expects.
         const std::uint8_t nops[5] = {0x90, 0x90, 0x90, 0x90, 0x90};
         t.game().Write(kReloadPollSite, nops, sizeof nops);
         t.WriteSettings("RELOAD_SETTINGS 82\nENABLE_COLORS 0\n");
         t.LoadQuillon();
         t.StartGame();
       },
       kLoadLines + Lines{"Quillon\\quillon.dat read: no warnings"} + FeatureLines({"ENABLE_COLORS"}) +
           Lines{"Patch not written at 0x53E981: the hook of an event; a CALL (E8) was expected there, the site holds "
                 "90 90 90 90 90",
                 "Reload key: 82; while it is held, Quillon\\quillon.dat is read again; each press also releases the "
                 "texture dictionaries"}},
      {"a patch write that fails",
       [](LogTest& t) {
         // The range covers the five bytes of one CALL. The target in the logged line lies in the
         // plug-in and can differ between runs, so that line is matched by a pattern.
         t.system().protectFailures = {{0x58AA25, 0x58AA25 + 5}};
         t.WriteSettings("ENABLE_COLORS 0\n");
         t.LoadQuillon();
         t.StartGame();
       },
       kLoadLines + Lines{"Quillon\\quillon.dat read: no warnings", "ENABLE_COLORS: off", "ENABLE_PLAYER_INFO: on",
                          "~Patch not written at 0x58AA25: a CALL \\(E8\\) to 0x[0-9A-F]{8}; its memory's protection "
                          "could not be changed \\(error 487\\)",
                          "ENABLE_RADAR: on, but 1 of its writes failed (above): it may not work"} +
           Lines(std::next(kAllOn.begin(), 3), kAllOn.end()) +
           Lines{"Reload key: none (RELOAD_SETTINGS 0): the settings are read at start-up only"}},
  };
  return scenarios;
}

class LogScenarioTest : public LogTest {
 protected:
  // Plays one scenario from a fresh fixture and returns copies of what it did. The plug-in is
  // still loaded on return, so the caller unloads it before reading the log.
  Behaviour Run(const Scenario& scenario) {
    // googletest has already called `SetUp` once and calls `TearDown` after the test, so tearing
    // down first keeps the calls in pairs however many scenarios one test plays.
    TearDown();
    SetUp();
    scenario.play(*this);
    // The span runs from 0x401000 up to 0x800000 and is read after the play, so it includes the
    // patches made.
    Behaviour seen{{}, {}, game().Bytes(0x401000, 0x3FF000)};
    // Each run has a folder of its own: paths are compared inside it.
    for (std::string call : log().all()) {
      // The loop replaces each occurrence in the call. It ends because the replacement does not
      // contain the folder's path.
      for (std::size_t at; (at = call.find(folder_)) != std::string::npos;) call.replace(at, folder_.size(), "<folder>\\");
      seen.calls.push_back(call);
    }
    // The record lives in the plug-in, so its bytes are copied out while the plug-in is still
    // loaded.
    const auto* settings = reinterpret_cast<const std::uint8_t*>(plugin().Symbol("config::HudSettings"));
    seen.settings.assign(settings, settings + sizeof(config::HudSettingsRecord));
    return seen;
  }
};

TEST_F(LogScenarioTest, EachScenarioTellsItsLines) {
  for (const Scenario& scenario : Scenarios()) {
    SCOPED_TRACE(scenario.name);
    Run(scenario);
    Unload();
    ExpectLines(LogLines(), scenario.lines);
  }
}

// The warnings in full, word for word as the settings checker prints them.
TEST_F(LogScenarioTest, TheWarningsAreTheCheckersOwn) {
  for (const Scenario& scenario : Scenarios()) {
    // The scenario is picked by its name, so this text and the one in the table must stay the
    // same. The std::string makes it a comparison of characters.
    if (scenario.name == std::string("a file with three kinds of warning")) Run(scenario);
  }
  Unload();
  const Lines expected = {
      "Quillon\\quillon.dat:2: warning: 'off' reads as on: only 0, false, FALSE, no and NO switch a setting off",
      "Quillon\\quillon.dat:4: warning: unknown key 'RADR_TOP' (did you mean 'RADAR_TOP'?); the line is ignored",
      "Quillon\\quillon.dat:5: warning: 'CLOCK_POSN' is given again: the first line (3) counts and this one is "
      "ignored",
      "Quillon\\hudcolor.dat:1: warning: red 300 is outside 0 to 255: only its low 8 bits count, 44",
  };
  Lines warnings;
  for (const std::string& line : LogLines()) {
    // The colons on both sides leave out summary lines such as "read: 3 warnings".
    if (line.find(": warning: ") != std::string::npos) warnings.push_back(line);
  }
  EXPECT_EQ(warnings, expected);
}

// A log that cannot be written: no line of it, or the editor's text left as
// it was; every scenario plays exactly as with a log.
TEST_F(LogScenarioTest, ALogThatCannotBeWrittenChangesNothingElse) {
  for (const Scenario& scenario : Scenarios()) {
    // The reference run, with a log that can be written; each kind of failure is compared with
    // this one result.
    const Behaviour expected = Run(scenario);
    for (const UnwritableLog how : kUnwritableLogs) {
      SCOPED_TRACE(std::string(scenario.name) + ", log " + NameOf(how));
      // Declared outside the scenario's function so that it outlives the play and holds until the
      // plug-in is unloaded.
      std::optional<LogThatCannotBeWritten> failure;
      const Scenario failing = {scenario.name,
                                [&](LogTest& t) {
                                  // Set up inside the play because `Run` makes a new folder first:
                                  // only now does `folder_` name the one in use, and the plug-in
                                  // has not been loaded yet.
                                  failure.emplace(how, folder_, folder_ + kLogFile);
                                  // A failed ASSERT returns from this lambda only. The scenario is
                                  // then not played, but the test itself goes on.
                                  ASSERT_TRUE(failure->ready());
                                  scenario.play(t);
                                },
                                {}};
      const Behaviour seen = Run(failing);
      // Taken before `Unload`, so the count covers the play alone.
      const auto writes = static_cast<std::size_t>(system().fileWrites);
      EXPECT_EQ(seen.calls, expected.calls);
      EXPECT_EQ(seen.settings, expected.settings);
      EXPECT_EQ(seen.code, expected.code);
      Unload();
      failure.reset();
      // No value means that no log file may exist afterwards; otherwise these are the lines the
      // file must hold. The number of write attempts is checked in both cases.
      const std::optional<Lines> left = LogLinesLeft(how, scenario.lines);
      if (!left) {
        EXPECT_FALSE(LogExists());
        EXPECT_EQ(writes, LogWritesTried(how, 0));
      } else {
        ExpectLines(LogLines(), *left);
        EXPECT_EQ(writes, LogWritesTried(how, left->size()));
      }
    }
  }
}

// A log grows to 256 KiB at most and then says so; the plug-in goes on.
TEST_F(LogTest, ALogStopsAt256KiBWithALastLineSayingSo) {
  std::string settings = "RELOAD_SETTINGS 82\n";
  // Each unknown key gives one warning line. With 4000 of them, about 66 bytes a line are enough
  // to pass 262144 bytes, and these lines are longer.
  for (int i = 0; i < 4000; ++i) settings += "UNKNOWN_KEY_" + std::to_string(i) + " 1\n";
  WriteSettings(settings);
  LoadQuillon();
  StartGame();
  // A reload after the limit is reached: the last line checked below must still be the closing
  // message.
  PressReloadKey(*this);
  // The poll site must still branch into the plug-in, so its hook outlasts the full log. This has
  // to be asked before `Unload`.
  EXPECT_TRUE(plugin().Contains(game().BranchTarget(kReloadPollSite)));
  Unload();
  // Opened at its end, so `tellg` gives the size; binary mode makes that the bytes on disk, line
  // ends included.
  std::ifstream file(folder_ + kLogFile, std::ios::binary | std::ios::ate);
  const auto size = static_cast<std::size_t>(file.tellg());
  EXPECT_LE(size, 256u * 1024u);
  // Together the two bounds put the size above 261120 and at most 262144 bytes, so the log really
  // was filled and did not stop early.
  EXPECT_GT(size, 255u * 1024u);
  const Lines lines = LogLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "The log has reached 256 KiB: no more lines are written until the game is restarted.");
}

// Each game start writes a new log.
TEST_F(LogTest, EachStartWritesANewLog) {
  // The old file, at 300002 bytes, is already over the 256 KiB limit, so neither its text nor its
  // size may carry over into the new log.
  WriteFile(kLogFile, std::string(300000, 'x') + "\r\n");
  // The game is not started, so the log ends before the settings file is read and holds just
  // `kLoadLines`.
  LoadQuillon();
  Unload();
  ExpectLines(LogLines(), kLoadLines);
}

}  // namespace
}  // namespace testbed
