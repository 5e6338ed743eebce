// The notice screens, the loading pictures and the loading bar, run as the
// game's loading-screen code runs them: the preparation and the drawing at
// the entries of the game's own routines, the bar at its call site.
#if !defined(QUILLON_PORTABLE_HOST)
#include <windows.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/feature_switches.h"
#include "tests/support/layout_model.h"
#include "testbed/fixture.h"
#include "testbed/routines_core.h"
#include "testbed/routines_loading_screens.h"
#include "testbed/routines_textures.h"
#include "testbed/texture_files.h"

namespace testbed {
namespace {

// Settings with only the loading screens on, and the progress bars if asked.
std::string LoadingScreensOnly(bool progressBars = false) {
  std::vector<std::string> on = {"ENABLE_LOADING_SCREENS"};
  if (progressBars) on.push_back("ENABLE_PROGRESS_BARS");
  return "RELOAD_SETTINGS 0\n" + SwitchesOn(on);
}

// The legal notice as the player reads it.
const std::string kParagraphA =
    "Quillon is an independent modification, made by players for their own copy of the game. It is not "
    "made, endorsed or supported by the game's publisher or developer, and it comes without any warranty.";
const std::string kParagraphB =
    "All names, marks and artwork of the game remain the property of their owners. Quillon only changes "
    "how the game is shown on this computer and contains none of the game's own files.";
const std::string kParagraphC =
    "You use this modification at your own risk. Pass it on free of charge only, together with this "
    "notice, and never with any part of the game itself.";

#if !defined(QUILLON_PORTABLE_HOST)
constexpr const char* kLoadingBarDraw =
    "frontend::LoadingBarDraw(float, float, unsigned short, unsigned char, float, signed char, unsigned char, "
    "unsigned char, host::Rgba, host::Rgba)";
#endif

const RgbaArg kWhite = {255, 255, 255, 255};
const RgbaArg kBlack = {0, 0, 0, 255};

RgbaArg Grey(int level) { return {level, level, level, level}; }

// The documented generator of the C runtime (msvcrt), which the plug-in
// shares with the test program: the picks of a seed.
struct RuntimeRandom {
  std::uint32_t state;
  int Next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
};

// The texture numbers of quillscs.txd: 0 to 5 loading pictures, 7 the logo,
// 8 the notice background.
constexpr int kLogo = 7;
constexpr int kNoticeBackground = 8;
constexpr int kFullDictionary = 9;

class LoadingScreensTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    path_ = folder_ + "Quillon\\quillscs.txd";
  }
  void Start(int textures = kFullDictionary, bool progressBars = false) {
    if (textures > 0) AddDictionaryFile(path_, textures);
    WriteSettings(LoadingScreensOnly(progressBars));
    LoadQuillon();
    StartGame();
    scratch_ = static_cast<std::uint32_t>(plugin().Symbol("textures::ScratchSprite"));
    splash_ = static_cast<std::uint32_t>(plugin().Symbol("textures::SplashSprites"));
    slider_ = static_cast<std::uint32_t>(plugin().Symbol("textures::SliderSprite"));
  }

  // The game's preparation call: two bytes, each in a 32-bit slot.
  void Prepare(std::uint32_t noticesSlot, std::uint32_t variantSlot) {
    RunSetup setup;
    setup.args = {noticesSlot, variantSlot};
    game().CallRoutine(kSplashesPrepare, setup);
    ExpectSpritesHoldNoTexture("after the preparation");
  }
  // One drawing of the current splash; the log holds only its calls.
  void Render() {
    log().Clear();
    game().CallRoutine(kSplashRender);
    ExpectSpritesHoldNoTexture("after a drawing");
  }
  void Show(int splash, SplashPhase phase = SplashPhase::Standing) { ShowSplash(splash, phase); }
  // What the drawing drew, without the rectangle set-ups and the loading.
  std::vector<std::string> Drawn() const {
    return Game().log().Without({"RectInit", "TexDictionaryLoad", "TexDictionaryForEach"});
  }
  std::uint32_t SplashSprite(int slot) const { return splash_ + 4 * static_cast<std::uint32_t>(slot); }
  std::vector<std::uint32_t> Sprites() const {
    std::vector<std::uint32_t> sprites = {slider_};
    for (int slot = 0; slot < 7; ++slot) sprites.push_back(SplashSprite(slot));
    sprites.push_back(scratch_);
    return sprites;
  }
  void ExpectSpritesHoldNoTexture(const std::string& when) {
    for (std::uint32_t sprite : Sprites()) {
      EXPECT_EQ(game().Read<std::uint32_t>(sprite), 0u) << "sprite " << std::hex << sprite << " " << when;
    }
  }
  // Texture n of the latest load of quillscs.txd (0 when there is none).
  std::uint32_t Texture(int n) const {
    const std::vector<std::uint32_t> textures = LatestTextures(path_);
    return n >= 0 && static_cast<std::size_t>(n) < textures.size() ? textures[static_cast<std::size_t>(n)] : 0;
  }
  // The textures the drawing's SpriteDraw calls held, in order.
  std::vector<std::uint32_t> DrawnTextures(std::size_t since) const {
    std::vector<std::uint32_t> textures;
    for (std::size_t i = since; i < SpriteDrawings().size(); ++i) textures.push_back(SpriteDrawings()[i].texture);
    return textures;
  }

