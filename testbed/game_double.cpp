#include "testbed/game_double.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "testbed/plugin_loader.h"

// The machine-level side (thunks.S).
extern "C" {
extern std::uint8_t GameMemory[];
void RecorderEntry();
void RunnerEnter();
void RunnerReturn();

std::uint32_t g_recorderPopBytes;
std::uint8_t g_recorderReturnsFloat;
float g_recorderFloat;
std::uint32_t g_recorderScratch;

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

struct Area {
  std::vector<RoutineDefinition> routines;
  std::vector<SiteDefinition> sites;
  std::function<void()> setUp;
};

std::vector<Area>& Areas() {
  static std::vector<Area> areas;
  return areas;
}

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

constexpr std::uint32_t kPage = 0x1000;

constexpr std::uint32_t kStatusFlags = 0x8D5;  // carry, parity, adjust, zero, sign, overflow
constexpr std::uint32_t kDirectionFlag = 0x400;

// Registers in use of an fnstenv image's tag word (two bits each, 3: empty).
int FloatDepth(const std::uint32_t* environment) {
  int depth = 0;
  for (int i = 0; i < 8; ++i) depth += ((environment[2] >> (2 * i)) & 3u) != 3u ? 1 : 0;
  return depth;
}

void* At(std::uint32_t address) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)); }

int SlotCount(const RoutineDefinition& definition) {
  const int letters = static_cast<int>(std::strlen(definition.args));
  return definition.convention == Convention::Method ? letters - 1 : letters;
}

bool ReadableText(std::uint32_t address) {
  MEMORY_BASIC_INFORMATION region;
  if (address == 0 || VirtualQuery(At(address), &region, sizeof region) != sizeof region) return false;
  return region.State == MEM_COMMIT && (region.Protect & (PAGE_NOACCESS | PAGE_GUARD)) == 0;
}

std::string FormatSlot(char kind, std::uint32_t raw) {
  float f;
  std::memcpy(&f, &raw, sizeof f);
  switch (kind) {
    case 'i': return FormatArg(static_cast<int>(raw));
    case 'u': return FormatArg(static_cast<unsigned>(raw));
    case 'x': return FormatArg(Hex{raw});
    case 'b': return FormatArg(static_cast<int>(raw & 0xFF));
    case 'c': return FormatArg(static_cast<int>(static_cast<std::int8_t>(raw & 0xFF)));
    case 'h': return FormatArg(static_cast<int>(raw & 0xFFFF));
    case 'w': return FormatArg(static_cast<int>(static_cast<std::int16_t>(raw & 0xFFFF)));
    case 'f': return FormatArg(f);
    case 's': {
      if (raw == 0) return "null";
      if (!ReadableText(raw)) return "<unreadable>";
      const char* text = static_cast<const char*>(At(raw));
      return FormatArg(std::string(text, strnlen(text, 4096)));
    }
    case 'r': {
      if (!ReadableText(raw)) return "<unreadable>";
      float m[4];
      std::memcpy(m, At(raw), sizeof m);
      // Memory order left, bottom, right, top; printed as x1 y1 x2 y2.
      return FormatArg(RectArg{m[0], m[3], m[2], m[1]});
    }
    case 'k': {
      if (!ReadableText(raw)) return "<unreadable>";
      const auto* c = static_cast<const std::uint8_t*>(At(raw));
      return FormatArg(RgbaArg{c[0], c[1], c[2], c[3]});
    }
    case 'K':
      return FormatArg(RgbaArg{static_cast<int>(raw & 0xFF), static_cast<int>((raw >> 8) & 0xFF),
                               static_cast<int>((raw >> 16) & 0xFF), static_cast<int>(raw >> 24)});
    default: return "_";
  }
}

}  // namespace

GameArea::GameArea(std::vector<RoutineDefinition> routines, std::vector<SiteDefinition> sites,
                   std::function<void()> setUp) {
  Areas().push_back({std::move(routines), std::move(sites), std::move(setUp)});
}

