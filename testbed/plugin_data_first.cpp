// WebAssembly: the first of the plug-in's objects in the link
// (cmake/Wasm.cmake). The WebAssembly linker keeps no sections of the
// plug-in's own (clang's section pragma, portable_plugin_sections.h, is for
// ELF), but it lays out each kind of data in the order of the objects it
// links: these markers, linked before and after the plug-in's objects
// (plugin_data_last.cpp), bound the plug-in's data and zeroed data under the
// names the ELF linker gives the ends of those sections, which
// plugin_portable.cpp reads. The code and constants need no bounds there.
extern "C" {
__attribute__((used)) char __start_quillon_data[1] = {1};
__attribute__((used)) char __start_quillon_bss[1];
}
