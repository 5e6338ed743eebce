// The game boundary checked against the game: one table of every routine the
// plug-ins call, with its convention, its stack arguments, its result and
// the object it works on, as the public references of the game show them
// (shared/formats/game-boundary.md; where they are silent the bindings as
// confirmed there). The bindings of src/host/ and the double's stand-ins are
// both checked against it, so that neither can drift from the game.
#include <windows.h>
#include <gtest/gtest-spi.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "host/audio.h"
#include "host/hud_colours.h"
#include "host/loading_screens.h"
#include "host/menu_manager.h"
#include "host/messages.h"
#include "host/players.h"
#include "host/sprites.h"
#include "host/text_printer.h"
#include "host/text_table.h"
#include "host/texture_dictionaries.h"
#include "host/video.h"
#include "testbed/fixture.h"
#include "testbed/routines_menu.h"

namespace testbed {
namespace {

// Plain: the caller removes the arguments. Method: the object in ECX, the
// routine removes the arguments. Stdcall: no object, the routine removes
// them. Either...: no reference shows which side removes them.
enum class Kind { Plain, Method, Stdcall, EitherPlain, EitherMethod };

// Turns a kind into words so that a failed comparison prints, say, "plain" against "method". The
// tests compare these texts instead of the enum values, so each kind needs a text of its own.
const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Plain: return "plain";
    case Kind::Method: return "method";
    case Kind::Stdcall: return "stdcall";
    case Kind::EitherPlain: return "plain, either cleanup";
    case Kind::EitherMethod: return "method, either cleanup";
  }
  return "?";
}

constexpr std::uint32_t kNoObject = 0;
// Shares the object field with real addresses, as kNoObject does. Code that wants a fixed address
// has to rule out both values first.
constexpr std::uint32_t kAnyObject = 0xFFFFFFFF;  // one the caller provides

// What the game's routine is.
struct Fact {
  std::uint32_t address;  // 0: reached through the render engine's table
  Kind kind;
  // Each slot is 4 bytes, so a method with 5 slots, such as HudColourSet, removes 20 bytes when it
  // returns.
  int slots;  // 32-bit stack arguments, the object not counted
  bool floatResult;
  // The address expected in ECX. It also decides whether the row must name an object global: only
  // a fixed address calls for one.
  std::uint32_t object;  // a method's fixed object, kAnyObject or kNoObject
};

// What a binding of src/host/ declares.
struct Declared {
  std::uint32_t address = 0;
  Kind kind = Kind::Plain;
  // No routine has -1 slots, so a default-made record cannot pass for a description of a binding.
  int slots = -1;
  bool floatResult = false;
  // Points at the result of typeid, which lives until the program ends, so the record may be
  // copied freely. Null for bindings without an object.
  const std::type_info* object = nullptr;  // a pointer to a method's object type
  // Null for entries of the render engine's table, which have no slot of their own to inspect.
  const void* slot = nullptr;              // where the binding's calls read the routine's address
};

// Counts the parameters as stack slots. A parameter smaller than 4 bytes still takes a whole slot,
// while a double would take two and is refused at compile time. An empty list passes the check and
// gives 0.
template <typename... P>
constexpr int Slots() {
  static_assert(((sizeof(P) <= 4) && ...), "one slot an argument");
  return static_cast<int>(sizeof...(P));
}

// Gives the place where the address is stored, not the address itself, so that a test can examine
// the memory around it. Both template arguments select the slot: another pointer type names
// another instantiation, so each Describe below has to spell the type its binding uses.
template <std::uintptr_t A, typename Pointer>
const void* SlotOf() {
  return &host::detail::RoutineSlot<A, Pointer>::Get();
}

