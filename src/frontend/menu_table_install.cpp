#include "frontend/menu_table_install.h"

#include "core/patch.h"
#include "frontend/menu_page_table.h"

namespace frontend {

void MenuTableInstall() {}

}  // namespace frontend
