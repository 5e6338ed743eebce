// The game double in the Windows test programs: the game's range is the
// program's own section at the game's addresses (game_memory.S), each
// recorder is a stub at its routine's address that enters the C++ side
// through thunks.S, and sites and routines are run as machine code with
// every register, the stack and the x87 state checked afterwards.
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "testbed/game_double.h"
#include "testbed/plugin_loader.h"

// The machine-level side (thunks.S).
extern "C" {
// ClearRange fills the range through this symbol while other code reaches it by number through At,
// so the section has to begin exactly at kGameBegin.
extern std::uint8_t GameMemory[];
void RecorderEntry();
void RunnerEnter();
void RunnerReturn();

// Dispatch sets the pop count and the two float values only after the behaviour has run, so a
// recorded routine called from within a behaviour cannot spoil them for the outer call.
std::uint32_t g_recorderPopBytes;
std::uint8_t g_recorderReturnsFloat;
float g_recorderFloat;
std::uint32_t g_recorderScratch;
std::uint32_t g_recorderReturn;

// One set of variables serves all runs: Run fills the inputs, and copies the outputs into its
// RunResult before another run can replace them.
std::uint32_t g_runnerArgs[64];
std::uint32_t g_runnerArgCount;
std::uint8_t g_runnerPushReturn;
std::uint8_t g_runnerWantsFloat;
testbed::Registers g_runnerIn;
testbed::Registers g_runnerOut;
std::uint32_t g_runnerOutEsp;
std::uint32_t g_runnerBaseEsp;
std::uint32_t g_runnerHostEsp;
std::uint32_t g_runnerTarget;
float g_runnerFloat;
float g_runnerFloatsIn[8];
float g_runnerFloatsOut[8];
std::uint32_t g_runnerFloatCount;
std::uint16_t g_runnerHostControl;
std::uint32_t g_runnerEnvIn[7];   // fnstenv images: control, status, tag word, ...
std::uint32_t g_runnerEnvOut[7];

void DispatchRecorder(testbed::RecorderFrame* frame) { testbed::Game().Dispatch(*frame); }
}

namespace testbed {
namespace {

// `end` is exclusive; FinishReset takes end - begin as the size.
struct Protection {
  std::uint32_t begin, end;
  DWORD protection;
};

// The supported executable's layout as far as the plug-ins can tell: code,
// constant data, data; then the double's free space.
constexpr Protection kLayout[] = {
    {kGameBegin, 0x858000, PAGE_EXECUTE_READ},
    {0x858000, 0x8A0000, PAGE_READONLY},
    {0x8A0000, kArenaCode, PAGE_READWRITE},
    {kArenaCode, kArenaData, PAGE_EXECUTE_READ},
    {kArenaData, kGameEnd, PAGE_READWRITE},
};

// Must stay a power of two, since Write finds page boundaries by masking with kPage - 1.
constexpr std::uint32_t kPage = 0x1000;

// The direction flag, 0x400, is not part of this mask, so the noise Dispatch puts into the flags
// cannot disturb it.
constexpr std::uint32_t kStatusFlags = 0x8D5;  // carry, parity, adjust, zero, sign, overflow
constexpr std::uint32_t kDirectionFlag = 0x400;

// Registers in use of an fnstenv image's tag word (two bits each, 3: empty).
int FloatDepth(const std::uint32_t* environment) {
  // Word 2 of the image is the tag word. With 0x3FFF the top pair is 0 and the other seven are 3,
  // giving a depth of 1.
  int depth = 0;
  for (int i = 0; i < 8; ++i) depth += ((environment[2] >> (2 * i)) & 3u) != 3u ? 1 : 0;
  return depth;
}

void* At(std::uint32_t address) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)); }

}  // namespace

// Windows takes backslashes as they are, so the path needs no change.
std::string HostFilePath(std::string path) { return path; }