// The Describe overloads read a binding's type, never its value. Overload resolution picks the
// convention, and deduction pulls the address, result and parameters out of the template
// arguments. The declared half of a row therefore follows the header by itself when a binding
// changes, and the comparison with the written facts then fails.
template <std::uintptr_t A, typename R, typename... P>
Declared Describe(host::Cdecl<A, R(P...)>) {
  return {A, Kind::Plain, Slots<P...>(), std::is_floating_point_v<R>, nullptr, SlotOf<A, R(__cdecl*)(P...)>()};
}
// The object pointer is matched apart from P because it travels in ECX, not on the stack.
// MenuPageSwitch thus counts 1 slot, its argument, and not 2. The pointer's type is kept for the
// comparison with the object global.
template <std::uintptr_t A, typename R, typename O, typename... P>
Declared Describe(host::Method<A, R(O*, P...)>) {
  return {A, Kind::Method, Slots<P...>(), std::is_floating_point_v<R>, &typeid(O*),
          SlotOf<A, R(__thiscall*)(O*, P...)>()};
}
template <std::uintptr_t A, typename R, typename... P>
Declared Describe(host::Stdcall<A, R(P...)>) {
  return {A, Kind::Stdcall, Slots<P...>(), std::is_floating_point_v<R>, nullptr, SlotOf<A, R(__stdcall*)(P...)>()};
}
// With no single convention to put in a function pointer type, the slot is looked up as a plain
// integer.
template <std::uintptr_t A, typename R, typename... P>
Declared Describe(host::EitherCleanup<A, host::Ecx::None, R(P...)>) {
  return {A, Kind::EitherPlain, Slots<P...>(), std::is_floating_point_v<R>, nullptr, SlotOf<A, std::uintptr_t>()};
}
// As for Method, the object pointer is left out of the slot count: ColourSetRgba has 4 slots
// besides its object.
template <std::uintptr_t A, typename R, typename O, typename... P>
Declared Describe(host::EitherCleanup<A, host::Ecx::Object, R(O*, P...)>) {
  return {A, Kind::EitherMethod, Slots<P...>(), std::is_floating_point_v<R>, &typeid(O*), SlotOf<A, std::uintptr_t>()};
}
// An entry of the render engine's function table.
template <typename R, typename... P>
Declared Describe(R(__cdecl*)(P...)) {
  // A function pointer's type carries no address, so 0 is declared to agree with the 0 in the
  // fact, and the slot stays null. The rows pass a member of an empty table here; the pointer is
  // not called, only its type matters.
  return {0, Kind::Plain, Slots<P...>(), std::is_floating_point_v<R>};
}

// A method's fixed object as src/host/ declares it.
struct ObjectGlobal {
  // Stays 0 in rows that name no global, which is what the tests expect when the fact has no fixed
  // object.
  std::uint32_t address = 0;
  const std::type_info* type = nullptr;
};
// Takes the address and type from the global's template arguments. The type is recorded as T*
// because a method's object is recorded as a pointer too; comparing T with O* would never match.
template <typename T, std::uintptr_t A>
ObjectGlobal On(host::Global<T, A>) {
  return {A, &typeid(T*)};
}

// One routine seen from three sides: the double's name for it, the facts written by hand, and the
// declaration taken from the host's header. The facts must not be copied from the binding, or the
// comparison would prove nothing.
struct Row {
  const char* standIn;  // the double's routine
  Fact fact;
  Declared declared;
  ObjectGlobal object = {};
  const char* otherSide = nullptr;  // Either...: the double's routine with the other cleanup
};

constexpr Kind kPlain = Kind::Plain;
constexpr Kind kMethod = Kind::Method;

