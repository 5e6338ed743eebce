// Recognising the supported game executable.
#pragma once

namespace core {

// True when the running executable is the one all host addresses belong to:
// it holds 38079 at host 0x82457C. The marker is read only when that address
// is readable, so another executable is never faulted; the answer is worked
// out on the first call and kept.
bool GameVersionSupported();

}  // namespace core
