// The menu actions in the double: each action of the table through the
// game's two calls of its action routine, with every byte of the menu
// manager and of the menu globals compared before and after.
#if !defined(QUILLON_PORTABLE_HOST)
#include <windows.h>
#endif

#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "testbed/fixture.h"
#include "testbed/routines_menu.h"
#include "tests/frontend/menu_test_support.h"

namespace testbed {
namespace {

// The fixed address that the expected log lines and the menu manager fields are built from. The
// cases hold offsets from it, and AddressOf adds the two.
constexpr std::uint32_t kMenu = kMenuManagerAddress;
// Offset of the current page, one byte. Run stores the page cut to 8 bits, so 255 is the largest
// page a case can ask for.
constexpr std::uint32_t kPage = 0x15D;
// Offset of the selected entry, a signed 32-bit value, which lets cases pass -1 and INT32_MIN.
constexpr std::uint32_t kEntry = 0x54;

// Directions: only the low byte counts, signed.
constexpr std::uint32_t kRight = 0x12345601;
// The low byte 0xFF is -1 when read as signed. Read as a whole word it would be 255, a positive
// number, and pass for right.
constexpr std::uint32_t kLeft = 0x000000FF;
// The low byte is zero under non-zero upper bytes, so code that tests the whole word would take it
// for a direction to the right.
constexpr std::uint32_t kNeither = 0x12345600;
// Accept: only the low byte counts.
constexpr std::uint32_t kChange = 0;
// A change, not a confirmation: the word is non-zero but its low byte is 0. Code that tests the
// full word would confirm instead.
constexpr std::uint32_t kChangeHigh = 0x12345600;
constexpr std::uint32_t kConfirm = 1;

// ---- Memory the actions may write ---------------------------------------------------

enum class At : std::uint8_t { Menu, Global, SlotState, GoBack };

// A value of one, two or four bytes at a watched place. The same type describes the state before a
// call, stored by Write, and the bytes expected afterwards, put into a snapshot by Apply.
struct Field {
  At at;
  std::uint32_t offset;  // into the menu manager; a global's address; a slot state's element
  // Number of bytes, taken from the low end of the value; higher bits are ignored.
  int size;
  std::uint32_t value;
};

// Short forms for the case tables: M is an offset into the menu manager, G a global's own address,
// and the number is the width in bits.
Field M8(std::uint32_t offset, std::uint32_t value) { return {At::Menu, offset, 1, value}; }
Field M16(std::uint32_t offset, std::uint32_t value) { return {At::Menu, offset, 2, value}; }
Field M32(std::uint32_t offset, std::uint32_t value) { return {At::Menu, offset, 4, value}; }
// The float is carried as the 32-bit word that Slot gives for it, so Write and Apply can split it
// into bytes as they do an integer.
Field MFloat(std::uint32_t offset, float value) { return {At::Menu, offset, 4, Slot(value)}; }
Field G8(std::uint32_t address, std::uint32_t value) { return {At::Global, address, 1, value}; }
// The offset is an element number, not a byte offset; AddressOf multiplies it by 4.
Field SlotState(std::uint32_t element, std::uint32_t value) { return {At::SlotState, element, 4, value}; }
// The flag has an address of its own, allocated in SetUp, so the offset is unused and stays 0.
Field GoBack(std::uint32_t value) { return {At::GoBack, 0, 1, value}; }

// The one-byte globals that are reset before a case and compared after it. A global used in a
// case's changes has to be listed here, or IndexOf reports it as not watched.
const std::uint32_t kMenuGlobals[] = {kStartGameChoice, kMouseVerticalFlag, kMouseOptionFlagMst,
                                       kMouseOptionFlagMfl, kControllerModeFlag};

// ---- Expected calls -----------------------------------------------------------------------

const std::string kSave = Call("MenuSettingsSave", Hex{kMenu});
// The object address expected as the first argument of the two audio setting calls.
constexpr std::uint32_t kAudioEngine = 0xB6BC90;
// The log line of a page switch. The page may be negative: the back action is expected to pass -2.
std::string Switch(int page) { return Call("MenuPageSwitch", Hex{kMenu}, page); }
const std::string kFxGet = Call("FxQualityGet", Hex{kFxSettings});
std::string FxSet(int quality) { return Call("FxQualitySet", Hex{kFxSettings}, quality); }
// These lines take no argument from the case: they show that the action asked the display routines
// for the maximum or for the mode list and its count.
const std::string kMultisampleMax = Call("MultisampleMaxGet");
const std::string kModeList = Call("VideoModeListGet");
const std::string kModeCount = Call("VideoModeCountGet");

using Calls = std::vector<std::string>;

// ---- The cases -------------------------------------------------------------------------------

struct ActionCase {
  // Shown in the trace of a failure. The leading number is the action code, and the redefinition
  // test finds its row by the name "45".
  std::string name;
  int page;
  // Signed and 32 bits wide, because some cases put values outside 0 to 11 here to test the range
  // checks.
  std::int32_t entry;
  std::uint32_t direction;
  std::uint32_t accept;
  std::vector<Field> given;    // the game's state before (over a pattern)
  std::vector<Field> changes;  // every byte written, nothing else
  Calls calls;                 // every game routine called, in order
  // Run calls this after the given fields are written. Its settings are not undone by FreshState,
  // so a case that depends on an answer has to set it itself.
  std::function<void()> device = nullptr;  // what the game's display routines answer
  // With -1 the table's own action for the page and entry is used. Values from 0 up are written as
  // one byte and taken back after the call.
  int action = -1;  // an action code no entry has, written into the entry for the case
};

// Element i tells whether mode i is usable, and the count passed on is the length of the list.
// Cases that need a count that disagrees with the list call SetVideoModes directly.
void Modes(const std::vector<bool>& usable) {
  SetVideoModes(MakeVideoModeList(usable), static_cast<std::int32_t>(usable.size()));
}

// Left, right or confirmed on a byte toggle: 0 becomes 1, any other value 0.
// `state`: more of the game's state the action needs.
void AddToggle(std::vector<ActionCase>& cases, const std::string& name, int page, int entry, Field flag,
               bool saves, int action = -1, const std::vector<Field>& state = {}) {
  // Builds the state before the call: the extra fields first, then the flag with the wanted start
  // value. The value inside the flag argument is replaced, so callers can pass 0 there.
  auto with = [&state, flag](std::uint32_t value) {
    std::vector<Field> given = state;
    given.push_back(flag);
    given.back().value = value;
    return given;
  };
  // Both expected results are fixed bytes, not the start value inverted, since the actions must
  // leave exactly 0 or 1.
  Field off = flag, on = flag;
  off.value = 0;
  on.value = 1;
  const Calls calls = saves ? Calls{kSave} : Calls{};
  // The three rows cover both directions and a confirmation without a direction. Starting from
  // 0x7F tells a test for zero from a flipped bit: flipping the lowest bit would give 0x7E, while
  // 0 is expected.
  cases.push_back({name + " 0 right", page, entry, kRight, kChange, with(0), {on}, calls, nullptr, action});
  cases.push_back({name + " 1 left", page, entry, kLeft, kChange, with(1), {off}, calls, nullptr, action});
  cases.push_back({name + " 0x7F confirmed", page, entry, kNeither, kConfirm, with(0x7F), {off}, calls, nullptr, action});
}

// The cases for the action table. They don't build on one another, because Run resets the watched
// memory first, so rows can be added or moved freely. A row without changes still checks
// something: the watched bytes must then stay as they were.
std::vector<ActionCase> Cases() {
  std::vector<ActionCase> c = {
      // Going back, opening pages.
      {"2 go-back flag", 32, 1, kRight, kConfirm, {GoBack(0)}, {GoBack(1)}, {}},
      {"3 yes opens its target", 11, 2, kNeither, kConfirm, {}, {}, {Switch(13)}},
      {"4 no opens its target", 6, 1, kLeft, kChange, {}, {}, {Switch(1)}},
      {"5 options to page 44", 33, 1, kRight, kConfirm, {}, {}, {Switch(44)}},
      {"6 scan notice", 26, 3, kRight, kConfirm, {M8(0x1AEB, 0)}, {M8(0x1AEB, 1)}, {}},
      {"7 controller mode 1", 36, 2, kRight, kConfirm, {M8(0xD0, 1)}, {}, {Switch(40)}},
      {"7 controller mode 0", 36, 2, kRight, kConfirm, {M8(0xD0, 0)}, {}, {Switch(39)}},
      {"7 controller mode 2", 36, 2, kLeft, kConfirm, {M8(0xD0, 2)}, {}, {Switch(39)}},
      {"8", 37, 0, kRight, kConfirm, {M8(0xB7, 0x55), M32(0x90, 1234)}, {M8(0xB7, 0), M32(0x90, 0)}, {Switch(38)}},
      {"9", 37, 1, kRight, kConfirm, {M8(0xB7, 0x55), M32(0x90, 1234)}, {M8(0xB7, 1), M32(0x90, 0)}, {Switch(38)}},
      {"10 new game choice", 1, 0, kRight, kConfirm, {}, {}, {Call("MenuNewGameChoose", Hex{kMenu})}},
      // Action 11 (no entry has it): the id of the mission pack of entry e,
      // the first byte of pack e - 2 of the list at 0x161 (261 bytes a pack).
      {"11 the pack of entry 6", 41, 6, kRight, kConfirm, {M8(0x160, 0), M8(0x161 + 4 * 0x105, 0x21)},
       {M8(0x160, 0x21)}, {Switch(8)}, nullptr, 11},
      {"11 the pack of entry 11", 0, 11, kLeft, kConfirm, {M8(0x160, 0), M8(0x161 + 9 * 0x105, 0x9C)},
       {M8(0x160, 0x9C)}, {Switch(8)}, nullptr, 11},
      {"11 the pack of entry 2", 33, 2, kLeft, kConfirm, {M8(0x160, 0), M8(0x161, 3)}, {M8(0x160, 3)}, {Switch(8)},
       nullptr, 11},
      {"11 entry 1 has no pack", 33, 1, kRight, kConfirm, {M8(0x160, 0)}, {}, {}, nullptr, 11},
      {"12 starts the chosen game", 8, 2, kRight, kConfirm, {M8(0x160, 0x77), G8(kStartGameChoice, 0)},
       {G8(kStartGameChoice, 0x77)}, {Call("MenuGameStart", Hex{kMenu})}},
      {"14 starts a new game", 6, 2, kRight, kConfirm, {G8(kStartGameChoice, 0x33), M8(0x32, 0)},
       {G8(kStartGameChoice, 0), M8(0x32, 1)}, {Call("MenuGameStart", Hex{kMenu})}},
      {"15 leaves the menu", 33, 0, kRight, kConfirm, {M8(0x32, 0)}, {M8(0x32, 1)}, {}, nullptr, 15},
      {"54 resume", 41, 0, kRight, kConfirm, {M8(0x32, 0)}, {M8(0x32, 1)}, {}},
      {"54 ok on page 19", 19, 1, kRight, kConfirm, {M8(0x32, 0)}, {M8(0x32, 1)}, {}},

      // Save slots by state (element e is the state of the slot of entry e).
      {"13 load a used slot", 9, 3, kRight, kConfirm, {SlotState(3, 0), M8(0x15F, 0x44)}, {M8(0x15F, 2)}, {Switch(11)}},
      {"13 load an empty slot", 9, 3, kRight, kConfirm, {SlotState(3, 1), M8(0x15F, 0x44)}, {M8(0x15F, 2)}, {}},
      {"13 load a damaged slot", 9, 3, kRight, kConfirm, {SlotState(3, 2), M8(0x15F, 0x44)}, {M8(0x15F, 2)}, {}},
      {"13 load a slot of state 5", 9, 8, kRight, kConfirm, {SlotState(8, 5), SlotState(3, 1), M8(0x15F, 0x44)},
       {M8(0x15F, 7)}, {Switch(11)}},
      {"13 delete a used slot", 10, 1, kRight, kConfirm, {SlotState(1, 0), M8(0x15F, 0x44)}, {M8(0x15F, 0)},
       {Switch(12)}},
      {"13 delete a damaged slot", 10, 3, kRight, kConfirm, {SlotState(3, 2), M8(0x15F, 0x44)}, {M8(0x15F, 2)},
       {Switch(12)}},
      {"13 delete an empty slot", 10, 3, kRight, kConfirm, {SlotState(3, 1), M8(0x15F, 0x44)}, {M8(0x15F, 2)}, {}},
      {"13 on another page", 16, 3, kRight, kConfirm, {SlotState(3, 0), M8(0x15F, 0x44)}, {M8(0x15F, 2)}, {},
       nullptr, 13},
      {"13 not a slot entry", 33, 0, kRight, kConfirm, {SlotState(0, 0), M8(0x15F, 0x44)}, {}, {}, nullptr, 13},
      {"18 save into slot 3", 16, 4, kRight, kConfirm, {M8(0x15F, 0x44)}, {M8(0x15F, 3)}, {Switch(17)}},
      {"18 not a slot entry", 33, 0, kRight, kConfirm, {M8(0x15F, 0x44)}, {}, {}, nullptr, 18},

      // The statistics entries: two values of the menu manager.
      {"21 0,0 right", 0, 2, kRight, kChange, {M8(0, 0), MFloat(4, 0.0f)}, {M8(0, 1), MFloat(4, 150.0f)}, {kSave}},
      {"21 1,150 right", 0, 2, kRight, kChange, {M8(0, 1), MFloat(4, 150.0f)}, {MFloat(4, 30.0f)}, {kSave}},
      {"21 1,30 left", 0, 2, kLeft, kChange, {M8(0, 1), MFloat(4, 30.0f)}, {M8(0, 0), MFloat(4, 0.0f)}, {kSave}},
      {"21 0,0 left", 0, 7, kLeft, kChange, {M8(0, 0), MFloat(4, 0.0f)}, {MFloat(4, 150.0f)}, {kSave}},
      {"21 0,150 left", 0, 0, kLeft, kChange, {M8(0, 0), MFloat(4, 150.0f)}, {MFloat(4, 30.0f)}, {kSave}},
      {"21 0,30 right", 0, 0, kRight, kChange, {M8(0, 0), MFloat(4, 30.0f)}, {M8(0, 1), MFloat(4, 0.0f)}, {kSave}},
      {"21 1,0 right", 0, 1, kRight, kChange, {M8(0, 7), MFloat(4, 0.0f)}, {MFloat(4, 150.0f)}, {kSave}},
      {"21 1,77 right", 0, 1, kRight, kChange, {M8(0, 1), MFloat(4, 77.0f)}, {}, {kSave}},
      {"21 0,77 left", 0, 1, kLeft, kChange, {M8(0, 0), MFloat(4, 77.0f)}, {}, {kSave}},
      {"21 0,0 without a direction", 0, 1, kNeither, kChange, {M8(0, 0), MFloat(4, 0.0f)},
       {M8(0, 1), MFloat(4, 150.0f)}, {kSave}},

      // Audio.
      {"30 bass on", 3, 2, kRight, kChange, {M8(0x51, 0)}, {M8(0x51, 1)},
       {Call("AudioBasSettingApply", Hex{kAudioEngine}, 1), kSave}},
      {"30 bass off", 3, 2, kLeft, kChange, {M8(0x51, 9)}, {M8(0x51, 0)},
       {Call("AudioBasSettingApply", Hex{kAudioEngine}, 0), kSave}},
      {"31 off", 3, 3, kRight, kChange, {M8(0x4D, 1)}, {M8(0x4D, 0)},
       {Call("AudioArtSettingApply", Hex{kAudioEngine}, 0), kSave}},
      {"31 on", 3, 3, kLeft, kChange, {M8(0x4D, 0)}, {M8(0x4D, 1)},
       {Call("AudioArtSettingApply", Hex{kAudioEngine}, 1), kSave}},
      {"32 radio right", 3, 5, kRight, kChange, {}, {}, {Call("MenuRadioStationStep", Hex{kMenu}, 1), kSave}},
      {"32 radio left", 3, 5, kLeft, kChange, {}, {}, {Call("MenuRadioStationStep", Hex{kMenu}, -1), kSave}},

      // Three-way and three-step settings.
      {"34 2 right", 33, 0, kRight, kChange, {M32(0x24, 2)}, {M32(0x24, 0)}, {kSave}, nullptr, 34},
      {"34 1 right", 33, 0, kRight, kChange, {M32(0x24, 1)}, {M32(0x24, 2)}, {kSave}, nullptr, 34},
      {"34 0 without a direction", 33, 0, kNeither, kChange, {M32(0x24, 0)}, {M32(0x24, 1)}, {kSave}, nullptr, 34},
      {"34 0 left", 33, 0, kLeft, kChange, {M32(0x24, 0)}, {M32(0x24, 2)}, {kSave}, nullptr, 34},
      {"34 2 left", 33, 0, kLeft, kChange, {M32(0x24, 2)}, {M32(0x24, 1)}, {kSave}, nullptr, 34},
      {"63 2 right", 26, 1, kRight, kChange, {M8(0xB0, 2)}, {M8(0xB0, 0)}, {kSave}},
      {"63 0 right", 26, 1, kRight, kChange, {M8(0xB0, 0)}, {M8(0xB0, 1)}, {kSave}},
      {"63 0 left", 26, 1, kLeft, kChange, {M8(0xB0, 0)}, {M8(0xB0, 2)}, {kSave}},
      {"63 1 left", 26, 1, kLeft, kChange, {M8(0xB0, 1)}, {M8(0xB0, 0)}, {kSave}},
      {"63 -1 right", 26, 1, kRight, kChange, {M8(0xB0, 0xFF)}, {M8(0xB0, 0)}, {kSave}},

      // Languages 0..4: only a different one is applied and saved.
      {"37 English", 28, 0, kRight, kConfirm, {M8(0x84, 3), M8(0xEB, 0)}, {M8(0x84, 0), M8(0xEB, 1)},
       {Call("MenuLanguageApply", Hex{kMenu}, 0), kSave}},
      {"38 French", 28, 1, kRight, kConfirm, {M8(0x84, 3), M8(0xEB, 0)}, {M8(0x84, 1), M8(0xEB, 1)},
       {Call("MenuLanguageApply", Hex{kMenu}, 0), kSave}},
      {"39 German", 28, 2, kRight, kConfirm, {M8(0x84, 3), M8(0xEB, 0)}, {M8(0x84, 2), M8(0xEB, 1)},
       {Call("MenuLanguageApply", Hex{kMenu}, 0), kSave}},
      {"41 Spanish", 28, 4, kRight, kConfirm, {M8(0x84, 3), M8(0xEB, 0)}, {M8(0x84, 4), M8(0xEB, 1)},
       {Call("MenuLanguageApply", Hex{kMenu}, 0), kSave}},
      {"40 Italian again", 28, 3, kRight, kConfirm, {M8(0x84, 3), M8(0xEB, 0)}, {}, {}},

      // Effects quality: four steps, a quality above 3 left alone.
      {"42 3 right", 4, 1, kRight, kChange, {}, {}, {kFxGet, FxSet(0), kSave}, [] { SetFxQuality(3); }},
      {"42 1 right", 4, 1, kRight, kChange, {}, {}, {kFxGet, FxSet(2), kSave}, [] { SetFxQuality(1); }},
      {"42 0 left", 4, 1, kLeft, kChange, {}, {}, {kFxGet, FxSet(3), kSave}, [] { SetFxQuality(0); }},
      {"42 2 left", 4, 1, kLeft, kChange, {}, {}, {kFxGet, FxSet(1), kSave}, [] { SetFxQuality(2); }},
      {"42 0 without a direction", 4, 1, kNeither, kChange, {}, {}, {kFxGet, FxSet(1), kSave},
       [] { SetFxQuality(0); }},
      {"42 4 right", 4, 1, kRight, kChange, {}, {}, {kFxGet, kSave}, [] { SetFxQuality(4); }},
      {"42 7 left", 4, 1, kLeft, kChange, {}, {}, {kFxGet, kSave}, [] { SetFxQuality(7); }},

      // Anti-aliasing: chosen among 1 up to the device maximum capped at 4,
      // applied on confirmation only when it differs.
      {"44 4 right, maximum 8", 4, 5, kRight, kChange, {M32(0xCC, 4), M32(0xC8, 1)}, {M32(0xCC, 1)},
       {kMultisampleMax}, [] { SetMultisampleMax(8); }},
      {"44 3 right, maximum 8", 4, 5, kRight, kChange, {M32(0xCC, 3), M32(0xC8, 1)}, {M32(0xCC, 4)},
       {kMultisampleMax}, [] { SetMultisampleMax(8); }},
      {"44 1 right, maximum 8", 4, 5, kRight, kChangeHigh, {M32(0xCC, 1), M32(0xC8, 1)}, {M32(0xCC, 2)},
       {kMultisampleMax}, [] { SetMultisampleMax(8); }},
      {"44 1 left, maximum 8", 4, 5, kLeft, kChange, {M32(0xCC, 1), M32(0xC8, 1)}, {M32(0xCC, 4)},
       {kMultisampleMax}, [] { SetMultisampleMax(8); }},
      {"44 3 left, maximum 3", 4, 5, kLeft, kChange, {M32(0xCC, 3), M32(0xC8, 1)}, {M32(0xCC, 2)},
       {kMultisampleMax}, [] { SetMultisampleMax(3); }},
      {"44 2 without a direction", 4, 5, kNeither, kChange, {M32(0xCC, 2), M32(0xC8, 1)}, {M32(0xCC, 1)},
       {kMultisampleMax}, [] { SetMultisampleMax(4); }},
      {"44 1 right, maximum 1", 4, 5, kRight, kChange, {M32(0xCC, 1), M32(0xC8, 1)}, {}, {kMultisampleMax},
       [] { SetMultisampleMax(1); }},
      {"44 1 left, maximum 1", 4, 5, kLeft, kChange, {M32(0xCC, 1), M32(0xC8, 1)}, {}, {kMultisampleMax},
       [] { SetMultisampleMax(1); }},
      {"44 confirm a new level", 4, 5, kNeither, kConfirm, {M32(0xCC, 3), M32(0xC8, 1), M32(0xD4, 6)},
       {M32(0xC8, 3)}, {Call("MultisampleSet", 3), Call("VideoModeSet", 6), kSave}},
      {"44 confirm the applied level", 4, 5, kRight, kConfirm, {M32(0xCC, 2), M32(0xC8, 2), M32(0xD4, 6)}, {}, {}},

      // Action 45 (no entry has it): 0xF0 points at the key code at 0x38.
      {"45", 4, 5, kRight, kConfirm,
       {M8(0x38, 0xF0), M8(0x1B14, 0), M16(0x1B08, 0), M32(0x1B0C, 0), M32(0xF0, 0)},
       {M8(0x1B14, 1), M16(0x1B08, 0x0101), M32(0x1B0C, 5), M32(0xF0, kMenu + 0x38)}, {}, nullptr, 45},

      // Quit, back.
      {"53 quit", 35, 2, kRight, kConfirm, {}, {}, {Switch(43)}},
      {"55 back", 35, 1, kRight, kConfirm, {}, {}, {Switch(-2)}},

      // Video modes: chosen among the usable ones, applied on confirmation.
      {"56 right skips to the next usable", 4, 2, kRight, kChange, {M32(0xD8, 0), M32(0xD4, 0)}, {M32(0xD8, 2)},
       {kModeList, kModeCount}, [] { Modes({true, false, true, true, false}); }},
      {"56 right wraps past the end", 4, 2, kRight, kChange, {M32(0xD8, 3), M32(0xD4, 0)}, {M32(0xD8, 0)},
       {kModeList, kModeCount}, [] { Modes({true, false, true, true, false}); }},
      {"56 left wraps past the start", 4, 2, kLeft, kChange, {M32(0xD8, 0), M32(0xD4, 0)}, {M32(0xD8, 3)},
       {kModeList, kModeCount}, [] { Modes({true, false, true, true, false}); }},
      {"56 left skips to the previous usable", 4, 2, kLeft, kChange, {M32(0xD8, 2), M32(0xD4, 2)}, {M32(0xD8, 0)},
       {kModeList, kModeCount}, [] { Modes({true, false, true, true, false}); }},
      {"56 without a direction goes left", 4, 2, kNeither, kChangeHigh, {M32(0xD8, 3), M32(0xD4, 0)},
       {M32(0xD8, 2)}, {kModeList, kModeCount}, [] { Modes({true, false, true, true, false}); }},
      {"56 the only usable mode is the chosen one", 4, 2, kRight, kChange, {M32(0xD8, 1), M32(0xD4, 0)}, {},
       {kModeList, kModeCount}, [] { Modes({false, true, false}); }},
      {"56 confirm a new mode", 4, 2, kRight, kConfirm, {M32(0xD8, 2), M32(0xD4, 0), M8(0xB8, 0)},
       {M32(0xD4, 2), M8(0xB8, 1)}, {Call("VideoModeSet", 2), kSave}},
      {"56 confirm the applied mode", 4, 2, kRight, kConfirm, {M32(0xD8, 2), M32(0xD4, 2), M8(0xB8, 0)}, {}, {}},

      // Defaults of the page that entry 2 targets.
      {"57 display defaults", 23, 2, kRight, kConfirm, {}, {},
       {Call("MenuDefaultsRestore", Hex{kMenu}, 4), kSave, Switch(4)}},
      {"57 audio defaults", 24, 2, kRight, kConfirm, {}, {},
       {Call("MenuDefaultsRestore", Hex{kMenu}, 3), kSave, Switch(3)}},
      {"57 controller defaults", 25, 2, kRight, kConfirm, {}, {},
       {Call("MenuDefaultsRestore", Hex{kMenu}, 36), Call("ControllerDefaultsRestore", Hex{kControlsManager}), kSave,
        Switch(36)}},

      // Controller mode and the mouse options of mode 0.
      {"58 from 1", 36, 0, kRight, kChange, {M8(0xD0, 1), G8(kControllerModeFlag, 0x55)},
       {M8(0xD0, 0), G8(kControllerModeFlag, 1)}, {kSave}},
      {"58 from 0", 36, 0, kLeft, kChange, {M8(0xD0, 0), G8(kControllerModeFlag, 0x55)},
       {M8(0xD0, 1), G8(kControllerModeFlag, 0)}, {kSave}},
      {"58 from 5", 36, 0, kRight, kChange, {M8(0xD0, 5), G8(kControllerModeFlag, 0x55)},
       {M8(0xD0, 1), G8(kControllerModeFlag, 0)}, {kSave}},
      {"59 in mode 1", 39, 2, kRight, kChange, {M8(0xD0, 1), G8(kMouseOptionFlagMst, 0)}, {}, {}},
      {"60 in mode 1", 39, 3, kRight, kChange, {M8(0xD0, 1), G8(kMouseOptionFlagMfl, 0)}, {}, {}},

      {"100 does nothing", 44, 3, kRight, kConfirm, {}, {}, {}},
  };

  // On/off settings.
  AddToggle(c, "23", 33, 0, M8(0x31, 0), false, 23);
  // From here on the toggles use the entry the table already holds, unless an action code ends the
  // line. The 0 in the flag is a placeholder that AddToggle replaces.
  AddToggle(c, "24 frame limiter", 44, 1, M8(0x4C, 0), true);
  AddToggle(c, "25 subtitles", 4, 6, M8(0x44, 0), true);
  AddToggle(c, "26 widescreen", 4, 4, M8(0x4B, 0), true);
  // No entry of the table is used for this code, so 33 is written into entry 0 of page 33 for the
  // length of the case.
  AddToggle(c, "33", 33, 0, M8(0x4A, 0), true, 33);
  AddToggle(c, "35 HUD", 44, 0, M8(0x21, 0), true);
  // This flag is a global outside the menu manager, hence G8 with its address instead of an
  // offset.
  AddToggle(c, "46 mouse vertical", 39, 1, G8(kMouseVerticalFlag, 0), true);
  // Page 40's entries in their order: actions 47, 48, 51, 49, 50, 52.
  AddToggle(c, "47", 40, 0, M8(0xB1, 0), true);
  AddToggle(c, "48", 40, 1, M8(0xB2, 0), true);
  // The third entry belongs to 0xB5, while the next two go back to 0xB3 and 0xB4. An offset
  // computed from the entry number would fail here.
  AddToggle(c, "51", 40, 2, M8(0xB5, 0), true);
  AddToggle(c, "49", 40, 3, M8(0xB3, 0), true);
  AddToggle(c, "50", 40, 4, M8(0xB4, 0), true);
  AddToggle(c, "52", 40, 5, M8(0xB6, 0), true);
  AddToggle(c, "64", 26, 2, M8(0xC5, 0), true);
  AddToggle(c, "65", 44, 2, M8(0xE8, 0), true);
  // The mode byte has to be set to 0 for this toggle: FreshState's pattern would leave 0xEA at
  // 0xD0 (0x5A + 13 * 0xD0, low byte). The rows for mode 1 above expect no change and no save. The
  // -1 keeps the table's action and is there to reach the last parameter.
  AddToggle(c, "59 in mode 0", 39, 2, G8(kMouseOptionFlagMst, 0), true, -1, {M8(0xD0, 0)});
  AddToggle(c, "60 in mode 0", 39, 3, G8(kMouseOptionFlagMfl, 0), true, -1, {M8(0xD0, 0)});

  // Nothing at all: text rows, sliders, empty entries and codes without an
  // action; a page or entry outside the table.
  const struct {
    // First part of the case name; the loop below appends how the entry is used.
    const char* name;
    // An action of -1 leaves the table alone. The other rows write their code into entry 0 of page
    // 33, which shows that the code itself does nothing, whatever the entry.
    int page, entry, action;
  } nothing[] = {
      {"1 text row", 6, 0, -1},         {"27 brightness slider", 4, 0, -1}, {"28 music slider", 3, 0, -1},
      {"29 effects slider", 3, 1, -1},  {"61 slider", 4, 3, -1},            {"62 slider", 39, 0, -1},
      {"empty entry", 2, 0, -1},        {"empty entry 11", 44, 11, -1},     {"page 42", 42, 0, -1},
      {"16", 33, 0, 16},                {"17", 33, 0, 17},                  {"19", 33, 0, 19},
      {"20", 33, 0, 20},                {"22", 33, 0, 22},                  {"36", 33, 0, 36},
      {"43", 33, 0, 43},                {"66", 33, 0, 66},                  {"99", 33, 0, 99},
      {"255", 33, 0, 255},              {"page 45", 45, 0, -1},             {"page 200", 200, 1, -1},
      {"page 255", 255, 1, -1},         {"entry 12", 33, 12, -1},           {"entry -1", 33, -1, -1},
      {"entry 0x100", 33, 0x100, -1},   {"entry 0x80000000", 33, INT32_MIN, -1},
  };
  // Four cases per row, from two accept values and two directions. The empty lists mean that no
  // watched byte may change and no game routine may be called.
  for (const auto& row : nothing) {
    for (std::uint32_t accept : {kChange, kConfirm}) {
      for (std::uint32_t direction : {kRight, kLeft}) {
        c.push_back({std::string(row.name) + (accept ? " confirmed" : " changed") + (direction == kLeft ? " left" : ""),
                     row.page, row.entry, direction, accept, {}, {}, {}, nullptr, row.action});
      }
    }
  }
  return c;
}

// ---- The fixture ------------------------------------------------------------------------------

class MenuActionTest : public GameTest {
 protected:
  // The symbol lookups come after LoadQuillon, because they need the loaded module. If one is
  // missing, the assertion ends SetUp and the test body is not run, so no address is computed from
  // 0. Addresses are kept in 32 bits, which requires the module's data to lie below 4 GB.
  void SetUp() override {
    GameTest::SetUp();
    WriteSettings(MenuSwitches(true, true));
    LoadQuillon();
    StartGame();
    // Four bytes are reserved, but just the first is the flag that gets cleared and compared. Its
    // address is passed to the routine with the call.
    goBack_ = game().Allocate(4);
    slotStates_ = static_cast<std::uint32_t>(plugin().Symbol("frontend::SaveSlotStatus"));
    table_ = static_cast<std::uint32_t>(plugin().Symbol("frontend::MenuPageTable"));
    ASSERT_NE(slotStates_, 0u);
    ASSERT_NE(table_, 0u);
  }

