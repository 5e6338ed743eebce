// The plug-in on the portable host: its code is linked into the host program
// (the plug-in's code built with QUILLON_PORTABLE_HOST), so "loading" it
// gives its data back the state it had when the program started, names its
// folder, and runs what the module's static initialisation runs in the game
// (quillon::Load); unloading runs what its exit runs.
// The system services it uses (host/system.h) are answered by watched
// stand-ins, as the Windows double's loader binds them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace testbed {

struct CursorPoint {
  std::int32_t x, y;
};

// What the watched system services do; reset with every game reset.
struct SystemStandIns {
  bool record = true;                   // the stand-ins write their calls into the game's log
  std::map<int, std::int16_t> keyStates;  // GetKeyState; other keys are up
  CursorPoint cursor = {0, 0};          // GetCursorPos, in screen coordinates
  bool failCursorPos = false;           // GetCursorPos fails
  std::int64_t performanceCounter = 0x0000001234ABCDEFLL;  // what QueryPerformanceCounter answers
  int allocations = 0;                  // not counted on the portable host: the Windows double counts them
  int fileOpens = 0;

  static SystemStandIns& Get();
  void Reset() { *this = SystemStandIns(); }
};

// Runs `code`, in which the plug-in may end the process: the stand-in logs
// ExitProcess(code) and comes back here. True when the code ended the
// process; ending it outside such a run aborts the program.
bool RunEndingProcess(const std::function<void()>& code);

class Plugin {
 public:
  // "Loads" the plug-in file `path`: only the Quillon plug-in, whose code
  // the program holds; the folder of `path` becomes the plug-in's folder.
  explicit Plugin(const std::string& path);
  ~Plugin();  // what the plug-in does at exit
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  bool loaded() const { return loaded_; }
  const std::string& folder() const { return folder_; }
  // Whether the address is in the plug-in: its code or its data.
  bool Contains(std::uintptr_t address) const;
  // Whether the address is in the plug-in's writable data (and outside the
  // red zones between its globals).
  bool Writable(std::uintptr_t address) const;

  // The address of a symbol of the plug-in by its demangled name, from the
  // table of the names the tests use (portable_symbols.cpp); 0 when absent.
  std::uintptr_t Symbol(const std::string& name) const;
  template <typename T>
  T& Global(const std::string& name) const {
    return *reinterpret_cast<T*>(Symbol(name));
  }

 private:
  bool loaded_ = false;
  std::string folder_;
};

// The plug-in's symbols the tests name: its records, and the routines they
// call with their types, which are registered for the runner on the way
// (portable_symbols.cpp).
const std::map<std::string, std::uintptr_t>& PortableSymbols();

}  // namespace testbed
