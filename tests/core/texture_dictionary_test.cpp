// The plug-in's texture dictionaries: loaded on the first request, released
// after more than 3000 ms without one or when the game releases its own (the
// clock of the idle release: tests/textures/sprites_test.cpp).
#include "testbed/fixture.h"
#include "testbed/routines_core.h"
#include "testbed/routines_textures.h"

namespace testbed {
namespace {

class TextureDictionaryTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    dictionary_ = MakeTextureDictionary(11);
    // A missing file gives a new empty dictionary, as from the game's loader.
    game().On("TexDictionaryLoad", [this](RoutineCall& call) {
      if (loadable_) {
        call.Return(dictionary_);
        return;
      }
      const std::uint32_t empty = game().Allocate(16);
      TrackDictionary(empty, {});
      call.Return(empty);
    });
  }
  void Start() {
    LoadQuillon();
    StartGame();
  }
  std::uint32_t Request(std::uint32_t number, const char* record = "textures::SliderDictionary") {
    RunSetup setup;
    setup.args = {static_cast<std::uint32_t>(plugin().Symbol(record)), number};
    const auto routine = static_cast<std::uint32_t>(
        plugin().Symbol("textures::GetDictionaryTexture(textures::TextureDictionary&, unsigned int)"));
    return game().CallRoutine(routine, setup).after.eax;
  }
  void SetClocks(std::uint32_t milliseconds, std::uint32_t gameTime) {
    game().Set<std::uint32_t>(kMillisecondCounter, milliseconds);
    game().Set<std::uint32_t>(kGameTimeMs, gameTime);
  }
  void IdleCheck() { game().RunSite(kReleaseIdleSite); }
  int Loads() { return log().Count("TexDictionaryLoad"); }
  int Releases() { return log().Count("TexDictionaryDestroy"); }

  std::uint32_t dictionary_ = 0;
  bool loadable_ = true;
};

TEST_F(TextureDictionaryTest, TheFirstRequestLoadsTheWholeDictionary) {
  Start();
  EXPECT_EQ(Request(0), DictionaryTextures(dictionary_)[0]);
  EXPECT_EQ(Request(10), DictionaryTextures(dictionary_)[10]);
  EXPECT_EQ(log().Of({"TexDictionaryLoad", "TexDictionaryForEach"}),
            (std::vector<std::string>{Call("TexDictionaryLoad", folder_ + "Quillon\\menu_slider.txd"),
                                      Call("TexDictionaryForEach", Hex{dictionary_}, Unrecorded{}, Unrecorded{})}));
}

TEST_F(TextureDictionaryTest, ARequestBeforeStartupGivesNothingAndLoadsNothing) {
  LoadQuillon();
  EXPECT_EQ(Request(0), 0u);
  EXPECT_EQ(Loads(), 0);
}

TEST_F(TextureDictionaryTest, ADictionaryUsedEveryFrameStaysLoaded) {
  Start();
  for (std::uint32_t time = 0; time < 10000; time += 500) {
    SetClocks(time, time);
    Request(3);
    IdleCheck();
  }
  EXPECT_EQ(Loads(), 1);
  EXPECT_EQ(Releases(), 0);
}

TEST_F(TextureDictionaryTest, ATextureBeyondTheDictionaryIsNullAndNoUse) {
  Start();
  SetClocks(0, 0);
  Request(0);
  SetClocks(2000, 2000);
  EXPECT_EQ(Request(11), 0u);  // 11 textures: numbers 0 to 10
  SetClocks(3001, 3001);
  IdleCheck();
  EXPECT_EQ(Releases(), 1);
}

TEST_F(TextureDictionaryTest, TheGamesReleaseUnloadsEveryDictionaryInRegistrationOrder) {
  Start();
  for (const char* record : {"textures::BackgroundDictionary", "textures::SliderDictionary",
                             "textures::LoadingDictionary"}) {
    Request(0, record);
  }
  log().Clear();
  game().RunSite(kReleaseAllSite);
  EXPECT_EQ(log().Of({"TexDictionaryDestroy"}), std::vector<std::string>(3, Call("TexDictionaryDestroy", Hex{dictionary_})));
  Request(0);
  EXPECT_EQ(Loads(), 1);
}

// The empty dictionary of a missing file hands out nothing and is released
// like any other; the next request tries the file again.
TEST_F(TextureDictionaryTest, AMissingFileGivesNoTexturesAndIsTriedAgainAfterItsRelease) {
  loadable_ = false;
  Start();
  SetClocks(0, 0);
  EXPECT_EQ(Request(0), 0u);
  EXPECT_EQ(Request(0), 0u);
  EXPECT_EQ(Loads(), 1);
  SetClocks(3001, 3001);
  IdleCheck();
  EXPECT_EQ(Releases(), 1);
  loadable_ = true;
  EXPECT_EQ(Request(0), DictionaryTextures(dictionary_)[0]);
  EXPECT_EQ(Loads(), 2);
}

// A path that does not fit the record would name another file: that record
// hands out nothing.
TEST_F(TextureDictionaryTest, ADictionaryWhosePathDoesNotFitIsNeverLoaded) {
  const std::string deep = folder_ + std::string(259 - std::string("Quillon\\menu_slider.txd").size() - folder_.size() - 1, 'x') + "\\";
#if !defined(QUILLON_PORTABLE_HOST)  // the portable host's plug-in is named by its path alone
  ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr));
  ASSERT_TRUE(CopyFileA((BuildFolder() + "Quillon.asi").c_str(), (deep + "Quillon.asi").c_str(), FALSE));
#endif
  plugin_ = std::make_unique<Plugin>(deep + "Quillon.asi");
  StartGame();
  EXPECT_EQ(Request(0, "textures::SliderDictionary"), DictionaryTextures(dictionary_)[0]);  // 259 characters
  EXPECT_EQ(Request(0, "textures::BackgroundDictionary"), 0u);                             // 263 characters
  EXPECT_EQ(Loads(), 1);
}

}  // namespace
}  // namespace testbed