  std::vector<std::string> TextSettings() const {
    return {Call("SpriteFrameBegin"),      Call("RenderStateSet", 2, 3),  Call("TextSetProportional", 1),
            Call("TextSetBackground", 0, 0), Call("TextSetJustify", 0),    Call("TextSetEdge", 1),
            Call("TextSetAlignment", 1),   Call("TextSetFontStyle", 1),   Call("TextSetEdge", 1),
            Call("TextSetColour", kWhite)};
  }
  std::string BlackFill(const Screen& s) const {
    return Call("DrawFilledRect", RectArg{-0.5f, -0.5f, s.W() - 0.5f, s.H() - 0.5f}, kBlack);
  }

  std::string path_;
  std::uint32_t scratch_ = 0, splash_ = 0, slider_ = 0;
};

// ---- Installation ----------------------------------------------------------------

#if !defined(QUILLON_PORTABLE_HOST)
TEST_F(LoadingScreensTest, FivePatchesInTheirOrder) {
  Start();
  const std::string writable = FormatArg(Hex{PAGE_EXECUTE_READWRITE});
  std::vector<std::string> writes;
  for (const std::string& call : log().all()) {
    if (CallName(call) == "VirtualProtect" && call.find(writable) != std::string::npos) writes.push_back(call);
  }
  auto write = [&](std::uint32_t site, int size) { return Call("VirtualProtect", Hex{site}, size, Hex{PAGE_EXECUTE_READWRITE}); };
  ASSERT_GE(writes.size(), 5u);
  // The load-time event hooks come first.
  EXPECT_EQ(std::vector<std::string>(writes.end() - 5, writes.end()),
            (std::vector<std::string>{write(kSplashOperandSite, 4), write(kStartupOperandSite, 4),
                                      write(kSplashesPrepare, 5), write(kSplashRender, 5),
                                      write(kLoadingBarSite, 5)}));

  const auto zero = game().Read<std::uint32_t>(kSplashOperandSite);
  EXPECT_TRUE(plugin().Contains(zero));
  EXPECT_EQ(game().Read<std::uint32_t>(zero), 0u);
  EXPECT_EQ(game().Read<std::uint32_t>(kStartupOperandSite), 5u);
  const struct {
    std::uint32_t site;
    std::uint8_t opcode;
    const char* routine;
  } branches[] = {
      {kSplashesPrepare, 0xE9, "frontend::SplashesPrepare(unsigned char, unsigned char)"},
      {kSplashRender, 0xE9, "frontend::SplashRender()"},
      {kLoadingBarSite, 0xE8, kLoadingBarDraw},
  };
  for (const auto& branch : branches) {
    EXPECT_EQ(game().Bytes(branch.site, 1)[0], branch.opcode) << branch.routine;
    EXPECT_EQ(game().BranchTarget(branch.site), plugin().Symbol(branch.routine)) << branch.routine;
  }

  // The zero stays zero through the screens.
  Prepare(0, 0);
  Show(1);
  Render();
  EXPECT_EQ(game().Read<std::uint32_t>(zero), 0u);
}

