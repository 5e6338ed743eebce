// The game's routines, sites and globals of the menu drawing.
#include "testbed/routines_menu_drawing.h"

#include <cstring>
#include <map>

#include "testbed/game_double.h"
#include "testbed/routines_core.h"
#include "testbed/routines_menu.h"
#include "testbed/routines_textures.h"

namespace testbed {
namespace {

constexpr std::size_t kRadioScratchSize = 880;

struct OptionalText {
  std::string text;
  bool isNull = false;
};

std::map<int, OptionalText> g_slotNames;
OptionalText g_ratingText;
std::int32_t g_ratingValue;
OptionalText g_placeName;
int g_namelessStation;
std::string g_stationName;

// Each text is placed once and returned again, as the game returns the
// texts of its tables (placing one changes page protections).
std::map<std::string, std::uint32_t> g_placed;

std::uint32_t Place(const OptionalText& text) {
  if (text.isNull) return 0;
  auto placed = g_placed.find(text.text);
  if (placed == g_placed.end()) placed = g_placed.emplace(text.text, Game().Text(text.text)).first;
  return placed->second;
}

void SlotName(RoutineCall& call) {
  const auto slot = static_cast<std::int32_t>(call.Arg(0));
  auto name = g_slotNames.find(slot);
  call.Return(name != g_slotNames.end() ? Place(name->second) : Game().Text("SLOT " + std::to_string(slot)));
}

// The game's routine fills its whole scratch object: one that is too small
// or not on the caller's stack is caught here.
void StationName(RoutineCall& call) {
  const std::uint32_t scratch = call.self();
  const std::uint32_t stack = call.frame().esp;
  if (scratch < stack || scratch - stack > 0x10000) {
    DOUBLE_FAILURE() << "the radio scratch object is not on the caller's stack";
    call.Return(0);
    return;
  }
  auto* bytes = reinterpret_cast<char*>(static_cast<std::uintptr_t>(scratch));
  std::memset(bytes, 'x', kRadioScratchSize);
  const auto station = static_cast<std::int8_t>(call.Arg(0));
  if (station == g_namelessStation) {
    call.Return(0);
    return;
  }
  const std::string name = g_stationName.empty() ? "STATION " + std::to_string(station) : g_stationName;
  std::memcpy(bytes, name.c_str(), name.size() + 1);
  call.Return(scratch);
}

void DrawSprite(RoutineCall& call) {
  const auto texture = Game().Read<std::uint32_t>(call.self());
  // The message is made only for a failure: a draw costs what the game's does.
  if (Destroyed(texture)) ExpectUsableTexture(texture, "a sprite draw of " + FormatArg(Hex{call.self()}));
}

// One byte per character.
void FromAscii(RoutineCall& call) {
  const std::string text = call.ArgText(0);
  std::memcpy(call.ArgPointer<char>(1), text.c_str(), text.size() + 1);
}

GameArea area(
    {
        // The game's menu frame routine, replaced from its first byte.
        {"MenuFrameDraw", kMenuFrameRoutine, Convention::Method, "x", 'v', nullptr},
        // What the menu input code calls to place an entry's row.
        {"EntryScreenY", 0, Convention::Stdcall, "f", 'f', nullptr},
        {"GameControlsPageDraw", 0x57F300, Convention::Method, "x", 'v', nullptr},
        {"GameBriefPageDraw", 0x576320, Convention::Method, "x", 'v', nullptr},
        {"GameMapDraw", 0x575130, Convention::Method, "x", 'v', nullptr},
        {"GameStatsListDraw", 0x574900, Convention::Method, "x", 'v', nullptr},
        {"SaveSlotNameGet", 0x5D0F40, Convention::Plain, "i", 'i', SlotName},
        {"StatsRatingTextGet", 0x55A210, Convention::Plain, "", 'i',
         [](RoutineCall& call) { call.Return(Place(g_ratingText)); }},
        {"StatsRatingValueGet", 0x559080, Convention::Plain, "", 'i',
         [](RoutineCall& call) { call.Return(static_cast<std::uint32_t>(g_ratingValue)); }},
        {"TextFromAscii", 0x718600, Convention::Plain, "s_", 'v', FromAscii},
        // A method of the game's place-name object; it removes its two floats.
        {"MapPointNameGet", 0x571D90, Convention::Method, "xff", 'i',
         [](RoutineCall& call) { call.Return(Place(g_placeName)); }},
        {"RadioStationNameGet", 0x4E9E10, Convention::Method, "_c", 'i', StationName},
        {"SpriteDrawAt", 0x7282C0, Convention::Method, "xffffk", 'v', DrawSprite},
        {"SpriteDrawUv", 0x728420, Convention::Method, "xrkffffffff", 'v', DrawSprite},
    },
    {
        {kEntryScreenYSite, 0xE8, "EntryScreenY"},
        {kBriefLineSite, 0xE8, "TextPrint"},
        {kStatsNameSite, 0xE8, "TextPrint"},
        {kStatsValueSite, 0xE8, "TextPrint"},
        {kStatsBarSite, 0xE8, "DrawProgressBar"},
    },
    [] {
      GameDouble& game = Game();
      game.Set<float>(kMouseSensitivity, 0.0025f);
      game.Set<std::uint8_t>(kMouseVerticalFlag, 0);
      game.Set<std::uint8_t>(kMouseOptionFlagMst, 0);
      game.Set<std::uint8_t>(kMouseOptionFlagMfl, 0);
      game.Set<std::uint8_t>(kMapCursorAltFlag, 0);
      g_placed.clear();
      g_slotNames.clear();
      g_ratingText = {"RATING", false};
      g_ratingValue = 0;
      g_placeName = {"PLACE", false};
      g_namelessStation = -1000;
      g_stationName.clear();
    });

}  // namespace

void SetSaveSlotName(int slot, const std::string& name, bool isNull) { g_slotNames[slot] = {name, isNull}; }

void SetStatsRating(const std::string& text, std::int32_t value, bool isNull) {
  g_ratingText = {text, isNull};
  g_ratingValue = value;
}

void SetPlaceName(const std::string& name, bool isNull) { g_placeName = {name, isNull}; }

void SetNamelessStation(int station) { g_namelessStation = station; }

void SetStationName(const std::string& name) { g_stationName = name; }

std::uint32_t MakeVideoModeTexts(const std::vector<const char*>& modes) {
  const std::uint32_t list = Game().Allocate(4 * (modes.size() + 1));
  for (std::size_t i = 0; i < modes.size(); ++i) {
    Game().Set<std::uint32_t>(list + 4 * static_cast<std::uint32_t>(i), modes[i] == nullptr ? 0 : Game().Text(modes[i]));
  }
  return list;
}

}  // namespace testbed
