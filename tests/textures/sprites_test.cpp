// The plug-in's sprite objects over the module's life, and the idle release
// of its texture dictionaries on the clock the last use is stamped from.
#include <string>
#include <vector>

#include "testbed/fixture.h"
#include "testbed/routines_core.h"
#include "testbed/routines_textures.h"

namespace testbed {
namespace {

#if !defined(QUILLON_PORTABLE_HOST)
constexpr std::uint32_t kEventSites[] = {kInitialiseSite, kReleaseAllSite, kReleaseIdleSite};
#endif

class SpritesTest : public GameTest {
 protected:
  // SliderSprite, SplashSprites 0 to 6, ScratchSprite.
  std::vector<std::uint32_t> Sprites() const {
    const auto splash = static_cast<std::uint32_t>(plugin_->Symbol("textures::SplashSprites"));
    std::vector<std::uint32_t> sprites = {static_cast<std::uint32_t>(plugin_->Symbol("textures::SliderSprite"))};
    for (std::uint32_t slot = 0; slot < 7; ++slot) sprites.push_back(splash + 4 * slot);
    sprites.push_back(static_cast<std::uint32_t>(plugin_->Symbol("textures::ScratchSprite")));
    return sprites;
  }
  static std::vector<std::string> Calls(const char* routine, const std::vector<std::uint32_t>& sprites) {
    std::vector<std::string> calls;
    for (std::uint32_t sprite : sprites) calls.push_back(Call(routine, Hex{sprite}));
    return calls;
  }
};

#if !defined(QUILLON_PORTABLE_HOST)
TEST_F(SpritesTest, ConstructedAfterTheEventHooksInTheirOrder) {
  LoadQuillon();
  const std::vector<std::uint32_t> sprites = Sprites();
  EXPECT_EQ(log().Of({"SpriteInit"}), Calls("SpriteInit", sprites));
  for (std::uint32_t sprite : sprites) EXPECT_EQ(game().Read<std::uint32_t>(sprite), 0u);

  const std::vector<std::string>& all = log().all();
  std::size_t lastHook = 0, firstSprite = all.size();
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::uint32_t site : kEventSites) {
      if (all[i] == Call("VirtualProtect", Hex{site}, 5, Hex{PAGE_EXECUTE_READWRITE})) lastHook = i;
    }
    if (CallName(all[i]) == "SpriteInit" && firstSprite == all.size()) firstSprite = i;
  }
  EXPECT_GT(lastHook, 0u);
  EXPECT_LT(lastHook, firstSprite);
  EXPECT_EQ(log().Count("SpriteRelease"), 0);
}
#endif

// Unloading runs the module's exit code: the sprites are destroyed in the
// reverse order, none holding a texture, even one left in a sprite; the
// dictionary's textures survive it.
TEST_F(SpritesTest, DestroyedAtExitInReverseOrderWithoutATexture) {
  const std::string path = folder_ + "Quillon\\quillscs.txd";
  AddDictionaryFile(path, 9);
  LoadQuillon();
  StartGame();
  RunSetup request;
  request.args = {static_cast<std::uint32_t>(plugin().Symbol("textures::LoadingDictionary")), 4};
  const std::uint32_t texture =
      game()
          .CallRoutine(static_cast<std::uint32_t>(
                           plugin().Symbol("textures::GetDictionaryTexture(textures::TextureDictionary&, unsigned int)")),
                       request)
          .after.eax;
  ASSERT_EQ(texture, LatestTextures(path)[4]);

  std::vector<std::uint32_t> sprites = Sprites();
  for (std::uint32_t sprite : sprites) game().Set<std::uint32_t>(sprite, texture);  // left by a careless drawing
  std::vector<std::uint32_t> heldAtRelease;
  game().On("SpriteRelease", [&heldAtRelease](RoutineCall& call) {
    heldAtRelease.push_back(Game().Read<std::uint32_t>(call.self()));
  });
  log().Clear();
  Unload();

  const std::vector<std::uint32_t> reversed(sprites.rbegin(), sprites.rend());
  EXPECT_EQ(log().Of({"SpriteRelease"}), Calls("SpriteRelease", reversed));
  EXPECT_EQ(heldAtRelease, std::vector<std::uint32_t>(sprites.size(), 0u));
  EXPECT_FALSE(Destroyed(texture));
  EXPECT_EQ(log().Count("SpriteInit"), 0);
}

