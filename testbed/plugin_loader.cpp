#include "testbed/plugin_loader.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "testbed/game_double.h"

namespace testbed {
namespace {

std::vector<Plugin*>& LoadedPlugins() {
  static std::vector<Plugin*> plugins;
  return plugins;
}

// Paths in the log are written relative to the folder of the plug-in that
// uses them, as <plugin>\...
std::string Relative(const char* path) {
  std::string text = path == nullptr ? "" : path;
  for (Plugin* plugin : LoadedPlugins()) {
    const std::string& folder = plugin->folder();
    if (!folder.empty() && text.compare(0, folder.size(), folder) == 0) {
      return "<plugin>\\" + text.substr(folder.size());
    }
  }
  return text;
}

std::string HexText(std::uintptr_t value) { return FormatArg(Hex{static_cast<std::uint32_t>(value)}); }

SystemStandIns& StandIns() { return SystemStandIns::Get(); }

// ---- The stand-ins -------------------------------------------------------

HMODULE WINAPI StandInGetModuleHandleA(LPCSTR name) {
  // With no gameModule set, a null name falls through to the real routine, which answers with the
  // test program's own executable.
  if (name == nullptr) {
    ++StandIns().moduleHandleNullCalls;
    Game().log().Add("GetModuleHandleA(null)");
    if (StandIns().gameModule != nullptr) return StandIns().gameModule;
  }
  return GetModuleHandleA(name);
}

BOOL WINAPI StandInGetModuleHandleExA(DWORD flags, LPCSTR name, HMODULE* module) {
  Game().log().Add("GetModuleHandleExA(" + HexText(flags) + ")");
  // Fails the way the real routine does: a null handle, an error code and FALSE. The call is in
  // the log by then, so a test sees the attempt as well as the failure.
  if (StandIns().failModuleHandleEx) {
    if (module != nullptr) *module = nullptr;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  return GetModuleHandleExA(flags, name, module);
}

DWORD WINAPI StandInGetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  // A module handle is the address the module is mapped at, so AnyContains recognises a plug-in by
  // it. Null, which means the executable, and other modules get the real answer.
  const bool plugin = module != nullptr && Plugin::AnyContains(reinterpret_cast<std::uintptr_t>(module));
  // Imitates a path too long for the buffer: a size of 4 yields "xxx" with its terminator and
  // returns 4. A result equal to the buffer size is how a caller recognises truncation.
  if (plugin && StandIns().truncateModuleFileName && size > 0) {
    std::memset(buffer, 'x', size - 1);
    buffer[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  return GetModuleFileNameA(module, buffer, size);
}

BOOL WINAPI StandInVirtualProtect(LPVOID address, SIZE_T size, DWORD protection, PDWORD previous) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  Game().log().Add("VirtualProtect(" + HexText(at) + ", " + std::to_string(size) + ", " +
                   HexText(protection) + ")");
  // Only the start address is compared, and the end is exclusive: with the range {0x1000, 0x1010},
  // a call at 0x100F fails and one at 0x1010 goes to the real routine.
  for (const auto& range : StandIns().protectFailures) {
    if (at >= range.first && at < range.second) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
  }
  return VirtualProtect(address, size, protection, previous);
}

BOOL WINAPI StandInFlushInstructionCache(HANDLE process, LPCVOID address, SIZE_T size) {
  Game().log().Add("FlushInstructionCache(" + HexText(reinterpret_cast<std::uintptr_t>(address)) + ", " +
                   std::to_string(size) + ")");
  return FlushInstructionCache(process, address, size);
}

HANDLE WINAPI StandInCreateFileA(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                 DWORD disposition, DWORD flags, HANDLE templateFile) {
  ++StandIns().fileOpens;
  if (StandIns().record) Game().log().Add("CreateFileA('" + Relative(path) + "')");
  // Reads are let through even in an unwritable folder. The folder is matched as a case-sensitive
  // text prefix, and a refused open has already been counted and logged.
  if ((access & (GENERIC_WRITE | FILE_WRITE_DATA)) != 0 && path != nullptr) {
    for (const std::string& folder : StandIns().unwritableFolders) {
      if (std::string(path).compare(0, folder.size(), folder) == 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
      }
    }
  }
  return CreateFileA(path, access, share, security, disposition, flags, templateFile);
}

BOOL WINAPI StandInWriteFile(HANDLE file, LPCVOID bytes, DWORD size, LPDWORD written, LPOVERLAPPED overlapped) {
  ++StandIns().fileWrites;
  // A reference, because each accepted write uses up the space. With 10 bytes left, a write of 6
  // leaves 4; a following write of 5 then fails whole and still leaves 4. Refused writes count in
  // fileWrites too.
  std::int64_t& space = StandIns().diskSpace;
  if (space >= 0) {
    if (size > space) {
      if (written != nullptr) *written = 0;
      SetLastError(ERROR_DISK_FULL);
      return FALSE;
    }
    space -= size;
  }
  return WriteFile(file, bytes, size, written, overlapped);
}

int WINAPI StandInMessageBoxA(HWND window, LPCSTR text, LPCSTR caption, UINT type) {
  Game().log().Add("MessageBoxA(" + HexText(reinterpret_cast<std::uintptr_t>(window)) + ", " +
                   FormatArg(text) + ", " + FormatArg(caption) + ", " + HexText(type) + ")");
  return IDOK;
}

HWND WINAPI StandInGetActiveWindow() {
  Game().log().Add("GetActiveWindow()");
  return StandIns().activeWindow;
}

SHORT WINAPI StandInGetKeyState(int key) {
  Game().log().Add("GetKeyState(" + std::to_string(key) + ")");
  auto state = StandIns().keyStates.find(key);
  return state == StandIns().keyStates.end() ? 0 : state->second;
}

BOOL WINAPI StandInGetCursorPos(LPPOINT point) {
  Game().log().Add("GetCursorPos()");
  // On failure the point is left untouched, so a caller that ignores the result keeps whatever it
  // had there.
  if (StandIns().failCursorPos) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  *point = StandIns().cursor;
  return TRUE;
}

// Where ExitProcess comes back to (RunEndingProcess); null: nowhere.
void** g_processEnd = nullptr;

// Must not return, since the plug-in's code after ExitProcess is not meant to run. The jump goes
// to the innermost RunEndingProcess and runs no destructors on the way; __builtin_longjmp accepts
// only 1 as its second argument.
void WINAPI StandInExitProcess(UINT code) {
  Game().log().Add("ExitProcess(" + std::to_string(code) + ")");
  if (g_processEnd != nullptr) __builtin_longjmp(g_processEnd, 1);
  std::fprintf(stderr, "a plug-in ended the process outside RunEndingProcess\n");
  std::abort();
}

BOOL WINAPI StandInQueryPerformanceCounter(LARGE_INTEGER* counter) {
  if (StandIns().record) Game().log().Add("QueryPerformanceCounter()");
  // The counter stands still between calls, so time passes for the plug-in only when a test
  // changes performanceCounter.
  counter->QuadPart = StandIns().performanceCounter;
  return TRUE;
}

LPVOID WINAPI StandInHeapAlloc(HANDLE heap, DWORD flags, SIZE_T size) {
  ++StandIns().allocations;
  return HeapAlloc(heap, flags, size);
}
LPVOID WINAPI StandInHeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T size) {
  ++StandIns().allocations;
  return HeapReAlloc(heap, flags, block, size);
}
void* __cdecl StandInMalloc(size_t size) {
  ++StandIns().allocations;
  return std::malloc(size);
}
void* __cdecl StandInCalloc(size_t count, size_t size) {
  ++StandIns().allocations;
  return std::calloc(count, size);
}
void* __cdecl StandInRealloc(void* block, size_t size) {
  ++StandIns().allocations;
  return std::realloc(block, size);
}

struct StandIn {
  const char* dll;
  const char* name;
  const void* routine;
};

const StandIn kStandIns[] = {
    {"kernel32.dll", "GetModuleHandleA", reinterpret_cast<const void*>(&StandInGetModuleHandleA)},
    {"kernel32.dll", "GetModuleHandleExA", reinterpret_cast<const void*>(&StandInGetModuleHandleExA)},
    {"kernel32.dll", "GetModuleFileNameA", reinterpret_cast<const void*>(&StandInGetModuleFileNameA)},
    {"kernel32.dll", "VirtualProtect", reinterpret_cast<const void*>(&StandInVirtualProtect)},
    {"kernel32.dll", "FlushInstructionCache", reinterpret_cast<const void*>(&StandInFlushInstructionCache)},
    {"kernel32.dll", "CreateFileA", reinterpret_cast<const void*>(&StandInCreateFileA)},
    {"kernel32.dll", "WriteFile", reinterpret_cast<const void*>(&StandInWriteFile)},
    {"kernel32.dll", "QueryPerformanceCounter", reinterpret_cast<const void*>(&StandInQueryPerformanceCounter)},
    {"kernel32.dll", "HeapAlloc", reinterpret_cast<const void*>(&StandInHeapAlloc)},
    {"kernel32.dll", "HeapReAlloc", reinterpret_cast<const void*>(&StandInHeapReAlloc)},
    {"user32.dll", "MessageBoxA", reinterpret_cast<const void*>(&StandInMessageBoxA)},
    {"user32.dll", "GetActiveWindow", reinterpret_cast<const void*>(&StandInGetActiveWindow)},
    {"user32.dll", "GetKeyState", reinterpret_cast<const void*>(&StandInGetKeyState)},
    {"user32.dll", "GetCursorPos", reinterpret_cast<const void*>(&StandInGetCursorPos)},
    {"kernel32.dll", "ExitProcess", reinterpret_cast<const void*>(&StandInExitProcess)},
    {"msvcrt.dll", "malloc", reinterpret_cast<const void*>(&StandInMalloc)},
    {"msvcrt.dll", "calloc", reinterpret_cast<const void*>(&StandInCalloc)},
    {"msvcrt.dll", "realloc", reinterpret_cast<const void*>(&StandInRealloc)},
};

std::string Lower(std::string text) {
  // tolower is undefined for negative values other than EOF, which a plain char above 0x7F may
  // become; hence the step through unsigned char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

const void* StandInFor(const std::string& dll, const char* name) {
  const std::string lower = Lower(dll);
  for (const StandIn& standIn : kStandIns) {
    if (lower == standIn.dll && std::strcmp(name, standIn.name) == 0) return standIn.routine;
  }
  return nullptr;
}

// The module handle is the image's base address, where the DOS header lies; its e_lfanew gives the
// offset of the PE headers. The module must not be null.
const IMAGE_NT_HEADERS32* Headers(HMODULE module) {
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
  return reinterpret_cast<const IMAGE_NT_HEADERS32*>(reinterpret_cast<const char*>(module) + dos->e_lfanew);
}

template <typename T>
T* AtRva(HMODULE module, std::uint32_t rva) {
  return reinterpret_cast<T*>(reinterpret_cast<char*>(module) + rva);
}

// Does the part of loading that DONT_RESOLVE_DLL_REFERENCES leaves out. An image without an import
// directory succeeds at once. On false the failure is already reported and the entries after the
// failing one are still unbound, so the plug-in's entry must not be run.
bool BindImports(HMODULE module) {
  const auto& directory = Headers(module)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (directory.VirtualAddress == 0) return true;
  for (auto* import = AtRva<IMAGE_IMPORT_DESCRIPTOR>(module, directory.VirtualAddress); import->Name != 0;
       ++import) {
    const std::string dll = AtRva<const char>(module, import->Name);
    HMODULE library = LoadLibraryA(dll.c_str());
    if (library == nullptr) {
      DOUBLE_FAILURE() << "the plug-in imports " << dll << ", which cannot be loaded";
      return false;
    }
    // The lookup table names the imports and the table at FirstThunk receives the addresses; both
    // are walked in step. Without a separate lookup table the two are the same, which works
    // because each entry is read before it is overwritten.
    const std::uint32_t lookupRva = import->OriginalFirstThunk != 0 ? import->OriginalFirstThunk : import->FirstThunk;
    auto* lookup = AtRva<IMAGE_THUNK_DATA32>(module, lookupRva);
    auto* table = AtRva<IMAGE_THUNK_DATA32>(module, import->FirstThunk);
    for (; lookup->u1.AddressOfData != 0; ++lookup, ++table) {
      const void* routine = nullptr;
      // An import by ordinal carries no name to compare with kStandIns, so it is taken from the
      // real library.
      if (IMAGE_SNAP_BY_ORDINAL32(lookup->u1.Ordinal)) {
        routine = reinterpret_cast<const void*>(
            GetProcAddress(library, MAKEINTRESOURCEA(IMAGE_ORDINAL32(lookup->u1.Ordinal))));
      } else {
        const char* name = AtRva<IMAGE_IMPORT_BY_NAME>(module, lookup->u1.AddressOfData)->Name;
        routine = StandInFor(dll, name);
        if (routine == nullptr) routine = reinterpret_cast<const void*>(GetProcAddress(library, name));
        if (routine == nullptr) {
          DOUBLE_FAILURE() << "the plug-in imports " << dll << "!" << name << ", which does not exist";
          return false;
        }
      }
      DWORD previous, unused;
      // The import table may lie in read-only pages, so each entry is made writable for the store
      // and then given back its former protection. The last argument cannot be null, hence the
      // unused variable.
      VirtualProtect(&table->u1.Function, sizeof table->u1.Function, PAGE_READWRITE, &previous);
      table->u1.Function = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(routine));
      VirtualProtect(&table->u1.Function, sizeof table->u1.Function, previous, &unused);
    }
  }
  return true;
}

using Entry = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);

Entry EntryOf(HMODULE module) {
  const std::uint32_t rva = Headers(module)->OptionalHeader.AddressOfEntryPoint;
  return rva == 0 ? nullptr : AtRva<std::remove_pointer_t<Entry>>(module, rva);
}

// The symbol table of the file: demangled name → address relative to the image.
const std::map<std::string, std::uint32_t>* SymbolsOf(const std::string& path) {
  // Lives as long as the program, and a map does not move its elements, so the pointers that
  // plug-ins keep into it stay valid when other files are added.
  static std::map<std::string, std::map<std::string, std::uint32_t>> cache;
  std::ifstream file(path, std::ios::binary);
  std::vector<char> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The key is file name and size, such as hud.asi:4096, without the folder, so copies of one
  // plug-in in several folders are parsed once. The file is read even when cached, because its
  // size is part of the key.
  const std::string key = path.substr(path.find_last_of("\\/") + 1) + ":" + std::to_string(image.size());
  auto cached = cache.find(key);
  if (cached != cache.end()) return &cached->second;
  // The entry is made before the checks, so a file that is missing, too short or without a symbol
  // table yields an empty map, and Symbol then answers 0.
  std::map<std::string, std::uint32_t>& symbols = cache[key];
  if (image.size() < sizeof(IMAGE_DOS_HEADER)) return &symbols;

  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(image.data() + dos->e_lfanew);
  const auto* sections = IMAGE_FIRST_SECTION(nt);
  const std::uint32_t table = nt->FileHeader.PointerToSymbolTable;
  const std::uint32_t count = nt->FileHeader.NumberOfSymbols;
  if (table == 0) return &symbols;
  // A symbol record takes 18 bytes and the string table follows the last one: with 10 records it
  // starts 180 bytes after the table.
  const char* strings = image.data() + table + count * 18;
  for (std::uint32_t i = 0; i < count; ++i) {
    const char* record = image.data() + table + i * 18;
    std::string name;
    std::uint32_t zeros, offset;
    // Records of 18 bytes leave the fields unaligned, so they are copied out instead of read
    // through typed pointers.
    std::memcpy(&zeros, record, 4);
    std::memcpy(&offset, record + 4, 4);
    // Four zero bytes mean that the name is in the string table at the given offset. Otherwise it
    // stands in the record's first 8 bytes, with no terminator when it fills them all.
    name = zeros == 0 ? std::string(strings + offset) : std::string(record, strnlen(record, 8));
    std::uint32_t value;
    std::int16_t section;
    std::memcpy(&value, record + 8, 4);
    std::memcpy(&section, record + 12, 2);
    const auto auxiliary = static_cast<std::uint8_t>(record[17]);
    // Auxiliary records follow their symbol and have another layout. A symbol at 4 with one of
    // them makes the loop go on at 6. This has to precede the continue below, or the auxiliary
    // records of skipped symbols would be read as symbols.
    i += auxiliary;
    // Section numbers start at 1; zero and negative ones mark undefined, absolute and debugging
    // symbols, which have no place in the image.
    if (section <= 0 || section > nt->FileHeader.NumberOfSections) continue;
    const std::uint32_t rva = sections[section - 1].VirtualAddress + value;
    // 32-bit Windows puts an underscore before each C or C++ name: __ZN6config11HudSettingsE must
    // become _ZN6config11HudSettingsE before the demangler accepts it.
    if (!name.empty() && name[0] == '_') name.erase(0, 1);
    int status = 0;
    char* demangled = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    // Names that do not demangle, such as C functions, are stored as they are. Of several symbols
    // with the same name, emplace keeps the first.
    symbols.emplace(status == 0 && demangled != nullptr ? demangled : name, rva);
    std::free(demangled);
  }
  return &symbols;
}

}  // namespace

