#include "frontend/menu_actions.h"

namespace frontend {

void __stdcall MenuActionProcess(std::uint32_t, std::uint8_t*, std::uint32_t) {}

}  // namespace frontend