TEST_F(LoadingScreensTest, EverySiteMovesWithTheImageBase) {
  constexpr std::uint32_t kShift = 0x10000;
  system().gameModule = reinterpret_cast<HMODULE>(0x400000 + kShift);
  WriteSettings(LoadingScreensOnly());
  LoadQuillon();
  // The load-time events are not hooked on a moved image in the double.
  game().CallRoutine(static_cast<std::uint32_t>(plugin().Symbol("quillon::Startup()")));
  EXPECT_EQ(game().Read<std::uint32_t>(0x748B0E + kShift), 5u);  // at base + 0x348B0E
  EXPECT_EQ(game().Bytes(kStartupOperandSite, 4), std::vector<std::uint8_t>(4, 0xCC));
  EXPECT_TRUE(plugin().Contains(game().Read<std::uint32_t>(kSplashOperandSite + kShift)));
  EXPECT_EQ(game().BranchTarget(kSplashesPrepare + kShift),
            plugin().Symbol("frontend::SplashesPrepare(unsigned char, unsigned char)"));
  EXPECT_EQ(game().BranchTarget(kSplashRender + kShift), plugin().Symbol("frontend::SplashRender()"));
  EXPECT_EQ(game().BranchTarget(kLoadingBarSite + kShift), plugin().Symbol(kLoadingBarDraw));
}
#endif

TEST_F(LoadingScreensTest, SwitchedOffTheGamesOwnRoutinesRun) {
  AddDictionaryFile(path_, kFullDictionary);
  std::string settings = LoadingScreensOnly();
  settings.replace(settings.find("ENABLE_LOADING_SCREENS 1"), 24, "ENABLE_LOADING_SCREENS 0");
  WriteSettings(settings);
  LoadQuillon();
  StartGame();
  log().Clear();
  RunSetup prepare;
  prepare.args = {1, 1};
  game().CallRoutine(kSplashesPrepare, prepare);
  game().CallRoutine(kSplashRender);
  EXPECT_EQ(log().all(), (std::vector<std::string>{Call("SplashesPrepare", 1, 1), Call("SplashRender")}));
  EXPECT_EQ(game().Read<std::uint32_t>(kStartupOperandSite), 0xCCCCCCCCu);
}

// ---- The notice and title screen (splash 0) ----------------------------------------

struct NoticeLayout {
  Screen screen;
  float wrapX, x, firstY, firstYLowered, secondY;
  RectArg background;  // at rest
  RectArg logo;
};

// At rest (the slide done), from the layout values of each width.
const NoticeLayout kNoticeLayouts[] = {
    {{1280, 1024}, 1210.0f, 70.0f, 256.0f, 312.0f, 512.0f, {-0.5f, -0.5f, 1279.5f, 1023.5f}, {585.5f, 457.5f, 694.0f, 566.0f}},
    {{1281, 1024}, 1464.5f, -180.5f, 256.0f, 312.0f, 512.0f, {-0.5f, -0.5f, 1280.5f, 1023.5f}, {585.5f, 457.5f, 694.0f, 566.0f}},
    {{1920, 1080}, 1830.0f, 94.0f, 270.0f, 330.0f, 540.0f, {-0.5f, -0.5f, 1919.5f, 1079.5f}, {902.5f, 482.5f, 1017.0f, 597.0f}},
    {{2560, 1080}, 2150.0f, 414.0f, 270.0f, 330.0f, 540.0f, {-0.5f, -0.5f, 2559.5f, 1079.5f}, {1222.5f, 482.5f, 1337.0f, 597.0f}},
    {{3840, 2160}, 3660.0f, 188.0f, 540.0f, 660.0f, 1080.0f, {-0.5f, -0.5f, 3839.5f, 2159.5f}, {1804.5f, 964.5f, 2034.0f, 1194.0f}},
};