// Builds the table afresh on each call; a range-for over the result keeps it alive for the whole
// loop. The quoted names are looked up in the double and the bare names are the host's bindings,
// so the two may differ, as TextLookup and TextLookupMethod do.
std::vector<Row> Boundary() {
  using namespace host;
  // To read a row, take HudColourSet: at 0x58FD20, a method with 5 stack slots and no float
  // result, working on the object at 0xBAB22C. A fixed object needs On(...) with its global;
  // kAnyObject and kNoObject must go without. An Either... row leaves the object empty with {} to
  // reach the last field.
  return {
      // The text printer: plain routines.
      {"TextSetScale", {0x719380, kPlain, 2, false, kNoObject}, Describe(TextSetScale)},
      {"TextSetColour", {0x719430, kPlain, 1, false, kNoObject}, Describe(TextSetColour)},
      {"TextSetFontStyle", {0x719490, kPlain, 1, false, kNoObject}, Describe(TextSetFontStyle)},
      {"TextSetWrapX", {0x7194D0, kPlain, 1, false, kNoObject}, Describe(TextSetWrapX)},
      {"TextSetCentreWidth", {0x7194E0, kPlain, 1, false, kNoObject}, Describe(TextSetCentreWidth)},
      {"TextSetRightWrapX", {0x7194F0, kPlain, 1, false, kNoObject}, Describe(TextSetRightWrapX)},
      {"TextSetAlpha", {0x719500, kPlain, 1, false, kNoObject}, Describe(TextSetAlpha)},
      {"TextSetDropColour", {0x719510, kPlain, 1, false, kNoObject}, Describe(TextSetDropColour)},
      {"TextSetShadow", {0x719570, kPlain, 1, false, kNoObject}, Describe(TextSetShadow)},
      {"TextSetEdge", {0x719590, kPlain, 1, false, kNoObject}, Describe(TextSetEdge)},
      {"TextSetProportional", {0x7195B0, kPlain, 1, false, kNoObject}, Describe(TextSetProportional)},
      {"TextSetBackground", {0x7195C0, kPlain, 2, false, kNoObject}, Describe(TextSetBackground)},
      {"TextSetBackgroundColour", {0x7195E0, kPlain, 1, false, kNoObject}, Describe(TextSetBackgroundColour)},
      {"TextSetJustify", {0x719600, kPlain, 1, false, kNoObject}, Describe(TextSetJustify)},
      {"TextSetAlignment", {0x719610, kPlain, 1, false, kNoObject}, Describe(TextSetAlignment)},
      {"TextGetWidth", {0x71A0E0, kPlain, 3, true, kNoObject}, Describe(TextGetWidth)},
      {"TextCountLines", {0x71A5E0, kPlain, 3, false, kNoObject}, Describe(TextCountLines)},
      {"TextPrint", {0x71A700, kPlain, 3, false, kNoObject}, Describe(TextPrint)},
      {"TextPrintFromBottom", {0x71A820, kPlain, 3, false, kNoObject}, Describe(TextPrintFromBottom)},
      {"TextFromAscii", {0x718600, kPlain, 2, false, kNoObject}, Describe(TextFromAscii)},
      {"TextLookup", {0x6A0050, kMethod, 1, false, 0xC1B340}, Describe(TextLookupMethod), On(GameTextTable)},
      // Colours, rectangles, sprites, the render engine.
      {"ColourSetRgba", {0x7170C0, Kind::EitherMethod, 4, false, kAnyObject}, Describe(ColourSetRgba), {},
       "ColourSetRgbaCallerCleanup"},
      {"HudColourGet", {0x58FEE0, kMethod, 3, false, 0xBAB22C}, Describe(HudColourGet), On(HudColours)},
      {"HudColourGetRgb", {0x58FEA0, kMethod, 2, false, 0xBAB22C}, Describe(HudColourGetRgb), On(HudColours)},
      {"HudColourSet", {0x58FD20, kMethod, 5, false, 0xBAB22C}, Describe(HudColourSet), On(HudColours)},
      {"RectInit", {0x4041C0, kMethod, 4, false, kAnyObject}, Describe(RectInit)},
      {"SpriteInit", {0x727230, kMethod, 0, false, kAnyObject}, Describe(SpriteInit)},
      {"SpriteRelease", {0x7281E0, kMethod, 0, false, kAnyObject}, Describe(SpriteRelease)},
      {"SpriteFrameBegin", {0x727350, kPlain, 0, false, kNoObject}, Describe(SpriteFrameBegin)},
      {"SpriteDraw", {0x728350, kMethod, 2, false, kAnyObject}, Describe(SpriteDraw)},
      {"SpriteDrawAt", {0x7282C0, kMethod, 5, false, kAnyObject}, Describe(SpriteDrawAt)},
      {"SpriteDrawUv", {0x728420, kMethod, 10, false, kAnyObject}, Describe(SpriteDrawUv)},
      {"SpriteDrawQuad", {0x728520, kMethod, 9, false, kAnyObject}, Describe(SpriteDrawQuad)},
      {"DrawFilledRect", {0x727B60, kPlain, 2, false, kNoObject}, Describe(DrawFilledRect)},
      {"DrawGradientRect", {0x727C10, kPlain, 5, false, kNoObject}, Describe(DrawGradientRect)},
      {"DrawProgressBar", {0x728640, kPlain, 10, false, kNoObject}, Describe(DrawProgressBar)},
      {"TexturedQuadDraw", {0x70D000, kPlain, 13, false, kNoObject}, Describe(TexturedQuadDraw)},
      {"RenderStateSet", {0, kPlain, 2, false, kNoObject}, Describe(RenderEngineTable{}.setState)},
      {"RenderStateGet", {0, kPlain, 2, false, kNoObject}, Describe(RenderEngineTable{}.getState)},
      // Texture dictionaries and models.
      {"TexDictionaryLoad", {0x5B3860, kPlain, 1, false, kNoObject}, Describe(TexDictionaryLoad)},
      {"TexDictionaryForEach", {0x7F3730, kPlain, 3, false, kNoObject}, Describe(TexDictionaryForEach)},
      {"TexDictionaryDestroy", {0x7F36A0, kPlain, 1, false, kNoObject}, Describe(TexDictionaryDestroy)},
      {"TexDictionaryFindByKey", {0x734E50, kPlain, 2, false, kNoObject}, Describe(TexDictionaryFindByKey)},
      {"ModelInfoGet", {0x403DA0, Kind::EitherPlain, 1, false, kNoObject}, Describe(ModelInfoGet), {},
       "ModelInfoGetCalleeCleanup"},
      {"NameKeyAppend", {0x53CF70, kPlain, 2, false, kNoObject}, Describe(NameKeyAppend)},
      // Pads, players, statistics.
      {"PadGet", {0x53FB70, kPlain, 1, false, kNoObject}, Describe(PadGet)},
      {"PadSprintHeld", {0x5407A0, kMethod, 0, false, kAnyObject}, Describe(PadSprintHeld)},
      {"PadSprintTap", {0x5407F0, kMethod, 0, false, kAnyObject}, Describe(PadSprintTap)},
      {"PadStatsDisplayRequested", {0x5408B0, kMethod, 1, false, kAnyObject}, Describe(PadStatsDisplayRequested)},
      {"ControllerDefaultsRestore", {0x531F20, kMethod, 0, false, 0xB70198}, Describe(ControllerDefaultsRestore),
       On(ControlsManager)},
      {"PlayerCharacterFind", {0x56E210, kPlain, 1, false, kNoObject}, Describe(PlayerCharacterFind)},
      {"PlayerVehicleFind", {0x56E0D0, kPlain, 2, false, kNoObject}, Describe(PlayerVehicleFind)},
      {"CharacterWeaponSkillGet", {0x5E6580, kMethod, 0, false, kAnyObject}, Describe(CharacterWeaponSkillGet)},
      {"WeaponInfoGet", {0x743C60, kPlain, 2, false, kNoObject}, Describe(WeaponInfoGet)},
      {"RampageActive", {0x43D1F0, kPlain, 0, false, kNoObject}, Describe(RampageActive)},
      {"GroupRecordCount", {0x5F6AA0, kMethod, 0, false, kAnyObject}, Describe(GroupRecordCount)},
      {"StatGetValue", {0x558E40, kPlain, 1, true, kNoObject}, Describe(StatGetValue)},
      {"StatModifierGet", {0x559AF0, kPlain, 1, true, kNoObject}, Describe(StatModifierGet)},
      // Messages.
      {"MessageCompare", {0x69DBD0, kPlain, 3, false, kNoObject}, Describe(MessageCompare)},
      {"MessageCopy", {0x69DB70, kPlain, 3, false, kNoObject}, Describe(MessageCopy)},
      {"MessageInsertNumbers", {0x69DE90, kPlain, 8, false, kNoObject}, Describe(MessageInsertNumbers)},
      {"MessagePostProcess", {0x69E160, kPlain, 1, false, kNoObject}, Describe(MessagePostProcess)},
      // The menu manager's routines.
      {"MenuPageSwitch", {0x573680, kMethod, 1, false, 0xBA6748}, Describe(MenuPageSwitch), On(MenuManager)},
      {"MenuSettingsSave", {0x57C660, kMethod, 0, false, 0xBA6748}, Describe(MenuSettingsSave), On(MenuManager)},
      {"MenuLanguageApply", {0x573260, kMethod, 1, false, 0xBA6748}, Describe(MenuLanguageApply), On(MenuManager)},
      {"MenuGameStart", {0x573330, kMethod, 0, false, 0xBA6748}, Describe(MenuGameStart), On(MenuManager)},
      {"MenuRadioStationStep", {0x573A00, kMethod, 1, false, 0xBA6748}, Describe(MenuRadioStationStep),
       On(MenuManager)},
      {"MenuDefaultsRestore", {0x573AE0, kMethod, 1, false, 0xBA6748}, Describe(MenuDefaultsRestore),
       On(MenuManager)},
      {"MenuNewGameChoose", {0x57D520, kMethod, 0, false, 0xBA6748}, Describe(MenuNewGameChoose), On(MenuManager)},
      {"GameControlsPageDraw", {0x57F300, kMethod, 0, false, 0xBA6748}, Describe(GameControlsPageDraw),
       On(MenuManager)},
      {"GameBriefPageDraw", {0x576320, kMethod, 0, false, 0xBA6748}, Describe(GameBriefPageDraw), On(MenuManager)},
      {"GameMapDraw", {0x575130, kMethod, 0, false, 0xBA6748}, Describe(GameMapDraw), On(MenuManager)},
      {"GameStatsListDraw", {0x574900, kMethod, 0, false, 0xBA6748}, Describe(GameStatsListDraw), On(MenuManager)},
      // What the menu pages show.
      {"SaveSlotNameGet", {0x5D0F40, kPlain, 1, false, kNoObject}, Describe(SaveSlotNameGet)},
      {"StatsRatingTextGet", {0x55A210, kPlain, 0, false, kNoObject}, Describe(StatsRatingTextGet)},
      {"StatsRatingValueGet", {0x559080, kPlain, 0, false, kNoObject}, Describe(StatsRatingValueGet)},
      {"MapPointNameGet", {0x571D90, kMethod, 2, false, 0xBA18F4}, Describe(MapPointNameGet), On(PlaceName)},
      {"LegendIconDraw", {0x5828A0, kPlain, 3, false, kNoObject}, Describe(LegendIconDraw)},
      {"RadioStationNameGet", {0x4E9E10, kMethod, 1, false, kAnyObject}, Describe(RadioStationNameGet)},
      // Audio: methods of the audio engine (the two option setters do not read it).
      {"AudioFrontendEvent", {0x506EA0, kMethod, 3, false, 0xB6BC90}, Describe(AudioFrontendEvent), On(AudioEngine)},
      {"AudioBasSettingApply", {0x506F90, kMethod, 1, false, 0xB6BC90}, Describe(AudioBasSettingApply),
       On(AudioEngine)},
      {"AudioArtSettingApply", {0x506F80, kMethod, 1, false, 0xB6BC90}, Describe(AudioArtSettingApply),
       On(AudioEngine)},
      // Display settings.
      {"VideoModeListGet", {0x745AF0, kPlain, 0, false, kNoObject}, Describe(VideoModeListGet)},
      {"VideoModeCountGet", {0x7F2CC0, kPlain, 0, false, kNoObject}, Describe(VideoModeCountGet)},
      {"VideoModeSet", {0x745C70, kPlain, 1, false, kNoObject}, Describe(VideoModeSet)},
      {"MultisampleMaxGet", {0x7F84E0, kPlain, 0, false, kNoObject}, Describe(MultisampleMaxGet)},
      {"MultisampleSet", {0x7F8A90, kPlain, 1, false, kNoObject}, Describe(MultisampleSet)},
      {"FxQualityGet", {0x49EA50, kMethod, 0, false, 0xA9AE00}, Describe(FxQualityGet), On(FxSettings)},
      {"FxQualitySet", {0x49EA40, kMethod, 1, false, 0xA9AE00}, Describe(FxQualitySet), On(FxSettings)},
  };
}