GameDouble& GameDouble::Get() {
  static GameDouble game;
  return game;
}

void GameDouble::SetProtection(std::uint32_t address, std::size_t size, DWORD protection) {
  DWORD previous;
  if (!VirtualProtect(At(address), size, protection, &previous)) {
    ADD_FAILURE() << "VirtualProtect of the game range failed at " << std::hex << address;
  }
}

void GameDouble::Write(std::uint32_t address, const void* bytes, std::size_t size) {
  // Page by page, so that each page gets its own protection back.
  const auto* from = static_cast<const std::uint8_t*>(bytes);
  while (size > 0) {
    const std::uint32_t pageEnd = (address & ~(kPage - 1)) + kPage;
    const std::size_t piece = std::min<std::size_t>(size, pageEnd - address);
    DWORD previous, unused;
    VirtualProtect(At(address), piece, PAGE_EXECUTE_READWRITE, &previous);
    std::memcpy(At(address), from, piece);
    VirtualProtect(At(address), piece, previous, &unused);
    FlushInstructionCache(GetCurrentProcess(), At(address), piece);
    address += static_cast<std::uint32_t>(piece);
    from += piece;
    size -= piece;
  }
}

std::vector<std::uint8_t> GameDouble::Bytes(std::uint32_t address, std::size_t size) const {
  const auto* p = static_cast<const std::uint8_t*>(At(address));
  return std::vector<std::uint8_t>(p, p + size);
}

std::uint32_t GameDouble::Allocate(std::size_t size, std::size_t alignment) {
  arenaDataNext_ = static_cast<std::uint32_t>((arenaDataNext_ + alignment - 1) & ~(alignment - 1));
  const std::uint32_t address = arenaDataNext_;
  arenaDataNext_ += static_cast<std::uint32_t>(size);
  if (arenaDataNext_ > kGameEnd) {
    ADD_FAILURE() << "the double's free space is exhausted";
    return 0;
  }
  std::vector<std::uint8_t> zeros(size);
  Write(address, zeros.data(), size);
  return address;
}

std::uint32_t GameDouble::Text(const std::string& text) {
  const std::uint32_t address = Allocate(text.size() + 1, 1);
  Write(address, text.c_str(), text.size() + 1);
  return address;
}

std::uint32_t GameDouble::LookupText(const std::string& key) {
  auto placed = placedTexts_.find(key);
  if (placed != placedTexts_.end()) return placed->second;
  auto text = texts_.find(key);
  const std::uint32_t address = Text(text != texts_.end() ? text->second : key);
  placedTexts_[key] = address;
  return address;
}

void GameDouble::WriteStub(std::uint32_t address, std::uint32_t id) {
  std::uint8_t code[10];
  code[0] = 0x68;  // push id
  std::memcpy(code + 1, &id, 4);
  code[5] = 0xE9;  // jmp RecorderEntry
  const auto entry = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&RecorderEntry));
  const std::uint32_t displacement = entry - (address + 10);
  std::memcpy(code + 6, &displacement, 4);
  Write(address, code, sizeof code);
}

void GameDouble::Reset(bool versionMarker) {
  SetProtection(kGameBegin, kGameEnd - kGameBegin, PAGE_EXECUTE_READWRITE);
  std::memset(GameMemory, 0xCC, kGameEnd - kGameBegin);
  log_.Clear();
  logging_ = true;
  capture_ = nullptr;
  renderStates_.clear();
  texts_.clear();
  placedTexts_.clear();
  arenaCodeNext_ = kArenaCode;
  arenaDataNext_ = kArenaData;

  noise_ = 0x6A09E667;
  if (routines_.empty()) {
    for (const Area& area : Areas()) {
      for (const RoutineDefinition& definition : area.routines) {
        routineIds_[definition.name] = routines_.size();
        routines_.push_back({definition, 0, nullptr});
      }
      for (const SiteDefinition& site : area.sites) siteTargets_[site.site] = site.target;
    }
  }
  for (std::size_t id = 0; id < routines_.size(); ++id) {
    Routine& routine = routines_[id];
    routine.behaviour = routine.definition.behaviour;
    routine.address = routine.definition.address;
    if (routine.address == 0) {
      routine.address = arenaCodeNext_;
      arenaCodeNext_ += 16;
    }
    WriteStub(routine.address, static_cast<std::uint32_t>(id));
  }
  for (const Area& area : Areas()) {
    for (const SiteDefinition& site : area.sites) WriteSite(site.site, site.opcode, site.target);
  }
  if (versionMarker) Set(kVersionMarkerAddress, kVersionMarker);
  for (const Area& area : Areas()) {
    if (area.setUp) area.setUp();
  }
  for (const Protection& part : kLayout) SetProtection(part.begin, part.end - part.begin, part.protection);
}