class NoticeScreenTest : public LoadingScreensTest {
 protected:
  // Draws until the slide is done (fifteen drawings), then one more.
  void RenderAtRest() {
    for (int i = 0; i < 15; ++i) game().CallRoutine(kSplashRender);
    Render();
  }
  std::vector<std::string> Expected(const NoticeLayout& l, int backgroundAlpha, int logoAlpha, const std::string& first,
                                    const std::string& second, bool lowered) const {
    std::vector<std::string> calls = TextSettings();
    calls.push_back(BlackFill(l.screen));
    calls.push_back(Call("SpriteDraw", Hex{scratch_}, l.background, Grey(backgroundAlpha)));
    calls.push_back(Call("TextSetScale", l.screen.S(0.841f), l.screen.S(1.83f)));
    calls.push_back(Call("TextSetWrapX", l.wrapX));
    calls.push_back(Call("TextPrint", l.x, lowered ? l.firstYLowered : l.firstY, first));
    calls.push_back(Call("TextPrint", l.x, l.secondY, second));
    calls.push_back(Call("SpriteDraw", Hex{scratch_}, l.logo, Grey(logoAlpha)));
    return calls;
  }
};

TEST_F(NoticeScreenTest, TheTwoNoticeScreensAndTheTitleScreenAtEveryWidth) {
  for (const NoticeLayout& layout : kNoticeLayouts) {
    SCOPED_TRACE(ScreenName(layout.screen));
    game().Reset();
    Start();
    game().SetScreen(layout.screen.width, layout.screen.height);
    Show(0);

    // Upper bytes of the slots do not count.
    Prepare(0xABCDEF01, 0x12345601);  // notices, variant 1: paragraph A alone, 50 units lower
    RenderAtRest();
    EXPECT_EQ(Drawn(), Expected(layout, 255, 0, kParagraphA, "", true));
    std::size_t drawn = SpriteDrawings().size();

    Prepare(1, 0);  // the other notice screen: B and C
    Render();
    EXPECT_EQ(Drawn(), Expected(layout, 255, 0, kParagraphB, kParagraphC, false));
    Prepare(1, 2);
    Render();
    EXPECT_EQ(Drawn(), Expected(layout, 255, 0, kParagraphB, kParagraphC, false));

    Prepare(0xFFFFFF00, 1);  // the loading screens: the logo on black
    Render();
    EXPECT_EQ(Drawn(), Expected(layout, 0, 255, "", "", false));

    // Background then logo, each taken from the dictionary.
    EXPECT_EQ(DrawnTextures(drawn),
              (std::vector<std::uint32_t>{Texture(kNoticeBackground), Texture(kLogo), Texture(kNoticeBackground),
                                          Texture(kLogo), Texture(kNoticeBackground), Texture(kLogo)}));
    EXPECT_NE(Texture(kLogo), 0u);
    Unload();
  }
}

TEST_F(NoticeScreenTest, BeforeAnyPreparationTheTextsAreEmptyAndThePicturesInvisible) {
  Start();
  Show(0);
  RenderAtRest();
  EXPECT_EQ(Drawn(), Expected(kNoticeLayouts[2], 0, 0, "", "", false));
}

// 200 pixels a drawing from 3000, down to 0 at the fifteenth; also while the
// loading screen ends, and never again after a preparation.
TEST_F(NoticeScreenTest, ThePictureAndTextsSlideInFromTheRight) {
  Start();
  Prepare(1, 0);
  Show(0);
  for (int call = 1; call <= 17; ++call) {
    // Ending for two drawings: nothing drawn, the slide goes on; fading for
    // two more: drawn as when the splash stands.
    const bool ending = call == 3 || call == 4;
    const bool fading = call == 5 || call == 6;
    Show(0, ending ? SplashPhase::Ending : fading ? SplashPhase::Fading : SplashPhase::Standing);
    Render();
    const float slide = call <= 15 ? 3000.0f - 200.0f * static_cast<float>(call) : 0.0f;
    if (ending) {
      EXPECT_EQ(Drawn(), TextSettings()) << call;
      continue;
    }
    const std::vector<std::string> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 17u) << call;
    EXPECT_EQ(drawn[11], Call("SpriteDraw", Hex{scratch_}, RectArg{slide - 0.5f, -0.5f, 1920.0f + slide - 0.5f, 1079.5f},
                              Grey(255)))
        << call;
    EXPECT_EQ(drawn[13], Call("TextSetWrapX", 1830.0f + slide)) << call;
    EXPECT_EQ(drawn[14], Call("TextPrint", 94.0f + slide, 270.0f, kParagraphB)) << call;
    EXPECT_EQ(drawn[15], Call("TextPrint", 94.0f + slide, 540.0f, kParagraphC)) << call;
    EXPECT_EQ(drawn[16], Call("SpriteDraw", Hex{scratch_}, RectArg{902.5f, 482.5f, 1017.0f, 597.0f}, Grey(0))) << call;
  }
  EXPECT_EQ(plugin().Global<float>("frontend::SplashSlide"), 0.0f);
  Prepare(0, 0);
  Prepare(1, 1);
  Render();
  EXPECT_EQ(Drawn()[11], Call("SpriteDraw", Hex{scratch_}, RectArg{-0.5f, -0.5f, 1919.5f, 1079.5f}, Grey(255)));
}