  // Turns the three kinds of offset into one absolute address, so Write and Apply need not know
  // where a field lives. Slot state 3, for example, is at slotStates_ + 12.
  std::uint32_t AddressOf(const Field& field) const {
    switch (field.at) {
      case At::Menu:
        return kMenu + field.offset;
      case At::Global:
        return field.offset;
      case At::SlotState:
        return slotStates_ + 4 * field.offset;
      case At::GoBack:
        return goBack_;
    }
    // Reached for none of the four kinds; it is there because the function has to return a value
    // after the switch.
    return 0;
  }

  // Stores the value lowest byte first. M32(0x90, 1234) is 0x000004D2 and puts D2, 04, 00, 00 at
  // 0x90 to 0x93.
  void Write(const Field& field) {
    const std::uint32_t address = AddressOf(field);
    for (int i = 0; i < field.size; ++i) {
      const auto byte = static_cast<std::uint8_t>(field.value >> (8 * i));
      // The slot states are a variable of the loaded module and not game memory, so they are
      // written through a plain pointer instead of through game().
      if (field.at == At::SlotState) {
        reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(address))[i] = byte;
      } else {
        game().Set<std::uint8_t>(address + static_cast<std::uint32_t>(i), byte);
      }
    }
  }

  // The game's state: a pattern over the menu manager, odd values in the
  // globals, the slot states zero, the go-back flag clear.
  void FreshState() {
    // Because 13 is odd, the low byte takes 256 different values before it repeats: 0x5A, 0x67,
    // 0x74 and so on. Neighbouring bytes therefore differ, and a write of the wrong width or at a
    // nearby offset tends to show.
    std::vector<std::uint8_t> pattern(kMenuManagerSize);
    for (std::uint32_t i = 0; i < kMenuManagerSize; ++i) pattern[i] = static_cast<std::uint8_t>(0x5A + 13 * i);
    game().Write(kMenu, pattern.data(), pattern.size());
    // 0xA7 is neither 0 nor 1, so a toggle that wrongly writes one of the globals is seen
    // whichever value it stores.
    for (std::uint32_t global : kMenuGlobals) game().Set<std::uint8_t>(global, 0xA7);
    // Ten elements of 4 bytes are the 40 bytes that Regions watches. State 0 is what the load and
    // delete cases treat as a used slot.
    for (std::uint32_t element = 0; element < 10; ++element) Write(SlotState(element, 0));
    Write(GoBack(0));
  }

