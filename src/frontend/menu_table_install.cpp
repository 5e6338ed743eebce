/*
 * Redirects the game's menu and save code to the plug-in's own tables by giving its code places
 * new addresses. It works out where each field of the first page lies, then hands all the places
 * with their new addresses to one patch call. Only addresses are passed on, no page or slot data,
 * so both tables must keep their layout and stay in place while the game runs.
 */
#include "frontend/menu_table_install.h"

#include <cstdint>

#include "core/patch.h"
#include "frontend/menu_page_table.h"

namespace frontend {
namespace {

// A field of page 0 of the table, by its byte offset: the game's code adds
// the page and entry offsets itself.
const std::uint8_t* TableByte(int offset) { return reinterpret_cast<const std::uint8_t*>(MenuPageTable) + offset; }

}  // namespace

void MenuTableInstall() {
  const std::uint8_t* title = TableByte(0);
  const std::uint8_t* previousPage = TableByte(8);
  const std::uint8_t* parentEntry = TableByte(9);
  // Entries begin at byte 10, after the 8-byte title and two single bytes, so an entry field lies
  // at 10 plus its own offset: the key at 10 + 1 = 11, the type at 10 + 9 = 19.
  const std::uint8_t* action = TableByte(10);
  const std::uint8_t* key = TableByte(11);
  const std::uint8_t* type = TableByte(19);
  const std::uint8_t* targetPage = TableByte(20);
  const std::uint8_t* x = TableByte(22);
  const std::uint8_t* y = TableByte(24);
  // The second entry starts 18 bytes after the first, at 10 + 18 = 28, which puts its target page
  // at 28 + 10 = 38.
  const std::uint8_t* secondAction = TableByte(28);
  const std::uint8_t* secondTargetPage = TableByte(38);
  // The menu code indexes the slot states by entry number (1..8); the save
  // code outside it by slot number (0..7).
  const std::int32_t* slotByEntry = &SaveSlotStatus[0];
  // Slot 0 lands on element 1 and slot 7 on element 8, the same elements that entries 1 and 8
  // reach from the other base.
  const std::int32_t* slotBySlot = &SaveSlotStatus[1];

  core::Apply({
      core::Pointer(0x57345A, action),
      core::Pointer(0x57370A, parentEntry),
      core::Pointer(0x573713, previousPage),
      core::Pointer(0x573728, previousPage),
      core::Pointer(0x57373D, previousPage),
      core::Pointer(0x573752, previousPage),
      core::Pointer(0x573772, targetPage),
      core::Pointer(0x573EA9, action),
      core::Pointer(0x576B08, secondTargetPage),
      core::Pointer(0x576B1E, secondTargetPage),
      core::Pointer(0x576B38, title),
      core::Pointer(0x576B58, key),
      core::Pointer(0x57B4F2, action),
      core::Pointer(0x57B519, action),
      core::Pointer(0x57B52A, action),
      core::Pointer(0x57B534, action),
      core::Pointer(0x57B588, action),
      core::Pointer(0x57B5A4, action),
      core::Pointer(0x57B5C9, action),
      core::Pointer(0x57B5E9, secondAction),
      core::Pointer(0x57B601, action),
      core::Pointer(0x57B629, action),
      core::Pointer(0x57B69C, type),
      core::Pointer(0x57B6F1, type),
      core::Pointer(0x57C313, action),
      core::Pointer(0x57D6D8, key),
      core::Pointer(0x57D701, key),
      core::Pointer(0x57E3F7, action),
      core::Pointer(0x57FE0A, action),
      core::Pointer(0x57FE25, key),
      core::Pointer(0x57FF5F, action),
      core::Pointer(0x57FFAE, action),
      core::Pointer(0x580316, action),
      core::Pointer(0x580496, action),
      core::Pointer(0x5804EB, action),
      core::Pointer(0x5805D3, action),
      core::Pointer(0x57FE57, x),
      core::Pointer(0x57FE96, y),
      core::Pointer(0x57B6AD, slotByEntry),
      core::Pointer(0x619157, slotBySlot),
      core::Pointer(0x61922D, slotBySlot),
      core::Pointer(0x619247, slotBySlot),
  });
}

}  // namespace frontend