// Addresses are compared as text so that a failure shows them in hexadecimal, as the table writes
// them.
std::string Hex32(std::uint32_t value) { return FormatArg(Hex{value}); }

// Compares the two halves of each row without calling a routine, so it needs no game double. The
// checks are expectations, not assertions, so one run reports every row that differs.
TEST(GameBoundary, EveryBindingOfTheHostIsTheGamesRoutine) {
  for (const Row& row : Boundary()) {
    SCOPED_TRACE(row.standIn);
    const Fact& fact = row.fact;
    const Declared& declared = row.declared;
    EXPECT_EQ(declared.address, fact.address);
    EXPECT_STREQ(KindName(declared.kind), KindName(fact.kind));
    EXPECT_EQ(declared.slots, fact.slots);
    EXPECT_EQ(declared.floatResult, fact.floatResult);
    // Both marker values are excluded here; what remains is a real address.
    const bool fixedObject = fact.object != kNoObject && fact.object != kAnyObject;
    // Works in both directions: a fixed object without its global gives 0 against the address, and
    // a global named in a row without a fixed object gives its address against 0.
    EXPECT_EQ(row.object.address, fixedObject ? fact.object : 0u) << "the object global of the binding";
    // The null checks protect the dereferences below. A missing type does not slip through:
    // without a global the address check above has failed, and a binding without an object has
    // already differed in kind.
    if (fixedObject && row.object.type != nullptr && declared.object != nullptr) {
      // Compares the type_info objects by value, since one type may be represented by more than
      // one such object.
      EXPECT_EQ(*declared.object, *row.object.type) << "the binding works on another record than its object";
    }
  }
}

