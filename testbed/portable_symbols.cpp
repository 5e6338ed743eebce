// The plug-in's symbols that the tests name, on the portable host, where the
// plug-in's code is part of the program: each record with its address, each
// routine with its address and its type, so that CallRoutine can run it.
// The Windows double reads the same names from the module's symbol table.
#include <cstdint>
#include <map>
#include <string>

#include "config/settings_file.h"
#include "config/units.h"
#include "frontend/loading_screens.h"
#include "frontend/map_legend.h"
#include "frontend/menu_actions.h"
#include "frontend/menu_background.h"
#include "frontend/menu_page.h"
#include "frontend/menu_page_table.h"
#include "host/portable_calls.h"
#include "hud/help_text_box.h"
#include "hud/player_panel.h"
#include "hud/progress_bars.h"
#include "hud/radar.h"
#include "quillon/startup.h"
#include "testbed/plugin_portable.h"
#include "textures/sprites.h"
#include "textures/texture_dictionary.h"

namespace testbed {
namespace {

// Builds, on the first request, one map from symbol names to addresses in the running program,
// through which tests reach plug-in globals and functions by text. Records contribute an address
// alone. Routines also pass through the host's registry, which receives the address together with
// a value made from the typed function pointer. Registration is therefore a side effect of
// building the map, so PortableSymbols must have run before a routine taken from this table can be
// looked up in that registry by address.
template <typename T>
std::uintptr_t Record(T& record) {
  // The parameter is a reference, so an array binds as a whole without decaying or being copied,
  // and its address equals that of its first element.
  return reinterpret_cast<std::uintptr_t>(&record);
}

// Function is deduced from the argument, so each entry brings its own signature without spelling
// it out.
template <typename Function>
std::uintptr_t Routine(Function* routine) {
  const auto address = reinterpret_cast<std::uintptr_t>(routine);
  // The signature has to be captured here, because the integer stored in the map no longer carries
  // it.
  host::portable::RegisterPluginRoutine(address, host::portable::RoutineOf(routine));
  return address;
}

}  // namespace

const std::map<std::string, std::uintptr_t>& PortableSymbols() {
  // The static local is initialised once, so later calls neither rebuild the map nor register
  // anything again. Keys are compared as exact text, parameter list included:
  // "config::ScaledUnits(float)" is found, "config::ScaledUnits" is not. With a repeated key the
  // map keeps only one entry, yet the Routine calls of both would run.
  static const std::map<std::string, std::uintptr_t> symbols = {
      {"config::HudSettings", Record(config::HudSettings)},
      {"hud::StatsBoxShown", Record(hud::StatsBoxShown)},
      {"hud::HelpBoxSlide", Record(hud::HelpBoxSlide)},
      {"hud::WantedStarIndex", Record(hud::WantedStarIndex)},
      {"hud::TextScaleFactor", reinterpret_cast<std::uintptr_t>(&hud::TextScaleFactor)},
      {"frontend::MenuPageTable", Record(frontend::MenuPageTable)},
      {"frontend::SaveSlotStatus", Record(frontend::SaveSlotStatus)},
      {"frontend::SplashSlide", Record(frontend::SplashSlide)},
      {"frontend::BgOffsetX", Record(frontend::BgOffsetX)},
      {"frontend::BgOffsetY", Record(frontend::BgOffsetY)},
      {"frontend::BgAlpha", Record(frontend::BgAlpha)},
      {"frontend::BgPhase1", Record(frontend::BgPhase1)},
      {"frontend::BgPhase2", Record(frontend::BgPhase2)},
      {"frontend::PanelFade", Record(frontend::PanelFade)},
      {"textures::ScratchSprite", Record(textures::ScratchSprite)},
      {"textures::SliderSprite", Record(textures::SliderSprite)},
      {"textures::SplashSprites", Record(textures::SplashSprites)},
      {"textures::SliderDictionary", Record(textures::SliderDictionary)},
      {"textures::LoadingDictionary", Record(textures::LoadingDictionary)},
      {"textures::BackgroundDictionary", Record(textures::BackgroundDictionary)},
      {"config::ScaledUnits(float)", Routine(config::ScaledUnits)},
      {"config::UnitsToPixels(float)", Routine(config::UnitsToPixels)},
      {"hud::HelpBoxLeft()", Routine(hud::HelpBoxLeft)},
      {"hud::ReplaceAll(char*, unsigned int, char const*, char const*)", Routine(hud::ReplaceAll)},
      {"hud::DeltaBarDraw(host::Rgba const&, host::Rgba const&, float, float, float, float, float, float)",
       Routine(hud::DeltaBarDraw)},
      {"hud::ClockPrint(float, float, char const*)", Routine(hud::ClockPrint)},
      {"frontend::MenuPageDraw()", Routine(frontend::MenuPageDraw)},
      {"frontend::MenuBackgroundDraw()", Routine(frontend::MenuBackgroundDraw)},
      {"frontend::MapLegendDraw()", Routine(frontend::MapLegendDraw)},
      {"frontend::SplashesPrepare(unsigned char, unsigned char)", Routine(frontend::SplashesPrepare)},
      {"frontend::SplashRender()", Routine(frontend::SplashRender)},
      {"textures::GetDictionaryTexture(textures::TextureDictionary&, unsigned int)",
       Routine(textures::GetDictionaryTexture)},
      {"quillon::Startup()", Routine(quillon::Startup)},
      // A __stdcall routine, under the name the Windows module gives it.
      {"_ZN8frontend17MenuActionProcessEjPhj@12", Routine(frontend::MenuActionProcess)},
  };
  // The map lives until the program ends, so callers may keep the reference.
  return symbols;
}

}  // namespace testbed
