// Files that no user writes on purpose, read by the real plug-ins: the
// settings file and the colour file by Quillon at start-up, Endurix.ini by
// Endurix when it loads. Nothing may crash or hang, and what can be read is
// read: each case states which of two entries of the file are read, one at
// its start and one at its very end.
#include <cstdint>
#include <random>
#include <string>

#include "config/hud_settings.h"
#include "testbed/fixture.h"
#include "testbed/routines_core.h"
#include "tests/support/unreadable_file.h"

namespace testbed {
namespace {

using config::HudSettingsRecord;

enum class File { Settings, Colours, Ini };

const char* NameOf(File file) {
  switch (file) {
    case File::Settings: return "settings file";
    case File::Colours: return "colour file";
    case File::Ini: return "ini file";
  }
  return "?";
}

// The entry at the start of each file and the one at its end, and how its
// comment lines start. For the ini file the first is the section header and
// the last the key, which is read only with its header.
struct Entries {
  const char* path;
  const char* first;
  const char* last;
  char comment;
};

Entries EntriesOf(File file) {
  switch (file) {
    case File::Settings: return {"Quillon\\quillon.dat", "CLOCK_POSN 1 2", "STATS_BOX_POSN 3 4", '#'};
    case File::Colours: return {"Quillon\\hudcolor.dat", "HUD_COLOUR_RED 1 2 3 4", "HUD_COLOUR_YELLOW 5 6 7 8", '#'};
    case File::Ini: return {"Endurix.ini", "[Settings]", "DisableForBikes=1", ';'};
  }
  return {};
}

// Exactly `size` bytes: `head`, comment lines, then `tail` at the very end.
std::string Padded(const std::string& head, const std::string& tail, std::size_t size, char comment) {
  std::string text = head;
  while (text.size() + tail.size() < size) {
    const std::size_t room = size - text.size() - tail.size();
    std::string line(room < 80 ? room : 80, '-');
    line.front() = comment;
    line.back() = '\n';
    text += line;
  }
  return text + tail;
}

std::string RandomBytes(std::size_t size) {
  std::mt19937 random(20261223);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

struct Read {
  bool first;
  bool last;
};

struct Case {
  const char* name;
  std::string (*text)(const Entries&);  // null: the file is made unreadable
  Unreadable how;
  Read settings, colours, ini;
};

constexpr std::size_t kMiB = 1 << 20;

const Case kCases[] = {
    {"NUL bytes", [](const Entries& e) { return e.first + std::string("\n") + std::string(4096, '\0') + "\n" + e.last; },
     {}, {true, true}, {true, true}, {true, true}},
    // In a line of its own, NUL starts a key (or an ini entry) that nothing asks for.
    {"NUL bytes before the entries",
     [](const Entries& e) { return std::string(3, '\0') + e.first + "\n" + std::string(1, '\0') + e.last; },
     {}, {false, false}, {false, false}, {false, false}},
    {"a 1 MiB line", [](const Entries& e) { return e.first + std::string("\n") + std::string(kMiB, 'x') + "\n" + e.last; },
     {}, {true, true}, {true, true}, {true, true}},
    {"65 535 bytes", [](const Entries& e) { return Padded(e.first + std::string("\n"), std::string("\n") + e.last, 65535, e.comment); },
     {}, {true, true}, {true, true}, {true, true}},
    {"65 536 bytes", [](const Entries& e) { return Padded(e.first + std::string("\n"), std::string("\n") + e.last, 65536, e.comment); },
     {}, {true, true}, {true, true}, {true, true}},
    {"10 MiB", [](const Entries& e) { return Padded(e.first + std::string("\n"), std::string("\n") + e.last, 10 * kMiB, e.comment); },
     {}, {true, true}, {true, true}, {true, true}},
    // The settings and colour files take the mark for part of the first
    // key; the ini reader drops it.
    {"a byte-order mark", [](const Entries& e) { return "\xEF\xBB\xBF" + std::string(e.first) + "\n" + e.last; },
     {}, {false, true}, {false, true}, {true, true}},
    // A carriage return alone ends no line: the file is one line. Its value
    // reads as far as its numbers go (an ini header that does not end in ']'
    // is no header).
    {"CR-only line ends", [](const Entries& e) { return e.first + std::string("\r") + e.last + "\r"; },
     {}, {true, false}, {true, false}, {false, false}},
    {"100 KB of random bytes, then the entries",
     [](const Entries& e) { return RandomBytes(100000) + "\n" + e.first + "\n" + e.last; },
     {}, {true, true}, {true, true}, {true, true}},
    {"100 KB of random bytes", [](const Entries&) { return RandomBytes(100000); },
     {}, {false, false}, {false, false}, {false, false}},
    {"a folder where the file should be", nullptr, Unreadable::Folder, {false, false}, {false, false}, {false, false}},
    {"a file held open without sharing", nullptr, Unreadable::HeldWithoutSharing,
     {false, false}, {false, false}, {false, false}},
};

class BadInputTest : public GameTest {
 protected:
  // Loads the plug-in that reads `file` and reports which entries it read.
  Read ReadEntries(File file) {
    switch (file) {
      case File::Settings: {
        LoadQuillon();
        StartGame();
        const auto& s = plugin().Global<HudSettingsRecord>("config::HudSettings");
        const bool first = s.CLOCK_POSN.x == 1.0f && s.CLOCK_POSN.y == 2.0f;
        const bool last = s.STATS_BOX_POSN.x == 3.0f && s.STATS_BOX_POSN.y == 4.0f;
        // Each pair is its file's value or its default, never anything else.
        EXPECT_TRUE(first || (s.CLOCK_POSN.x == 153.0f && s.CLOCK_POSN.y == 29.0f));
        EXPECT_TRUE(last || (s.STATS_BOX_POSN.x == 10.0f && s.STATS_BOX_POSN.y == 10.0f));
        return {first, last};
      }
      case File::Colours: {
        LoadQuillon();
        StartGame();
        const std::uint32_t red = game().Read<std::uint32_t>(kHudColours);
        const std::uint32_t yellow = game().Read<std::uint32_t>(kHudColours + 4 * 14);
        EXPECT_TRUE(red == 0x04030201u || red == 0xFF2926FFu) << std::hex << red;
        EXPECT_TRUE(yellow == 0x08070605u || yellow == 0xFF00FFFFu) << std::hex << yellow;
        return {red == 0x04030201u, yellow == 0x08070605u};
      }
      case File::Ini: {
        GameTest::Load("Endurix.asi");
        // The key is read only under its header: both or neither.
        const bool on = plugin().Global<bool>("sprint::DisableForBikes");
        return {on, on};
      }
    }
    return {};
  }
};

#if defined(QUILLON_PORTABLE_HOST)
// The portable host holds Quillon alone, and has no file held without sharing.
constexpr File kFiles[] = {File::Settings, File::Colours};
bool HostCanMake(const Case& c) { return c.text != nullptr || c.how != Unreadable::HeldWithoutSharing; }
#else
constexpr File kFiles[] = {File::Settings, File::Colours, File::Ini};
bool HostCanMake(const Case&) { return true; }
#endif

TEST_F(BadInputTest, EachFileReadsWhatCanBeRead) {
  for (const Case& c : kCases) {
    if (!HostCanMake(c)) continue;
    for (const File file : kFiles) {
      SCOPED_TRACE(std::string(NameOf(file)) + ", " + c.name);
      TearDown();
      SetUp();
      const Entries entries = EntriesOf(file);
      WriteFile(entries.path, c.text != nullptr ? c.text(entries) : std::string(entries.first) + "\n" + entries.last);
      const Read expected = file == File::Settings ? c.settings : file == File::Colours ? c.colours : c.ini;
      Read read;
      if (c.text != nullptr) {
        read = ReadEntries(file);
      } else {
        const UnreadableFile unreadable(folder_ + entries.path, c.how);
        ASSERT_TRUE(unreadable.ready());
        read = ReadEntries(file);
      }
      EXPECT_EQ(read.first, expected.first);
      EXPECT_EQ(read.last, expected.last);
    }
  }
}

}  // namespace
}  // namespace testbed
