// The plug-in's own menu page table, in the game's layout: the game's menu
// code reads it through redirected addresses, the plug-in's menu drawing and
// actions read it directly. Built while the module loads; never changed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace frontend {

constexpr int kMenuPageCount = 45;
constexpr int kMenuEntryCount = 12;
constexpr std::size_t kTextKeySize = 8;

struct MenuEntry {
  std::int8_t action;       // 0; 1 = a text row
  char key[kTextKeySize];   // 1; text key of the label; empty: no entry
  std::int8_t type;         // 9
  std::int8_t targetPage;   // 10; opened by actions 3, 4 and 5
  std::uint8_t zero11;      // 11
  std::int16_t x;           // 12
  std::int16_t y;           // 14; layout units down from the screen centre
  std::int8_t align;        // 16
  std::uint8_t zero17;      // 17
};
static_assert(sizeof(MenuEntry) == 18 && offsetof(MenuEntry, key) == 1 && offsetof(MenuEntry, type) == 9 &&
                  offsetof(MenuEntry, targetPage) == 10 && offsetof(MenuEntry, x) == 12 &&
                  offsetof(MenuEntry, y) == 14 && offsetof(MenuEntry, align) == 16,
              "the game's menu entry layout");

struct MenuPage {
  char title[kTextKeySize];          // 0; all zero: no title
  std::int8_t previousPage;          // 8; -1: none
  std::int8_t parentEntry;           // 9
  MenuEntry entries[kMenuEntryCount];  // 10
};
static_assert(sizeof(MenuPage) == 226 && offsetof(MenuPage, previousPage) == 8 &&
                  offsetof(MenuPage, parentEntry) == 9 && offsetof(MenuPage, entries) == 10,
              "the game's menu page layout");

extern MenuPage MenuPageTable[kMenuPageCount];
static_assert(sizeof MenuPageTable == 45 * 226, "no gaps between the pages");

// The pages the menu's drawing and actions treat by number.
constexpr int kStatsPage = 0;
constexpr int kBriefPage = 2;
constexpr int kAudioPage = 3;
constexpr int kMapPage = 5;
constexpr int kNewGameQuestionPage = 6;
constexpr int kNewGamePage = 7;
constexpr int kMissionPackStartPage = 8;
constexpr int kLoadGamePage = 9;
constexpr int kDeleteGamePage = 10;
constexpr int kLoadQuestionPage = 11;
constexpr int kDeleteQuestionPage = 12;
constexpr int kSaveGamePage = 16;
constexpr int kSaveQuestionPage = 17;
constexpr int kLanguagePage = 28;
constexpr int kOptionsPage = 33;
constexpr int kMainMenuPage = 34;
constexpr int kQuitQuestionPage = 35;
constexpr int kControlsPage = 36;
constexpr int kControlRedefinitionPage = 38;
constexpr int kMouseSettingsPage = 39;
constexpr int kJoypadSettingsPage = 40;
constexpr int kGameMenuPage = 42;
constexpr int kQuitPage = 43;
// Not a page: what the game's page switch takes for the page before.
constexpr int kPreviousPage = -2;

// The states of the save slots, written only by the game: element e (1..8)
// is the state of save slot e - 1 (0 used, 1 empty, 2 damaged).
constexpr int kSaveSlotStatusCount = 10;
extern std::int32_t SaveSlotStatus[kSaveSlotStatusCount];

constexpr std::int32_t kSlotUsed = 0;
constexpr std::int32_t kSlotEmpty = 1;
constexpr std::int32_t kSlotDamaged = 2;
constexpr std::int32_t kSlotUnknown = -1;

// Element `element` of SaveSlotStatus; kSlotUnknown (neither used, empty nor
// damaged) for an element the array does not have.
inline std::int32_t SaveSlotState(int element) {
  if (element < 0 || element >= kSaveSlotStatusCount) return kSlotUnknown;
  return SaveSlotStatus[element];
}

}  // namespace frontend
