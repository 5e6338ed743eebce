// The menu background: a picture drifting in three phases, each faded in and
// out, under a nearly opaque overlay, and a side panel chosen by the page that
// fades in once and stays.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/layout_model.h"
#include "testbed/fixture.h"
#include "testbed/routines_core.h"
#include "testbed/routines_textures.h"

namespace testbed {
namespace {

constexpr std::uint32_t kMenuActive = kMenuManager + 0x5C;
constexpr std::uint32_t kCurrentPage = kMenuManager + 0x15D;

constexpr int kPicture = 9;
constexpr int kOverlay = 10;

// The drifting picture: offsets in layout units, alpha, and the phase.
struct Drift {
  float x = 0.0f, y = 0.0f;
  int alpha = 0;
  int phase = 0;
};

class MenuBackgroundTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    path_ = folder_ + "Quillon\\menu_background.txd";
    AddDictionaryFile(path_, 11);
    LoadQuillon();
    StartGame();
    game().Set<std::uint8_t>(kMenuActive, 1);
    game().Set<std::uint8_t>(kCurrentPage, 1);
    game().renderStates()[12] = 0;
    sprite_ = static_cast<std::uint32_t>(plugin().Symbol("textures::ScratchSprite"));
  }

  void Draw() {
    log().Clear();
    drawingsBefore_ = SpriteDrawings().size();
    game().CallRoutine(static_cast<std::uint32_t>(plugin().Symbol("frontend::MenuBackgroundDraw()")));
  }
  // Each sprite draw of the last frame, with the number of the dictionary
  // texture the sprite carried (-1: another).
  std::vector<std::string> Drawn() {
    std::vector<std::string> drawn = log().Of({"SpriteDraw"});
    const std::vector<SpriteDrawing>& drawings = SpriteDrawings();
    const std::vector<std::uint32_t> textures = LatestTextures(path_);
    for (std::size_t i = 0; i < drawn.size() && drawingsBefore_ + i < drawings.size(); ++i) {
      int number = -1;
      for (std::size_t n = 0; n < textures.size(); ++n) {
        if (textures[n] == drawings[drawingsBefore_ + i].texture) number = static_cast<int>(n);
      }
      drawn[i] += " texture " + std::to_string(number);
    }
    return drawn;
  }
  std::string Sprite(RectArg rect, int alpha, int texture) const {
    return Call("SpriteDraw", Hex{sprite_}, rect, RgbaArg{255, 255, 255, alpha}) + " texture " +
           std::to_string(texture);
  }
  std::string Picture(const Screen& s, const Drift& d) const {
    return Sprite({-s.P(d.x), -s.P(d.y), s.W() - s.P(d.x) + s.P(900.0f), s.H() - s.P(d.y) + s.P(1024.0f)},
                  d.alpha, kPicture);
  }
  std::string Overlay(const Screen& s) const { return Sprite({0.0f, 0.0f, s.W(), s.H()}, 250, kOverlay); }
  std::string Panel(const Screen& s, int alpha, int texture) const {
    const float x = s.W() / 2.0f - s.P(556.5f);
    const float y = s.H() / 2.0f - s.P(421.85f);
    return Sprite({x, y, x + s.S(375.0f), y + s.S(837.0f)}, alpha, texture);
  }

  template <typename T>
  T& Own(const char* name) {
    return plugin().Global<T>(std::string("frontend::") + name);
  }
  void Seed(const Drift& d) {
    Own<float>("BgOffsetX") = d.x;
    Own<float>("BgOffsetY") = d.y;
    Own<std::int32_t>("BgAlpha") = d.alpha;
    Own<std::uint8_t>("BgPhase1") = d.phase == 1 ? 1 : 0;
    Own<std::uint8_t>("BgPhase2") = d.phase == 2 ? 1 : 0;
  }
  void ExpectState(const Drift& d) {
    EXPECT_EQ(FormatFloat(Own<float>("BgOffsetX")), FormatFloat(d.x));
    EXPECT_EQ(FormatFloat(Own<float>("BgOffsetY")), FormatFloat(d.y));
    EXPECT_EQ(Own<std::int32_t>("BgAlpha"), d.alpha);
    EXPECT_EQ(Own<std::uint8_t>("BgPhase1"), d.phase == 1 ? 1 : 0);
    EXPECT_EQ(Own<std::uint8_t>("BgPhase2"), d.phase == 2 ? 1 : 0);
  }
  std::uint32_t SpriteTexture() { return game().Read<std::uint32_t>(sprite_); }

  std::string path_;
  std::uint32_t sprite_ = 0;
  std::size_t drawingsBefore_ = 0;
};

TEST_F(MenuBackgroundTest, TheGlobalsAreZeroAtLoad) {
  EXPECT_EQ(Own<float>("BgOffsetX"), 0.0f);
  EXPECT_EQ(Own<float>("BgOffsetY"), 0.0f);
  EXPECT_EQ(Own<std::int32_t>("BgAlpha"), 0);
  EXPECT_EQ(Own<std::uint8_t>("BgPhase1"), 0);
  EXPECT_EQ(Own<std::uint8_t>("BgPhase2"), 0);
  EXPECT_EQ(Own<std::int32_t>("PanelFade"), 0);
}

