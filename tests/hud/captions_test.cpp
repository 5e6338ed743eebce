// Subtitles and the area, vehicle and radio names, printed where the game's
// HUD code prints them.
#include <algorithm>
#include <string>
#include <vector>

#include "testbed/fixture.h"
#include "testbed/routines_captions.h"
#include "testbed/routines_core.h"
#include "tests/hud/hud_test_support.h"

namespace testbed {
namespace {

// All six patched call sites. The switch test walks the whole list for each switch, so a switch
// that also gives back a neighbour's site fails; a site left out here would go unchecked.
const std::vector<std::uint32_t> kCaptionSites = {kSubtitleSite,       kAreaNameSite,       kVehicleNameSite,
                                                  kRadioNameScaleSite, kRadioNameAlignSite, kRadioNamePrintSite};

// Each test starts the plug-in with its settings, runs one of the game's own call sites and
// compares the logged text calls in order. The log is cleared before each run, so a returned list
// covers that run alone.
class CaptionsTest : public GameTest {
 protected:
  // The settings are re-read on every frame, so a test can change them.
  void Start(const std::string& settings = "") {
    // The settings must be written before the plug-in loads and the game starts, so that they
    // already hold for the first print.
    WriteSettings("RELOAD_SETTINGS -1\n" + settings);
    LoadQuillon();
    StartGame();
  }
  void Reload(const std::string& settings) {
    // The reload line has to be written again with each new text, and the frame afterwards lets
    // the plug-in pick the settings up before the next print.
    WriteSettings("RELOAD_SETTINGS -1\n" + settings);
    Frame();
  }
  // A print site as the game's HUD code runs it, with an x and y of its own.
  std::vector<std::string> Print(std::uint32_t site, const char* text) {
    log().Clear();
    RunSetup setup;
    // The position 123, -45 appears in no expected call of a patched site, so a caption that
    // merely passes the game's position on is noticed.
    setup.args = {Slot(123.0f), Slot(-45.0f), game().Text(text)};
    game().RunSite(site, setup);
    return log().all();
  }
  // The game's three calls around the radio station name.
  std::vector<std::string> RadioName(const char* text) {
    // Cleared once for the three calls together: the returned list shows scale, alignment and
    // print in the order in which the game makes them.
    log().Clear();
    RunSetup scale;
    scale.args = {Slot(0.5f), Slot(1.0f)};
    game().RunSite(kRadioNameScaleSite, scale);
    RunSetup alignment;
    // The game asks for alignment 2, while the tests expect 1 or 0 from the plug-in, so a value
    // passed through unchanged would show. The same goes for the scale of 0.5 and 1.0 above.
    alignment.args = {Slot(2)};
    game().RunSite(kRadioNameAlignSite, alignment);
    RunSetup print;
    print.args = {Slot(123.0f), Slot(-45.0f), game().Text(text)};
    game().RunSite(kRadioNamePrintSite, print);
    return log().all();
  }
};

// ---- Which sites each switch patches ------------------------------------------

struct SwitchCase {
  const char* key;
  // The sites that go back to the game when the switch is 0; empty for a key that must have no
  // effect.
  std::vector<std::uint32_t> sites;
};

class CaptionSwitchTest : public CaptionsTest, public ::testing::WithParamInterface<SwitchCase> {};

// Turns one switch off and checks all six sites: its own must not lead into the plug-in, and the
// others still must.
TEST_P(CaptionSwitchTest, AnOffSwitchLeavesItsSitesToTheGame) {
  const SwitchCase& c = GetParam();
  Start(std::string(c.key) + " 0\n");
  for (std::uint32_t site : kCaptionSites) {
    const bool own = std::find(c.sites.begin(), c.sites.end(), site) != c.sites.end();
    // 0xE8 is the x86 near call opcode. The site stays a call whether patched or not; only its
    // target differs.
    EXPECT_EQ(game().Bytes(site, 1)[0], 0xE8) << std::hex << site;
    EXPECT_EQ(plugin().Contains(game().BranchTarget(site)), !own) << std::hex << site;
  }
}

// The radio name owns three sites that must switch together, or the game's scale would meet the
// plug-in's print. The unrelated key is the control case: it gives nothing back, so all six sites
// lead into the plug-in.
INSTANTIATE_TEST_SUITE_P(
    Switches, CaptionSwitchTest,
    ::testing::Values(SwitchCase{"ENABLE_SUBTITLES", {kSubtitleSite}}, SwitchCase{"ENABLE_AREA_NAMES", {kAreaNameSite}},
                      SwitchCase{"ENABLE_VEHICLE_NAMES", {kVehicleNameSite}},
                      SwitchCase{"ENABLE_RADIO_NAMES", {kRadioNameScaleSite, kRadioNameAlignSite, kRadioNamePrintSite}},
                      SwitchCase{"UNRELATED_KEY", {}}));

TEST_F(CaptionsTest, AnOffSwitchKeepsTheGamesOwnPrint) {
  Start("ENABLE_AREA_NAMES 0\n");
  // The game's print is the only call in the log, with the position and text exactly as the call
  // site passed them.
  EXPECT_EQ(Print(kAreaNameSite, "IDLEWOOD"), std::vector<std::string>{Call("TextPrint", 123.0f, -45.0f, "IDLEWOOD")});
}

// ---- The four captions at 1920 x 1080 with the defaults ------------------------

TEST_F(CaptionsTest, SubtitlesAreCentredAndAnchoredAboveTheBottom) {
  Start();
  const Screen screen{1920, 1080};
  struct Case {
    int widescreen;
    float bottom;
  };
  // At a height of 1080 the subtitle sits 72 pixels above the bottom, at 1008, and 6 pixels above
  // it, at 1074, with widescreen borders. The value 0x80 shows that a flag byte other than 1
  // counts as on too.
  for (const Case& c : {Case{0, 1008.0f}, Case{1, 1074.0f}, Case{0x80, 1074.0f}}) {
    game().Set<std::uint8_t>(kWidescreenActive, static_cast<std::uint8_t>(c.widescreen));
    EXPECT_EQ(Print(kSubtitleSite, "Follow the train, CJ!"),
              (std::vector<std::string>{
                  Call("TextSetBackground", 0, 0),
                  Call("TextSetAlignment", 0),
                  Call("TextSetProportional", 1),
                  Call("TextSetJustify", 0),
                  Call("TextSetColour", RgbaArg{255, 255, 255, 255}),
                  Call("TextSetFontStyle", 1),
                  Call("TextSetEdge", 2),
                  Call("TextSetCentreWidth", 1500.0f),
                  Call("TextSetScale", screen.S(1.0f), screen.S(1.9f)),
                  Call("TextPrintFromBottom", 960.0f, c.bottom, "Follow the train, CJ!"),
              }))
        << "widescreen " << c.widescreen;
  }
}

TEST_F(CaptionsTest, AreaAndVehicleNamesAreRightAlignedFromTheRightEdge) {
  Start();
  // Both names end 30 pixels from the right edge, 1920 - 30 = 1890. The area name is printed 60
  // pixels above the bottom and the vehicle name 48, which gives 1020 and 1032.
  const Screen screen{1920, 1080};
  EXPECT_EQ(Print(kAreaNameSite, "Idlewood"), (std::vector<std::string>{
                                                  Call("TextSetBackground", 0, 0),
                                                  Call("TextSetAlignment", 2),
                                                  Call("TextSetProportional", 1),
                                                  Call("TextSetJustify", 0),
                                                  Call("TextSetFontStyle", 0),
                                                  Call("TextSetEdge", 3),
                                                  Call("TextSetScale", screen.S(1.1f), screen.S(2.1f)),
                                                  Call("TextPrint", 1890.0f, 1020.0f, "Idlewood"),
                                              }));
  // The vehicle name keeps the game's outline as well as its colour.
  EXPECT_EQ(Print(kVehicleNameSite, "Greenwood"), (std::vector<std::string>{
                                                      Call("TextSetBackground", 0, 0),
                                                      Call("TextSetAlignment", 2),
                                                      Call("TextSetProportional", 1),
                                                      Call("TextSetJustify", 0),
                                                      Call("TextSetFontStyle", 2),
                                                      Call("TextSetScale", screen.S(0.8f), screen.S(1.6f)),
                                                      Call("TextPrint", 1890.0f, 1032.0f, "Greenwood"),
                                                  }));
}

TEST_F(CaptionsTest, RadioNameAtTheBottomLeftOrCentredAtTheTop) {
  Start();
  const Screen screen{1920, 1080};
  // The scale call is the same in both layouts, because it comes from its own site; only the
  // alignment and print sites depend on the layout.
  const std::string scale = Call("TextSetScale", screen.S(0.8f), screen.S(1.5f));
  // Left aligned with the whole screen as wrap limit, 24 pixels from the left and 1080 - 44 = 1036
  // down.
  const std::vector<std::string> bottomLeft = {
      scale,
      Call("TextSetAlignment", 1),
      Call("TextSetWrapX", 1920.0f),
      Call("TextPrint", 24.0f, 1036.0f, "Radio Los Santos"),
  };
  // Centred text takes a centre width in place of the wrap limit, and x is the middle of the
  // screen, 1920 / 2 = 960.
  const std::vector<std::string> top = {
      scale,
      Call("TextSetAlignment", 0),
      Call("TextSetCentreWidth", 1920.0f),
      Call("TextPrint", 960.0f, 6.0f, "Radio Los Santos"),
  };
  struct Case {
    const char* settings;
    const std::vector<std::string>& expected;
  };
  // All cases run in one game, so the third shows that the name returns to the bottom after it was
  // at the top. A key without a value counts as off.
  for (const Case& c : {Case{"", bottomLeft}, Case{"RADIO_NAME_TOP 1\n", top}, Case{"RADIO_NAME_TOP 0\n", bottomLeft},
                        Case{"RADIO_NAME_TOP\n", bottomLeft}}) {
    Reload(c.settings);
    EXPECT_EQ(RadioName("Radio Los Santos"), c.expected) << "settings '" << c.settings << "'";
  }
}

// ---- Settings and other screens -------------------------------------------------

TEST_F(CaptionsTest, SettingsPlaceAndScaleEachCaption) {
  // Nearly all the numbers differ from each other, so a caption that takes its value from another
  // caption's key gives a wrong position or scale.
  Start(
      "SUBTITLES_POSN_Y 100\nSUBTITLES_WIDESCREEN_POSN_Y 20\nSUBTITLES_SCALE 0.5 1.25\n"
      "AREA_NAME_POSN 40 300\nAREA_NAME_SCALE 2 3\n"
      "VEHICLE_NAME_POSN 70 250\nVEHICLE_NAME_SCALE 0.6 1.1\n"
      "RADIO_NAME_TOP 1\nRADIO_NAME_TOP_POSN_Y 44\nRADIO_NAME_SCALE 0.7 1.3\n");
  // Keeps only the calls that carry a size or a position, in their order; styles and colours do
  // not depend on these settings and are compared in the tests above.
  const auto placement = [](const std::vector<std::string>& calls) {
    std::vector<std::string> out;
    for (const std::string& call : calls) {
      const std::string name = CallName(call);
      if (name == "TextSetScale" || name == "TextSetCentreWidth" || name == "TextSetWrapX" || name == "TextPrint" ||
          name == "TextPrintFromBottom") {
        out.push_back(call);
      }
    }
    return out;
  };
  // A nearly square, a very wide and an upright screen: offsets go through the same conversion for
  // x and y, so only screens of other shapes show a mix-up of width and height.
  for (const Screen& screen : {Screen{1280, 1024}, Screen{2560, 1080}, Screen{720, 1280}}) {
    game().SetScreen(screen.width, screen.height);
    // The flag must be put back here, because the previous pass of the loop left it at 1.
    game().Set<std::uint8_t>(kWidescreenActive, 0);
    // The 350 units taken off the width are no key in the settings above, so they stay at the
    // default while the position and scale change.
    EXPECT_EQ(placement(Print(kSubtitleSite, "S")),
              (std::vector<std::string>{
                  Call("TextSetCentreWidth", screen.W() - screen.P(350.0f)),
                  Call("TextSetScale", screen.S(0.5f), screen.S(1.25f)),
                  Call("TextPrintFromBottom", screen.W() * 0.5f, screen.H() - screen.P(100.0f), "S"),
              }))
        << screen.width << "x" << screen.height;
    game().Set<std::uint8_t>(kWidescreenActive, 1);
    // The print is the last call. With the borders on, the height comes from the widescreen key,
    // 20 units, and no longer from the 100 of the plain one.
    EXPECT_EQ(placement(Print(kSubtitleSite, "S")).back(),
              Call("TextPrintFromBottom", screen.W() * 0.5f, screen.H() - screen.P(20.0f), "S"));
    EXPECT_EQ(placement(Print(kAreaNameSite, "A")),
              (std::vector<std::string>{
                  Call("TextSetScale", screen.S(2.0f), screen.S(3.0f)),
                  Call("TextPrint", screen.W() - screen.P(40.0f), screen.H() - screen.P(300.0f), "A"),
              }));
    EXPECT_EQ(placement(Print(kVehicleNameSite, "V")),
              (std::vector<std::string>{
                  Call("TextSetScale", screen.S(0.6f), screen.S(1.1f)),
                  Call("TextPrint", screen.W() - screen.P(70.0f), screen.H() - screen.P(250.0f), "V"),
              }));
    // At the top the height is measured down from the upper edge, unlike the other captions, which
    // count up from the bottom.
    EXPECT_EQ(placement(RadioName("R")), (std::vector<std::string>{
                                             Call("TextSetScale", screen.S(0.7f), screen.S(1.3f)),
                                             Call("TextSetCentreWidth", screen.W()),
                                             Call("TextPrint", screen.W() * 0.5f, screen.P(44.0f), "R"),
                                         }));
  }
}

TEST_F(CaptionsTest, BottomLeftRadioNameFollowsItsPosition) {
  Start("RADIO_NAME_POSN 300 410\n");
  const Screen screen{1280, 1024};
  // The size changes after the start, so the position has to follow the current screen and not the
  // one the game started with.
  game().SetScreen(screen.width, screen.height);
  // The first number of the setting counts from the left edge and the second up from the bottom
  // edge.
  EXPECT_EQ(RadioName("K-DST").back(), Call("TextPrint", screen.P(300.0f), screen.H() - screen.P(410.0f), "K-DST"));
}

}  // namespace
}  // namespace testbed
