// The double's texture dictionaries and sprites: what the tests of the
// plug-in's textures rely on, run as the game's routines are called.
#include <gtest/gtest-spi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testbed/fixture.h"
#include "testbed/routines_textures.h"

namespace testbed {
namespace {

constexpr std::uint32_t kTexDictionaryLoad = 0x5B3860;
constexpr std::uint32_t kTexDictionaryForEach = 0x7F3730;
constexpr std::uint32_t kTexDictionaryDestroy = 0x7F36A0;

class TextureDoubleTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    AddDictionaryFile(kPath, 3);
  }
  std::uint32_t Load() {
    RunSetup setup;
    setup.args = {game().Text(kPath)};
    return game().CallRoutine(kTexDictionaryLoad, setup).after.eax;
  }
  void Destroy(std::uint32_t dictionary) {
    RunSetup setup;
    setup.args = {dictionary};
    game().CallRoutine(kTexDictionaryDestroy, setup);
  }
  // A sprite routine (a method) on a sprite holding `texture`.
  void OnSprite(std::uint32_t routine, std::uint32_t texture, std::vector<std::uint32_t> args = {}) {
    const std::uint32_t sprite = game().Allocate(4);
    game().Set<std::uint32_t>(sprite, texture);
    RunSetup setup;
    setup.registers.ecx = sprite;
    setup.args = std::move(args);
    setup.cleanup = Cleanup::Callee;
    game().CallRoutine(routine, setup);
  }
  void Draw(std::uint32_t texture) {
    const std::uint32_t rect = game().Allocate(16);
    const std::uint32_t colour = game().Allocate(4);
    OnSprite(kSpriteDraw, texture, {rect, colour});
  }
  static constexpr const char* kPath = "C:\\game\\Quillon\\quillscs.txd";
};

TEST_F(TextureDoubleTest, EachLoadMakesAFreshDictionary) {
  const std::uint32_t first = Load();
  const std::vector<std::uint32_t> firstTextures = LatestTextures(kPath);
  const std::uint32_t second = Load();
  ASSERT_NE(first, 0u);
  EXPECT_NE(second, first);
  ASSERT_EQ(firstTextures.size(), 3u);
  for (std::uint32_t texture : LatestTextures(kPath)) {
    EXPECT_EQ(std::count(firstTextures.begin(), firstTextures.end(), texture), 0);
  }
  // Visited in another order than that of their addresses.
  EXPECT_GT(firstTextures[0], firstTextures[2]);
  // Any other path: a fresh empty dictionary, never null, as from the game.
  RunSetup other;
  other.args = {game().Text("C:\\game\\other.txd")};
  const std::uint32_t empty = game().CallRoutine(kTexDictionaryLoad, other).after.eax;
  EXPECT_NE(empty, 0u);
  EXPECT_NE(empty, second);
  EXPECT_NE(game().CallRoutine(kTexDictionaryLoad, other).after.eax, empty);
}

TEST_F(TextureDoubleTest, AnyUseOfADestroyedDictionaryOrTextureFails) {
  const std::uint32_t dictionary = Load();
  const std::uint32_t texture = LatestTextures(kPath)[1];
  Draw(texture);  // alive: fine
  Destroy(dictionary);
  EXPECT_TRUE(Destroyed(dictionary));
  EXPECT_TRUE(Destroyed(texture));

  EXPECT_NONFATAL_FAILURE(Draw(texture), "uses the destroyed texture");
  EXPECT_NONFATAL_FAILURE(OnSprite(kSpriteRelease, texture), "uses the destroyed texture");
  EXPECT_NONFATAL_FAILURE(Destroy(dictionary), "destroyed dictionary");
  RunSetup visit;
  visit.args = {dictionary, game().RoutineAddress("SpriteFrameBegin"), 0};
  EXPECT_NONFATAL_FAILURE(game().CallRoutine(kTexDictionaryForEach, visit), "TexDictionaryForEach of the destroyed dictionary");
}

// The game's sprite destructor destroys the texture its sprite holds: the
// dictionary then destroys it a second time.
TEST_F(TextureDoubleTest, ReleasingASpriteThatHoldsATextureDestroysIt) {
  const std::uint32_t dictionary = Load();
  const std::uint32_t texture = LatestTextures(kPath)[0];
  OnSprite(kSpriteRelease, texture);
  EXPECT_TRUE(Destroyed(texture));
  EXPECT_NONFATAL_FAILURE(Destroy(dictionary), "a second time");
}

}  // namespace
}  // namespace testbed