// At 1920 x 1080: 900 units are 1080 pixels, 1024 are 1228, 556.5 are 667,
// 421.85 are 506, 375 are 450 and 837 are 1004.4.
TEST_F(MenuBackgroundTest, TheFirstFrameDrawsThePictureUnseenThenFadesItAndThePanelIn) {
  const int allocations = system().allocations;
  Draw();
  EXPECT_EQ(Drawn(), (std::vector<std::string>{
                         Sprite({-0.0f, -0.0f, 3000.0f, 2308.0f}, 0, kPicture),
                         Sprite({0.0f, 0.0f, 1920.0f, 1080.0f}, 250, kOverlay),
                         Sprite({293.0f, 34.0f, 743.0f, 34.0f + 1004.4f}, 5, 2),
                     }));
  EXPECT_EQ(Own<std::int32_t>("BgAlpha"), 1);
  EXPECT_EQ(Own<float>("BgOffsetY"), 0.3f);
  EXPECT_EQ(Own<float>("BgOffsetX"), 0.0f);
  EXPECT_EQ(Own<std::int32_t>("PanelFade"), 5);
  EXPECT_EQ(SpriteTexture(), 0u);
  // Vertex alpha is switched on and left on.
  EXPECT_EQ(log().Of({"RenderStateSet", "RenderStateGet"}), std::vector<std::string>{Call("RenderStateSet", 12, 1)});
  EXPECT_EQ(game().renderStates()[12], 1u);
  EXPECT_EQ(system().allocations, allocations);
}

// A whole cycle of the three phases from the module's load, on a smaller
// side of 900 and of 1080 pixels: the state after the first frame of each
// fade-out and after the frame that starts the next phase (whose picture the
// frame after it draws); the panel fades in over the first 51 frames and
// stays opaque.
TEST_F(MenuBackgroundTest, EachPhaseEndsAtItsFrameWithItsOffsetsAndAlpha) {
  struct Checkpoint {
    int frame;
    Drift after;
  };
  const struct {
    Screen screen;
    std::vector<Checkpoint> checkpoints;
  } cases[] = {
      {{1600, 900},
       {{2502, {0.0f, 750.28173828125f, 39, 0}},
        {2542, {640.0f, 1024.0f, 1, 1}},
        {4857, {640.0f, 329.8282470703125f, 39, 1}},
        {4897, {800.0f, 0.0f, 1, 2}},
        {6898, {200.0215606689453f, 800.0120239257812f, 39, 2}},
        {6938, {0.0f, 0.0f, 1, 0}}}},
      {{1920, 1080},
       {{3002, {0.0f, 900.275634765625f, 39, 0}},
        {3042, {640.0f, 1024.0f, 1, 1}},
        {5137, {640.0f, 395.8255615234375f, 39, 1}},
        {5177, {800.0f, 0.0f, 1, 2}},
        {7578, {80.02033996582031f, 960.0217895507812f, 39, 2}},
        {7618, {0.0f, 0.0f, 1, 0}}}},
  };
  for (const auto& c : cases) {
    const Screen& s = c.screen;
    SCOPED_TRACE(s.Name());
    TearDown();
    SetUp();
    game().SetScreen(s.width, s.height);
    std::size_t next = 0;
    for (int frame = 1; next < c.checkpoints.size(); ++frame) {
      Draw();
      const std::int32_t alpha = Own<std::int32_t>("BgAlpha");
      ASSERT_TRUE(alpha >= 0 && alpha <= 40) << frame;
      if (next > 0 && frame == c.checkpoints[next - 1].frame + 1) {
        EXPECT_EQ(Drawn()[0], Picture(s, c.checkpoints[next - 1].after)) << frame;
      }
      if (frame != c.checkpoints[next].frame) continue;
      SCOPED_TRACE(frame);
      ExpectState(c.checkpoints[next].after);
      ++next;
    }
    EXPECT_EQ(Own<std::int32_t>("PanelFade"), 255);
  }
}

// With 900 pixels to the smaller side, offsets and thresholds agree: the
// first phase drifts up from 0 to 750 and then fades out over 40 frames.
TEST_F(MenuBackgroundTest, At900PixelsTheFirstPhaseEndsAt750AfterItsFadeOut) {
  game().SetScreen(1600, 900);
  int lastFrameOfPhase = 0;
  int peak = 0;
  for (int frame = 1; frame <= 3000 && Own<std::uint8_t>("BgPhase1") == 0; ++frame) {
    Draw();
    lastFrameOfPhase = frame;
    if (Own<std::int32_t>("BgAlpha") > peak) peak = Own<std::int32_t>("BgAlpha");
  }
  EXPECT_EQ(peak, 40);
  EXPECT_GT(lastFrameOfPhase, 2500 + 40);
  EXPECT_LT(lastFrameOfPhase, 2510 + 40);
  EXPECT_EQ(Own<std::int32_t>("BgAlpha"), 1);
  EXPECT_EQ(Own<float>("BgOffsetX"), 640.0f);
  EXPECT_EQ(Own<float>("BgOffsetY"), 1024.0f);
}

