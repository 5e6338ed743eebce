/*
 * Stands in for the Windows plug-in loader where the plug-in is linked into the test program
 * itself. Nothing is mapped: loading puts the plug-in's data sections back to a saved copy and
 * calls quillon::Load, and destruction calls quillon::Unload. The plug-in's system calls arrive
 * through handlers that the first SystemStandIns::Get installs, and these use the same settings
 * and log as the tests do. As there is one copy of the plug-in's globals, only one Plugin can be
 * loaded at a time.
 */
#include "testbed/plugin_portable.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/portable_calls.h"
#include "quillon/startup.h"
#include "testbed/call_log.h"
#include "testbed/game_double.h"

// The plug-in's sections (portable_plugin_sections.h); weak, so that a
// program built without them still links and says so when it loads twice.
extern "C" {
// The linker defines such bounds for sections whose names are valid C identifiers. An undefined
// weak symbol has a null address, which is what the comparisons with nullptr below detect.
extern char __start_quillon_data[] __attribute__((weak));
extern char __stop_quillon_data[] __attribute__((weak));
extern char __start_quillon_bss[] __attribute__((weak));
extern char __stop_quillon_bss[] __attribute__((weak));
extern char __start_quillon_rodata[] __attribute__((weak));
extern char __stop_quillon_rodata[] __attribute__((weak));
extern char __start_quillon_text[] __attribute__((weak));
extern char __stop_quillon_text[] __attribute__((weak));
}

namespace testbed {
namespace {

// The plug-in's data as the program started, taken before the first load
// touches it.
struct DataImage {
  std::vector<unsigned char> data;
  std::vector<unsigned char> bss;
};

// The plug-in's globals carry AddressSanitizer's red zones between them:
// copied without the checks (and not through memcpy, which checks them).
__attribute__((no_sanitize("address", "undefined"), no_builtin("memcpy"))) void CopyRaw(
    unsigned char* to, const unsigned char* from, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) to[i] = from[i];
}

// A missing section counts as 0 bytes, so the start image is then empty and CopyRaw has nothing to
// do.
std::size_t Extent(const char* begin, const char* end) {
  return begin == nullptr || end == nullptr ? 0 : static_cast<std::size_t>(end - begin);
}

bool Within(std::uintptr_t address, const char* begin, const char* end) {
  return begin != nullptr && address >= reinterpret_cast<std::uintptr_t>(begin) &&
         address < reinterpret_cast<std::uintptr_t>(end);
}

// The copy is taken once, at the first call, which therefore has to happen before quillon::Load
// first runs. It includes whatever initialisers had written to the sections by then.
DataImage& StartImage() {
  static DataImage image = [] {
    DataImage taken;
    taken.data.resize(Extent(__start_quillon_data, __stop_quillon_data));
    taken.bss.resize(Extent(__start_quillon_bss, __stop_quillon_bss));
    CopyRaw(taken.data.data(), reinterpret_cast<unsigned char*>(__start_quillon_data), taken.data.size());
    CopyRaw(taken.bss.data(), reinterpret_cast<unsigned char*>(__start_quillon_bss), taken.bss.size());
    return taken;
  }();
  return image;
}

// Overwrites the globals byte by byte, without running destructors or constructors, so it may only
// be used while the plug-in is not loaded.
void RestoreStartImage() {
  DataImage& image = StartImage();
  CopyRaw(reinterpret_cast<unsigned char*>(__start_quillon_data), image.data.data(), image.data.size());
  CopyRaw(reinterpret_cast<unsigned char*>(__start_quillon_bss), image.bss.data(), image.bss.size());
}

int g_loaded = 0;
std::jmp_buf* g_processEnd = nullptr;

SystemStandIns& StandIns() { return SystemStandIns::Get(); }

// For the calls that a test can silence through record; the other handlers write to the log
// directly.
void LogSystemCall(const std::string& call) {
  if (StandIns().record) Game().log().Add(call);
}

std::int16_t StandInKeyState(int key) {
  Game().log().Add("GetKeyState(" + std::to_string(key) + ")");
  const auto state = StandIns().keyStates.find(key);
  return state == StandIns().keyStates.end() ? 0 : state->second;
}

bool StandInCursorPosition(std::int32_t* x, std::int32_t* y) {
  Game().log().Add("GetCursorPos()");
  // A failure leaves both coordinates as the caller had them.
  if (StandIns().failCursorPos) return false;
  *x = StandIns().cursor.x;
  *y = StandIns().cursor.y;
  return true;
}

std::int64_t StandInPerformanceCounter() {
  LogSystemCall("QueryPerformanceCounter()");
  return StandIns().performanceCounter;
}

// Must not come back to the plug-in, so it either jumps to the innermost RunEndingProcess or
// aborts. The log entry comes first, or the jump would lose it.
void StandInEndProcess(std::uint32_t code) {
  Game().log().Add("ExitProcess(" + std::to_string(code) + ")");
  if (g_processEnd != nullptr) std::longjmp(*g_processEnd, 1);
  std::fprintf(stderr, "the plug-in ended the process outside RunEndingProcess\n");
  std::abort();
}

void StandInErrorBox(const char* text, const char* caption) {
  // One handler serves for two system calls, so it logs both in the order a plug-in makes them,
  // with the window that activeWindow has by default.
  Game().log().Add("GetActiveWindow()");
  Game().log().Add("MessageBoxA(" + FormatArg(Hex{0x00C0FFEE}) + ", " + FormatArg(text) + ", " + FormatArg(caption) +
                   ", " + FormatArg(Hex{0x10}) + ")");
}

// Paths in the log are written relative to the plug-in's folder, as
// <plugin>\...
void StandInFileOpened(const char* path) {
  // The open is counted even when record is off and nothing is logged.
  ++StandIns().fileOpens;
  std::string text = path;
  const std::string folder = host::portable::ModuleFolder();
  if (!folder.empty() && text.compare(0, folder.size(), folder) == 0) text = "<plugin>\\" + text.substr(folder.size());
  LogSystemCall("CreateFileA('" + text + "')");
}

}  // namespace

