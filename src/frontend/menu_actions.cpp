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
  host::MenuSettingsSave(&menu);
}

// The anti-aliasing level: chosen by left and right among 1 up to the
// device's maximum (at most 4), applied on confirmation.
void AntiAliasingAction(MenuManagerRecord& menu, std::int8_t direction, bool accept) {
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
void VideoModeAction(MenuManagerRecord& menu, std::int8_t direction, bool accept) {
  if (accept) {
    if (menu.chosenVideoMode == menu.appliedVideoMode) return;
    menu.appliedVideoMode = menu.chosenVideoMode;
    host::VideoModeSet(menu.chosenVideoMode);
    menu.mouseShown = 1;
    host::MenuSettingsSave(&menu);
    return;
  }
  menu.chosenVideoMode = NextVideoMode(menu.chosenVideoMode, direction > 0);
}

void Carry(std::uint8_t action, MenuManagerRecord& menu, int page, std::int32_t entryIndex, const MenuEntry& entry,
           std::int8_t direction, std::uint8_t* goBack, bool accept) {
  const bool right = direction >= 0;
  const bool slotEntry = entry.type >= 1 && entry.type <= 8;
  auto toggleAndSave = [&menu](std::uint8_t& flag) {
    Toggle(flag);
    host::MenuSettingsSave(&menu);
  };

  switch (action) {
    case 2:
      *goBack = 1;
      break;
    case 3:
    case 4:
    case 5:
      host::MenuPageSwitch(&menu, entry.targetPage);
      break;
    case 6:
      menu.scanNotice = 1;
      break;
    case 7:
      host::MenuPageSwitch(&menu, menu.controllerMode == 1 ? 40 : 39);
      break;
    case 8:
    case 9:
      menu.byteB7 = action == 8 ? 0 : 1;
      host::MenuPageSwitch(&menu, 38);
      menu.dword90 = 0;
      break;
    case 10:
      host::MenuNewGameChoose(&menu);
      break;
    case 11:
      if (entryIndex < kFirstPackEntry) break;  // no pack
      menu.chosenGame = menu.missionPacks[entryIndex - kFirstPackEntry].id;
      host::MenuPageSwitch(&menu, 8);
      break;
    case 12:
      host::StartGameChoice() = menu.chosenGame;
      host::MenuGameStart(&menu);
      break;
    case 13:
      if (!slotEntry) break;
      menu.chosenSaveSlot = static_cast<std::uint8_t>(entryIndex - 1);
      if (page == 9 && SaveSlotState(entryIndex) != kSlotEmpty && SaveSlotState(entryIndex) != kSlotDamaged) {
        host::MenuPageSwitch(&menu, 11);
      } else if (page == 10 && SaveSlotState(entryIndex) != kSlotEmpty) {
        host::MenuPageSwitch(&menu, 12);
      }
      break;
    case 14:
      host::StartGameChoice() = 0;
      host::MenuGameStart(&menu);
      menu.leaveMenu = 1;
      break;
    case 15:
    case 54:
      menu.leaveMenu = 1;
      break;
    case 18:
      if (!slotEntry) break;
      menu.chosenSaveSlot = static_cast<std::uint8_t>(entryIndex - 1);
      host::MenuPageSwitch(&menu, 17);
      break;
    case 21:
      StatsStep(menu, right);
      break;
    case 23:
      Toggle(menu.toggle31);
      break;
    case 24:
      toggleAndSave(menu.frameLimiter);
      break;
    case 25:
      toggleAndSave(menu.subtitles);
      break;
    case 26:
      toggleAndSave(menu.widescreenOption);
      break;
    case 30:
      Toggle(menu.audioBas);
      host::AudioBasSettingApply(host::AudioEngine.get(), menu.audioBas);
      host::MenuSettingsSave(&menu);
      break;
    case 31:
      Toggle(menu.audioArt);
      host::AudioArtSettingApply(host::AudioEngine.get(), menu.audioArt);
      host::MenuSettingsSave(&menu);
      break;
    case 32:
      host::MenuRadioStationStep(&menu, direction);
      host::MenuSettingsSave(&menu);
      break;
    case 33:
      toggleAndSave(menu.toggle4A);
      break;
    case 34:
      menu.radarMode = StepOfThree(menu.radarMode, right);
      host::MenuSettingsSave(&menu);
      break;
    case 35:
      toggleAndSave(menu.hudShown);
      break;
    case 37:
    case 38:
    case 39:
    case 40:
    case 41: {
      const auto language = static_cast<std::uint8_t>(action - 37);
      if (menu.language == language) break;
      menu.language = language;
      menu.languageChanged = 1;
      host::MenuLanguageApply(&menu, 0);
      host::MenuSettingsSave(&menu);
      break;
    }
    case 42: {
      const std::int32_t quality = host::FxQualityGet(host::FxSettings.get());
      if (quality <= 3) host::FxQualitySet(host::FxSettings.get(), ModFour(right ? quality + 1 : quality + 3));
      host::MenuSettingsSave(&menu);
      break;
    }
    case 44:
      AntiAliasingAction(menu, direction, accept);
      break;
    case 45:
      menu.byte1B14 = 1;
      menu.word1B08 = 0x0101;
      menu.dword1B0C = entryIndex;
      // The game's menu input writes the key pressed next through this pointer.
      menu.pressedKey = &menu.redefinedKey;
      break;
    case 46:
      toggleAndSave(host::MouseVerticalFlag());
      break;
    case 47:
    case 48:
    case 49:
    case 50:
    case 51:
    case 52:
      toggleAndSave(menu.joypadFlags[action - 47]);
      break;
    case 53:
      host::MenuPageSwitch(&menu, 43);
      break;
    case 55:
      host::MenuPageSwitch(&menu, -2);
      break;
    case 56:
      VideoModeAction(menu, direction, accept);
      break;
    case 57: {
      const std::int8_t defaultsPage = MenuPageTable[page].entries[2].targetPage;
      host::MenuDefaultsRestore(&menu, defaultsPage);
      if (defaultsPage == 36) host::ControllerDefaultsRestore(host::ControlsManager.get());
      host::MenuSettingsSave(&menu);
      host::MenuPageSwitch(&menu, defaultsPage);
      break;
    }
    case 58: {
      const bool wasOne = menu.controllerMode == 1;
      menu.controllerMode = wasOne ? 0 : 1;
      host::ControllerModeFlag() = wasOne ? 1 : 0;
      host::MenuSettingsSave(&menu);
      break;
    }
    case 59:
      if (menu.controllerMode == 0) toggleAndSave(host::MouseOptionFlagMst());
      break;
    case 60:
      if (menu.controllerMode == 0) toggleAndSave(host::MouseOptionFlagMfl());
      break;
    case 63:
      menu.threeStep = StepOfThree(menu.threeStep, right);
      host::MenuSettingsSave(&menu);
      break;
    case 64:
      toggleAndSave(menu.toggleC5);
      break;
    case 65:
      toggleAndSave(menu.toggleE8);
      break;
    default:  // text rows, sliders (drawn and changed elsewhere) and codes without an action
      break;
  }
}

}  // namespace

void __stdcall MenuActionProcess(std::uint32_t direction, std::uint8_t* goBack, std::uint32_t accept) {
  MenuManagerRecord& menu = host::MenuManager();
  // Both come from the game's memory: only a page and an entry of the table
  // are looked up.
  const int page = menu.currentPage;
  const std::int32_t entryIndex = menu.selectedEntry;
  if (page >= kMenuPageCount || entryIndex < 0 || entryIndex >= kMenuEntryCount) return;
  const MenuEntry& entry = MenuPageTable[page].entries[entryIndex];
  Carry(static_cast<std::uint8_t>(entry.action), menu, page, entryIndex, entry,
        static_cast<std::int8_t>(direction & 0xFF), goBack, static_cast<std::uint8_t>(accept & 0xFF) != 0);
}

}  // namespace frontend