  // Every byte an action may write: the menu manager, the globals, the slot
  // states and the go-back flag, one region after another.
  struct Region {
    // First byte of the region, as an absolute address.
    std::uint32_t address;
    std::uint32_t size;
  };
  // The order of this list is the layout of a snapshot: the menu manager's bytes come first, the
  // slot states start at index kMenuManagerSize, and the go-back flag follows 40 bytes later.
  // Snapshot, IndexOf and AddressAt all walk this one list, so a new region needs adding here
  // alone.
  std::vector<Region> Regions() const {
    std::vector<Region> regions = {{kMenu, kMenuManagerSize}, {slotStates_, 40}, {goBack_, 1}};
    for (std::uint32_t global : kMenuGlobals) regions.push_back({global, 1});
    return regions;
  }

  std::vector<std::uint8_t> Snapshot() const {
    std::vector<std::uint8_t> bytes;
    for (const Region& region : Regions()) {
      // Game memory is read by its address just like the module's, since both lie in the test's
      // own process.
      const auto* begin = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(region.address));
      bytes.insert(bytes.end(), begin, begin + region.size);
    }
    return bytes;
  }

  // Where a watched address sits in a snapshot, and back.
  std::size_t IndexOf(std::uint32_t address) const {
    // Sums the sizes of the regions passed over, then adds the distance into the region that holds
    // the address. The end of a region is exclusive.
    std::size_t index = 0;
    for (const Region& region : Regions()) {
      if (address >= region.address && address < region.address + region.size) return index + (address - region.address);
      index += region.size;
    }
    // A field that no region covers fails the test here. The 0 returned just lets the run
    // continue.
    ADD_FAILURE() << "0x" << std::hex << address << " is not watched";
    return 0;
  }
  // Inverse of IndexOf: takes the size of each region passed over from the index until the rest
  // fits, which turns a differing byte back into an address for the message.
  std::uint32_t AddressAt(std::size_t index) const {
    for (const Region& region : Regions()) {
      if (index < region.size) return region.address + static_cast<std::uint32_t>(index);
      index -= region.size;
    }
    return 0;
  }

