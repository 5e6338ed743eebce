// Fuzz target of the loading screens and the texture cache: the preparation
// of the splashes, their drawing and the loading bar for a few frames, and
// requests for any texture number of the plug-in's three dictionaries, each
// dictionary missing, empty or short, released between two draws by the
// game or for idleness (see fuzz_game.h). A texture drawn from a released
// dictionary fails the run, as does any sanitizer report.
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/settings_file.h"
#include "frontend/loading_screens.h"
#include "fuzz_game.h"
#include "host/binding.h"
#include "testbed/game_double.h"
#include "testbed/routines_core.h"
#include "testbed/routines_loading_screens.h"
#include "testbed/routines_textures.h"
#include "textures/texture_dictionary.h"

namespace {

using testbed::Game;

void DictionariesSetUp(fuzz::Session& s) {
  for (const char* file : {"Quillon\\quillscs.txd", "Quillon\\menu_slider.txd", "Quillon\\menu_background.txd"}) {
    if (s.Chance(85)) testbed::AddDictionaryFile(std::string(fuzz::kPluginFolder) + file, s.in.ConsumeIntegralInRange<int>(0, 70));
  }
}

void Draw(fuzz::Session& s) {
  FuzzedDataProvider& in = s.in;
  if (in.ConsumeBool()) frontend::SplashesPrepare(in.ConsumeIntegral<std::uint8_t>(), in.ConsumeIntegral<std::uint8_t>());
  // A splash standing, fading or at its end; now and then state bytes the
  // game does not write.
  const std::int32_t splash =
      s.Chance(80) ? in.ConsumeIntegralInRange<std::int32_t>(0, 7) : in.ConsumeIntegral<std::int32_t>();
  testbed::ShowSplash(splash, static_cast<testbed::SplashPhase>(in.ConsumeIntegralInRange<int>(0, 2)));
  if (s.Chance(10)) {
    Game().Set<std::uint8_t>(testbed::kLoadingScreenFading, in.ConsumeIntegral<std::uint8_t>());
    Game().Set<std::uint8_t>(testbed::kLoadingScreenReadyToDelete, in.ConsumeIntegral<std::uint8_t>());
  }
  frontend::SplashRender();
  const host::Rgba colour = {in.ConsumeIntegral<std::uint8_t>(), in.ConsumeIntegral<std::uint8_t>(),
                             in.ConsumeIntegral<std::uint8_t>(), in.ConsumeIntegral<std::uint8_t>()};
  frontend::LoadingBarDraw(fuzz::AnyFloat(in), fuzz::AnyFloat(in), in.ConsumeIntegral<std::uint16_t>(),
                           in.ConsumeIntegral<std::uint8_t>(), fuzz::AnyFloat(in), in.ConsumeIntegral<std::int8_t>(),
                           in.ConsumeIntegral<std::uint8_t>(), in.ConsumeIntegral<std::uint8_t>(), colour, colour);
  // Any texture of any of the dictionaries, as the menu and the loading
  // screens ask for them.
  textures::TextureDictionary* const records[] = {&textures::SliderDictionary, &textures::LoadingDictionary,
                                                  &textures::BackgroundDictionary};
  for (int requests = in.ConsumeIntegralInRange<int>(0, 4); requests > 0; --requests) {
    textures::TextureDictionary& record = *records[in.ConsumeIntegralInRange<int>(0, 2)];
    textures::GetDictionaryTexture(record, in.ConsumeIntegral<std::uint32_t>() % 80);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  fuzz::Session s(in);
  if (config::HudSettings.ENABLE_LOADING_SCREENS) frontend::LoadingScreensInstall();
  DictionariesSetUp(s);
  for (int frame = in.ConsumeIntegralInRange<int>(1, 4); frame > 0; --frame) {
    Draw(s);
    s.BetweenFrames();
  }
  return 0;
}
