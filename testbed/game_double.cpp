// The game double's side that both hosts share: the areas, the routines and
// what a recorder does with a call, the sites, the free space, the text
// table.
#include "testbed/game_double.h"

#include <algorithm>

namespace testbed {
namespace {

// What one GameArea contributes. Reset copies the routines once, but writes the sites and runs
// setUp every time.
struct Area {
  std::vector<RoutineDefinition> routines;
  std::vector<SiteDefinition> sites;
  std::function<void()> setUp;
};

// Built on first use, so a GameArea constructed during static initialisation in another source
// file can register whatever the initialisation order.
std::vector<Area>& Areas() {
  static std::vector<Area> areas;
  return areas;
}

// Renders one raw 32-bit slot by its kind letter. The narrow kinds mask the slot first, so stray
// upper bits do not reach the log: 0x1FF prints as 255 for 'b' and as -1 for 'c'. Kinds that
// follow a pointer check that it is readable before they touch it.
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
      if (!Game().Readable(raw, 1)) return "<unreadable>";
      return FormatArg(Game().ReadText(raw));
    }
    case 'r': {
      float m[4];
      if (!Game().Readable(raw, sizeof m)) return "<unreadable>";
      std::memcpy(m, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(raw)), sizeof m);
      // Memory order left, bottom, right, top; printed as x1 y1 x2 y2.
      return FormatArg(RectArg{m[0], m[3], m[2], m[1]});
    }
    case 'k': {
      if (!Game().Readable(raw, 4)) return "<unreadable>";
      const auto* c = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(raw));
      return FormatArg(RgbaArg{c[0], c[1], c[2], c[3]});
    }
    // The colour itself packed in the slot, red in the lowest byte, where 'k' has its address:
    // 0xFF000080 prints as (128,0,0,255).
    case 'K':
      return FormatArg(RgbaArg{static_cast<int>(raw & 0xFF), static_cast<int>((raw >> 8) & 0xFF),
                               static_cast<int>((raw >> 16) & 0xFF), static_cast<int>(raw >> 24)});
    default: return "_";
  }
}

}  // namespace

// A Method's first letter describes the object, which arrives through self() and not in an
// argument slot, so it is not counted.
int SlotCount(const RoutineDefinition& definition) {
  const int letters = static_cast<int>(std::strlen(definition.args));
  return definition.convention == Convention::Method ? letters - 1 : letters;
}

GameArea::GameArea(std::vector<RoutineDefinition> routines, std::vector<SiteDefinition> sites,
                   std::function<void()> setUp) {
  Areas().push_back({std::move(routines), std::move(sites), std::move(setUp)});
}

std::string RoutineCall::ArgText(int i) const { return Game().ReadText(Arg(i)); }

GameDouble& GameDouble::Get() {
  static GameDouble game;
  return game;
}

std::vector<std::uint8_t> GameDouble::Bytes(std::uint32_t address, std::size_t size) const {
  std::vector<std::uint8_t> bytes(size);
  CopyOut(address, bytes.data(), size);
  return bytes;
}