SystemStandIns& SystemStandIns::Get() {
  static SystemStandIns standIns;
  // Installs the handlers once, at the first call. SetSystemHandlers must not call any of them
  // itself: they use Get and would enter this initialiser again before it is done.
  static const bool bound = [] {
    host::portable::SystemHandlers handlers;
    handlers.keyState = StandInKeyState;
    handlers.cursorPosition = StandInCursorPosition;
    handlers.performanceCounter = StandInPerformanceCounter;
    handlers.endProcess = StandInEndProcess;
    handlers.errorBox = StandInErrorBox;
    handlers.fileOpened = StandInFileOpened;
    host::portable::SetSystemHandlers(handlers);
    return true;
  }();
  (void)bound;
  return standIns;
}

bool RunEndingProcess(const std::function<void()>& code) {
  std::jmp_buf processEnd;
  // Allows nested runs. The value is not changed after setjmp, so it is still defined when the
  // jump arrives, and it is restored on both ways out because processEnd ends with this function.
  std::jmp_buf* const outer = g_processEnd;
  g_processEnd = &processEnd;
  if (setjmp(processEnd) != 0) {
    g_processEnd = outer;
    return true;
  }
  code();
  g_processEnd = outer;
  return false;
}

Plugin::Plugin(const std::string& path) {
  folder_ = path.substr(0, path.find_last_of("\\/") + 1);
  const std::string file = path.substr(folder_.size());
  // A refused file leaves loaded_ false, and the destructor then does nothing.
  if (file != "Quillon.asi") {
    DOUBLE_FAILURE() << "the portable host holds the Quillon plug-in only, not " << file;
    return;
  }
  if (g_loaded != 0) {
    DOUBLE_FAILURE() << "the plug-in is loaded already";
    return;
  }
  // Without its sections (a build without portable_plugin_sections.h) the
  // plug-in's data is as the program started only at the first load.
  static bool loadedBefore = false;
  // Reports the stale data but goes on loading, so the plug-in starts with what the previous load
  // left in its globals.
  if (__start_quillon_data == nullptr && __start_quillon_bss == nullptr && loadedBefore) {
    DOUBLE_FAILURE() << "the plug-in was built without its own sections: it cannot be loaded afresh";
  }
  loadedBefore = true;
  ++g_loaded;
  loaded_ = true;
  SystemStandIns::Get();
  PortableSymbols();
  // Has to come before quillon::Load, whose writes it would otherwise undo. The first load also
  // takes the start image here.
  RestoreStartImage();
  host::portable::SetModuleFolder(folder_.c_str());
  // In the game the sprite objects are constructed at load, on the
  // supported executable only.
  quillon::Load();
}

Plugin::~Plugin() {
  // A Plugin that was refused because another is loaded must not unload that other one.
  if (!loaded_) return;
  quillon::Unload();
  --g_loaded;
}

// Sections that the build lacks hold no address, so without any of them the answer is false for
// every address.
bool Plugin::Contains(std::uintptr_t address) const {
  return Within(address, __start_quillon_text, __stop_quillon_text) ||
         Within(address, __start_quillon_data, __stop_quillon_data) ||
         Within(address, __start_quillon_bss, __stop_quillon_bss) ||
         Within(address, __start_quillon_rodata, __stop_quillon_rodata);
}

bool Plugin::Writable(std::uintptr_t address) const {
  const bool data = Within(address, __start_quillon_data, __stop_quillon_data) ||
                    Within(address, __start_quillon_bss, __stop_quillon_bss);
  // Not in the red zones AddressSanitizer keeps between the plug-in's
  // globals: a read there is reported as it happens.
  return data && host::portable::Readable(reinterpret_cast<const void*>(address), 1);
}

std::uintptr_t Plugin::Symbol(const std::string& name) const {
  const auto& symbols = PortableSymbols();
  const auto found = symbols.find(name);
  if (found == symbols.end()) {
    // An unknown name is a test failure as well as a 0, so a missing entry in the symbol list
    // shows up at the lookup.
    DOUBLE_FAILURE() << "the portable host knows no plug-in symbol " << name << " (testbed/portable_symbols.cpp)";
    return 0;
  }
  return found->second;
}

}  // namespace testbed
