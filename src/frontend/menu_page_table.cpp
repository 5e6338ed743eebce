#include "frontend/menu_page_table.h"

namespace frontend {

MenuPage MenuPageTable[kMenuPageCount];
std::int32_t SaveSlotStatus[kSaveSlotStatusCount];

}  // namespace frontend