TEST_F(MenuBackgroundTest, EachPageShowsItsOwnPanel) {
  struct Case {
    int page;
    int texture;
  };
  const Case cases[] = {{34, 0}, {33, 1}, {7, 5}, {42, 6}, {28, 7}, {2, 8}, {1, 2}, {3, 2}, {44, 2}, {255, 2}};
  const Screen s{1920, 1080};
  int fade = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    game().Set<std::uint8_t>(kCurrentPage, static_cast<std::uint8_t>(c.page));
    Draw();
    fade += 5;
    const std::vector<std::string> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[2], Panel(s, fade, c.texture));
    EXPECT_EQ(SpriteTexture(), 0u);
  }
}

// Page 0 has no panel, though its fade goes on; the map page (5) has no
// picture, no overlay and no drift, only the panel, which the map covers.
TEST_F(MenuBackgroundTest, PageZeroHasNoPanelAndTheMapPageOnlyThePanel) {
  const Screen s{1920, 1080};
  const Drift seeded = {100.0f, 200.0f, 20, 1};
  Seed(seeded);

  game().Set<std::uint8_t>(kCurrentPage, 0);
  Draw();
  // At 200 units the second phase has ended: the picture fades out.
  const Drift drift = {100.0f, 200.0f, 19, 1};
  EXPECT_EQ(Drawn(), (std::vector<std::string>{Picture(s, seeded), Overlay(s)}));
  EXPECT_EQ(Own<std::int32_t>("PanelFade"), 5);
  ExpectState(drift);
  EXPECT_EQ(SpriteTexture(), 0u);

  game().Set<std::uint8_t>(kCurrentPage, 5);
  game().renderStates()[12] = 0;
  Draw();
  EXPECT_EQ(Drawn(), std::vector<std::string>{Panel(s, 10, 2)});
  ExpectState(drift);  // no step
  EXPECT_EQ(log().Count("RenderStateSet"), 0);
  EXPECT_EQ(game().renderStates()[12], 0u);
  EXPECT_EQ(SpriteTexture(), 0u);
}

// While the menu manager's byte 0x5C is zero the picture's offsets and alpha
// are held at zero (after the frame is drawn); the phase stays and the panel
// keeps fading in.
TEST_F(MenuBackgroundTest, WhileTheMenuIsNotActiveTheDriftIsHeldAtZero) {
  const Screen s{1920, 1080};
  const Drift seeded = {640.0f, 900.0f, 30, 1};
  const Drift held = {0.0f, 0.0f, 0, 1};
  Seed(seeded);
  game().Set<std::uint8_t>(kMenuActive, 0);
  for (int frame = 1; frame <= 3; ++frame) {
    SCOPED_TRACE(frame);
    Draw();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{Picture(s, frame == 1 ? seeded : held), Overlay(s),
                                                 Panel(s, 5 * frame, 2)}));
    ExpectState(held);
  }
  // Active again: the drift goes on in its phase from offset 0, which ends
  // the second phase at once.
  game().Set<std::uint8_t>(kMenuActive, 1);
  Draw();
  ExpectState({800.0f, 0.0f, 1, 2});
}

// On a smaller side of 720 pixels the diagonal drift starts right of its
// horizontal limit, 900 units (720 pixels): an offset at that limit is held
// there while the vertical drift goes on.
TEST_F(MenuBackgroundTest, TheDiagonalDriftHoldsAHorizontalOffsetAtItsLimit) {
  const Screen s{720, 1280};
  game().SetScreen(s.width, s.height);
  const Drift seeded = {720.0f, 100.0f, 40, 2};
  Seed(seeded);
  Draw();
  EXPECT_EQ(Drawn()[0], Picture(s, seeded));
  for (int frame = 2; frame <= 10; ++frame) Draw();
  ExpectState({720.0f, 104.00001525878906f, 40, 2});  // ten steps of 0.4 down
}

TEST_F(MenuBackgroundTest, ThePictureAlphaStaysWithin0And40) {
  const Screen s{1920, 1080};
  // Fully faded in at the start of a phase's drift; fully faded out where a
  // phase ends, and one step before.
  const struct {
    Drift seeded;
    int frames;
    Drift after;
  } cases[] = {{{0.0f, 10.0f, 40, 0}, 50, {0.0f, 24.999980926513672f, 40, 0}},
               {{0.0f, s.P(750.0f), 0, 0}, 1, {640.0f, 1024.0f, 1, 1}},
               {{0.0f, s.P(750.0f), 1, 0}, 2, {640.0f, 1024.0f, 1, 1}}};
  for (const auto& c : cases) {
    Seed(c.seeded);
    for (int frame = 0; frame < c.frames; ++frame) {
      Draw();
      const std::int32_t alpha = Own<std::int32_t>("BgAlpha");
      ASSERT_GE(alpha, 0);
      ASSERT_LE(alpha, 40);
    }
    ExpectState(c.after);
  }
}

}  // namespace
}  // namespace testbed
