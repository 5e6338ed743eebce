#include "frontend/menu_actions.h"

#include "frontend/menu_page_table.h"
#include "host/audio.h"
#include "host/menu_manager.h"
#include "host/players.h"
#include "host/video.h"

namespace frontend {
namespace {

using host::MenuManagerRecord;

constexpr std::int32_t kMaxAntiAliasing = 4;
// The mission pack page: entries 2 to 11 show the packs.
constexpr std::int32_t kFirstPackEntry = 2;
static_assert(kMenuEntryCount - kFirstPackEntry == host::kMissionPacksShown, "a pack for every entry from 2 on");

void Toggle(std::uint8_t& flag) { flag = flag == 0 ? 1 : 0; }

// One step through 0, 1, 2 and round again; a value outside that range
// steps by the same rule (computed without overflow, stored in its own width).
template <typename Value>
Value StepOfThree(Value value, bool right) {
  const std::int64_t v = value;
  const std::int64_t next = right ? (v + 1 > 2 ? 0 : v + 1) : (v == 0 ? 2 : v - 1);
  return static_cast<Value>(next);
}

// x mod 4 in 0..3, also for a negative x.
std::int32_t ModFour(std::int32_t x) { return ((x % 4) + 4) % 4; }

// The selected entry of the current page, and how it was chosen.
struct Choice {
  MenuManagerRecord& menu;
  int page;
  std::int32_t entryIndex;
  const MenuEntry& entry;
  std::uint8_t action;
  std::int8_t direction;  // negative: left; positive: right
  std::uint8_t* goBack;   // the game's go-back flag
  bool accept;            // the choice is confirmed
  bool right() const { return direction >= 0; }
};

// Each kind of action carries out the action of the choice and says true,
// or says false when the action is not of its kind.

bool OpenPage(const Choice& c) {
  MenuManagerRecord& menu = c.menu;
  switch (c.action) {
    case 2:
      *c.goBack = 1;
      return true;
    case 3:
    case 4:
    case 5:
      host::MenuPageSwitch(&menu, c.entry.targetPage);
      return true;
    case 7:
      host::MenuPageSwitch(&menu, menu.controllerMode == 1 ? kJoypadSettingsPage : kMouseSettingsPage);
      return true;
    case 8:
    case 9:
      menu.byteB7 = c.action == 8 ? 0 : 1;
      host::MenuPageSwitch(&menu, kControlRedefinitionPage);
      menu.dword90 = 0;
      return true;
    case 53:  // quit: the next menu frame saves the settings and ends the game
      host::MenuPageSwitch(&menu, kQuitPage);
      return true;
    case 55:
      host::MenuPageSwitch(&menu, kPreviousPage);
      return true;
    default:
      return false;
  }
}

// New games, mission packs and the save slots to load, delete or write.
bool ChooseGameOrSlot(const Choice& c) {
  MenuManagerRecord& menu = c.menu;
  const bool slotEntry = c.entry.type >= 1 && c.entry.type <= 8;
  switch (c.action) {
    case 10:
      host::MenuNewGameChoose(&menu);
      return true;
    case 11:
      if (c.entryIndex < kFirstPackEntry) return true;  // no pack
      menu.chosenGame = menu.missionPacks[c.entryIndex - kFirstPackEntry].id;
      host::MenuPageSwitch(&menu, kMissionPackStartPage);
      return true;
    case 12:
      host::StartGameChoice() = menu.chosenGame;
      host::MenuGameStart(&menu);
      return true;
    case 13: {
      if (!slotEntry) return true;
      menu.chosenSaveSlot = static_cast<std::uint8_t>(c.entryIndex - 1);
      const std::int32_t state = SaveSlotState(c.entryIndex);
      if (c.page == kLoadGamePage && state != kSlotEmpty && state != kSlotDamaged) {
        host::MenuPageSwitch(&menu, kLoadQuestionPage);
      } else if (c.page == kDeleteGamePage && state != kSlotEmpty) {
        host::MenuPageSwitch(&menu, kDeleteQuestionPage);
      }
      return true;
    }
    case 14:
      host::StartGameChoice() = 0;
      host::MenuGameStart(&menu);
      menu.leaveMenu = 1;
      return true;
    case 18:
      if (!slotEntry) return true;
      menu.chosenSaveSlot = static_cast<std::uint8_t>(c.entryIndex - 1);
      host::MenuPageSwitch(&menu, kSaveQuestionPage);
      return true;
    default:
      return false;
  }
}

bool LeaveMenuOrShowNotice(const Choice& c) {
  switch (c.action) {
    case 6:
      c.menu.scanNotice = 1;
      return true;
    case 15:
    case 54:
      c.menu.leaveMenu = 1;
      return true;
    default:
      return false;
  }
}

// On/off settings: flipped, the audio ones applied, and saved (but 23).
bool ToggleSetting(const Choice& c) {
  MenuManagerRecord& menu = c.menu;
  switch (c.action) {
    case 23:
      Toggle(menu.toggle31);
      return true;
    case 24: Toggle(menu.frameLimiter); break;
    case 25: Toggle(menu.subtitles); break;
    case 26: Toggle(menu.widescreenOption); break;
    case 30:
      Toggle(menu.audioBas);
      host::AudioBasSettingApply(host::AudioEngine.get(), menu.audioBas);
      break;
    case 31:
      Toggle(menu.audioArt);
      host::AudioArtSettingApply(host::AudioEngine.get(), menu.audioArt);
      break;
    case 33: Toggle(menu.toggle4A); break;
    case 35: Toggle(menu.hudShown); break;
    case 46: Toggle(host::MouseVerticalFlag()); break;
    case 47: case 48: case 49: case 50: case 51: case 52:
      Toggle(menu.joypadFlags[c.action - 47]);
      break;
    case 59:
    case 60:
      if (menu.controllerMode != 0) return true;  // the mouse options of controller mode 0
      Toggle(c.action == 59 ? host::MouseOptionFlagMst() : host::MouseOptionFlagMfl());
      break;
    case 64: Toggle(menu.toggleC5); break;
    case 65: Toggle(menu.toggleE8); break;
    default:
      return false;
  }
  host::MenuSettingsSave(&menu);
  return true;
}

// The statistics page entries: a two-state value and a float of 0, 150 or 30.
void StatsStep(MenuManagerRecord& menu, bool right) {
  const float s = menu.statsValue;
  const float stepped = s == 0.0f ? 150.0f : s == 150.0f ? 30.0f : s;
  if (right) {
    if (menu.statsTwoState == 0) {
      menu.statsValue = s == 0.0f ? 150.0f : 0.0f;
      menu.statsTwoState = 1;
    } else {
      menu.statsValue = stepped;
    }
  } else {
    if (menu.statsTwoState != 0) {
      menu.statsValue = 0.0f;
      menu.statsTwoState = 0;
    } else {
      menu.statsValue = stepped;
    }
  }
}

// Multi-value settings stepped left or right, and saved.
bool StepSetting(const Choice& c) {
  MenuManagerRecord& menu = c.menu;
  switch (c.action) {
    case 21:
      StatsStep(menu, c.right());
      break;
    case 32:
      host::MenuRadioStationStep(&menu, c.direction);
      break;
    case 34:
      menu.radarMode = StepOfThree(menu.radarMode, c.right());
      break;
    case 42: {
      const std::int32_t quality = host::FxQualityGet(host::FxSettings.get());
      if (quality <= 3) host::FxQualitySet(host::FxSettings.get(), ModFour(c.right() ? quality + 1 : quality + 3));
      break;
    }
    case 63:
      menu.threeStep = StepOfThree(menu.threeStep, c.right());
      break;
    default:
      return false;
  }
  host::MenuSettingsSave(&menu);
  return true;
}

// Languages 0 to 4: only another one than the current is applied and saved.
bool ChooseLanguage(const Choice& c) {
  if (c.action < 37 || c.action > 41) return false;
  MenuManagerRecord& menu = c.menu;
  const auto language = static_cast<std::uint8_t>(c.action - 37);
  if (menu.language == language) return true;
  menu.language = language;
  menu.languageChanged = 1;
  host::MenuLanguageApply(&menu, 0);
  host::MenuSettingsSave(&menu);
  return true;
}

// The anti-aliasing level: chosen by left and right among 1 up to the
// device's maximum (at most 4), applied on confirmation.
void ChooseAntiAliasing(MenuManagerRecord& menu, std::int8_t direction, bool accept) {
  if (accept) {
    if (menu.chosenAntiAliasing == menu.appliedAntiAliasing) return;
    menu.appliedAntiAliasing = menu.chosenAntiAliasing;
    host::MultisampleSet(menu.chosenAntiAliasing);
    host::VideoModeSet(menu.appliedVideoMode);
    host::MenuSettingsSave(&menu);
    return;
  }
  std::int32_t highest = host::MultisampleMaxGet();
  if (highest > kMaxAntiAliasing) highest = kMaxAntiAliasing;
  const std::int32_t c = menu.chosenAntiAliasing;
  if (direction > 0) {
    menu.chosenAntiAliasing = c < highest ? c + 1 : 1;
  } else {
    menu.chosenAntiAliasing = c > 1 ? c - 1 : highest;
  }
}

// The next usable video mode from `chosen` in the direction of travel: the
// list wraps round, null texts are skipped, and an index outside the list
// starts again at its beginning (right) or end (left). At most one round:
// without a usable mode the choice stays.
std::int32_t NextVideoMode(std::int32_t chosen, bool right) {
  char* const* modes = host::VideoModeListGet();
  const std::int32_t count = host::VideoModeCountGet();
  if (modes == nullptr || count <= 0) return chosen;
  std::int64_t k = chosen;
  for (std::int32_t step = 0; step < count; ++step) {
    k = right ? k + 1 : k - 1;
    if (k < 0 || k >= count) k = right ? 0 : count - 1;
    if (modes[k] != nullptr) return static_cast<std::int32_t>(k);
  }
  return chosen;
}

// The screen resolution: chosen by left and right, applied on confirmation.
void ChooseVideoMode(MenuManagerRecord& menu, std::int8_t direction, bool accept) {
  if (accept) {
    if (menu.chosenVideoMode == menu.appliedVideoMode) return;
    menu.appliedVideoMode = menu.chosenVideoMode;
    host::VideoModeSet(menu.chosenVideoMode);
    // One byte, two roles: it is set after a change of the video mode, and
    // while it is non-zero the menu draws the mouse cursor.
    menu.mouseShown = 1;
    host::MenuSettingsSave(&menu);
    return;
  }
  menu.chosenVideoMode = NextVideoMode(menu.chosenVideoMode, direction > 0);
}

bool ChooseDisplayMode(const Choice& c) {
  switch (c.action) {
    case 44:
      ChooseAntiAliasing(c.menu, c.direction, c.accept);
      return true;
    case 56:
      ChooseVideoMode(c.menu, c.direction, c.accept);
      return true;
    default:
      return false;
  }
}

// Redefining a control, the controller mode, and the defaults of a page.
bool SetUpControlsOrDefaults(const Choice& c) {
  MenuManagerRecord& menu = c.menu;
  switch (c.action) {
    case 45:
      menu.byte1B14 = 1;
      menu.word1B08 = 0x0101;
      menu.dword1B0C = c.entryIndex;
      // The game's menu input writes the key pressed next through this pointer.
      menu.pressedKey = &menu.redefinedKey;
      return true;
    case 57: {
      const std::int8_t defaultsPage = MenuPageTable[c.page].entries[2].targetPage;
      host::MenuDefaultsRestore(&menu, defaultsPage);
      if (defaultsPage == kControlsPage) host::ControllerDefaultsRestore(host::ControlsManager.get());
      host::MenuSettingsSave(&menu);
      host::MenuPageSwitch(&menu, defaultsPage);
      return true;
    }
    case 58: {
      const bool wasOne = menu.controllerMode == 1;
      menu.controllerMode = wasOne ? 0 : 1;
      host::ControllerModeFlag() = wasOne ? 1 : 0;
      host::MenuSettingsSave(&menu);
      return true;
    }
    default:
      return false;
  }
}

// Every kind; an action of none of them (a text row, a slider, which is
// drawn and changed elsewhere, a code without an action) does nothing.
constexpr bool (*kActionKinds[])(const Choice&) = {
    OpenPage,      ChooseGameOrSlot, LeaveMenuOrShowNotice, ToggleSetting, StepSetting,
    ChooseLanguage, ChooseDisplayMode, SetUpControlsOrDefaults,
};

}  // namespace

void __stdcall MenuActionProcess(std::uint32_t direction, std::uint8_t* goBack, std::uint32_t accept) {
  MenuManagerRecord& menu = host::MenuManager();
  // Both come from the game's memory: only a page and an entry of the table
  // are looked up.
  const int page = menu.currentPage;
  const std::int32_t entryIndex = menu.selectedEntry;
  if (page >= kMenuPageCount || entryIndex < 0 || entryIndex >= kMenuEntryCount) return;
  const MenuEntry& entry = MenuPageTable[page].entries[entryIndex];
  const Choice choice = {menu,
                         page,
                         entryIndex,
                         entry,
                         static_cast<std::uint8_t>(entry.action),
                         static_cast<std::int8_t>(direction & 0xFF),
                         goBack,
                         static_cast<std::uint8_t>(accept & 0xFF) != 0};
  for (auto carryOut : kActionKinds) {
    if (carryOut(choice)) return;
  }
}

}  // namespace frontend
