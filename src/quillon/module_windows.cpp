// The plug-in module in the game: its static initialisation loads it, the
// process's exit unloads it.
#include "quillon/startup.h"

namespace quillon {
namespace {

struct Module {
  Module() { Load(); }
  ~Module() { Unload(); }
} g_module;

}  // namespace
}  // namespace quillon