// A binding's calls read the routine's address from memory that nothing can
// write: the image's read-only part.
TEST(GameBoundary, TheRoutinesAddressesAreKeptReadOnly) {
  // The copy-on-write protections count as writable because a write to such a page succeeds, on a
  // private copy. Each protection is a separate bit, so one mask tests all four.
  constexpr DWORD kWritable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  for (const Row& row : Boundary()) {
    if (row.declared.slot == nullptr) continue;  // the render engine's table
    SCOPED_TRACE(row.standIn);
    std::uint32_t held;
    // The slot holds a function pointer or an integer depending on the binding, so its bytes are
    // copied instead of being read through a guessed type. An address fills exactly 4 bytes in
    // this 32-bit process.
    std::memcpy(&held, row.declared.slot, sizeof held);
    EXPECT_EQ(Hex32(held), Hex32(row.fact.address));
    MEMORY_BASIC_INFORMATION region;
    // An assertion, because the record is left unfilled when the query fails and the checks below
    // would read it.
    ASSERT_NE(VirtualQuery(row.declared.slot, &region, sizeof region), 0u);
    EXPECT_EQ(region.Protect & kWritable, 0u) << "protection " << Hex32(region.Protect);
    // The page must belong to a loaded module. Heap or stack memory that merely happened to be
    // read-only would fail here.
    EXPECT_EQ(region.Type, static_cast<DWORD>(MEM_IMAGE));
  }
}