  // Does to a snapshot what Write does to memory, with the same byte order. Just the first byte is
  // looked up, so a field must lie wholly inside one region.
  void Apply(std::vector<std::uint8_t>& snapshot, const Field& field) const {
    const std::size_t index = IndexOf(AddressOf(field));
    for (int i = 0; i < field.size; ++i) {
      snapshot[index + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(field.value >> (8 * i));
    }
  }

  // Returns one line per differing byte, so that a failed comparison with an empty list prints the
  // addresses and values. Both snapshots must have the same length, which holds as long as they
  // come from the same Regions.
  std::vector<std::string> Differences(const std::vector<std::uint8_t>& expected,
                                       const std::vector<std::uint8_t>& actual) const {
    std::vector<std::string> differences;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (expected[i] == actual[i]) continue;
      std::ostringstream text;
      // The conversion to int makes the stream print a number; a uint8_t would come out as a
      // character.
      text << std::hex << "0x" << AddressAt(i) << ": expected 0x" << int{expected[i]} << ", found 0x"
           << int{actual[i]};
      differences.push_back(text.str());
    }
    return differences;
  }

  // Runs one case through one call site. The state is prepared, a snapshot is changed as the case
  // expects, the routine is called, and the log and a second snapshot are compared. The menu state
  // is left as the call made it, which the redefinition test relies on; patched table bytes are
  // put back.
  void Run(const ActionCase& c, std::uint32_t site, std::uint32_t ecx = kMenu) {
    FreshState();
    // Page and entry lie inside the menu manager, so they are written after the pattern, which
    // would overwrite them. The given fields come later still.
    game().Set<std::uint8_t>(kMenu + kPage, static_cast<std::uint8_t>(c.page));
    game().Set<std::int32_t>(kMenu + kEntry, c.entry);
    for (const Field& field : c.given) Write(field);
    if (c.device) c.device();
    // Address of the entry's action byte. A page takes 226 bytes: 10 and then twelve entries of
    // 18. Page 4, entry 2 is at 904 + 10 + 36 = 950. The sum is unsigned and wraps, so entry
    // 0x80000000 lands on entry 0 (18 times it is 0 in 32 bits), and entry 12 lands on the first
    // byte of the next page.
    auto* action = reinterpret_cast<std::uint8_t*>(
        static_cast<std::uintptr_t>(table_ + 226 * static_cast<std::uint32_t>(c.page) + 10 +
                                    18 * static_cast<std::uint32_t>(c.entry)));
    std::uint8_t original = 0;
    // The table is shared by the cases, so the byte replaced here is kept and put back after the
    // comparison.
    if (c.action >= 0) {
      original = *action;
      *action = static_cast<std::uint8_t>(c.action);
    }
    // Outside the table: where a lookup without range checks would find the
    // entry, a bait that opens page 7, if that is writable memory of the
    // module, so that such a lookup would show.
    const bool outside = c.page < 0 || c.page >= 45 || c.entry < 0 || c.entry >= 12;
    // Both bytes must be writable: the action code and, 10 bytes further, the page it opens. For
    // entries just outside a page these can be bytes of a neighbouring page.
    const bool baited = outside && Writable(action) && Writable(action + 10);
    std::uint8_t bait[2] = {0, 0};
    if (baited) {
      // Action 5 opens the entry's target page, so a lookup that reached the bait would log a
      // switch to page 7, where the case expects no call.
      bait[0] = std::exchange(action[0], std::uint8_t{5});
      bait[1] = std::exchange(action[10], std::uint8_t{7});
    }

    // Taken after the state, the action code and the bait are in place, so that differences found
    // later come from the call alone.
    std::vector<std::uint8_t> expected = Snapshot();
    for (const Field& field : c.changes) Apply(expected, field);
    // Drops what the preparation logged; the comparison below covers the routine's own calls,
    // including their order and number.
    log().Clear();
    RunMenuActionCall(site, c.direction, goBack_, c.accept, ecx);
    EXPECT_EQ(log().all(), c.calls);
    EXPECT_EQ(Differences(expected, Snapshot()), std::vector<std::string>{});
    if (c.action >= 0) *action = original;
    // Without this, later cases could read the bait as a real entry, since it may lie inside the
    // table.
    if (baited) {
      action[0] = bait[0];
      action[10] = bait[1];
    }
    if (outside) baits_ += baited ? 1 : 0;
  }

