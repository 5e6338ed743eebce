// The game double: a stand-in for the game executable that owns the game's
// address range (0x401000 to 0xD00000), holds the game's routines at their
// host addresses as recorders with the game's calling conventions, holds the
// game's globals and records, puts real CALL and JMP instructions at the
// game's call sites, and runs those sites as the game's code would.
//
// It serves two hosts. In the Windows test programs (game_double_windows.cpp)
// the game's range is the program's own section, each recorder has a stub
// at its address and sites are run as machine code: the judge of the binary
// contracts. On the portable host (game_double_portable.cpp: Linux under the
// sanitizers, WebAssembly) the range is a game-memory image mapped at the
// same addresses, each recorder is the handler of its address
// (host/portable_calls.h), and a site runs the routine it leads to through
// that routine's own C++ type.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "testbed/call_log.h"
#include "testbed/failure.h"
#if defined(QUILLON_PORTABLE_HOST)
#include "host/portable_calls.h"
#endif

namespace testbed {

constexpr std::uint32_t kGameBegin = 0x401000;
constexpr std::uint32_t kGameEnd = 0xD00000;
// Free space of the range, not used by the game: the double places routines
// and records there that have no fixed address.
constexpr std::uint32_t kArenaCode = 0xCB0000;
constexpr std::uint32_t kArenaData = 0xCC0000;

constexpr std::uint32_t kVersionMarkerAddress = 0x82457C;
constexpr std::uint32_t kVersionMarker = 38079;

// ---- Recorded routines -----------------------------------------------------

enum class Convention : std::uint8_t {
  Plain,    // stack arguments, removed by the caller
  Method,   // object in ECX, stack arguments removed by the callee
  Stdcall,  // stack arguments removed by the callee
};

// The frame the recorder entry builds (pushal order, then the flags).
struct RecorderFrame {
  std::uint32_t edi, esi, ebp, esp, ebx, edx, ecx, eax;
  std::uint32_t eflags;
  std::uint32_t id;
  std::uint32_t returnAddress;
  std::uint32_t args[1];  // the stack arguments follow
};

class RoutineCall {
 public:
  // The registers as the routine was entered, and its stack arguments.
  RoutineCall(const RecorderFrame& entry, const std::uint32_t* args)
      : entry_(entry), args_(args), eax_(entry.eax), edx_(entry.edx) {}
  std::uint32_t self() const { return entry_.ecx; }
  std::uint32_t Arg(int i) const { return args_[i]; }
  float ArgFloat(int i) const {
    float f;
    const std::uint32_t raw = Arg(i);
    std::memcpy(&f, &raw, sizeof f);
    return f;
  }
  template <typename T>
  T* ArgPointer(int i) const {
    return reinterpret_cast<T*>(static_cast<std::uintptr_t>(Arg(i)));
  }
  // The text argument i as the game's routine reads it (GameDouble::ReadText).
  std::string ArgText(int i) const;
  // The registers and flags as the routine was entered.
  const RecorderFrame& frame() const { return entry_; }

  void Return(std::uint32_t eax) { eax_ = eax; }
  // A result in EDX:EAX; the recorder then leaves EDX as the behaviour set it.
  void Return64(std::uint64_t value) {
    eax_ = static_cast<std::uint32_t>(value);
    edx_ = static_cast<std::uint32_t>(value >> 32);
    returns64_ = true;
  }
  bool returns64() const { return returns64_; }
  void ReturnFloat(float value) {
    floatResult_ = value;
    returnsFloat_ = true;
  }
  bool returnsFloat() const { return returnsFloat_; }
  float floatResult() const { return floatResult_; }
  std::uint32_t eax() const { return eax_; }
  std::uint32_t edx() const { return edx_; }