bool RunEndingProcess(const std::function<void()>& code) {
  // The jump back skips every frame in between, the plug-in's and the
  // runner's; nothing there owns resources.
  void* processEnd[5];
  // Remembering the outer target lets runs nest. It is put back on both ways out below, because
  // processEnd is gone once this function returns.
  void** const outer = g_processEnd;
  g_processEnd = processEnd;
  if (__builtin_setjmp(processEnd) != 0) {
    g_processEnd = outer;
    return true;
  }
  code();
  g_processEnd = outer;
  return false;
}

SystemStandIns& SystemStandIns::Get() {
  static SystemStandIns standIns;
  return standIns;
}

Plugin::Plugin(const std::string& path) : path_(path) {
  // Keeps the trailing backslash, which Relative relies on. Without a backslash in the path, npos
  // + 1 is 0 and the folder is empty.
  folder_ = path.substr(0, path.find_last_of('\\') + 1);
  module_ = LoadLibraryExA(path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
  if (module_ == nullptr) {
    DOUBLE_FAILURE() << "cannot map " << path << " (error " << GetLastError() << ")";
    return;
  }
  size_ = Headers(module_)->OptionalHeader.SizeOfImage;
  symbols_ = SymbolsOf(path);
  LoadedPlugins().push_back(this);
  if (!BindImports(module_)) return;
  if (Entry entry = EntryOf(module_)) {
    if (!entry(module_, DLL_PROCESS_ATTACH, nullptr)) DOUBLE_FAILURE() << "the plug-in refused to load";
  }
}

Plugin::~Plugin() {
  if (module_ == nullptr) return;
  // The exit code runs while the plug-in is still listed, so its calls are logged like earlier
  // ones. It has to be called here because FreeLibrary does not call the entry of a module mapped
  // with this flag.
  if (Entry entry = EntryOf(module_)) entry(module_, DLL_PROCESS_DETACH, nullptr);
  auto& plugins = LoadedPlugins();
  plugins.erase(std::remove(plugins.begin(), plugins.end(), this), plugins.end());
  FreeLibrary(module_);
}

std::uintptr_t Plugin::Symbol(const std::string& name) const {
  if (symbols_ == nullptr) return 0;
  auto symbol = symbols_->find(name);
  return symbol == symbols_->end() ? 0 : base() + symbol->second;
}

// Needs a loaded plug-in, as the headers are read from the mapped image. The names come in the
// order of the import table and in lower case, which NonSystemImports needs for its comparison.
std::vector<std::string> Plugin::ImportedDlls() const {
  std::vector<std::string> dlls;
  const auto& directory = Headers(module_)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (directory.VirtualAddress == 0) return dlls;
  for (auto* import = AtRva<IMAGE_IMPORT_DESCRIPTOR>(module_, directory.VirtualAddress); import->Name != 0;
       ++import) {
    dlls.push_back(Lower(AtRva<const char>(module_, import->Name)));
  }
  return dlls;
}

std::vector<std::string> Plugin::NonSystemImports() const {
  const std::set<std::string> system = {"kernel32.dll", "user32.dll", "msvcrt.dll"};
  std::vector<std::string> others;
  for (const std::string& dll : ImportedDlls()) {
    if (system.count(dll) == 0) others.push_back(dll);
  }
  return others;
}

int Plugin::ExportCount() const {
  const auto& directory = Headers(module_)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (directory.VirtualAddress == 0 || directory.Size == 0) return 0;
  const auto* exports = AtRva<IMAGE_EXPORT_DIRECTORY>(module_, directory.VirtualAddress);
  // A function exported by name counts twice, once as a function and once as a name; one exported
  // by ordinal alone counts once.
  return static_cast<int>(exports->NumberOfFunctions + exports->NumberOfNames);
}

bool Plugin::AnyContains(std::uintptr_t address) {
  for (Plugin* plugin : LoadedPlugins()) {
    if (plugin->Contains(address)) return true;
  }
  return false;
}

}  // namespace testbed