// Every routine binding declared in src/host/ has its row: a new one without
// its facts fails here.
TEST(GameBoundary, TheTableHoldsEveryBindingOfTheHost) {
  // Finds bindings in the header text, so a binding is counted only when written in this shape:
  // the template's name, a hexadecimal address right after the bracket, then a comma, as in
  // "Cdecl<0x719380,". The second group is the address.
  const std::regex binding(R"((Cdecl|Method|Stdcall|EitherCleanup)<(0x[0-9A-Fa-f]+),)");
  // A multiset keeps repeats, so an address bound twice counts twice in the size comparison at the
  // end.
  std::multiset<std::uint32_t> declared;
  WIN32_FIND_DATAA entry;
  // The headers are read from the source tree when the test runs, so the tree must be present at
  // the path fixed at build time.
  const std::string folder = QUILLON_SOURCE_DIR "/src/host/";
  HANDLE find = FindFirstFileA((folder + "*.h").c_str(), &entry);
  // Stops here on failure: the loop would otherwise use an unfilled entry and an invalid handle.
  ASSERT_NE(find, INVALID_HANDLE_VALUE) << folder;
  // The search has already filled the entry with the first header, so the body runs before the
  // next one is requested.
  do {
    std::ifstream header(folder + entry.cFileName);
    std::stringstream text;
    text << header.rdbuf();
    // The text needs a name because the regex iterators point into it; a temporary would be gone
    // before the loop began.
    const std::string source = text.str();
    // The default-constructed iterator "end" marks the point where no match is left.
    for (std::sregex_iterator at(source.begin(), source.end(), binding), end; at != end; ++at) {
      // Base 16 accepts the 0x prefix that the group captures.
      declared.insert(static_cast<std::uint32_t>(std::stoul((*at)[2].str(), nullptr, 16)));
    }
  } while (FindNextFileA(find, &entry));
  FindClose(find);

  std::multiset<std::uint32_t> rows;
  for (const Row& row : Boundary()) {
    // Entries of the render engine's table have no address to find in a header; counting them
    // would upset the size comparison.
    if (row.fact.address != 0) rows.insert(row.fact.address);
  }
  std::vector<std::string> missing;
  for (std::uint32_t address : declared) {
    // Zero rows means the facts were not written, and two rows could state different facts for one
    // routine. Both are reported by address.
    if (rows.count(address) != 1) missing.push_back(Hex32(address));
  }
  EXPECT_EQ(missing, std::vector<std::string>{}) << "bindings without a row (or with more than one)";
  // Covers the opposite direction. When each declared address has its one row, a larger row count
  // means a row whose address the scan did not find, and a larger declared count means an address
  // bound more than once.
  EXPECT_EQ(declared.size(), rows.size());
}