// ---- The loading pictures (splashes 1 to 6) ----------------------------------------

struct PictureArea {
  Screen screen;
  RectArg area;
};

const PictureArea kPictureAreas[] = {
    {{1280, 1024}, {0.0f, 0.0f, 1280.0f, 1024.0f}},
    {{1281, 1024}, {0.0f, 0.0f, 1281.0f, 1024.0f}},
    {{1920, 1080}, {0.0f, 0.0f, 1920.0f, 1080.0f}},
    {{2560, 1080}, {320.0f, 0.0f, 2240.0f, 1080.0f}},  // 1600 by 900 units, black at both sides
    {{3440, 1440}, {0.0f, 0.0f, 3440.0f, 1440.0f}},  // wider than 2560, yet not one of the two
    {{3840, 2160}, {0.0f, 0.0f, 3840.0f, 2160.0f}},
};

// The picks of a seed: slots 1 to 5 take (next number) mod 6.
std::vector<int> Picks(std::uint32_t seed) {
  RuntimeRandom random{seed};
  std::vector<int> picks = {-1};
  for (int slot = 1; slot <= 5; ++slot) picks.push_back(random.Next() % 6);
  picks.push_back(-1);
  return picks;
}

TEST_F(LoadingScreensTest, EachSlotShowsARandomPictureOverItsArea) {
  for (const PictureArea& picture : kPictureAreas) {
    SCOPED_TRACE(ScreenName(picture.screen));
    game().Reset();
    Start();
    game().SetScreen(picture.screen.width, picture.screen.height);
    for (std::int64_t counter : {0x0000000500000007LL, 0x7FFFFFFF89ABCDEFLL}) {
      system().performanceCounter = counter;
      Prepare(0, 0);
      // Seeded from the counter's low 32 bits; six numbers drawn.
      const auto seed = static_cast<std::uint32_t>(counter & 0xFFFFFFFF);
      const std::vector<int> picks = Picks(seed);
      RuntimeRandom after{seed};
      for (int i = 0; i < 6; ++i) after.Next();
      EXPECT_EQ(std::rand(), after.Next()) << "six numbers drawn";

      for (int slot = 1; slot <= 6; ++slot) {
        Show(slot);
        const std::size_t drawn = SpriteDrawings().size();
        Render();
        std::vector<std::string> expected = TextSettings();
        expected.push_back(BlackFill(picture.screen));
        expected.push_back(Call("SpriteDraw", Hex{SplashSprite(slot)}, picture.area, kWhite));
        EXPECT_EQ(Drawn(), expected) << slot;
        EXPECT_EQ(DrawnTextures(drawn), std::vector<std::uint32_t>{Texture(picks[static_cast<std::size_t>(slot)])})
            << "slot " << slot;  // slot 6: none
      }
    }
    Unload();
  }
}

TEST_F(LoadingScreensTest, ASplashNumberOutsideTheSlotsDrawsOnlyTheBlackFill) {
  Start();
  Prepare(0, 0);
  for (int splash : {7, -1, 256, INT32_MIN}) {
    Show(splash);
    Render();
    std::vector<std::string> expected = TextSettings();
    expected.push_back(BlackFill({1920, 1080}));
    EXPECT_EQ(Drawn(), expected) << splash;
  }
  Show(3, SplashPhase::Ending);  // the loading screen ending: nothing but the settings
  Render();
  EXPECT_EQ(Drawn(), TextSettings());
}