  // Tells whether the bait may be written at an address. Addresses outside the module are refused
  // first, so memory belonging to something else is left alone.
  bool Writable(const std::uint8_t* address) {
    if (!plugin().Contains(reinterpret_cast<std::uintptr_t>(address))) return false;
#if defined(QUILLON_PORTABLE_HOST)
    return plugin().Writable(reinterpret_cast<std::uintptr_t>(address));
#else
    MEMORY_BASIC_INFORMATION region;
    // VirtualQuery returns the number of bytes it filled in, and 0 on failure; a short answer
    // counts as not writable.
    if (VirtualQuery(address, &region, sizeof region) != sizeof region) return false;
    // Copy-on-write pages count as writable: a module's data pages can have that protection until
    // they are first written.
    return (region.Protect & (PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE)) != 0;
#endif
  }

  int baits_ = 0;  // cases outside the table whose lookup was baited

  // Address of the go-back flag; 0 until SetUp has allocated it.
  std::uint32_t goBack_ = 0;
  // Address of the module's ten save slot states, 4 bytes per element.
  std::uint32_t slotStates_ = 0;
  // Address of the module's page table, 45 pages of 226 bytes.
  std::uint32_t table_ = 0;
};

// Both call sites must give the same result for a case, so the expectations are written once and
// the trace tells which call failed.
TEST_F(MenuActionTest, EveryActionThroughBothCalls) {
  for (const ActionCase& c : Cases()) {
    for (std::uint32_t site : {kMenuActionChooseSite, kMenuActionChangeSite}) {
      SCOPED_TRACE(c.name + (site == kMenuActionChooseSite ? " (choose call)" : " (change call)"));
      Run(c, site);
    }
  }
  // Most of the lookups outside the table land in the module's data. On the
  // portable host some land in the red zones between its globals instead,
  // where AddressSanitizer stands in for the bait.
#if defined(QUILLON_PORTABLE_HOST)
  EXPECT_GE(baits_, 24);
#else
  // Guards against a run in which few baits were placed and the range checks went untested. Seven
  // rows lie outside the table and run 8 times each (two accepts, two directions, two calls), 56
  // runs in all. As a row's address is the same in its 8 runs, 30 takes at least four of the seven
  // rows.
  EXPECT_GE(baits_, 30);
#endif
}

