// The restyled bar behind the game's bar routine, run as the game's callers
// run it: ten arguments, each in its own 32-bit slot, removed by the caller.
#include <string>
#include <vector>

#include "tests/hud/hud_test_support.h"
#include "testbed/fixture.h"

namespace testbed {
namespace {

constexpr std::uint32_t kDrawProgressBar = 0x728640;

// Red goes in the lowest byte and alpha in the highest, so kColour {200, 100, 50, 201} becomes
// 0xC93264C8.
std::uint32_t ColourSlot(RgbaArg c) {
  return static_cast<std::uint32_t>(c.r) | static_cast<std::uint32_t>(c.g) << 8 |
         static_cast<std::uint32_t>(c.b) << 16 | static_cast<std::uint32_t>(c.a) << 24;
}

// Every case draws at (100.25, 50.75), 200 pixels wide.
constexpr float kX = 100.25f;
// The fractional start makes the snapping visible: x 100.25 is expected at 99.5 and y 50.75 at
// 49.5, half a pixel below the truncated value.
constexpr float kY = 50.75f;
constexpr float kW = 200.0f;
const RgbaArg kColour = {200, 100, 50, 201};
// Colour of the bar's background: kColour with its alpha halved and rounded down, 201 / 2 = 100.
// The odd alpha makes the rounding visible.
const RgbaArg kHalfAlpha = {200, 100, 50, 100};
const RgbaArg kChangeColour = {10, 20, 30, 255};
const RgbaArg kBlack = {0, 0, 0, 255};

// Takes unsnapped edges, with x2 an edge and not a width. The edges are snapped one by one after
// the sums, so a caller must not round beforehand.
std::string Fill(float x1, float x2, float h, RgbaArg colour) {
  return Call("DrawFilledRect", RectArg{Snap(x1), Snap(kY), Snap(x2), Snap(kY + h)}, colour);
}
std::string Background(float h) { return Fill(kX, kX + kW, h, kHalfAlpha); }
// Expected values are compared exactly, so the order of the float arithmetic matters here and in
// PercentText, which multiplies before it divides. p is not clamped; cases above 100 percent pass
// 100.
std::string Filled(float p, float h) { return Fill(kX, p / 100.0f * kW + kX, h, kColour); }

struct BarCase {
  const char* name;
  float progress;
  // Kept as raw 32-bit values so that a case can put rubbish in the upper bytes.
  std::uint32_t width, height, change, showPercent, border;  // slots as the caller pushes them
  std::vector<std::string> bar;                                // the rectangles
  const char* text;                                            // null: no percentage
  // Set in the cases above 50 percent: 50 is still left-aligned, 50.5 is not.
  bool rightAligned;
};

// The percentage text: its settings, then the print at the fill's end.
std::vector<std::string> PercentText(int screenWidth, float progress, float h, const char* text, bool right) {
  // Progress is not clamped here. At 150 the text is placed at 400.25, although the bar itself
  // stops at 300.25.
  const float end = kW * progress / 100.0f + kX;
  return {Call("TextSetWrapX", static_cast<float>(screenWidth)),
          Call("TextSetRightWrapX", 0.0f),
          Call("TextSetColour", RgbaArg{0, 0, 0, kColour.a}),
          Call("TextSetEdge", 0),
          Call("TextSetFontStyle", 1),
          Call("TextSetScale", h * 0.035f, h * 0.05f),
          Call("TextSetAlignment", right ? 2 : 1),
          Call("TextPrint", right ? end : end + 5.0f, kY, text)};
}

class ProgressBarsTest : public GameTest {
 protected:
  // The settings are written before the plug-in is loaded and the game started, so a test passes
  // its switches here and not afterwards.
  void Start(const std::string& settings = "") {
    WriteSettings(settings);
    LoadQuillon();
    StartGame();
  }
  // Reads only the argument fields of the case, so callers that build their own expectation may
  // leave name, bar and text blank. The log is cleared just before the call and holds this one
  // draw afterwards.
  void DrawBar(const BarCase& c) {
    RunSetup setup;
    setup.args = {Slot(kX),          Slot(kY),        c.width,       c.height,
                 Slot(c.progress), c.change,        c.showPercent, c.border,
                 ColourSlot(kColour), ColourSlot(kChangeColour)};
    log().Clear();
    game().CallRoutine(kDrawProgressBar, setup);
  }
};

TEST_F(ProgressBarsTest, TheGamesBarRoutineDrawsTheRestyledBar) {
  const float h = 20.0f;
  // The change is a signed percentage of the width, drawn as a segment that ends where the fill
  // ends. With 20 it is 40 pixels, from x + 60 to x + 100 at progress 50; 127 is cut to 200 pixels
  // and so starts at x - 100. Slot 150 is byte 0x96, read as -106, and gives no segment. In the
  // case with filled upper bytes, 0x12345614 counts as 0x14 = 20, and 0x00000100 as 0, so no
  // percentage appears.
  const BarCase cases[] = {
      {"progress 0: background only", 0.0f, 200, 20, 0, 1, 0, {Background(h)}, "0%", false},
      {"progress 0 with a change left of x", 0.0f, 200, 20, 20, 0, 0,
       {Background(h), Fill(kX - 40.0f, kX, h, kChangeColour)}, nullptr, false},
      {"progress 50: text 5 pixels after the fill", 50.0f, 200, 20, 0, 1, 0, {Background(h), Filled(50.0f, h)},
       "50%", false},
      {"progress 50.5: text right-aligned at the fill's end", 50.5f, 200, 20, 0, 1, 0,
       {Background(h), Filled(50.5f, h)}, "50%", true},
      {"progress 99.9 truncates", 99.9f, 200, 20, 0, 1, 0, {Background(h), Filled(99.9f, h)}, "99%", true},
      {"progress 100: no background", 100.0f, 200, 20, 0, 1, 0, {Filled(100.0f, h)}, "100%", true},
      {"progress 150: full bar, text beyond it", 150.0f, 200, 20, 0, 1, 0, {Filled(100.0f, h)}, "150%", true},
      {"change 20 ends at the fill's end", 50.0f, 200, 20, 20, 0, 0,
       {Background(h), Filled(50.0f, h), Fill(kX + 60.0f, kX + 100.0f, h, kChangeColour)}, nullptr, false},
      {"change 20 ends at the clamped fill's end", 150.0f, 200, 20, 20, 0, 0,
       {Filled(100.0f, h), Fill(kX + 160.0f, kX + 200.0f, h, kChangeColour)}, nullptr, false},
      {"change 127 is clamped to the bar's width", 50.0f, 200, 20, 127, 0, 0,
       {Background(h), Filled(50.0f, h), Fill(kX - 100.0f, kX + 100.0f, h, kChangeColour)}, nullptr, false},
      {"a slot of 150 is a change of -106: no segment", 50.0f, 200, 20, 150, 0, 0,
       {Background(h), Filled(50.0f, h)}, nullptr, false},
      {"only the low bytes of the small arguments count", 50.0f, 0xFFFF00C8u, 0xFFFFFF14u, 0x12345614u,
       0x00000100u, 0xABCDEF00u,
       {Background(h), Filled(50.0f, h), Fill(kX + 60.0f, kX + 100.0f, h, kChangeColour)}, nullptr, false},
      {"border: one pixel around the bar", 50.0f, 200, 20, 0, 0, 1,
       {Call("DrawFilledRect", RectArg{98.5f, 48.5f, 300.5f, 70.5f}, kBlack), Background(h), Filled(50.0f, h)},
       nullptr, false},
  };
  Start();
  // Only the text's wrap position depends on the screen width; the rectangles must be the same on
  // both screens.
  for (const auto& screen : {std::pair<int, int>{1920, 1080}, std::pair<int, int>{1280, 1024}}) {
    game().SetScreen(screen.first, screen.second);
    for (const BarCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(screen.first));
      DrawBar(c);
      std::vector<std::string> expected = c.bar;
      if (c.text != nullptr) {
        for (const std::string& call : PercentText(screen.first, c.progress, h, c.text, c.rightAligned)) {
          expected.push_back(call);
        }
      }
      // The whole list is compared, so a surplus call or a changed drawing order fails too.
      EXPECT_EQ(log().Without({"RectInit"}), expected);
    }
  }
}

TEST_F(ProgressBarsTest, AtHeightZeroTheBarCollapsesAndTheTextScaleIsZero) {
  Start();
  DrawBar({"", 50.0f, 200, 0, 0, 1, 0, {}, nullptr, false});
  std::vector<std::string> expected = {Background(0.0f), Filled(50.0f, 0.0f)};
  for (const std::string& call : PercentText(1920, 50.0f, 0.0f, "50%", false)) expected.push_back(call);
  EXPECT_EQ(log().Without({"RectInit"}), expected);
  // Checks the helper against literal numbers, so an error shared by Snap and the plug-in's
  // rounding would show. Top and bottom edge coincide at 49.5.
  EXPECT_EQ(expected[0], Call("DrawFilledRect", RectArg{99.5f, 49.5f, 299.5f, 49.5f}, kHalfAlpha));
}

TEST_F(ProgressBarsTest, WithTheSwitchOffTheGameDrawsItsOwnBar) {
  Start("ENABLE_PROGRESS_BARS 0\n");
  DrawBar({"", 50.0f, 200, 20, 20, 1, 1, {}, nullptr, false});
  // With the switch off, one call with the caller's own arguments must arrive, and no rectangles
  // or text.
  EXPECT_EQ(log().Without({"RectInit"}), std::vector<std::string>{Call("DrawProgressBar", kX, kY, 200, 20, 50.0f, 20, 1, 1, kColour,
                                                         kChangeColour)});
}

// Calls the drawing function directly, because the game's routine takes the change as a signed
// byte and cannot pass more than 127. Here 150 goes in as a float and must still give a segment of
// 200 pixels.
TEST_F(ProgressBarsTest, ABarPrimitiveChangeAbove100PercentIsAsWideAsTheBar) {
  Start();
  const std::uintptr_t deltaBar =
      plugin().Symbol("hud::DeltaBarDraw(host::Rgba const&, host::Rgba const&, float, float, float, float, float, float)");
  ASSERT_NE(deltaBar, 0u);
  // The function takes its colours by reference, so they are stored in game memory and their
  // addresses passed.
  const std::uint32_t fill = game().Allocate(4);
  const std::uint32_t change = game().Allocate(4);
  game().Set(fill, ColourSlot(kColour));
  game().Set(change, ColourSlot(kChangeColour));
  struct Case {
    float p;
    std::vector<std::string> bar;
  };
  const float h = 20.0f;
  const Case cases[] = {
      {50.0f, {Background(h), Filled(50.0f, h), Fill(kX - 100.0f, kX + 100.0f, h, kChangeColour)}},
      {100.0f, {Filled(100.0f, h), Fill(kX, kX + 200.0f, h, kChangeColour)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p);
    RunSetup setup;
    setup.args = {fill, change, Slot(kX), Slot(kY), Slot(kW), Slot(h), Slot(c.p), Slot(150.0f)};
    log().Clear();
    game().CallRoutine(static_cast<std::uint32_t>(deltaBar), setup);
    EXPECT_EQ(log().Without({"RectInit"}), c.bar);
  }
}

}  // namespace
}  // namespace testbed
