// WebAssembly: the last of the plug-in's objects in the link; the end of its
// data and zeroed data (see plugin_data_first.cpp).
extern "C" {
__attribute__((used)) char __stop_quillon_data[1] = {1};
__attribute__((used)) char __stop_quillon_bss[1];
}