std::uint32_t GameDouble::RoutineAddress(const std::string& name) const {
  auto id = routineIds_.find(name);
  if (id == routineIds_.end()) {
    ADD_FAILURE() << "the double has no routine " << name;
    return 0;
  }
  return routines_[id->second].address;
}

void GameDouble::On(const std::string& name, Behaviour behaviour) {
  auto id = routineIds_.find(name);
  if (id == routineIds_.end()) {
    ADD_FAILURE() << "the double has no routine " << name;
    return;
  }
  routines_[id->second].behaviour = std::move(behaviour);
}

void GameDouble::WriteSite(std::uint32_t site, std::uint8_t opcode, const std::string& target) {
  std::uint8_t code[5];
  code[0] = opcode;
  const std::uint32_t displacement = RoutineAddress(target) - (site + 5);
  std::memcpy(code + 1, &displacement, 4);
  Write(site, code, sizeof code);
}

std::uint32_t GameDouble::BranchTarget(std::uint32_t site) const {
  const auto code = Bytes(site, 5);
  if (code[0] != 0xE8 && code[0] != 0xE9) return 0;
  std::int32_t displacement;
  std::memcpy(&displacement, code.data() + 1, 4);
  return site + 5 + static_cast<std::uint32_t>(displacement);
}

void GameDouble::Dispatch(RecorderFrame& frame) {
  if (frame.id >= routines_.size()) std::abort();
  Routine& routine = routines_[frame.id];
  const RoutineDefinition& definition = routine.definition;

  if (capture_ != nullptr) {
    const std::uint32_t* slots = &frame.args[0];
    capture_->push_back({routine.address, frame.ecx,
                         std::vector<std::uint32_t>(slots, slots + SlotCount(definition))});
  }
  if (logging_) {
    std::string call = std::string(definition.name) + "(";
    const char* kinds = definition.args;
    bool first = true;
    auto add = [&](char kind, std::uint32_t raw) {
      if (!first) call += ", ";
      call += FormatSlot(kind, raw);
      first = false;
    };
    int slot = 0;
    if (definition.convention == Convention::Method && *kinds != '\0') {
      if (*kinds != '_') add(*kinds, frame.ecx);
      ++kinds;
    }
    for (; *kinds != '\0'; ++kinds) add(*kinds, (&frame.args[0])[slot++]);
    log_.Add(call + ")");
  }

  RoutineCall context(frame);
  const char result = definition.result;
  if (result == 'i' || result == 'b' || result == 'h') context.Return(0);
  if (routine.behaviour) {
    try {
      routine.behaviour(context);
    } catch (...) {
      ADD_FAILURE() << "the behaviour of " << definition.name << " threw";
    }
  }
  // What the convention leaves undefined is garbage, different on each call.
  noise_ = noise_ * 1664525u + 1013904223u;
  const std::uint32_t garbage = noise_ | 0x80808080u;
  frame.ecx = garbage;
  if (!context.returns64()) frame.edx = ~garbage | 0x01010101u;
  if (result == 'b') frame.eax = (frame.eax & 0xFFu) | (garbage & ~0xFFu);
  if (result == 'h') frame.eax = (frame.eax & 0xFFFFu) | (garbage & ~0xFFFFu);
  frame.eflags = (frame.eflags & ~kStatusFlags) | ((noise_ >> 8) & kStatusFlags);
  g_recorderPopBytes = definition.convention == Convention::Plain ? 0u : 4u * static_cast<std::uint32_t>(SlotCount(definition));
  g_recorderReturnsFloat = definition.result == 'f' ? 1 : 0;
  g_recorderFloat = context.returnsFloat() ? context.floatResult() : 0.0f;
}