void GameDouble::SetProtection(std::uint32_t address, std::size_t size, std::uint32_t protection) {
  // VirtualProtect fails without a place for the old protection, so it is passed even though the
  // value is not used.
  DWORD previous;
  if (!VirtualProtect(At(address), size, protection, &previous)) {
    DOUBLE_FAILURE() << "VirtualProtect of the game range failed at " << std::hex << address;
  }
}

// Opens each page, copies its piece and puts the old protection back, so callers can write to
// read-only code. A size of 0 does nothing.
void GameDouble::Write(std::uint32_t address, const void* bytes, std::size_t size) {
  // Page by page, so that each page gets its own protection back.
  const auto* from = static_cast<const std::uint8_t*>(bytes);
  while (size > 0) {
    // Four bytes at 0x857FFE give pageEnd 0x858000 and a piece of 2; the other 2 go to the next
    // page, which has a different protection in kLayout.
    const std::uint32_t pageEnd = (address & ~(kPage - 1)) + kPage;
    const std::size_t piece = std::min<std::size_t>(size, pageEnd - address);
    DWORD previous, unused;
    VirtualProtect(At(address), piece, PAGE_EXECUTE_READWRITE, &previous);
    std::memcpy(At(address), from, piece);
    VirtualProtect(At(address), piece, previous, &unused);
    // The bytes may be instructions, such as a stub or a site's branch, and the processor must not
    // run a stale copy of them.
    FlushInstructionCache(GetCurrentProcess(), At(address), piece);
    address += static_cast<std::uint32_t>(piece);
    from += piece;
    size -= piece;
  }
}

void GameDouble::CopyOut(std::uint32_t address, void* to, std::size_t size) const {
  std::memcpy(to, At(address), size);
}

bool GameDouble::Readable(std::uint32_t address, std::size_t size) const {
  MEMORY_BASIC_INFORMATION region;
  if (address == 0 || VirtualQuery(At(address), &region, sizeof region) != sizeof region) return false;
  // The protection means something only for committed memory, so the state is tested first.
  if (region.State != MEM_COMMIT || (region.Protect & (PAGE_NOACCESS | PAGE_GUARD)) != 0) return false;
  const auto regionEnd = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
  return address + size <= regionEnd;
}

std::string GameDouble::ReadText(std::uint32_t address) const {
  MEMORY_BASIC_INFORMATION region;
  if (address == 0 || VirtualQuery(At(address), &region, sizeof region) != sizeof region) return {};
  if (region.State != MEM_COMMIT || (region.Protect & (PAGE_NOACCESS | PAGE_GUARD)) != 0) return {};
  const auto regionEnd = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
  const char* text = static_cast<const char*>(At(address));
  // The limit is the smaller of 4096 and the bytes left in the region, so a text without a
  // terminator is cut there instead of faulting.
  return std::string(text, strnlen(text, std::min<std::size_t>(4096, regionEnd - address)));
}

// The stub takes ten bytes, so routines must lie at least that far apart. Its push leaves the id
// just below the caller's return address, the order RecorderFrame declares.
void GameDouble::WriteStub(std::uint32_t address, std::uint32_t id) {
  std::uint8_t code[10];
  code[0] = 0x68;  // push id
  std::memcpy(code + 1, &id, 4);
  code[5] = 0xE9;  // jmp RecorderEntry
  const auto entry = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&RecorderEntry));
  // A jump counts from its own end, ten bytes past the stub's start: from 0x401000 to an entry at
  // 0xE00000 it is 0x9FEFF6. An entry below the stub works too, as the subtraction wraps.
  const std::uint32_t displacement = entry - (address + 10);
  std::memcpy(code + 6, &displacement, 4);
  Write(address, code, sizeof code);
}

void GameDouble::ClearRange() {
  // The previous reset left code and constant data read-only, so the fill would fault without
  // this.
  SetProtection(kGameBegin, kGameEnd - kGameBegin, PAGE_EXECUTE_READWRITE);
  // 0xCC is the breakpoint instruction, so running into a place nothing was written to traps at
  // once.
  std::memset(GameMemory, 0xCC, kGameEnd - kGameBegin);
}

