#include "frontend/menu_page.h"

#include <cstddef>
#include <cstdint>

#include "config/units.h"
#include "frontend/menu_layout.h"
#include "frontend/menu_page_table.h"
#include "frontend/menu_slider.h"
#include "host/audio.h"
#include "host/menu_manager.h"
#include "host/text_printer.h"
#include "host/text_table.h"
#include "host/video.h"
#include "hud/decimal_text.h"

namespace frontend {

using config::ScaledUnits;
using config::UnitsToPixels;
namespace {

using host::MenuManagerRecord;

constexpr std::int8_t kTextRow = 1;

// A copy of a video mode text, cut to its capacity.
constexpr std::size_t kVideoModeTextSize = 64;

bool IsEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

const char* OnOff(std::uint8_t on) { return host::TextLookup(on != 0 ? "FEM_ON" : "FEM_OFF"); }

// The key of `value` among `keys`; null for any other value.
template <std::size_t N>
const char* KeyOf(std::int32_t value, const char* const (&keys)[N]) {
  if (value < 0 || static_cast<std::size_t>(value) >= N) return nullptr;
  return host::TextLookup(keys[value]);
}

const char* PageMessageKey(int page, const MenuEntry& first, const MenuManagerRecord& menu) {
  if (menu.alternativeMessage != 0) {
    if (page == kNewGameQuestionPage) return "FESZ_QQ";
    if (page == kLoadQuestionPage) return "FES_LCG";
    if (page == kQuitQuestionPage) return "FEQ_SRW";
  }
  if (page == kSaveQuestionPage) {
    const std::int32_t chosen = SaveSlotState(menu.chosenSaveSlot + 1);
    if (chosen == kSlotUsed) return "FESZ_QO";
    if (chosen == kSlotDamaged) return "FESZ_QC";
  }
  return first.key;
}

// The label of entry i; null: no label.
const char* EntryLabel(int i, const MenuEntry& entry, const MenuManagerRecord& menu) {
  if (entry.type >= 1 && entry.type <= 8) {
    const std::int32_t state = SaveSlotState(i);
    const char* label = nullptr;
    if (state == kSlotUsed) label = host::SaveSlotNameGet(i - 1);
    if (state == kSlotDamaged) label = host::TextLookup("FESZ_CS");
    if (IsEmpty(label)) {  // the key FEM_SL and the entry's number in hexadecimal
      static_assert(kMenuEntryCount <= 16, "an entry's number in one digit");
      char* const digit = hud::PutText(host::ScratchText(), "FEM_SL");
      digit[0] = "0123456789ABCDEF"[i];
      digit[1] = '\0';
      label = host::TextLookup(host::ScratchText());
    }
    return label;
  }
  if (entry.type == 9) return nullptr;
  if (entry.type == 10) return host::TextLookup(menu.controllerMode != 0 ? "FEJ_TIT" : "FEC_MOU");
  return host::TextLookup(entry.key);
}

// The chosen video mode's text copied into `out`; empty when the choice is
// not a mode of the list or the list has no text for it.
const char* VideoModeText(std::int32_t chosen, char (&out)[kVideoModeTextSize]) {
  out[0] = '\0';
  char** const modes = host::VideoModeListGet();
  const std::int32_t count = host::VideoModeCountGet();
  if (modes == nullptr || chosen < 0 || chosen >= count || modes[chosen] == nullptr) return out;
  const char* const mode = modes[chosen];
  std::size_t n = 0;
  for (; n + 1 < sizeof out && mode[n] != '\0'; ++n) out[n] = mode[n];
  out[n] = '\0';
  return out;
}

// Where value texts live until they are printed.
struct ValueScratch {
  host::RadioScratchRecord radio;  // the game's scratch object of the station names
  char videoMode[kVideoModeTextSize];
};

// What the entry's setting shows on the right; null: nothing.
const char* EntryValue(const MenuEntry& entry, MenuManagerRecord& menu, ValueScratch& scratch) {
  switch (static_cast<std::uint8_t>(entry.action)) {
    case 24: return OnOff(menu.frameLimiter);
    case 25: return OnOff(menu.subtitles);
    case 26: return OnOff(menu.widescreenOption);
    case 30: return OnOff(menu.audioBas);
    case 31: return OnOff(menu.audioArt);
    case 33: return OnOff(menu.toggle4A);
    case 32: return host::RadioStationNameGet(&scratch.radio, menu.radioStation);
    case 34: {
      static const char* const kRadarModes[] = {"FED_RDM", "FED_RDB", "FEM_OFF"};
      return KeyOf(menu.radarMode, kRadarModes);
    }
    case 35:
      // The HUD switch sets the radar mode to match it.
      if (menu.hudShown == 0) {
        menu.radarMode = 2;
        return host::TextLookup("FEM_OFF");
      }
      if (menu.hudShown == 1) {
        menu.radarMode = 0;
        return host::TextLookup("FEM_ON");
      }
      return nullptr;
    case 42: {
      static const char* const kFxQualities[] = {"FED_FXL", "FED_FXM", "FED_FXH", "FED_FXV"};
      return KeyOf(host::FxQualityGet(host::FxSettings.get()), kFxQualities);
    }
    case 43: return OnOff(menu.toggleC4);
    case 64: return OnOff(menu.toggleC5);
    case 65: return OnOff(menu.toggleE8);
    case 44: {
      static const char* const kLevels[] = {"2x", "4x", "8x"};  // plain texts
      const std::int32_t level = menu.chosenAntiAliasing;
      if (level <= 1) return host::TextLookup("FEM_OFF");
      return level <= 4 ? kLevels[level - 2] : nullptr;
    }
    case 46: return host::TextLookup(host::MouseVerticalFlag() == 0 ? "FEM_ON" : "FEM_OFF");  // inverted
    case 47: case 48: case 49: case 50: case 51: case 52:
      return OnOff(menu.joypadFlags[entry.action - 47]);
    case 56: return VideoModeText(menu.chosenVideoMode, scratch.videoMode);
    case 58: return host::TextLookup(menu.controllerMode != 0 ? "FET_CCN" : "FET_SCN");
    case 59: return OnOff(host::MouseOptionFlagMst());
    case 60: return OnOff(host::MouseOptionFlagMfl());
    case 63: {
      static const char* const kSteps[] = {"FEA_PR1", "FEA_PR2", "FEA_PR3"};
      return KeyOf(menu.threeStep, kSteps);
    }
    default: return nullptr;
  }
}

// The slider fraction of the entry's setting; false: the entry has none.
bool SliderFraction(const MenuEntry& entry, const MenuManagerRecord& menu, float& v) {
  switch (entry.action) {
    case 27: v = static_cast<float>(menu.brightness) * 0.0026041667f; return true;  // of 384
    case 28: v = static_cast<float>(menu.musicVolume) * 0.015625f; return true;    // of 64
    case 29: v = static_cast<float>(menu.sfxVolume) * 0.015625f; return true;
    case 61: v = (menu.drawDistance - 0.925f) * 1.1428572f; return true;  // 0.925..1.8
    case 62: v = host::MouseSensitivity() / 0.005f; return true;
    default: return false;
  }
}

void TitleDraw(int page, const MenuPage& record) {
  host::TextSetAlignment(host::kAlignLeft);
  host::TextSetFontStyle(0);
  host::TextSetScale(ScaledUnits(1.8f), ScaledUnits(3.6f));
  host::TextSetEdge(2);
  host::TextSetColour(kWhite);
  host::TextSetDropColour(kBlack);
  host::TextPrint(page == kStatsPage ? StatsColumn() : LeftColumn(), HalfHeight() - UnitsToPixels(397.0f),
                  host::TextLookup(record.title));
}

void MessageDraw(int page, const MenuPage& record, const MenuManagerRecord& menu) {
  host::TextSetFontStyle(1);
  host::TextSetAlignment(host::kAlignLeft);
  host::TextSetScale(ScaledUnits(0.9f), ScaledUnits(1.7f));
  host::TextSetEdge(2);
  host::TextSetColour(kWhite);
  host::TextSetDropColour(kBlack);
  host::TextPrint(LeftColumn(), HalfHeight() - UnitsToPixels(320.0f),
                  host::TextLookup(PageMessageKey(page, record.entries[0], menu)));
}

bool SqueezesLabels(int page) {
  return page == kNewGamePage || page == kLoadGamePage || page == kDeleteGamePage || page == kSaveGamePage;
}

void EntryDraw(int page, int i, const MenuEntry& entry, MenuManagerRecord& menu, ValueScratch& scratch) {
  const char* const label = EntryLabel(i, entry, menu);
  const char* const value = EntryValue(entry, menu, scratch);
  const float y = HalfHeight() + UnitsToPixels(static_cast<float>(entry.y));
  const bool stats = page == kStatsPage;
  const float x = stats ? StatsColumn() : LeftColumn();

  if (i == menu.selectedEntry) {
    const float x0 = x - UnitsToPixels(12.5f);
    const float top = y - UnitsToPixels(6.25f);
    VertexAlphaFill(x0, top, x0 + ScaledUnits(stats ? 330.0f : 725.0f), top + ScaledUnits(50.0f), {255, 255, 255, 50});
  }

  host::TextSetScale(ScaledUnits(0.9f), ScaledUnits(1.7f));
  if (label != nullptr && SqueezesLabels(page)) hud::SqueezeToFit(label, 0.9f, 1.7f, UnitsToPixels(690.0f));
  host::TextSetDropColour(kBlack);
  host::TextSetColour(kWhite);
  host::TextSetAlignment(host::kAlignLeft);
  if (label != nullptr) host::TextPrint(x, y, label);

  if (value != nullptr) {
    hud::SqueezeToFit(value, 0.8f, 1.7f, UnitsToPixels(312.0f));
    host::TextSetAlignment(host::kAlignRight);
    host::TextPrint(RightColumn(), y, value);
  }

  float v = 0.0f;
  if (SliderFraction(entry, menu, v)) {
    MenuSliderDraw(HalfWidth() + UnitsToPixels(285.0f), HalfHeight() + UnitsToPixels(static_cast<float>(entry.y + 2)),
                   ScaledUnits(265.0f), ScaledUnits(28.5f), true, v);
  }
}

}  // namespace

void MenuPageDraw() {
  MenuManagerRecord& menu = host::MenuManager();
  const int page = menu.currentPage;
  if (page >= kMenuPageCount) return;
  const MenuPage& record = MenuPageTable[page];

  MenuTextBegin();
  host::TextSetEdge(2);
  host::TextSetRightWrapX(12.5f);
  host::TextSetCentreWidth(hud::ScreenWidth());
  host::TextSetDropColour(kBlack);

  if (record.title[0] != '\0') TitleDraw(page, record);
  if (record.entries[0].action == kTextRow) MessageDraw(page, record, menu);

  ValueScratch scratch;
  for (int i = 0; i < kMenuEntryCount; ++i) {
    host::TextSetFontStyle(2);
    host::TextSetEdge(2);
    const MenuEntry& entry = record.entries[i];
    if (entry.action == kTextRow || entry.key[0] == '\0') continue;
    EntryDraw(page, i, entry, menu, scratch);
  }
}

}  // namespace frontend