RunResult GameDouble::Run(std::uint32_t target, bool pushReturn, const RunSetup& setup, std::int32_t expectedDelta,
                          bool returnsFloat) {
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
  result.stackDelta = static_cast<std::int32_t>(g_runnerOutEsp - g_runnerBaseEsp);
  result.floatResult = g_runnerFloat;
  result.floatDepth = FloatDepth(g_runnerEnvOut);
  result.floatStack.assign(g_runnerFloatsOut, g_runnerFloatsOut + setup.floatStack.size());

  EXPECT_EQ(result.stackDelta, expectedDelta) << "stack not balanced after 0x" << std::hex << target;
  EXPECT_EQ(result.after.ebx, setup.registers.ebx) << "EBX not preserved";
  EXPECT_EQ(result.after.esi, setup.registers.esi) << "ESI not preserved";
  EXPECT_EQ(result.after.edi, setup.registers.edi) << "EDI not preserved";
  EXPECT_EQ(result.after.ebp, setup.registers.ebp) << "EBP not preserved";
  if ((setup.registers.eflags & kDirectionFlag) == 0) {
    EXPECT_EQ(result.after.eflags & kDirectionFlag, 0u) << "direction flag left set after 0x" << std::hex << target;
  }
  EXPECT_EQ(result.floatDepth, FloatDepth(g_runnerEnvIn) + (returnsFloat ? 1 : 0))
      << "x87 stack depth changed by 0x" << std::hex << target;
  return result;
}

const GameDouble::Routine* GameDouble::SiteRoutine(std::uint32_t site) const {
  auto target = siteTargets_.find(site);
  if (target == siteTargets_.end()) return nullptr;
  auto id = routineIds_.find(target->second);
  return id == routineIds_.end() ? nullptr : &routines_[id->second];
}

RunResult GameDouble::RunSite(std::uint32_t site, const RunSetup& setup, std::size_t length) {
  const std::uint32_t target = BranchTarget(site);
  if (target != 0) {
    bool recorder = false;
    for (const Routine& routine : routines_) recorder = recorder || routine.address == target;
    EXPECT_TRUE(recorder || Plugin::AnyContains(target))
        << "the branch at 0x" << std::hex << site << " leads to 0x" << target
        << ", neither a routine of the game nor a plug-in";
  }
  // What the game's code expects afterwards: at a site of the double, what
  // the routine the site called originally does.
  std::int32_t expectedDelta =
      setup.cleanup == Cleanup::Caller ? 0 : static_cast<std::int32_t>(4 * setup.args.size());
  bool returnsFloat = setup.returnsFloat;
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
  const auto saved = Bytes(after, 5);
  std::uint8_t back[5] = {0xE9};
  const std::uint32_t displacement =
      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&RunnerReturn)) - (after + 5);
  std::memcpy(back + 1, &displacement, 4);
  Write(after, back, sizeof back);
  RunResult result = Run(site, false, setup, expectedDelta, returnsFloat);
  Write(after, saved.data(), saved.size());
  return result;
}

RunResult GameDouble::CallRoutine(std::uint32_t address, const RunSetup& setup) {
  const std::int32_t expectedDelta =
      setup.cleanup == Cleanup::Caller ? 0 : static_cast<std::int32_t>(4 * setup.args.size());
  return Run(address, true, setup, expectedDelta, setup.returnsFloat);
}

void GameDouble::SetScreen(int width, int height) {
  Set<std::int32_t>(0xC17044, width);
  Set<std::int32_t>(0xC17048, height);
}

}  // namespace testbed
