// The game's routines, sites and globals that the plug-in spine and many
// elements use: the text printer, colours, rectangles, render states, the
// text table, pads and the player, and the call sites of the plug-in's
// events (the texture dictionaries and sprites: routines_textures.cpp).
#include "testbed/routines_core.h"

#include <cstring>

#include "host/sprites.h"
#include "testbed/game_double.h"
#include "testbed/routines_menu.h"

namespace testbed {
namespace {

// Supplies the double with the common game routines, the call sites that lead to them and the
// starting contents of the globals they use. Handlers take their arguments from a RoutineCall and
// answer from three places: the variables below, game memory and the double's render state map.
// The setters at the end change those answers for a test. The last argument of the area object is
// the function that restores the starting state; it discards what the setters stored, so a test
// has to call them after it has run.
std::uint32_t g_pads[2];
std::uint32_t g_vehicle;
// Values are addresses in game memory. The key (type, -1) holds the record that serves skills
// without one of their own.
std::map<std::pair<int, int>, std::uint32_t> g_weaponInfo;  // (type, skill or -1)
// The handlers read this map and the next with operator[], so a number that was not set answers 0.
std::map<int, float> g_stats;
std::map<int, float> g_statModifiers;
bool g_statsDisplayRequested;

// Uses find, so that asking for an unknown skill adds no entry for it. If only (5, 2) exists,
// skill 2 gets that record, while skill 0 gets the (5, -1) record, which is allocated at that
// moment.
std::uint32_t WeaponInfoFor(int type, int skill) {
  auto specific = g_weaponInfo.find({type, skill});
  if (specific != g_weaponInfo.end()) return specific->second;
  return WeaponInfoRecord(type);
}

void StoreRect(RoutineCall& call) {
  // x1 at byte 0, y1 at 0xC, x2 at 8, y2 at 4.
  auto* rect = reinterpret_cast<float*>(static_cast<std::uintptr_t>(call.self()));
  // Indices count floats, so rect[3] is byte 0xC. The arguments arrive as x1, y1, x2, y2, but the
  // two y values swap places in memory: 10, 20, 30, 40 is stored as 10, 40, 30, 20.
  rect[0] = call.ArgFloat(0);
  rect[3] = call.ArgFloat(1);
  rect[2] = call.ArgFloat(2);
  rect[1] = call.ArgFloat(3);
}

void SetRgba(RoutineCall& call) {
  auto* colour = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(call.self()));
  // Argument 0 is the first one after the object. Each is cut to its low byte, so 256 would store
  // 0.
  for (int i = 0; i < 4; ++i) colour[i] = static_cast<std::uint8_t>(call.Arg(i));
  call.Return(call.self());
}

void GetHudColour(RoutineCall& call) {
  auto* out = call.ArgPointer<std::uint8_t>(0);
  // Read as signed, so that a negative index fails the range test below instead of passing as a
  // huge number.
  const auto index = static_cast<std::int32_t>(call.Arg(1));
  const auto* table = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(kHudColours));
  // Copies red, green and blue only, since alpha comes from the caller. An index outside 0 to 14
  // leaves those three bytes of the output untouched. With the starting colours, index 3 and alpha
  // 128 give 30, 31, 32, 128.
  if (index >= 0 && index < kHudColourCount) std::memcpy(out, table + 4 * index, 3);
  out[3] = static_cast<std::uint8_t>(call.Arg(2));
  call.Return(call.Arg(0));
}

void SetRenderState(RoutineCall& call) {
  Game().renderStates()[static_cast<int>(call.Arg(0))] = call.Arg(1);
  call.Return(1);
}

void GetRenderState(RoutineCall& call) {
  auto& states = Game().renderStates();
  // Uses find, so reading a state that was never set yields 0 without adding it to the map that
  // tests can inspect.
  auto state = states.find(static_cast<int>(call.Arg(0)));
  *call.ArgPointer<std::uint32_t>(1) = state == states.end() ? 0 : static_cast<std::uint32_t>(state->second);
  call.Return(1);
}

// The game keeps its text keys in buffers of ten bytes; the lookup reads no
// more than nine characters of a key.
void LookUpText(RoutineCall& call) {
  constexpr std::size_t kKeyLength = 9;
  std::string key = call.ArgText(0);
  if (key.size() > kKeyLength) key.resize(kKeyLength);
  call.Return(Game().LookupText(key));
}

