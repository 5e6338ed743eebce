// Force-included into every file of the plug-in built for the portable host
// (clang): the plug-in's code and data go to sections of their own, which
// the host program finds through the linker's __start_ and __stop_ symbols,
// so that loading the plug-in can give its data back the state it had at
// start (plugin_portable.cpp) and an address can be told to be the plug-in's.
#pragma once

#if defined(__clang__)
#pragma clang section bss = "quillon_bss" data = "quillon_data" rodata = "quillon_rodata" text = "quillon_text"
#endif