 private:
  RecorderFrame entry_;
  const std::uint32_t* args_;
  std::uint32_t eax_;
  std::uint32_t edx_;
  float floatResult_ = 0.0f;
  bool returnsFloat_ = false;
  bool returns64_ = false;
};

using Behaviour = std::function<void(RoutineCall&)>;

// One game routine. `args` has one letter per 32-bit stack slot, for a
// method preceded by one letter for the object in ECX:
//   i int32   u uint32   x hex   b low byte   c low byte signed
//   h low 16 bits   w low 16 bits signed   f float   s text   r rectangle
//   k colour by pointer   K colour by value   _ not recorded
// `result`: v none, i EAX, b a byte in AL, h 16 bits in AX, f a float on the
// x87 stack (0.0 unless the behaviour returns another).
//
// A recorder returns as strictly as the convention allows: ECX, EDX (unless
// the behaviour returned 64 bits) and the status flags hold garbage, and so
// do the upper 24 bits of EAX for a byte result and the upper 16 for a
// 16-bit one.
struct RoutineDefinition {
  const char* name;
  std::uint32_t address;  // 0: placed in the free space
  Convention convention;
  const char* args;
  char result;
  Behaviour behaviour;  // what the game's routine does, if anything
};

// How many 32-bit stack slots the routine takes (a method's object is in ECX).
int SlotCount(const RoutineDefinition& definition);

// A call site of the game: an instruction CALL (0xE8) or JMP (0xE9) to one
// of the recorded routines, written at `site` on every reset.
struct SiteDefinition {
  std::uint32_t site;
  std::uint8_t opcode;
  const char* target;
};

// Each area of the game contributes its routines, sites and the set-up of its
// globals:   static testbed::GameArea area{routines, sites, setUp};
struct GameArea {
  GameArea(std::vector<RoutineDefinition> routines, std::vector<SiteDefinition> sites,
           std::function<void()> setUp = nullptr);
};

// ---- Running game code -------------------------------------------------------

struct Registers {
  std::uint32_t eax = 0xA0A0A0A0, ecx = 0xC0C0C0C0, edx = 0xD0D0D0D0, ebx = 0xB0B0B0B0;
  std::uint32_t esi = 0x51515151, edi = 0xD1D1D1D1, ebp = 0xBBBB0000, eflags = 0x202;
};
static_assert(sizeof(Registers) == 32, "the runner reads the registers by offset");

struct RunResult {
  Registers before;
  Registers after;
  std::int32_t stackDelta;  // ESP afterwards minus ESP right after the arguments were pushed
  float floatResult;        // ST0, when a float result is expected
  int floatDepth;           // x87 stack depth afterwards, the float result included
  std::vector<float> floatStack;  // what became of RunSetup::floatStack, in its order
};

enum class Cleanup : std::uint8_t { Caller, Callee };

// How a site or routine is run and what the game expects of it afterwards.
struct RunSetup {
  std::vector<std::uint32_t> args;   // stack arguments, first one at the lowest address
  Registers registers;
  // Who removes the arguments: for CallRoutine and for sites the double does
  // not define. At a defined site it follows from the routine the site calls.
  Cleanup cleanup = Cleanup::Caller;
  // A float result on the x87 stack; at a defined site also whenever the
  // site's routine returns one.
  bool returnsFloat = false;
  // Values on the x87 stack when the code is reached (the first one pushed
  // first); the code must leave them there.
  std::vector<float> floatStack;
};

// A call of a recorded routine as made: the routine's address, ECX and the
// raw 32-bit slots of its stack arguments.
struct RawCall {
  std::uint32_t address;
  std::uint32_t ecx;
  std::vector<std::uint32_t> args;
};

// ---- The double ------------------------------------------------------------------

class GameDouble {
 public:
  static GameDouble& Get();

  // A clean game: the range filled with 0xCC, the routines and sites in
  // place, the globals set up, the version marker written unless asked not
  // to, the usual page protections (code executable and read-only, constant
  // data read-only, data writable).
  void Reset(bool versionMarker = true);

  // Memory of the range, written regardless of the page protection.
  void Write(std::uint32_t address, const void* bytes, std::size_t size);
  template <typename T>
  void Set(std::uint32_t address, const T& value) {
    Write(address, &value, sizeof value);
  }
  template <typename T>
  T Read(std::uint32_t address) const {
    T value;
    CopyOut(address, &value, sizeof value);
    return value;
  }
  // Memory of the range as it is, whether the game's code could read it or not.
  void CopyOut(std::uint32_t address, void* to, std::size_t size) const;
  std::vector<std::uint8_t> Bytes(std::uint32_t address, std::size_t size) const;
  // Whether the game's code could read [address, address + size).
  bool Readable(std::uint32_t address, std::size_t size) const;
  // The text at `address` (of the game's memory or the plug-in's) as the
  // game's routines read it: up to its terminator, at most 4096 bytes, and
  // only as far as the memory can be read (where the game's routine would
  // read on into what follows). Empty for null.
  std::string ReadText(std::uint32_t address) const;
#if !defined(QUILLON_PORTABLE_HOST)
  void SetProtection(std::uint32_t address, std::size_t size, std::uint32_t protection);
#endif

  // Free space of the range for records; zeroed.
  std::uint32_t Allocate(std::size_t size, std::size_t alignment = 16);
  // Bytes left after each record allocated from now on; on the portable
  // host they are unreadable, so that a read past a record's end is caught.
  void SetAllocationGap(std::size_t bytes) { allocationGap_ = bytes; }
  // A zero-terminated text placed in the free space.
  std::uint32_t Text(const std::string& text);

