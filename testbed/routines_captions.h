// The game's script menu panels and the HUD call sites of its subtitles and
// captions in the double.
#pragma once

#include <cstdint>
#include <string>

namespace testbed {

// The game's panel display routine (a recorder; the first argument is the
// slot byte).
constexpr std::uint32_t kScriptMenuDisplay = 0x580E00;
constexpr std::uint32_t kScriptMenuPanels = 0xBA82D8;  // two panel pointers

// Call sites of the game's HUD code, each calling the printer routine named.
constexpr std::uint32_t kSubtitleSite = 0x58C68A;        // TextPrintFromBottom
constexpr std::uint32_t kAreaNameSite = 0x58AE5D;        // TextPrint
constexpr std::uint32_t kVehicleNameSite = 0x58B156;     // TextPrint
constexpr std::uint32_t kRadioNameScaleSite = 0x4E9F3F;  // TextSetScale
constexpr std::uint32_t kRadioNameAlignSite = 0x4E9F4D;  // TextSetAlignment
constexpr std::uint32_t kRadioNamePrintSite = 0x4E9FF1;  // TextPrint

// A script menu panel record in the double's free space, zeroed (no items,
// no title, style 0 in every column, no background).
class ScriptMenuPanel {
 public:
  ScriptMenuPanel(int rows, int columns);
  std::uint32_t address() const { return address_; }

  // Keys of at most nine characters.
  ScriptMenuPanel& Item(int column, int row, const std::string& key, std::int32_t first = 0,
                        std::int32_t second = 0);
  ScriptMenuPanel& Title(const std::string& key);
  ScriptMenuPanel& Style(int column, std::uint8_t style);
  ScriptMenuPanel& Background(bool on);
  ScriptMenuPanel& Selected(int row);
  ScriptMenuPanel& Counts(int rows, int columns);
  // Puts the panel in slot 0 or 1 of the game's panel slots.
  ScriptMenuPanel& InSlot(int slot);

 private:
  std::uint32_t address_;
};

// Slot 0 or 1 of the game's panel slots (0: none).
void SetScriptMenuPanel(int slot, std::uint32_t panel);

}  // namespace testbed