// Without the file, or with too few textures, the sprites are drawn
// without the missing textures.
TEST_F(LoadingScreensTest, AMissingDictionaryOrTextureDrawsUntexturedSprites) {
  for (int textures : {0, 3}) {
    SCOPED_TRACE(textures);
    game().Reset();
    system().performanceCounter = 7;
    Start(textures);
    Prepare(0, 0);
    const std::vector<int> picks = Picks(7);
    std::vector<std::uint32_t> expected;
    for (int splash = 0; splash <= 6; ++splash) {
      Show(splash);
      Render();
      if (splash == 0) {
        expected.push_back(Texture(kNoticeBackground));
        expected.push_back(Texture(kLogo));
      } else {
        expected.push_back(Texture(picks[static_cast<std::size_t>(splash)]));
      }
    }
    EXPECT_EQ(DrawnTextures(0), expected);
    EXPECT_EQ(Texture(kLogo), 0u);
    const long untextured = std::count_if(SpriteDrawings().begin(), SpriteDrawings().end(),
                                          [](const SpriteDrawing& d) { return d.texture == 0; });
    EXPECT_GE(untextured, 3);
    Unload();
  }
}

// ---- The dictionary behind the slots ----------------------------------------------

// A slot keeps its texture number: after a release the dictionary is loaded
// again and the slot shows the new texture of that number.
TEST_F(LoadingScreensTest, AReleaseBetweenTwoDrawingsLoadsTheDictionaryAgain) {
  system().performanceCounter = 0x34ABCDEF;
  Start();
  Prepare(0, 0);
  const int pick = Picks(0x34ABCDEF)[2];
  Show(2);
  Render();
  const std::uint32_t first = Texture(pick);
  const std::uint32_t firstDictionary = LatestDictionary(path_);
  game().RunSite(kReleaseAllSite);
  ASSERT_TRUE(Destroyed(first));
  Render();  // the double fails the test if the destroyed texture is drawn
  EXPECT_NE(LatestDictionary(path_), firstDictionary);
  EXPECT_EQ(DrawnTextures(0), (std::vector<std::uint32_t>{first, Texture(pick)}));

  // Idle too long: released by the idle check, loaded again by the next drawing.
  game().Set<std::uint32_t>(kMillisecondCounter, 5000);
  game().RunSite(kReleaseIdleSite);
  EXPECT_TRUE(Destroyed(Texture(pick)));
  Render();
  EXPECT_EQ(log().Count("TexDictionaryLoad"), 1);
  EXPECT_FALSE(Destroyed(SpriteDrawings().back().texture));
}

// Drawing a slot is a use: a loading screen drawn every frame keeps its
// dictionary, whatever the game time does; a frame allocates nothing.
TEST_F(LoadingScreensTest, ALoadingScreenDrawnEveryFrameKeepsItsDictionary) {
  Start();
  Prepare(0, 0);
  Show(1);
  Render();
  const std::uint32_t dictionary = LatestDictionary(path_);
  const int allocations = system().allocations;
  for (std::uint32_t ms = 1000; ms <= 20000; ms += 1000) {
    game().Set<std::uint32_t>(kMillisecondCounter, ms);
    game().Set<std::uint32_t>(kGameTimeMs, 0);
    Render();
    game().RunSite(kReleaseIdleSite);
    EXPECT_EQ(log().Count("TexDictionaryDestroy"), 0) << ms;
  }
  EXPECT_EQ(LatestDictionary(path_), dictionary);
  EXPECT_FALSE(Destroyed(dictionary));
  EXPECT_EQ(system().allocations, allocations) << "no allocation while drawing";
}