void TextWidth(RoutineCall& call) {
  // Every character counts as 10 units, whatever scale or font was set, so expected widths are
  // easy to work out: "HELLO" is 50. The two flag arguments have no effect.
  call.ReturnFloat(10.0f * static_cast<float>(call.ArgText(0).size()));
}

// Each routine row gives a name, an address, a calling convention, argument codes, a return code
// and a handler. In Method rows the first code stands for the object, and handlers number their
// arguments from the next one. Site rows refer to routines by name, so a renamed routine must be
// renamed there too. 0xE8 is the x86 near call opcode and 0xE9 the near jump.
GameArea area(
    {
        // Text printer.
        {"TextSetScale", 0x719380, Convention::Plain, "ff", 'v', nullptr},
        {"TextSetColour", 0x719430, Convention::Plain, "K", 'v', nullptr},
        {"TextSetFontStyle", 0x719490, Convention::Plain, "i", 'v', nullptr},
        {"TextSetWrapX", 0x7194D0, Convention::Plain, "f", 'v', nullptr},
        {"TextSetCentreWidth", 0x7194E0, Convention::Plain, "f", 'v', nullptr},
        {"TextSetRightWrapX", 0x7194F0, Convention::Plain, "f", 'v', nullptr},
        {"TextSetDropColour", 0x719510, Convention::Plain, "K", 'v', nullptr},
        {"TextSetEdge", 0x719590, Convention::Plain, "i", 'v', nullptr},
        {"TextSetProportional", 0x7195B0, Convention::Plain, "b", 'v', nullptr},
        {"TextSetBackground", 0x7195C0, Convention::Plain, "bb", 'v', nullptr},
        {"TextSetJustify", 0x719600, Convention::Plain, "b", 'v', nullptr},
        {"TextSetAlignment", 0x719610, Convention::Plain, "i", 'v', nullptr},
        {"TextGetWidth", 0x71A0E0, Convention::Plain, "sbb", 'f', TextWidth},
        {"TextPrint", 0x71A700, Convention::Plain, "ffs", 'v', nullptr},
        // Colours, rectangles, filled rectangles, the bar.
        // No reference confirms who removes its arguments: the same routine
        // that leaves them to its caller, for tests that take that side.
        {"ColourSetRgba", 0x7170C0, Convention::Method, "_bbbb", 'i', SetRgba},
        {"ColourSetRgbaCallerCleanup", 0, Convention::Plain, "bbbb", 'i', SetRgba},
        {"HudColourGet", 0x58FEE0, Convention::Method, "__ib", 'i', GetHudColour},
        {"RectInit", 0x4041C0, Convention::Method, "_ffff", 'v', StoreRect},
        {"DrawFilledRect", 0x727B60, Convention::Plain, "rk", 'v', nullptr},
        {"DrawGradientRect", 0x727C10, Convention::Plain, "rkkkk", 'v', nullptr},
        {"DrawProgressBar", 0x728640, Convention::Plain, "ffhbfcbbKK", 'v', nullptr},
        // The render engine's table (no fixed address).
        {"RenderStateSet", 0, Convention::Plain, "ii", 'i', SetRenderState},
        {"RenderStateGet", 0, Convention::Plain, "i_", 'i', GetRenderState},
        // Text table, pads, the player.
        {"TextLookup", 0x6A0050, Convention::Method, "_s", 'i', LookUpText},
        {"PadGet", 0x53FB70, Convention::Plain, "i", 'i',
         [](RoutineCall& call) { call.Return(call.Arg(0) < 2 ? g_pads[call.Arg(0)] : 0); }},
        {"PlayerCharacterFind", 0x56E210, Convention::Plain, "i", 'i',
         [](RoutineCall& call) {
           // The game keeps the characters in its player records.
           const auto player = static_cast<std::int32_t>(call.Arg(0));
           // Only -1 is redirected to record 0. Other numbers outside 0 and 1 answer 0 without
           // reading memory beyond the two records.
           const int record = player == -1 ? 0 : player;
           call.Return(record >= 0 && record < 2 ? Game().Read<std::uint32_t>(PlayerRecordAddress(record)) : 0);
         }},
        {"PlayerVehicleFind", 0x56E0D0, Convention::Plain, "ib", 'i',
         [](RoutineCall& call) { call.Return(g_vehicle); }},
        {"WeaponInfoGet", 0x743C60, Convention::Plain, "ii", 'i',
         [](RoutineCall& call) {
           call.Return(WeaponInfoFor(static_cast<int>(call.Arg(0)), static_cast<int>(call.Arg(1))));
         }},
        {"StatGetValue", 0x558E40, Convention::Plain, "i", 'f',
         [](RoutineCall& call) { call.ReturnFloat(g_stats[static_cast<int>(call.Arg(0))]); }},
        {"StatModifierGet", 0x559AF0, Convention::Plain, "i", 'f',
         [](RoutineCall& call) { call.ReturnFloat(g_statModifiers[static_cast<int>(call.Arg(0))]); }},
        {"PadStatsDisplayRequested", 0x5408B0, Convention::Method, "xx", 'h',
         [](RoutineCall& call) {
           // The game's routine reads the character.
           if (call.Arg(0) == 0) DOUBLE_FAILURE() << "PadStatsDisplayRequested asked without a character";
           // One flag answers for every pad and character.
           call.Return(g_statsDisplayRequested ? 1 : 0);
         }},
        {"TextSetAlpha", 0x719500, Convention::Plain, "f", 'v', nullptr},
        {"TextSetShadow", 0x719570, Convention::Plain, "i", 'v', nullptr},
        {"TextSetBackgroundColour", 0x7195E0, Convention::Plain, "K", 'v', nullptr},
        {"TextPrintFromBottom", 0x71A820, Convention::Plain, "ffs", 'v', nullptr},
        // What the event sites call.
        {"GameInitialise", 0, Convention::Plain, "", 'i', nullptr},
        {"GameTexturesRelease", 0, Convention::Plain, "", 'i', nullptr},
        {"GameIdleStep", 0, Convention::Plain, "", 'i', nullptr},
        {"GameFrameStep", 0, Convention::Plain, "", 'i', nullptr},
        {"GameHudStep", 0, Convention::Plain, "", 'i', nullptr},
        // Another plug-in's hook of a site, for tests that hook a site first.
        {"OtherPluginHook", 0, Convention::Plain, "", 'i', nullptr},
        // What the event probe's test sites reach.
        {"ProbeCallerCleanup", 0, Convention::Plain, "ff", 'f', nullptr},
        {"ProbeCalleeCleanup", 0, Convention::Stdcall, "ff", 'f', nullptr},
        {"ProbeJumpTarget", 0, Convention::Plain, "ff", 'f', nullptr},
    },
    {
        {kInitialiseSite, 0xE8, "GameInitialise"},
        {kReleaseAllSite, 0xE8, "GameTexturesRelease"},
        {kReleaseIdleSite, 0xE9, "GameIdleStep"},
        {kReloadPollSite, 0xE8, "GameFrameStep"},
        {kStatsBoxSite, 0xE8, "GameHudStep"},
        {kProbeCallerCleanupSite, 0xE8, "ProbeCallerCleanup"},
        {kProbeCalleeCleanupSite, 0xE8, "ProbeCalleeCleanup"},
        {kProbeJumpSite, 0xE9, "ProbeJumpTarget"},
    },
    [] {
      GameDouble& game = Game();
      game.SetScreen(1920, 1080);
      game.Set<std::uint32_t>(kGameTimeMs, 0);
      game.Set<std::uint32_t>(kMillisecondCounter, 0);
      // The render engine's function table.
      const std::uint32_t engine = game.Allocate(0x40);
      // The member's own type is named through decltype, so the pointer requested follows the
      // declaration in RenderEngineTable. Offsets 0x20 and 0x24 must match where that table keeps
      // setState and getState.
      game.Set<std::uint32_t>(engine + 0x20,
                              game.RoutinePointer<decltype(host::RenderEngineTable::setState)>("RenderStateSet"));
      game.Set<std::uint32_t>(engine + 0x24,
                              game.RoutinePointer<decltype(host::RenderEngineTable::getState)>("RenderStateGet"));
      // Code finds the table through this global, so it is set once both entries are filled in.
      game.Set<std::uint32_t>(kRenderEngine, engine);
      // The game's own HUD colours.
      for (int i = 0; i < kHudColourCount; ++i) {
        // Each channel value is unique across the table, so a colour seen in a test tells its
        // index and channel. The largest index, 14, gives 140, 141, 142, which still fits in a
        // byte.
        const std::uint8_t colour[4] = {static_cast<std::uint8_t>(10 * i), static_cast<std::uint8_t>(10 * i + 1),
                                        static_cast<std::uint8_t>(10 * i + 2), 255};
        game.Write(kHudColours + 4 * static_cast<std::uint32_t>(i), colour, 4);
      }
      // The pads get new records here, so an address obtained earlier from PadRecord is no longer
      // the one PadGet returns.
      for (std::uint32_t& pad : g_pads) pad = game.Allocate(0x200);
      // The menu manager and the widescreen flag, which several elements read.
      const std::vector<std::uint8_t> menuManager(kMenuManagerSize);
      // The vector's elements start at zero, so this clears the whole menu manager.
      game.Write(kMenuManager, menuManager.data(), menuManager.size());
      game.Set<std::uint8_t>(kWidescreenActive, 0);
      // The game's shared text buffer, 400 bytes.
      const std::vector<std::uint8_t> scratchText(400);
      game.Write(kScratchText, scratchText.data(), scratchText.size());
      // Two empty player records: no characters yet.
      for (int player = 0; player < 2; ++player) {
        const std::vector<std::uint8_t> zeros(0x190);
        // Clearing the record also clears the character pointer in its first field, so
        // PlayerCharacterFind answers 0 until SetPlayerCharacter is called.
        game.Write(PlayerRecordAddress(player), zeros.data(), zeros.size());
      }
      g_vehicle = 0;
      // Forgets the addresses handed out so far; the next request for a type allocates a new
      // record.
      g_weaponInfo.clear();
      g_stats.clear();
      g_statModifiers.clear();
      g_statsDisplayRequested = false;
    });

}  // namespace

