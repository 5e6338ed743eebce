// Loading plug-ins into the game double the way the game's plug-in loader
// does, with the system routines they call bound to watched stand-ins where
// a test needs to see or steer them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testbed {

using CursorPoint = POINT;

// What the watched system routines do; reset with every game reset.
struct SystemStandIns {
  HMODULE gameModule = nullptr;         // GetModuleHandleA(null); null: the real one
  bool failModuleHandleEx = false;      // GetModuleHandleExA fails
  bool truncateModuleFileName = false;  // GetModuleFileNameA of a plug-in fills the buffer and truncates
  HWND activeWindow = reinterpret_cast<HWND>(0x00C0FFEE);
  bool record = true;                   // the stand-ins write their calls into the game's log
  std::map<int, SHORT> keyStates;       // GetKeyState; other keys are up
  CursorPoint cursor = {0, 0};          // GetCursorPos, in screen coordinates
  bool failCursorPos = false;           // GetCursorPos fails
  std::int64_t performanceCounter = 0x0000001234ABCDEFLL;  // what QueryPerformanceCounter answers
  // VirtualProtect fails for addresses in these ranges [begin, end).
  std::vector<std::pair<std::uint32_t, std::uint32_t>> protectFailures;
  // CreateFileA for writing fails (access denied) for paths that start with
  // one of these, as in a folder the player may not write.
  std::vector<std::string> unwritableFolders;
  // What WriteFile may still write, in bytes; a write beyond it fails (disk
  // full) and writes nothing. Negative: no limit.
  std::int64_t diskSpace = -1;

  int moduleHandleNullCalls = 0;
  int allocations = 0;                  // malloc, calloc, realloc, HeapAlloc, HeapReAlloc
  int fileOpens = 0;                    // CreateFileA
  int fileWrites = 0;                   // WriteFile

  static SystemStandIns& Get();
  void Reset() { *this = SystemStandIns(); }
};

// Runs `code`, in which a plug-in may end the process: the ExitProcess
// stand-in logs ExitProcess(code) and comes back here instead of returning
// into the plug-in. True when the code ended the process. ExitProcess
// outside such a run aborts the test program.
bool RunEndingProcess(const std::function<void()>& code);

class Plugin {
 public:
  // Loads the plug-in file `path`: maps it, binds its imports, then runs its
  // entry, which runs its static initialisers.
  explicit Plugin(const std::string& path);
  ~Plugin();  // runs its exit code and unloads it
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  bool loaded() const { return module_ != nullptr; }
  std::uintptr_t base() const { return reinterpret_cast<std::uintptr_t>(module_); }
  std::size_t size() const { return size_; }
  bool Contains(std::uintptr_t address) const { return address >= base() && address < base() + size_; }
  const std::string& folder() const { return folder_; }

  // The address of a symbol of the module by its demangled name, such as
  // "config::HudSettings" or "config::UnitsToPixels(float)"; 0 when absent.
  std::uintptr_t Symbol(const std::string& name) const;
  template <typename T>
  T& Global(const std::string& name) const {
    return *reinterpret_cast<T*>(Symbol(name));
  }

  std::vector<std::string> ImportedDlls() const;
  // Functions plus names in the module's export directory.
  int ExportCount() const;
  // The imported DLLs that are not system DLLs (kernel32, user32, msvcrt).
  std::vector<std::string> NonSystemImports() const;

  // Whether any loaded plug-in holds the address.
  static bool AnyContains(std::uintptr_t address);

 private:
  HMODULE module_ = nullptr;
  std::size_t size_ = 0;
  std::string path_;
  std::string folder_;
  const std::map<std::string, std::uint32_t>* symbols_ = nullptr;
};

}  // namespace testbed