// The id is the index into routines_, which Dispatch uses directly; the order of the routines must
// not change once stubs are written.
void GameDouble::PlaceRoutine(std::uint32_t id) { WriteStub(routines_[id].address, id); }

void GameDouble::FinishReset() {
  for (const Protection& part : kLayout) SetProtection(part.begin, part.end - part.begin, part.protection);
}

void GameDouble::Dispatch(RecorderFrame& frame) {
  // Without a known routine there is no convention to return by, so the program stops.
  if (frame.id >= routines_.size()) std::abort();
  const Routine& routine = routines_[frame.id];
  const RoutineDefinition& definition = routine.definition;

  // The arguments are read in place on the caller's stack, beyond the one element declared, so
  // they are valid only during this call.
  RoutineCall call(frame, &frame.args[0]);
  Record(routine, call);
  frame.eax = call.eax();
  // What the convention leaves undefined is garbage, different on each call.
  noise_ = noise_ * 1664525u + 1013904223u;
  // The top bit of every byte is set here and clear in the EDX garbage below, which has its low
  // bits set instead; neither register has a zero byte, and they never match.
  const std::uint32_t garbage = noise_ | 0x80808080u;
  const char result = definition.result;
  frame.ecx = garbage;
  frame.edx = call.returns64() ? call.edx() : ~garbage | 0x01010101u;
  // With garbage 0x9ABCDEF0 a false result returns as 0x9ABCDE00, so a caller that tests all of
  // EAX instead of AL takes it for true.
  if (result == 'b') frame.eax = (frame.eax & 0xFFu) | (garbage & ~0xFFu);
  if (result == 'h') frame.eax = (frame.eax & 0xFFFFu) | (garbage & ~0xFFFFu);
  frame.eflags = (frame.eflags & ~kStatusFlags) | ((noise_ >> 8) & kStatusFlags);
  // A method with two stack slots pops 8 bytes; SlotCount leaves out the object in ECX.
  g_recorderPopBytes = definition.convention == Convention::Plain ? 0u : 4u * static_cast<std::uint32_t>(SlotCount(definition));
  // The definition decides this, not the behaviour: a routine declared to return a float has to
  // leave one even if its behaviour gave none.
  g_recorderReturnsFloat = definition.result == 'f' ? 1 : 0;
  g_recorderFloat = call.returnsFloat() ? call.floatResult() : 0.0f;
}

RunResult GameDouble::Run(std::uint32_t target, bool pushReturn, const RunSetup& setup, std::int32_t expectedDelta,
                          bool returnsFloat) {
  // g_runnerArgs holds 64 slots, and seven floats leave one of the eight x87 registers free for a
  // float result.
  if (setup.args.size() > 64 || setup.floatStack.size() > 7) std::abort();
  std::copy(setup.args.begin(), setup.args.end(), g_runnerArgs);
  g_runnerArgCount = static_cast<std::uint32_t>(setup.args.size());
  std::copy(setup.floatStack.begin(), setup.floatStack.end(), g_runnerFloatsIn);
  g_runnerFloatCount = static_cast<std::uint32_t>(setup.floatStack.size());
  g_runnerPushReturn = pushReturn ? 1 : 0;
  g_runnerWantsFloat = returnsFloat ? 1 : 0;
  g_runnerIn = setup.registers;
  g_runnerTarget = target;
  RunnerEnter();

  RunResult result;
  result.before = setup.registers;
  result.after = g_runnerOut;
  // Positive when the code removed arguments: 8 for two slots popped, -4 for one slot left behind.
  result.stackDelta = static_cast<std::int32_t>(g_runnerOutEsp - g_runnerBaseEsp);
  result.floatResult = g_runnerFloat;
  result.floatDepth = FloatDepth(g_runnerEnvOut);
  result.floatStack.assign(g_runnerFloatsOut, g_runnerFloatsOut + setup.floatStack.size());

  if (result.stackDelta != expectedDelta) {
    DOUBLE_FAILURE() << "stack not balanced after 0x" << std::hex << target << ": moved by " << std::dec
                     << result.stackDelta << " bytes, expected " << expectedDelta;
  }
  auto preserved = [&](const char* reg, std::uint32_t after, std::uint32_t before) {
    if (after != before) {
      DOUBLE_FAILURE() << reg << " not preserved by 0x" << std::hex << target << ": 0x" << after
                       << " instead of 0x" << before;
    }
  };
  preserved("EBX", result.after.ebx, setup.registers.ebx);
  preserved("ESI", result.after.esi, setup.registers.esi);
  preserved("EDI", result.after.edi, setup.registers.edi);
  preserved("EBP", result.after.ebp, setup.registers.ebp);
  if ((setup.registers.eflags & kDirectionFlag) == 0 && (result.after.eflags & kDirectionFlag) != 0) {
    DOUBLE_FAILURE() << "direction flag left set after 0x" << std::hex << target;
  }
  // The depth before the run comes from the recorded x87 state, not from the number of floats in
  // the setup.
  const int expectedDepth = FloatDepth(g_runnerEnvIn) + (returnsFloat ? 1 : 0);
  if (result.floatDepth != expectedDepth) {
    DOUBLE_FAILURE() << "x87 stack depth changed by 0x" << std::hex << target << ": " << std::dec
                     << result.floatDepth << " instead of " << expectedDepth;
  }
  return result;
}