// Rounds the cursor up to the alignment, which must be a power of two for the mask to work: 5
// aligned to 4 becomes (5 + 3) & ~3 = 8. Blocks are not freed one by one; Reset rewinds the
// cursor. When space runs out the result is 0 and the cursor stays past the end.
std::uint32_t GameDouble::Allocate(std::size_t size, std::size_t alignment) {
  arenaDataNext_ = static_cast<std::uint32_t>((arenaDataNext_ + alignment - 1) & ~(alignment - 1));
  const std::uint32_t address = arenaDataNext_;
  arenaDataNext_ += static_cast<std::uint32_t>(size + allocationGap_);
  if (arenaDataNext_ > kGameEnd) {
    DOUBLE_FAILURE() << "the double's free space is exhausted";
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

// A key with no entry in the table stands for itself. The address is remembered, so asking again
// for a key gives the same pointer and takes no further space.
std::uint32_t GameDouble::LookupText(const std::string& key) {
  auto placed = placedTexts_.find(key);
  if (placed != placedTexts_.end()) return placed->second;
  auto text = texts_.find(key);
  const std::uint32_t address = Text(text != texts_.end() ? text->second : key);
  placedTexts_[key] = address;
  return address;
}

// The order matters: the cursors are rewound before routines are placed, routines have addresses
// before sites are written, and the areas' setUp functions run after both.
void GameDouble::Reset(bool versionMarker) {
  ClearRange();
  log_.Clear();
  logging_ = true;
  capture_ = nullptr;
  renderStates_.clear();
  texts_.clear();
  placedTexts_.clear();
  arenaCodeNext_ = kArenaCode;
  arenaDataNext_ = kArenaData;

  noise_ = 0x6A09E667;
  // Filled once and kept across resets. An area registered later would have its sites written
  // below without its routines being known here.
  if (routines_.empty()) {
    for (const Area& area : Areas()) {
      for (const RoutineDefinition& definition : area.routines) {
        // The id is the index the routine is about to take, so it is read before push_back.
        routineIds_[definition.name] = routines_.size();
        routines_.push_back({definition, 0, nullptr});
      }
      for (const SiteDefinition& site : area.sites) siteTargets_[site.site] = site.target;
    }
  }
  // Routines without an address of the game's get the same place in the
  // free space on every reset.
  for (std::size_t id = 0; id < routines_.size(); ++id) {
    Routine& routine = routines_[id];
    // Undoes whatever On installed since the last reset.
    routine.behaviour = routine.definition.behaviour;
    routine.address = routine.definition.address;
    if (routine.address == 0) {
      routine.address = arenaCodeNext_;
      arenaCodeNext_ += 16;
    }
    routineAt_[routine.address] = id;
    PlaceRoutine(static_cast<std::uint32_t>(id));
  }
  // A separate pass, because a site may target a routine of another area and WriteSite needs its
  // address.
  for (const Area& area : Areas()) {
    for (const SiteDefinition& site : area.sites) WriteSite(site.site, site.opcode, site.target);
  }
  if (versionMarker) Set(kVersionMarkerAddress, kVersionMarker);
  for (const Area& area : Areas()) {
    if (area.setUp) area.setUp();
  }
  FinishReset();
}

std::uint32_t GameDouble::RoutineAddress(const std::string& name) const {
  auto id = routineIds_.find(name);
  if (id == routineIds_.end()) {
    DOUBLE_FAILURE() << "the double has no routine " << name;
    return 0;
  }
  return routines_[id->second].address;
}

// Replaces the behaviour until the next Reset; the call is still recorded first.
void GameDouble::On(const std::string& name, Behaviour behaviour) {
  auto id = routineIds_.find(name);
  if (id == routineIds_.end()) {
    DOUBLE_FAILURE() << "the double has no routine " << name;
    return;
  }
  routines_[id->second].behaviour = std::move(behaviour);
}

void GameDouble::WriteSite(std::uint32_t site, std::uint8_t opcode, const std::string& target) {
  std::uint8_t code[5];
  code[0] = opcode;
  // The displacement counts from the end of the five-byte instruction: site 0x60A68D with target
  // 0x60A700 gives 0x60A700 - 0x60A692 = 0x6E. A target below the site wraps around to the two's
  // complement form.
  const std::uint32_t displacement = RoutineAddress(target) - (site + 5);
  std::memcpy(code + 1, &displacement, 4);
  Write(site, code, sizeof code);
}

// The inverse of WriteSite, read from the bytes now in memory. 0xE8 is the x86 near call and 0xE9
// the near jump; 0 means neither is there.
std::uint32_t GameDouble::BranchTarget(std::uint32_t site) const {
  const auto code = Bytes(site, 5);
  if (code[0] != 0xE8 && code[0] != 0xE9) return 0;
  std::int32_t displacement;
  std::memcpy(&displacement, code.data() + 1, 4);
  return site + 5 + static_cast<std::uint32_t>(displacement);
}

// Matches exact start addresses, so a branch into the middle of a routine counts as leading out
// too.
bool GameDouble::LeadsOutOfTheGame(std::uint32_t address) const {
  const std::uint32_t target = BranchTarget(address);
  return target != 0 && RoutineAt(target) == nullptr;
}

// Captures and logs before the behaviour runs, so the arguments appear as they were passed and
// calls made by the behaviour come later in the log.
void GameDouble::Record(const Routine& routine, RoutineCall& call) {
  const RoutineDefinition& definition = routine.definition;
  if (capture_ != nullptr) {
    std::vector<std::uint32_t> args;
    for (int i = 0; i < SlotCount(definition); ++i) args.push_back(call.Arg(i));
    capture_->push_back({routine.address, call.self(), std::move(args)});
  }
  if (logging_) {
    std::string text = std::string(definition.name) + "(";
    const char* kinds = definition.args;
    bool first = true;
    auto add = [&](char kind, std::uint32_t raw) {
      if (!first) text += ", ";
      text += FormatSlot(kind, raw);
      first = false;
    };
    int slot = 0;
    if (definition.convention == Convention::Method && *kinds != '\0') {
      // An unrecorded object is left out entirely, whereas an unrecorded argument still prints as
      // "_" and keeps its position.
      if (*kinds != '_') add(*kinds, call.self());
      ++kinds;
    }
    for (; *kinds != '\0'; ++kinds) add(*kinds, call.Arg(slot++));
    log_.Add(text + ")");
  }
  const char result = definition.result;
  // Set before the behaviour, which can then replace the 0 with its own result.
  if (result == 'i' || result == 'b' || result == 'h') call.Return(0);
  if (routine.behaviour) {
    try {
      routine.behaviour(call);
    } catch (...) {
      DOUBLE_FAILURE() << "the behaviour of " << definition.name << " threw";
    }
  }
}

// Answers from the site's definition, not from memory, so it still names the game's routine after
// the site has been redirected.
const GameDouble::Routine* GameDouble::SiteRoutine(std::uint32_t site) const {
  auto target = siteTargets_.find(site);
  if (target == siteTargets_.end()) return nullptr;
  auto id = routineIds_.find(target->second);
  return id == routineIds_.end() ? nullptr : &routines_[id->second];
}

const GameDouble::Routine* GameDouble::RoutineAt(std::uint32_t address) const {
  auto id = routineAt_.find(address);
  return id == routineAt_.end() ? nullptr : &routines_[id->second];
}

void GameDouble::SetScreen(int width, int height) {
  Set<std::int32_t>(0xC17044, width);
  Set<std::int32_t>(0xC17048, height);
}

}  // namespace testbed
