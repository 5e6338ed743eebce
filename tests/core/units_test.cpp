// The layout-unit rule through the plug-in's own conversion routines.
#include <cmath>
#include <cstdint>
#include <limits>

#include "testbed/fixture.h"

namespace testbed {
namespace {

// Runs the plug-in's two unit conversions on several screen sizes and compares the results
// exactly. Each test starts the plug-in once, on an empty settings file; later changes of screen
// size must take effect without a reload. Both conversions share one helper, which finds the
// routine by its signature.
class UnitsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    WriteSettings("");
    LoadQuillon();
    StartGame();
  }
  float Convert(const char* routine, float value) {
    const std::uintptr_t address = plugin().Symbol(routine);
    // EXPECT is used because ASSERT needs a function that returns void.
    EXPECT_NE(address, 0u) << routine;
    RunSetup setup;
    setup.args = {Slot(value)};
    setup.returnsFloat = true;
    return game().CallRoutine(static_cast<std::uint32_t>(address), setup).floatResult;
  }
  float ScaledUnits(float v) { return Convert("config::ScaledUnits(float)", v); }
  float UnitsToPixels(float v) { return Convert("config::UnitsToPixels(float)", v); }
};

struct UnitsCase {
  int width, height;
  float value;
  float scaled;   // ScaledUnits
  float pixels;   // UnitsToPixels
};

TEST_F(UnitsTest, ScaleWithTheSmallerScreenSide) {
  // At 1280x1024 the smaller side is 1024: 100 * 1024 / 900 is about 113.78 and becomes 113, while
  // -5 gives about -5.69 and becomes -5, not -6.
  const UnitsCase cases[] = {
      {1920, 1080, 100.0f, 120.0f, 120.0f},
      {1280, 1024, 100.0f, 100.0f * 1024.0f / 900.0f, 113.0f},
      {720, 1280, 100.0f, 80.0f, 80.0f},      // portrait: the width counts
      {1920, 1080, -5.0f, -6.0f, -6.0f},
      {1280, 1024, -5.0f, -5.0f * 1024.0f / 900.0f, -5.0f},  // toward zero
      {1920, 1080, 0.85f, 0.85f * 1080.0f / 900.0f, 1.0f},
  };
  for (const UnitsCase& c : cases) {
    game().SetScreen(c.width, c.height);
    EXPECT_EQ(ScaledUnits(c.value), c.scaled) << c.width << "x" << c.height << " " << c.value;
    EXPECT_EQ(UnitsToPixels(c.value), c.pixels) << c.width << "x" << c.height << " " << c.value;
  }
}

TEST_F(UnitsTest, PixelCountsBeyond32BitsGiveTheIndefiniteInteger) {
  // This is -2^31, which a float holds exactly, so plain equality works for both overflow signs,
  // NaN and infinity.
  const float indefinite = -2147483648.0f;
  for (float value : {1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
    EXPECT_EQ(UnitsToPixels(value), indefinite) << value;
  }
}

}  // namespace
}  // namespace testbed