// Runs the double's routines for real, so unlike the plain tests it needs the fixture's game. What
// a routine does to the stack is measured by calling it, not read from a declaration.
class StandInTest : public GameTest {
 protected:
  // The bytes the stand-in removes from the stack and the x87 values it
  // leaves, called with nothing but its convention to run: its behaviour off,
  // zero arguments, ECX the object. The runner's own checks are kept quiet.
  struct Ending {
    std::int32_t removed;
    int floatDepth;
  };
  Ending Ends(const char* standIn, const Fact& fact) {
    game().On(standIn, nullptr);
    RunSetup setup;
    // One zero for each slot: DrawProgressBar gets 10 arguments, or 40 bytes.
    setup.args.assign(static_cast<std::size_t>(fact.slots), 0);
    // A fixed object is passed at its real address. The other rows, plain routines included, share
    // one constant, so ECX is set in every call.
    setup.registers.ecx = fact.object == kAnyObject || fact.object == kNoObject ? 0xCC1230 : fact.object;
    ::testing::TestPartResultArray quiet;
    // Catches failures raised on this thread and drops them with the array. It lasts until the
    // function returns, so expectations about the result belong in the caller; placed in here they
    // would be swallowed too. The array is declared first because it has to outlive the reporter.
    const ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &quiet);
    const RunResult result = game().CallRoutine(game().RoutineAddress(standIn), setup);
    return {result.stackDelta, result.floatDepth};
  }
};

