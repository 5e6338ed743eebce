// The colour file and the game's HUD colour table it fills at start-up.
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "testbed/fixture.h"
#include "testbed/routines_core.h"
#include "tests/support/unreadable_file.h"

namespace testbed {
namespace {

struct ColourKey {
  const char* key;
  RgbaArg fallback;
};

const ColourKey kKeys[kHudColourCount] = {
    {"HUD_COLOUR_RED", {255, 38, 41, 255}},         {"HUD_COLOUR_GREEN", {82, 157, 67, 255}},
    {"HUD_COLOUR_BLUEDARK", {50, 60, 127, 255}},    {"HUD_COLOUR_BLUELIGHT", {172, 203, 241, 255}},
    {"HUD_COLOUR_WHITE", {255, 255, 255, 255}},     {"HUD_COLOUR_BLACK", {0, 0, 0, 255}},
    {"HUD_COLOUR_ORANGE", {215, 146, 24, 255}},     {"HUD_COLOUR_PURPLE", {168, 110, 252, 255}},
    {"HUD_COLOUR_GREY", {150, 150, 150, 255}},      {"HUD_COLOUR_REDDARK", {104, 15, 17, 255}},
    {"HUD_COLOUR_GREENDARK", {38, 71, 31, 255}},    {"HUD_COLOUR_ORANGELIGHT", {226, 192, 99, 255}},
    {"HUD_COLOUR_GREYDARK", {74, 90, 107, 255}},    {"HUD_COLOUR_BLUE", {20, 25, 200, 255}},
    {"HUD_COLOUR_YELLOW", {255, 255, 0, 255}},
};

struct Override {
  int index;
  RgbaArg colour;
};

// The fifteen stores start-up makes: every default but the overridden ones.
std::vector<std::string> Stores(std::initializer_list<Override> overrides = {}) {
  std::vector<std::string> calls;
  for (int i = 0; i < kHudColourCount; ++i) {
    RgbaArg c = kKeys[i].fallback;
    for (const Override& o : overrides) {
      if (o.index == i) c = o.colour;
    }
    calls.push_back(Call("HudColourSet", i, c.r, c.g, c.b, c.a));
  }
  return calls;
}

class HudColoursTest : public GameTest {
 protected:
  void Start(const std::string& settings = "") {
    WriteSettings(settings);
    LoadQuillon();
    StartGame();
  }
  int ColourFileOpens() const {
    int opens = 0;
    for (const std::string& call : Game().log().Of({"CreateFileA"})) {
      opens += call == "CreateFileA('<plugin>\\Quillon\\hudcolor.dat')" ? 1 : 0;
    }
    return opens;
  }
};

TEST_F(HudColoursTest, EveryColourIsStoredFromTheFileOrItsDefault) {
  struct Case {
    const char* name;
    const char* file;  // null: no colour file
    std::vector<std::string> stores;
  };
  const Case cases[] = {
      {"missing file", nullptr, Stores()},
      {"empty file", "", Stores()},
      {"three integers keep alpha", "HUD_COLOUR_GREEN 1 2 3\n", Stores({{1, {1, 2, 3, 255}}})},
      {"four integers, a fifth ignored", "HUD_COLOUR_BLUE 1 2 3 4 5\n", Stores({{13, {1, 2, 3, 4}}})},
      {"a comma ends the value", "HUD_COLOUR_RED 7,8 9\n", Stores({{0, {7, 38, 41, 255}}})},
      {"low 8 bits", "HUD_COLOUR_WHITE 300 -1 256 -255\n", Stores({{4, {44, 255, 0, 1}}})},
      {"not an integer", "HUD_COLOUR_BLACK abc 5\nHUD_COLOUR_GREY 10 2.5 9\n",
       Stores({{8, {10, 2, 150, 255}}})},
      // An integer outside the 32-bit range is not read: it and what follows keep the default.
      {"too large", "HUD_COLOUR_YELLOW 1 99999999999 3\n", Stores({{14, {1, 255, 0, 255}}})},
      {"empty value", "HUD_COLOUR_ORANGE\nHUD_COLOUR_PURPLE =  # none\n", Stores()},
      {"separators and comments", "  HUD_COLOUR_REDDARK=1 2 ;3\r\nHUD_COLOUR_GREYDARK = 4 5 6 7 # x\n",
       Stores({{9, {1, 2, 17, 255}}, {12, {4, 5, 6, 7}}})},
      {"first line counts", "HUD_COLOUR_BLUELIGHT 1\nHUD_COLOUR_BLUELIGHT 2\n", Stores({{3, {1, 203, 241, 255}}})},
      {"keys are case-sensitive", "hud_colour_red 1 2 3 4\nHUD_COLOUR_RED_X 1\n", Stores()},
      {"missing keys keep their defaults", "HUD_COLOUR_GREENDARK 0 0 0 0\nHUD_COLOUR_ORANGELIGHT 9\n",
       Stores({{10, {0, 0, 0, 0}}, {11, {9, 192, 99, 255}}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.file != nullptr) WriteFile("Quillon\\hudcolor.dat", c.file);
    Start();
    EXPECT_EQ(log().Of({"HudColourSet"}), c.stores);
    EXPECT_EQ(ColourFileOpens(), 1);
  }
}

#if !defined(QUILLON_PORTABLE_HOST)  // which address leads where is the Wine double's alone
// No reference confirms who removes the colour routine's arguments: either
// way the start-up leaves the stack and the registers as it found them.
TEST_F(HudColoursTest, TheDefaultsAreBuiltWhoeverRemovesTheColourRoutinesArguments) {
  for (const char* colourRoutine : {"ColourSetRgba", "ColourSetRgbaCallerCleanup"}) {
    SCOPED_TRACE(colourRoutine);
    TearDown();
    SetUp();
    // The game's address leads to the routine of that side.
    if (std::string(colourRoutine) != "ColourSetRgba") game().WriteSite(0x7170C0, 0xE9, colourRoutine);
    WriteFile("Quillon\\hudcolor.dat", "HUD_COLOUR_BLUE 1 2 3\n");
    Start();  // the start-up site checks the stack and the registers
    EXPECT_EQ(log().Count(colourRoutine), kHudColourCount);
    EXPECT_EQ(log().Of({"HudColourSet"}), Stores({{13, {1, 2, 3, 255}}}));
  }
}
#endif

TEST_F(HudColoursTest, TheGameDrawsInTheStoredColours) {
  WriteFile("Quillon\\hudcolor.dat", "HUD_COLOUR_WHITE 9 8 7 6\n");
  Start();
  EXPECT_EQ(game().Read<std::uint32_t>(kHudColours + 4 * 4), 0x06070809u);
  EXPECT_EQ(game().Read<std::uint32_t>(kHudColours + 4 * 14), 0xFF00FFFFu);
}

TEST_F(HudColoursTest, TheShippedFileHoldsEveryKeyWithItsDefault) {
  std::ifstream shipped(QUILLON_DATA_DIR "/Quillon/hudcolor.dat", std::ios::binary);
  ASSERT_TRUE(shipped) << QUILLON_DATA_DIR;
  std::stringstream text;
  text << shipped.rdbuf();
  for (const ColourKey& key : kKeys) {
    EXPECT_NE(text.str().find(std::string("\n") + key.key + " "), std::string::npos) << key.key;
  }
  WriteFile("Quillon\\hudcolor.dat", text.str());
  Start();
  EXPECT_EQ(log().Of({"HudColourSet"}), Stores());
}

TEST_F(HudColoursTest, SwitchedOffTheFileIsNeverOpenedAndTheGameKeepsItsColours) {
  WriteFile("Quillon\\hudcolor.dat", "HUD_COLOUR_RED 1 2 3 4\n");
  const std::vector<std::uint8_t> before = game().Bytes(kHudColours, 4 * kHudColourCount);
  Start("ENABLE_COLORS 0\n");
  EXPECT_EQ(ColourFileOpens(), 0);
  EXPECT_EQ(log().Count("HudColourSet"), 0);
  EXPECT_EQ(game().Bytes(kHudColours, 4 * kHudColourCount), before);
}

// A reload reads the colour file again when the switch was on at start-up;
// a file that cannot be read then leaves the game's colours as they are.
TEST_F(HudColoursTest, AReloadReadsTheColourFileAgainUnlessItCannotBeRead) {
  struct Case {
    std::string name;
    const char* settings;
    std::optional<Unreadable> unreadable;  // else the file says HUD_COLOUR_RED 5 6 7 8
    int opens;                             // of the colour file by the reload
    int stores;
    std::uint32_t red;  // colour 0 of the game's table after the reload
  };
  std::vector<Case> cases = {
      {"read again", "RELOAD_SETTINGS -1\n", std::nullopt, 1, kHudColourCount, 0x08070605u},
      {"switched off at start-up", "RELOAD_SETTINGS -1\nENABLE_COLORS 0\n", std::nullopt, 0, 0, 0xFF020100u},
  };
  for (Unreadable how : kUnreadableWays) {
    cases.push_back({std::string("unreadable: ") + NameOf(how), "RELOAD_SETTINGS -1\n", how, 1, 0, 0x04030201u});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    WriteFile("Quillon\\hudcolor.dat", "HUD_COLOUR_RED 1 2 3 4\n");
    Start(c.settings);
    WriteFile("Quillon\\hudcolor.dat", "HUD_COLOUR_RED 5 6 7 8\n");
    std::optional<UnreadableFile> unreadable;
    if (c.unreadable) {
      unreadable.emplace(folder_ + "Quillon\\hudcolor.dat", *c.unreadable);
      ASSERT_TRUE(unreadable->ready());
    }
    log().Clear();
    Frame();
    EXPECT_EQ(ColourFileOpens(), c.opens);
    EXPECT_EQ(log().Count("HudColourSet"), c.stores);
    EXPECT_EQ(game().Read<std::uint32_t>(kHudColours), c.red);
  }
}

}  // namespace
}  // namespace testbed