// The game passes the menu manager in ECX; the routine uses its fixed
// address whatever ECX holds.
TEST_F(MenuActionTest, ReadsTheMenuManagerAtItsAddress) {
  // An ordinary toggle with known results: if the routine used ECX as the base, the byte at 0x4C
  // would not change as expected.
  const ActionCase c = {"24 with another ECX", 44, 1, kRight, kChange, {M8(0x4C, 0)}, {M8(0x4C, 1)}, {kSave}};
  Run(c, kMenuActionChooseSite, 0xDEAD0000);
}

// Action 45 starts the redefinition of a control: the game's menu input then
// writes the pressed key where the pointer at 0xF0 leads, the key code at 0x38.
TEST_F(MenuActionTest, RedefiningAControlLeadsThePressedKeyToTheMenuManager) {
  // Reuses the row from Cases, found by its exact name. Run resets the state at its start and not
  // at its end, so the pointer that the action wrote at 0xF0 is still in place for the key press
  // below.
  for (const ActionCase& c : Cases()) {
    if (c.name == "45") Run(c, kMenuActionChooseSite);
  }
  RedefinedKeyPressed(0x2A);
  // Reads 32 bits on purpose. The pattern left 0x3F at 0x39, so the value equals 0x2A only if the
  // key was stored over all four bytes.
  EXPECT_EQ(game().Read<std::int32_t>(kMenu + 0x38), 0x2A);
}