  // The routines.
  std::uint32_t RoutineAddress(const std::string& name) const;
  // What the game keeps in its memory to call the routine through a
  // pointer of type `Pointer` (the render engine's table, say): in the
  // Windows double its address, on the portable host a native function.
  template <typename Pointer>
  std::uint32_t RoutinePointer(const std::string& name) const {
#if defined(QUILLON_PORTABLE_HOST)
    return static_cast<std::uint32_t>(
        reinterpret_cast<std::uintptr_t>(host::portable::NativeEntry<Pointer>(RoutineAddress(name))));
#else
    return RoutineAddress(name);
#endif
  }
  // Replaces a routine's behaviour until the next reset (null: does nothing).
  void On(const std::string& name, Behaviour behaviour);
  CallLog& log() { return log_; }
  // The text log on or off (on after every reset). Off, a recorder costs
  // little more than its behaviour, so that a benchmark measures the caller.
  void SetLogging(bool on) { logging_ = on; }
  // Every call of a recorded routine is also appended to `calls` as it was
  // made, until the next reset or a null: for replaying it.
  void Capture(std::vector<RawCall>* calls) { capture_ = calls; }

  // The sites.
  // Points a site at another recorded routine (an earlier hook by another
  // plug-in, say).
  void WriteSite(std::uint32_t site, std::uint8_t opcode, const std::string& target);
  // Where the CALL or JMP at `site` leads (0 when it holds neither).
  std::uint32_t BranchTarget(std::uint32_t site) const;
  // Whether the CALL or JMP at `address` (a site, or a routine's first
  // byte) leads out of the game's routines: to a plug-in's code, say.
  bool LeadsOutOfTheGame(std::uint32_t address) const;

  // Runs the instruction at `site` in place, as the game's code reaches it:
  // arguments pushed, registers set, the site executed, control back after
  // the instruction (which is `length` bytes long). Checks, as test
  // expectations, that ESP is where the cleanup rule puts it (at a site of
  // the double: the convention of the routine the site called originally),
  // that EBX, ESI, EDI and EBP are preserved, that the direction flag is
  // clear (when it was clear before) and that the x87 stack is as deep as
  // before, plus the float result if one is expected.
  RunResult RunSite(std::uint32_t site, const RunSetup& setup = {}, std::size_t length = 5);
  // Calls the code at `address` as a routine is called.
  RunResult CallRoutine(std::uint32_t address, const RunSetup& setup = {});

  // Frequent globals.
  void SetScreen(int width, int height);

  // The render states the double's render engine holds.
  std::map<int, std::uintptr_t>& renderStates() { return renderStates_; }
  // The game's text table: lookups of other keys return the key itself.
  void SetText(const std::string& key, const std::string& text) {
    texts_[key] = text;
    placedTexts_.erase(key);  // the next lookup places the new text
  }
  std::uint32_t LookupText(const std::string& key);

#if !defined(QUILLON_PORTABLE_HOST)
  // Used by the recorder entry.
  void Dispatch(RecorderFrame& frame);
#endif

 private:
  GameDouble() = default;
  struct Routine {
    RoutineDefinition definition;
    std::uint32_t address;
    Behaviour behaviour;
  };
  // What every recorder does with a call: captures and logs it, gives a
  // result routine its default result, runs the behaviour.
  void Record(const Routine& routine, RoutineCall& call);
  const Routine* SiteRoutine(std::uint32_t site) const;
  const Routine* RoutineAt(std::uint32_t address) const;
  // The host's side of a reset: the range emptied before the areas fill it,
  // each routine put at its address, the protections set afterwards.
  void ClearRange();
  void PlaceRoutine(std::uint32_t id);
  void FinishReset();
#if defined(QUILLON_PORTABLE_HOST)
  static host::portable::Result Handle(void* context, const host::portable::Frame& frame);
  // Runs the routine the game's code reaches, with the setup's registers and
  // stack arguments.
  RunResult Run(std::uint32_t routine, const RunSetup& setup, bool returnsFloat);
#else
  void WriteStub(std::uint32_t address, std::uint32_t id);
  RunResult Run(std::uint32_t target, bool pushReturn, const RunSetup& setup, std::int32_t expectedDelta,
                bool returnsFloat);
#endif

  std::vector<Routine> routines_;
  std::map<std::string, std::size_t> routineIds_;
  std::map<std::uint32_t, std::size_t> routineAt_;  // address → id
  std::map<std::uint32_t, std::string> siteTargets_;  // what each defined site calls originally
  std::uint32_t noise_ = 0;
  CallLog log_;
  bool logging_ = true;
  std::vector<RawCall>* capture_ = nullptr;
  std::uint32_t arenaCodeNext_ = kArenaCode;
  std::uint32_t arenaDataNext_ = kArenaData;
  std::map<int, std::uintptr_t> renderStates_;
  std::unordered_map<std::string, std::string> texts_;
  std::unordered_map<std::string, std::uint32_t> placedTexts_;
  std::size_t allocationGap_ = 0;
};

inline GameDouble& Game() { return GameDouble::Get(); }

// A path of the game's form (folders separated by backslashes) as this
// host's files take it.
std::string HostFilePath(std::string path);

// Bits of a float in one stack slot.
inline std::uint32_t Slot(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
inline std::uint32_t Slot(std::uint32_t value) { return value; }
inline std::uint32_t Slot(int value) { return static_cast<std::uint32_t>(value); }

}  // namespace testbed