TEST_F(StandInTest, EveryStandInOfTheDoubleIsTheGamesRoutine) {
  for (const Row& row : Boundary()) {
    SCOPED_TRACE(row.standIn);
    const Fact& fact = row.fact;
    // Only the address check is skipped for the render engine's entries; their cleanup and result
    // are still tested below.
    if (fact.address != 0) {
      EXPECT_EQ(Hex32(game().RoutineAddress(row.standIn)), Hex32(fact.address));
    }
    // In bytes: SpriteDrawUv has 10 slots, so 40.
    const std::int32_t arguments = 4 * fact.slots;
    const Ending ending = Ends(row.standIn, fact);
    // A float comes back in the top x87 register, so TextGetWidth must leave one value there. Any
    // other routine must leave none, since leftovers pile up on a stack of eight.
    EXPECT_EQ(ending.floatDepth, fact.floatResult ? 1 : 0) << "the float result on the x87 stack";
    switch (fact.kind) {
      case Kind::Plain:
        EXPECT_EQ(ending.removed, 0) << "the caller removes the arguments";
        break;
      case Kind::Method:
      case Kind::Stdcall:
        // SpriteInit has no stack arguments, so 0 is expected of it here as well.
        EXPECT_EQ(ending.removed, arguments) << "the routine removes its arguments";
        break;
      case Kind::EitherPlain:
      case Kind::EitherMethod: {
        // Both sides, for the tests that take each.
        ASSERT_NE(row.otherSide, nullptr);
        const Ending other = Ends(row.otherSide, fact);
        EXPECT_EQ(std::set<std::int32_t>({ending.removed, other.removed}), std::set<std::int32_t>({0, arguments}));
        break;
      }
    }
  }
}

// The records and buffers the plug-in writes into, as large as the game's.
TEST(GameBoundary, TheGamesRecordsAndBuffersHaveTheirSizes) {
  // Only constants and types are examined here, so no game memory has to exist.
  EXPECT_EQ(host::ScratchText.address, 0xB71670u);
  // The operand of sizeof is not evaluated, so nothing is read at the buffer's address; only the
  // array's type counts.
  EXPECT_EQ(sizeof host::ScratchText(), 352u) << "the game's text buffer, terminator included";
  EXPECT_EQ(host::MenuManager.address, 0xBA6748u);
  EXPECT_EQ(sizeof(host::MenuManagerRecord), 0x1B78u);
  // The host's record and the double's constant are each held to this number, so changing one
  // alone fails.
  EXPECT_EQ(kMenuManagerSize, 0x1B78u) << "the double's menu manager";
  EXPECT_EQ(host::LegendList.address, 0xBA8318u);
  // The array's size over one element's gives the number of entries; the index is not evaluated
  // either.
  EXPECT_EQ(sizeof host::LegendList() / sizeof host::LegendList()[0], 175u) << "the legend list's entries";
  EXPECT_EQ(host::LegendCount.address, 0xBA86B8u);
  EXPECT_EQ(host::LoadingScreenReadyToDelete.address, 0xBAB33Du);
}

}  // namespace
}  // namespace testbed