void SetPlayerCharacter(int player, std::uint32_t character) {
  Game().Set<std::uint32_t>(PlayerRecordAddress(player), character);
}
// There is one vehicle for all players, because the PlayerVehicleFind handler ignores its
// arguments.
void SetPlayerVehicle(std::uint32_t vehicle) { g_vehicle = vehicle; }
// The number must be 0 or 1, as it indexes the array directly; PadGet, by contrast, answers 0 for
// larger numbers.
std::uint32_t PadRecord(int number) { return g_pads[number]; }

std::uint32_t WeaponInfoRecord(int type, int skill) {
  // operator[] creates a missing entry as 0, which here means not yet allocated. Later calls
  // return the same address, so a test can fill in the fields before the plug-in asks. Creating a
  // record for one skill also changes what WeaponInfoFor answers for that skill from then on.
  auto& record = g_weaponInfo[{type, skill}];
  if (record == 0) record = Game().Allocate(0x70);
  return record;
}

void SetStat(int statistic, float value) { g_stats[statistic] = value; }
void SetStatModifier(int modifier, float value) { g_statModifiers[modifier] = value; }
void SetStatsDisplayRequested(bool requested) { g_statsDisplayRequested = requested; }

// Links three new records: the character points to its player data at 0x480, and the player data
// points to the wanted record at 0. The character belongs to no player until its address is given
// to SetPlayerCharacter.
std::uint32_t MakeCharacter() {
  GameDouble& game = Game();
  const std::uint32_t character = game.Allocate(0x800);
  const std::uint32_t playerData = game.Allocate(0x100);
  const std::uint32_t wanted = game.Allocate(0x40);
  game.Set<std::uint32_t>(playerData + 0x00, wanted);
  game.Set<std::uint32_t>(character + 0x480, playerData);
  return character;
}

std::uint32_t MakeVehicle() { return Game().Allocate(0x600); }

// Records lie 0x190 bytes apart, so player 1 is at 0xB7CD98 + 0x190 = 0xB7CF28.
std::uint32_t PlayerRecordAddress(int player) { return kPlayerRecords + 0x190 * static_cast<std::uint32_t>(player); }

}  // namespace testbed
