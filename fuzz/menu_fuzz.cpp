// Fuzz target of the menu pages: the menu frame (background, list pages,
// map and legend, statistics and radio pages, cursor, notices), the game's
// menu calls the plug-in takes over, and the menu actions, for a few frames
// of a menu manager of random bytes and of what the game's routines answer,
// with the menu's texture dictionaries missing, short, or released between
// two frames (see fuzz_game.h).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/settings_file.h"
#include "frontend/frontend_install.h"
#include "frontend/menu_actions.h"
#include "frontend/menu_frame.h"
#include "frontend/menu_page_table.h"
#include "frontend/menu_replaced_calls.h"
#include "frontend/menu_table_install.h"
#include "fuzz_game.h"
#include "host/binding.h"
#include "testbed/game_double.h"
#include "testbed/routines_core.h"
#include "testbed/routines_menu.h"
#include "testbed/routines_menu_drawing.h"
#include "testbed/routines_menu_legend.h"
#include "testbed/routines_textures.h"

namespace {

using testbed::Game;

constexpr std::uint32_t kLegendRoom = (testbed::kLegendCount - testbed::kLegendList) / 2;

std::string Text(fuzz::Session& s) {
  std::string text = s.in.ConsumeRandomLengthString(40);
  return text;
}

// What the game's routines answer, and the plug-in's save slot states as
// the game writes them.
void GameAnswersSetUp(fuzz::Session& s) {
  FuzzedDataProvider& in = s.in;
  std::vector<const char*> modes;
  std::vector<std::string> texts;
  const int count = in.ConsumeIntegralInRange<int>(0, 8);
  texts.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    texts.push_back(Text(s));
    modes.push_back(s.Chance(20) ? nullptr : texts.back().c_str());
  }
  testbed::SetVideoModes(s.Chance(10) ? 0 : testbed::MakeVideoModeTexts(modes), count);
  testbed::SetMultisampleMax(in.ConsumeIntegral<std::int32_t>());
  testbed::SetFxQuality(in.ConsumeIntegral<std::int32_t>());
  for (int slot = in.ConsumeIntegralInRange<int>(-1, 7); slot >= 0; --slot) {
    testbed::SetSaveSlotName(slot, Text(s), s.Chance(20));
  }
  testbed::SetStatsRating(Text(s), in.ConsumeIntegral<std::int32_t>(), s.Chance(20));
  testbed::SetPlaceName(Text(s), s.Chance(20));
  testbed::SetNamelessStation(in.ConsumeIntegral<std::int8_t>());
  for (std::int32_t& state : frontend::SaveSlotStatus) state = in.ConsumeIntegralInRange<std::int32_t>(-1, 3);

  // The legend: a count that may pass the list's room.
  s.Fill(testbed::kLegendList, 2 * kLegendRoom);
  Game().Set<std::uint16_t>(testbed::kLegendCount, s.Chance(80) ? in.ConsumeIntegralInRange<std::uint16_t>(0, 40)
                                                                : in.ConsumeIntegral<std::uint16_t>());
  Game().Set<float>(testbed::kMouseSensitivity, fuzz::AnyFloat(in));
  for (std::uint32_t flag : {testbed::kMouseVerticalFlag, testbed::kMouseOptionFlagMst, testbed::kMouseOptionFlagMfl,
                             testbed::kMapCursorAltFlag, testbed::kControllerModeFlag, testbed::kStartGameChoice}) {
    Game().Set<std::uint8_t>(flag, in.ConsumeIntegral<std::uint8_t>());
  }
}

// The menu's dictionaries: missing, or with as many textures as the input says.
void DictionariesSetUp(fuzz::Session& s) {
  for (const char* file : {"Quillon\\menu_slider.txd", "Quillon\\menu_background.txd"}) {
    if (s.Chance(85)) testbed::AddDictionaryFile(std::string(fuzz::kPluginFolder) + file, s.in.ConsumeIntegralInRange<int>(0, 14));
  }
}

void Frame(fuzz::Session& s) {
  FuzzedDataProvider& in = s.in;
  // The pages the game shows, and sometimes any byte.
  Game().Set<std::uint8_t>(testbed::kMenuManager + 0x15D, s.Chance(70) ? in.ConsumeIntegralInRange<std::uint8_t>(0, 44)
                                                                         : in.ConsumeIntegral<std::uint8_t>());
  Game().Set<std::int32_t>(testbed::kMenuManager + 0x54, s.Chance(70) ? in.ConsumeIntegralInRange<std::int32_t>(-1, 12)
                                                                        : in.ConsumeIntegral<std::int32_t>());
  s.MayEndProcess([] { frontend::MenuFrameDraw(); });

  const std::uint32_t text = Game().Allocate(48, 1);
  s.Text(text, 48);
  const char* line = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(text));
  frontend::MenuEntryScreenY(fuzz::AnyFloat(in));
  frontend::StatsNamePrint(fuzz::AnyFloat(in), fuzz::AnyFloat(in), line);
  frontend::StatsValuePrint(fuzz::AnyFloat(in), fuzz::AnyFloat(in), line);
  frontend::BriefLinePrint(fuzz::AnyFloat(in), fuzz::AnyFloat(in), line);
  const host::Rgba colour = {in.ConsumeIntegral<std::uint8_t>(), in.ConsumeIntegral<std::uint8_t>(),
                             in.ConsumeIntegral<std::uint8_t>(), in.ConsumeIntegral<std::uint8_t>()};
  frontend::StatsBarDraw(fuzz::AnyFloat(in), fuzz::AnyFloat(in), in.ConsumeIntegral<std::uint16_t>(),
                         in.ConsumeIntegral<std::uint8_t>(), fuzz::AnyFloat(in), in.ConsumeIntegral<std::int8_t>(),
                         in.ConsumeIntegral<std::uint8_t>(), in.ConsumeIntegral<std::uint8_t>(), colour, colour);

  // A choice or a change of the selected entry; the go-back flag is the game's.
  const std::uint32_t goBack = s.Record(4);
  const std::uint32_t direction = in.ConsumeIntegral<std::uint32_t>();
  const std::uint32_t accept = in.ConsumeIntegral<std::uint32_t>();
  s.MayEndProcess([=] {
    frontend::MenuActionProcess(direction, reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(goBack)),
                                accept);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  fuzz::Session s(in);
  if (config::HudSettings.ENABLE_MENU_PAGES) frontend::MenuTableInstall();
  if (config::HudSettings.ENABLE_FRONTEND) frontend::FrontendInstall();
  s.Fill(testbed::kMenuManager, testbed::kMenuManagerSize);
  GameAnswersSetUp(s);
  DictionariesSetUp(s);

  for (int frame = in.ConsumeIntegralInRange<int>(1, 3); frame > 0; --frame) {
    Frame(s);
    s.BetweenFrames();
  }
  return 0;
}
