#include "frontend/frontend_install.h"

#include "core/patch.h"
#include "frontend/menu_actions.h"

namespace frontend {

void FrontendInstall() {
  core::Apply({
      core::Call(0x57B66F, MenuActionProcess),
      core::Call(0x57B702, MenuActionProcess),
  });
}

}  // namespace frontend