// The shipped quillscs.txd: each screen shows the texture its number names.
TEST_F(LoadingScreensTest, TheShippedDictionaryGivesEachScreenItsTexture) {
  const std::string shippedPath = QUILLON_DIST_DIR "/Quillon/quillscs.txd";
  std::ifstream shipped(shippedPath, std::ios::binary);
  ASSERT_TRUE(shipped) << shippedPath << ": `make` paints it";
  WriteFile("Quillon\\quillscs.txd", std::string(std::istreambuf_iterator<char>(shipped), std::istreambuf_iterator<char>()));
  TextureFiles files;
  game().On("TexDictionaryLoad", [&files](RoutineCall& call) { files.Load(call); });
  game().On("TexDictionaryForEach", [&files](RoutineCall& call) { files.Visit(call); });
  system().performanceCounter = 0x34ABCDEF;
  Start(0);
  const char* const kPictures[] = {"loading_coast",     "loading_city", "loading_desert",
                                   "loading_mountains", "loading_bay",  "loading_hills"};
  std::vector<std::string> expected, drawn;
  auto names = [&drawn](std::size_t since) {
    for (std::size_t i = since; i < SpriteDrawings().size(); ++i) {
      drawn.push_back(TextureFiles::TextureName(SpriteDrawings()[i].texture));
    }
  };

  Prepare(1, 0);
  Show(0);
  Render();
  expected = {"notice_background", "logo"};
  Prepare(0, 0);
  const std::vector<int> picks = Picks(0x34ABCDEF);
  for (int slot = 1; slot <= 6; ++slot) {
    Show(slot);
    Render();
    expected.push_back(slot == 6 ? "(none)" : kPictures[picks[static_cast<std::size_t>(slot)]]);
  }
  names(0);
  EXPECT_EQ(drawn, expected) << files.lastError();

  // Released and drawn again: the file's fresh textures.
  game().RunSite(kReleaseAllSite);
  const std::size_t before = SpriteDrawings().size();
  Show(1);
  Render();
  drawn.clear();
  names(before);
  EXPECT_EQ(drawn, std::vector<std::string>{kPictures[picks[1]]});
}

// ---- The loading bar ----------------------------------------------------------------

struct BarPlace {
  Screen screen;
  float x, y;
  int width, height;
};

const BarPlace kBarPlaces[] = {
    {{1280, 1024}, 20.0f, 990.0f, 1240, 22},
    {{1281, 1024}, 20.0f, 990.0f, 1241, 22},
    {{1920, 1080}, 21.0f, 1044.0f, 1877, 24},
    {{2560, 1080}, 342.0f, 1044.0f, 1876, 24},   // 1564 units, centred
    {{3440, 1440}, 28.0f, 1392.0f, 3383, 32},
    {{3840, 2160}, 44.0f, 2088.0f, 3753, 48},
};

std::uint32_t ColourSlot(RgbaArg c) {
  return static_cast<std::uint32_t>(c.r) | static_cast<std::uint32_t>(c.g) << 8 |
         static_cast<std::uint32_t>(c.b) << 16 | static_cast<std::uint32_t>(c.a) << 24;
}

TEST_F(LoadingScreensTest, TheBarRunsAlongTheBottomWithTheGamesOtherArguments) {
  Start();
  const RgbaArg colour = {200, 100, 50, 201};
  const RgbaArg change = {10, 20, 30, 255};
  for (const BarPlace& place : kBarPlaces) {
    game().SetScreen(place.screen.width, place.screen.height);
    RunSetup setup;  // the caller removes the ten arguments
    setup.args = {Slot(12.5f), Slot(400.0f), 0xFFFF0123, 0xFFFFFF09, Slot(37.5f), 0xFFFFFFEC, 1, 0, ColourSlot(colour),
                  ColourSlot(change)};
    log().Clear();
    game().RunSite(kLoadingBarSite, setup);
    EXPECT_EQ(log().all(), (std::vector<std::string>{Call("DrawProgressBar", place.x, place.y, place.width,
                                                          place.height, 37.5f, -20, 1, 0, colour, change)}))
        << ScreenName(place.screen);
    ExpectSpritesHoldNoTexture("after the bar");
  }
}

// With the restyled bar on, the bar routine's address leads to it.
TEST_F(LoadingScreensTest, TheBarIsTheRestyledOneWhenThatIsOn) {
  Start(kFullDictionary, true);
  RunSetup setup;
  setup.args = {Slot(0.0f), Slot(0.0f), 10, 10, Slot(100.0f), 0, 0, 1, ColourSlot({1, 2, 3, 4}), ColourSlot({5, 6, 7, 8})};
  log().Clear();
  game().RunSite(kLoadingBarSite, setup);
  // The border first: one pixel around the bar at (21, 1044), 1877 by 24.
  const std::vector<std::string> fills = log().Of({"DrawFilledRect"});
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills[0], Call("DrawFilledRect", RectArg{19.5f, 1042.5f, 1898.5f, 1068.5f}, kBlack));
  EXPECT_EQ(log().Count("DrawProgressBar"), 0);
}

}  // namespace
}  // namespace testbed