RunResult GameDouble::RunSite(std::uint32_t site, const RunSetup& setup, std::size_t length) {
  const std::uint32_t target = BranchTarget(site);
  if (target != 0 && RoutineAt(target) == nullptr && !Plugin::AnyContains(target)) {
    DOUBLE_FAILURE() << "the branch at 0x" << std::hex << site << " leads to 0x" << target
                     << ", neither a routine of the game nor a plug-in";
  }
  // What the game's code expects afterwards: at a site of the double, what
  // the routine the site called originally does.
  std::int32_t expectedDelta =
      setup.cleanup == Cleanup::Caller ? 0 : static_cast<std::int32_t>(4 * setup.args.size());
  bool returnsFloat = setup.returnsFloat;
  // SiteRoutine gives the original routine even when the site now leads to a hook, so a hook is
  // held to the original's contract: three stdcall slots mean 12 bytes, whatever setup.cleanup
  // says.
  if (const Routine* original = SiteRoutine(site)) {
    const RoutineDefinition& definition = original->definition;
    expectedDelta = definition.convention == Convention::Plain ? 0 : 4 * SlotCount(definition);
    returnsFloat = returnsFloat || definition.result == 'f';
  }
  // A jump at a site is the tail of the game's routine: it goes on into other
  // code that returns to that routine's caller.
  if (Bytes(site, 1)[0] == 0xE9) return Run(site, true, setup, expectedDelta, returnsFloat);
  // Control comes back through a jump placed after the site's instruction.
  const std::uint32_t after = site + static_cast<std::uint32_t>(length);
  // The jump back overwrites five bytes of whatever follows the site, possibly another site, so
  // they are kept and restored after the run.
  const auto saved = Bytes(after, 5);
  std::uint8_t back[5] = {0xE9};
  const std::uint32_t displacement =
      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&RunnerReturn)) - (after + 5);
  std::memcpy(back + 1, &displacement, 4);
  Write(after, back, sizeof back);
  // No return address is pushed, because the CALL at the site pushes its own, which is where the
  // jump back stands.
  RunResult result = Run(site, false, setup, expectedDelta, returnsFloat);
  Write(after, saved.data(), saved.size());
  return result;
}

RunResult GameDouble::CallRoutine(std::uint32_t address, const RunSetup& setup) {
  // Nothing is looked up by address here: a caller running a routine that removes its own
  // arguments must set Cleanup::Callee, or the balance check reports it.
  const std::int32_t expectedDelta =
      setup.cleanup == Cleanup::Caller ? 0 : static_cast<std::int32_t>(4 * setup.args.size());
  return Run(address, true, setup, expectedDelta, setup.returnsFloat);
}

}  // namespace testbed
