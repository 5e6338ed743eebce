/*
 * Puts the plug-in's menu drawing and menu actions into the running game by handing one list of
 * patches to core::Apply. A jump entry redirects a game address to a plug-in routine, a call entry
 * redirects one call site, and the rest overwrite single bytes or 32-bit operands.
 */
#include "frontend/frontend_install.h"

#include "core/patch.h"
#include "frontend/menu_actions.h"
#include "frontend/menu_frame.h"
#include "frontend/menu_replaced_calls.h"

namespace frontend {

void FrontendInstall() {
  // MenuActionProcess is installed at two call sites. The bytes at 0x5760A1 to 0x5760A5 belong
  // together: dropping one entry would leave a broken instruction there.
  core::Apply({
      core::Jump(0x57B750, MenuFrameDraw),
      core::Call(0x57FEAB, MenuEntryScreenY),
      core::Call(0x57B66F, MenuActionProcess),
      core::Call(0x57B702, MenuActionProcess),
      core::Call(0x5764E7, BriefLinePrint),
      core::Call(0x574DC1, StatsNamePrint),
      core::Call(0x574E4D, StatsValuePrint),
      core::Call(0x574F54, StatsBarDraw),
      // The brief page: add esp, 24, then two NOPs.
      core::Byte(0x5760A1, 0x83),
      core::Byte(0x5760A2, 0xC4),
      core::Byte(0x5760A3, 0x18),
      core::Nops(0x5760A4, 1),
      core::Nops(0x5760A5, 1),
      core::Nops(0x5761D3, 1),
      core::Nops(0x5761D4, 1),
      core::Nops(0x5761D5, 1),
      core::Nops(0x5761D6, 1),
      core::Nops(0x5761D7, 1),
      core::Nops(0x5761D8, 1),
      core::Dword(0x575E12, 5),
      core::Dword(0x575DC2, 5),
      core::Dword(0x575D6F, 5),
      core::Dword(0x575D1F, 5),
      core::Dword(0x575CCE, 5),
      core::Dword(0x575C84, 5),
      core::Dword(0x575C40, 5),
      core::Dword(0x575BF6, 5),
      core::Dword(0x575F89, 5),
      core::Byte(0x5762E8, 0),
      core::Byte(0x5762FE, 0),
      core::Dword(0x582DEE, 5),
      core::Dword(0x5750BA, 5),
      core::Dword(0x57511B, 5),
      core::Dword(0x574957, 5),
  });
}

}  // namespace frontend