// A mode list without a usable mode, an empty or negative count and no list
// at all leave the chosen mode; a chosen mode outside the list starts again
// at the beginning (right) or the end (left).
TEST_F(MenuActionTest, VideoModeSearchEndsWithoutAUsableMode) {
  // With the modes {no, yes, yes, no}, a chosen index of 9 gives 1 to the right, the first usable
  // from the start, and 2 to the left, the first usable from the end. 0xFFFFFFFB is -5 and behaves
  // alike. The largest and smallest 32-bit indexes are included because stepping them by one would
  // overflow before a range check could help.
  const std::vector<ActionCase> cases = {
      {"no usable mode, right", 4, 2, kRight, kChange, {M32(0xD8, 1), M32(0xD4, 0)}, {}, {kModeList, kModeCount},
       [] { Modes({false, false, false}); }},
      {"no usable mode, left", 4, 2, kLeft, kChange, {M32(0xD8, 1), M32(0xD4, 0)}, {}, {kModeList, kModeCount},
       [] { Modes({false, false, false}); }},
      {"no modes", 4, 2, kRight, kChange, {M32(0xD8, 1), M32(0xD4, 0)}, {}, {kModeList, kModeCount},
       [] { SetVideoModes(MakeVideoModeList({true}), 0); }},
      {"a negative count", 4, 2, kLeft, kChange, {M32(0xD8, 1), M32(0xD4, 0)}, {}, {kModeList, kModeCount},
       [] { SetVideoModes(MakeVideoModeList({true}), -3); }},
      {"no list", 4, 2, kRight, kChange, {M32(0xD8, 1), M32(0xD4, 0)}, {}, {kModeList, kModeCount},
       [] { SetVideoModes(0, 4); }},
      {"chosen beyond the list, right", 4, 2, kRight, kChange, {M32(0xD8, 9), M32(0xD4, 0)}, {M32(0xD8, 1)},
       {kModeList, kModeCount}, [] { Modes({false, true, true, false}); }},
      {"chosen beyond the list, left", 4, 2, kLeft, kChange, {M32(0xD8, 9), M32(0xD4, 0)}, {M32(0xD8, 2)},
       {kModeList, kModeCount}, [] { Modes({false, true, true, false}); }},
      {"chosen below the list, right", 4, 2, kRight, kChange, {M32(0xD8, 0xFFFFFFFB), M32(0xD4, 0)},
       {M32(0xD8, 1)}, {kModeList, kModeCount}, [] { Modes({false, true, true, false}); }},
      {"chosen below the list, left", 4, 2, kLeft, kChange, {M32(0xD8, 0xFFFFFFFB), M32(0xD4, 0)},
       {M32(0xD8, 2)}, {kModeList, kModeCount}, [] { Modes({false, true, true, false}); }},
      {"the largest index, right", 4, 2, kRight, kChange, {M32(0xD8, 0x7FFFFFFF), M32(0xD4, 0)}, {M32(0xD8, 1)},
       {kModeList, kModeCount}, [] { Modes({false, true, true, false}); }},
      {"the smallest index, left", 4, 2, kLeft, kChange, {M32(0xD8, 0x80000000), M32(0xD4, 0)}, {M32(0xD8, 2)},
       {kModeList, kModeCount}, [] { Modes({false, true, true, false}); }},
  };
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // One call site is enough here, as the test above compares both for the ordinary searches.
    Run(c, kMenuActionChangeSite);
  }
}

}  // namespace
}  // namespace testbed
