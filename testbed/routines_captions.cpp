// The game's script menu routines and panels, and the call sites where its
// HUD code prints the subtitles and the area, vehicle and radio names.
#include "testbed/routines_captions.h"

#include <cstring>

#include "testbed/game_double.h"

namespace testbed {
namespace {

// Gives the double its script menu and message routines and the caption call sites, and lets tests
// build panel records in game memory. ScriptMenuPanel holds only an address: its setters write
// fields at fixed offsets from it and return the object for chaining. A panel becomes reachable
// through the game's slots once InSlot stores that address.
constexpr std::uint32_t kPanelSize = 0x420;
constexpr std::size_t kKeySize = 10;

// Copies the text to the destination with each "~1~" replaced by the next of
// the six numbers, as the game's message routine does.
void InsertNumbers(RoutineCall& call) {
  // The text is copied before anything is written, so the destination may be the source buffer.
  const std::string text = call.ArgText(0);
  std::string out;
  int next = 0;
  for (const char* p = text.c_str(); *p != '\0'; ++p) {
    // A seventh marker fails the count test and is copied as it stands. "~1~ of ~1~" with 3 and 12
    // becomes "3 of 12".
    if (std::strncmp(p, "~1~", 3) == 0 && next < 6) {
      out += std::to_string(static_cast<std::int32_t>(call.Arg(1 + next++)));
      // Skips two characters; the loop's own step skips the third.
      p += 2;
    } else {
      out += *p;
    }
  }
  std::memcpy(call.ArgPointer<char>(7), out.c_str(), out.size() + 1);
}

GameArea area(
    {
        {"ScriptMenuDisplay", kScriptMenuDisplay, Convention::Plain, "b", 'v', nullptr},
        {"MessageInsertNumbers", 0x69DE90, Convention::Plain, "siiiiiix", 'v', InsertNumbers},
        {"MessagePostProcess", 0x69E160, Convention::Plain, "s", 'v', nullptr},
    },
    {
        {kSubtitleSite, 0xE8, "TextPrintFromBottom"},
        {kAreaNameSite, 0xE8, "TextPrint"},
        {kVehicleNameSite, 0xE8, "TextPrint"},
        {kRadioNameScaleSite, 0xE8, "TextSetScale"},
        {kRadioNameAlignSite, 0xE8, "TextSetAlignment"},
        {kRadioNamePrintSite, 0xE8, "TextPrint"},
    },
    [] {
      // Empties both slots, so no earlier panel stays reachable through them.
      SetScriptMenuPanel(0, 0);
      SetScriptMenuPanel(1, 0);
    });

}  // namespace

void SetScriptMenuPanel(int slot, std::uint32_t panel) {
  Game().Set<std::uint32_t>(kScriptMenuPanels + 4 * static_cast<std::uint32_t>(slot), panel);
}

ScriptMenuPanel::ScriptMenuPanel(int rows, int columns) : address_(Game().Allocate(kPanelSize)) {
  Counts(rows, columns);
}

ScriptMenuPanel& ScriptMenuPanel::Item(int column, int row, const std::string& key, std::int32_t first,
                                       std::int32_t second) {
  char bytes[kKeySize] = {};
  // At most nine characters go into the zeroed buffer, so the tenth byte stays zero and ends the
  // key.
  std::strncpy(bytes, key.c_str(), kKeySize - 1);
  // Cells run down each column, twelve rows apiece. Column 1, row 2 is cell 14: its key lies at
  // 0xCD, its numbers at 0x25C and 0x31C.
  const auto cell = static_cast<std::uint32_t>(12 * column + row);
  Game().Write(address_ + 0x041 + 120 * static_cast<std::uint32_t>(column) + 10 * static_cast<std::uint32_t>(row),
               bytes, kKeySize);
  Game().Set<std::int32_t>(address_ + 0x224 + 4 * cell, first);
  Game().Set<std::int32_t>(address_ + 0x2E4 + 4 * cell, second);
  return *this;
}

ScriptMenuPanel& ScriptMenuPanel::Title(const std::string& key) {
  char bytes[kKeySize] = {};
  std::strncpy(bytes, key.c_str(), kKeySize - 1);
  Game().Write(address_ + 0x3CC, bytes, kKeySize);
  return *this;
}

ScriptMenuPanel& ScriptMenuPanel::Style(int column, std::uint8_t style) {
  Game().Set<std::uint8_t>(address_ + 0x3EE + static_cast<std::uint32_t>(column), style);
  return *this;
}

ScriptMenuPanel& ScriptMenuPanel::Background(bool on) {
  Game().Set<std::uint8_t>(address_ + 0x414, on ? 1 : 0);
  return *this;
}

ScriptMenuPanel& ScriptMenuPanel::Selected(int row) {
  // Stored as a signed byte, so -1 becomes 0xFF.
  Game().Set<std::int8_t>(address_ + 0x415, static_cast<std::int8_t>(row));
  return *this;
}

ScriptMenuPanel& ScriptMenuPanel::Counts(int rows, int columns) {
  Game().Set<std::int8_t>(address_ + 0x3F6, static_cast<std::int8_t>(rows));
  Game().Set<std::int8_t>(address_ + 0x3F7, static_cast<std::int8_t>(columns));
  return *this;
}

ScriptMenuPanel& ScriptMenuPanel::InSlot(int slot) {
  // The slot receives the address, not a copy, so later setter calls still show through it.
  SetScriptMenuPanel(slot, address_);
  return *this;
}

}  // namespace testbed
