// The map legend: the game's list of marker kinds the map shows, the radar
// tile data after it, and the routine that draws the icon of one marker kind
// and prints its name.
#include "testbed/routines_menu_legend.h"

#include <string>

#include "host/text_printer.h"
#include "testbed/failure.h"
#include "testbed/game_double.h"
#include "testbed/routines_core.h"

namespace testbed {
namespace {

// Codes -5 to 63 have an icon; of them, these have no name in the game's
// routine, which then leaves its name pointer unset.
constexpr int kFirstCode = -5;
constexpr int kLastCode = 63;
constexpr std::int16_t kNameless[] = {0, 1, 2, 4, 56};

bool g_namesPrinted = true;

// Codes -5 to -1 draw a coloured shape, 0 to 63 index the game's 64 marker
// sprites without a check. The routine then prints the name itself, 20 by 3
// of the game's 640 by 448 screen units from the icon's point, with the text
// settings as they are (in the double the name is GameMarkerName).
void DrawLegendEntry(RoutineCall& call) {
  const auto x = static_cast<std::int32_t>(call.Arg(0));
  const auto y = static_cast<std::int32_t>(call.Arg(1));
  const auto code = static_cast<std::int16_t>(call.Arg(2) & 0xFFFF);
  if (code < kFirstCode || code > kLastCode) {
    DOUBLE_FAILURE() << "LegendIconDraw of the code " << code << ": the game's routine reads its marker sprites "
                  << "without a check, and only codes -5 to 63 have one";
    return;
  }
  for (std::int16_t nameless : kNameless) {
    if (code == nameless) {
      DOUBLE_FAILURE() << "LegendIconDraw of the code " << code << ", for which the game's routine has no name";
      return;
    }
  }
  if (!g_namesPrinted) return;
  GameDouble& game = Game();
  const auto w = static_cast<float>(game.Read<std::int32_t>(kScreenWidth));
  const auto h = static_cast<float>(game.Read<std::int32_t>(kScreenHeight));
  // Through the game's printer, as the plug-in reaches it (on either host).
  host::TextPrint(static_cast<float>(x) + 20.0f * w / 640.0f, static_cast<float>(y) + 3.0f * h / 448.0f,
                  reinterpret_cast<const char*>(static_cast<std::uintptr_t>(game.LookupText(GameMarkerName(code)))));
}

GameArea area(
    {
        // x, y, and the marker code in a 32-bit slot.
        {"LegendIconDraw", 0x5828A0, Convention::Plain, "iiw", 'v', DrawLegendEntry},
    },
    {},
    [] {
      GameDouble& game = Game();
      g_namesPrinted = true;
      game.Set<std::uint16_t>(kLegendCount, 0);
      game.Set<std::uint16_t>(kLegendList + 2 * kLegendListSize, 0);  // padding
      // The radar tiles' dictionary slots, which no legend entry is.
      for (int tile = 0; tile < kRadarTileCount; ++tile) {
        game.Set<std::int32_t>(kRadarTileSlots + 4 * static_cast<std::uint32_t>(tile), 400 + tile);
      }
    });

}  // namespace

std::string GameMarkerName(int code) { return "marker " + std::to_string(code); }

void SetLegendNamesPrinted(bool printed) { g_namesPrinted = printed; }

}  // namespace testbed