// On another executable the module calls no routine of the game: no
// constructor at load, no destructor at exit. It only writes its log, which
// says why it stays inactive.
TEST_F(SpritesTest, AnotherExecutableSeesNoCallAtLoadOrExit) {
  game().Reset(false);
  LoadQuillon();
  Unload();
  EXPECT_EQ(log().Without({"GetModuleHandleExA", "CreateFileA"}), std::vector<std::string>{});
  EXPECT_EQ(log().Of({"CreateFileA"}), std::vector<std::string>{"CreateFileA('<plugin>\\Quillon\\quillon.log')"});
}

// ---- Idle release ------------------------------------------------------------------

class IdleClockTest : public GameTest {
 protected:
  void Start() {
    path_ = folder_ + "Quillon\\menu_slider.txd";
    AddDictionaryFile(path_, 3);
    LoadQuillon();
    StartGame();
  }
  void Use() {
    RunSetup setup;
    setup.args = {static_cast<std::uint32_t>(plugin().Symbol("textures::SliderDictionary")), 1};
    game().CallRoutine(
        static_cast<std::uint32_t>(
            plugin().Symbol("textures::GetDictionaryTexture(textures::TextureDictionary&, unsigned int)")),
        setup);
  }
  void SetClocks(std::uint32_t counter, std::uint32_t gameTime) {
    game().Set<std::uint32_t>(kMillisecondCounter, counter);
    game().Set<std::uint32_t>(kGameTimeMs, gameTime);
  }
  std::string path_;
};

// Used at t, kept at a check at t + 3000 and released at t + 3001 or later
// on the millisecond counter, while the game time runs ahead or lags behind;
// a released dictionary is loaded again by the next use.
TEST_F(IdleClockTest, IdlenessCountsOnTheMillisecondCounterOnly) {
  const struct {
    const char* name;
    std::uint32_t used;
    std::uint32_t counterAtCheck;
    std::uint32_t gameTimeAtCheck;
    bool released;
  } cases[] = {
      {"game time far ahead, 3000 ms idle", 10000, 13000, 200000, false},
      {"game time stopped before the use, 3001 ms idle", 10000, 13001, 500, true},
      {"game time behind, 3000 ms idle", 10000, 13000, 0, false},
      {"game time ahead, 3001 ms idle", 10000, 13001, 99999, true},
      {"game time ahead, 2999 ms idle", 1000, 3999, 9000, false},
      {"game time behind, 8000 ms idle", 1000, 9000, 2000, true},
      {"the counter wraps, 3000 ms idle", 0xFFFFFF00u, 0xAB8u, 0xFFFFFF00u, false},
      {"the counter wraps, 3001 ms idle", 0xFFFFFF00u, 0xAB9u, 0u, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    game().Reset();
    Start();
    SetClocks(c.used, c.gameTimeAtCheck > c.used ? 0 : c.used + 70000);  // the game time says anything
    Use();
    const std::uint32_t dictionary = LatestDictionary(path_);
    SetClocks(c.counterAtCheck, c.gameTimeAtCheck);
    game().RunSite(kReleaseIdleSite);
    EXPECT_EQ(Destroyed(dictionary), c.released);
    EXPECT_EQ(log().Count("TexDictionaryDestroy"), c.released ? 1 : 0);
    Use();
    EXPECT_EQ(LatestDictionary(path_) != dictionary, c.released);
    Unload();
  }
}

}  // namespace
}  // namespace testbed
