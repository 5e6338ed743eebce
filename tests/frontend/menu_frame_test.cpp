// The whole menu screen: the black fill, the page by its kind (list, map,
// controls, statistics, brief, audio), the scan notice, the mouse cursor, and
// the quit page that saves the settings and ends the process.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/frontend/menu_drawing_support.h"

namespace testbed {
namespace {

// Draws whole menu frames through the game's frame routine and compares the logged calls, in
// order, with calls worked out from the screen size. A test sets the page and the menu fields
// first and then draws; since drawing clears the log, later counts speak of the latest frame
// alone. Expected coordinates use the layout units of the current screen, and the suite is
// repeated for each screen in the shared list.
constexpr std::uint32_t kCursorSprite = kMenuManager + 0x154;
constexpr std::uint32_t kCursorAltSprite = kMenuManager + 0x158;
constexpr std::uint32_t kPlaceName = 0xBA18F4;  // the game's place-name object

class MenuFrameTest : public MenuScreensTest {
 protected:
  const MenuPageScreen& s() const { return screen_; }

  // A frame without the loading of the dictionaries on their first use.
  std::vector<std::string> Drawn() {
    // Only the returned copy is filtered. The log itself keeps the dictionary calls, so counts
    // taken from log() still include them.
    std::vector<std::string> calls;
    for (const std::string& call : DrawMenu()) {
      const std::string name = CallName(call);
      if (name != "TexDictionaryLoad" && name != "TexDictionaryForEach") calls.push_back(call);
    }
    return calls;
  }
  std::vector<std::string> Tail(const std::vector<std::string>& calls, std::size_t count) {
    // A log that is too short comes back whole, so the comparison fails with its contents shown
    // instead of stepping before the beginning.
    if (calls.size() < count) return calls;
    return std::vector<std::string>(calls.end() - static_cast<std::ptrdiff_t>(count), calls.end());
  }
  // From the last call of that name on.
  std::vector<std::string> FromLast(const std::vector<std::string>& calls, const std::string& name) {
    // Here i is one past the match: with the name last seen at index 8 the loop stops at 9 and the
    // result starts at 8. An i of 0 means that the name does not occur, which gives an empty list.
    std::size_t i = calls.size();
    while (i > 0 && CallName(calls[i - 1]) != name) --i;
    return i == 0 ? std::vector<std::string>{} : std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(i - 1), calls.end());
  }
  std::vector<std::string> BlackFill() const {
    return {Call("RectInit", 0.0f, 0.0f, s().W(), s().H()),
            Call("DrawFilledRect", RectArg{0.0f, 0.0f, s().W(), s().H()}, kBlackArg)};
  }
};

TEST_P(MenuFrameTest, AFrameStartsWithBlackOverTheScreenAndDrawsTheListPage) {
  ShowPage(41);
  const std::vector<std::string> calls = Drawn();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 2), BlackFill());
  EXPECT_EQ(Only(calls, {"TextPrint"}).size(), 8u);  // the title and seven entries
  // The test sets neither the mouse flag nor the scan notice, so the system is not even asked for
  // the cursor.
  EXPECT_EQ(log().Count("GetCursorPos"), 0);
  EXPECT_EQ(log().Count("TextPrintFromBottom"), 0);
}

TEST_P(MenuFrameTest, APageOutsideTheTableDrawsNoListButTheRestOfTheFrame) {
  SetMenu<std::uint8_t>(kMouseShown, 1);
  SetMenu<std::uint8_t>(kScanNotice, 1);
  system().cursor = {100, 200};
  // The page is stored in one byte, so 255 is the highest number it can hold.
  for (int page : {45, 255}) {
    ShowPage(page, 0);
    // Drawing a frame clears the notice, so it has to be requested again for each page.
    SetMenu<std::uint8_t>(kScanNotice, 1);
    const std::vector<std::string> calls = Drawn();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 2), BlackFill());
    EXPECT_EQ(log().Count("TextPrint"), 0) << page;
    EXPECT_EQ(log().Count("TextPrintFromBottom"), 1) << page;
    // The cursor comes last in the frame, over everything else. The log handler adds the texture
    // line after each sprite draw; it says none because the sprite holds a zero texture.
    EXPECT_EQ(Tail(calls, 3), (std::vector<std::string>{
                                  "GetCursorPos()",
                                  Call("SpriteDrawAt", Hex{kCursorSprite}, 100.0f, 200.0f, s().S(22.5f),
                                       s().S(22.5f), kWhiteArg),
                                  "Texture(none)"}))
        << page;
  }
}

TEST_P(MenuFrameTest, PagesOfTheirOwnAreDrawnByTheGamesRoutinesAfterOrInsteadOfTheList) {
  // Each use draws a new frame and keeps only the page routines and the text prints. Page 38 must
  // therefore show no list text at all, while page 2 prints its title before the game's routine
  // runs.
  const auto routines = [&] {
    return Only(Drawn(), {"GameControlsPageDraw", "GameBriefPageDraw", "GameMapDraw", "GameStatsListDraw", "TextPrint"});
  };
  ShowPage(38);
  EXPECT_EQ(routines(), std::vector<std::string>{Call("GameControlsPageDraw", Hex{kMenuManager})});
  ShowPage(2);
  EXPECT_EQ(routines(), (std::vector<std::string>{Call("TextPrint", s().xL(), s().H() / 2.0f - s().P(397.0f), "FEH_BRI"),
                                                  Call("GameBriefPageDraw", Hex{kMenuManager})}));
}

// ---- The map page -------------------------------------------------------------------

TEST_P(MenuFrameTest, TheMapPageDrawsTheMapItsShadeAndThePlaceName) {
  ShowPage(5);
  // Both numbers are exact in binary floating point. They must reach MapPointNameGet unchanged, in
  // this order.
  SetMenu<float>(0x70, 1234.5f);
  SetMenu<float>(0x74, -250.25f);
  SetPlaceName("Downtown");
  const std::vector<std::string> calls = Drawn();
  const std::uint32_t scratch = static_cast<std::uint32_t>(plugin().Symbol("textures::ScratchSprite"));
  const float top = s().H() - s().P(535.0f);
  // The shade reaches P(600) beyond the left and right edges of the screen. Its height is in S
  // units while its top is in P units. Keep the sums in this form: a shorter one such as W +
  // P(600) can round differently and no longer match.
  const RectArg shade{-s().P(600.0f), top, s().W() - s().P(600.0f) + s().P(1200.0f), top + s().S(535.0f)};
  // One switch of render state 12 spans the black fill, the map and the shade. It is put back to 0
  // only after the shade, whose alpha of 240 lets some of the map through.
  std::vector<std::string> expected = {"RenderStateGet(12, _)", Call("RenderStateSet", 12, 1)};
  Append(expected, BlackFill());
  Append(expected, {Call("GameMapDraw", Hex{kMenuManager}), Call("RectInit", shade.x1, shade.y1, shade.x2, shade.y2),
                    Call("SpriteDraw", Hex{scratch}, shade, RgbaArg{255, 255, 255, 240}), "Texture(background 10)",
                    Call("RenderStateSet", 12, 0)});
  const std::vector<std::string> map = From(calls, "RenderStateGet");
  ASSERT_GE(map.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(map.begin(), map.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
  // The scratch sprite must be left without a texture, so that it keeps no pointer to one that a
  // later release destroys.
  EXPECT_EQ(game().Read<std::uint32_t>(scratch), 0u);

  // The comparison runs to the end of the log, so it also proves that nothing is drawn after the
  // place name.
  EXPECT_EQ(FromLast(calls, "TextSetBackground"),
            (std::vector<std::string>{Call("TextSetBackground", 0, 0), Call("TextSetProportional", 1),
                                      Call("TextSetWrapX", s().W() - 12.5f), Call("TextSetEdge", 3),
                                      Call("TextSetDropColour", kBlackArg), "HudColourGet(_, 4, 255)",
                                      Call("TextSetColour", HudColourArg(4, 255)), Call("TextSetAlignment", 2),
                                      Call("TextSetFontStyle", 3), Call("TextSetScale", s().S(0.8f), s().S(1.8f)),
                                      Call("MapPointNameGet", Hex{kPlaceName}, 1234.5f, -250.25f),
                                      Call("TextPrint", s().W() - s().P(30.0f), s().H() - s().P(120.0f), "Downtown")}));
  // The list is not drawn on the map page.
  EXPECT_EQ(log().Count("TextLookup"), 0);
}

TEST_P(MenuFrameTest, AMapPointWithoutANamePrintsNothing) {
  ShowPage(5);
  SetPlaceName("", true);
  const std::vector<std::string> calls = Drawn();
  // The name is asked for and nothing follows, so the text set-up has to come before the question.
  EXPECT_EQ(CallName(calls.back()), "MapPointNameGet");
  EXPECT_EQ(log().Count("TextPrint"), 0);
}

// ---- The statistics page ------------------------------------------------------------

TEST_P(MenuFrameTest, TheStatisticsPagePrintsTheRatingAndItsNumber19UnitsAfterIt) {
  ShowPage(0);
  // The lowest 32-bit value gives the longest text, eleven characters with the sign. It is written
  // as a subtraction because 2147483648 does not fit an int.
  SetStatsRating("Rating:", -2147483647 - 1);
  const float y = s().H() - s().P(60.0f);
  EXPECT_EQ(From(Drawn(), "GameStatsListDraw"),
            (std::vector<std::string>{
                Call("GameStatsListDraw", Hex{kMenuManager}), "StatsRatingTextGet()", Call("TextSetBackground", 0, 0),
                Call("TextSetProportional", 1), Call("TextSetWrapX", s().W() - 12.5f), Call("TextSetEdge", 0),
                "HudColourGet(_, 4, 255)", Call("TextSetColour", HudColourArg(4, 255)), Call("TextSetAlignment", 1),
                Call("TextSetFontStyle", 3), Call("TextSetScale", s().S(0.8f), s().S(1.5f)), "StatsRatingValueGet()",
                "TextFromAscii('-2147483648', _)", Call("TextPrint", s().xS(), y, "Rating:"),
                Call("TextGetWidth", "Rating:", 1, 0),
                Call("TextPrint", s().W() / 2.0f - s().P(537.5f) + 70.0f, y, "-2147483648")}));
}

TEST_P(MenuFrameTest, ARatingWithoutTextPrintsOnlyTheNumber) {
  ShowPage(0);
  SetStatsRating("", 42, true);
  // Starting at the conversion of the number leaves out the text set-up. With no label there is no
  // measuring either, and the number stands at the 19 unit offset with no width added.
  const std::vector<std::string> calls = From(Drawn(), "TextFromAscii");
  EXPECT_EQ(calls, (std::vector<std::string>{"TextFromAscii('42', _)",
                                             Call("TextPrint", s().W() / 2.0f - s().P(537.5f), s().H() - s().P(60.0f),
                                                  "42")}));
}

// ---- The audio page -----------------------------------------------------------------

TEST_P(MenuFrameTest, TheAudioPageDrawsTwelveStationIconsWithTheSelectedOneHighlighted) {
  // Covers the first, a middle and the last station, then 0, 13 and -1, which match no icon and so
  // leave all twelve dimmed.
  for (int station : {1, 4, 12, 0, 13, -1}) {
    ShowPage(3);
    SetMenu<std::int8_t>(kRadioStation, static_cast<std::int8_t>(station));
    const float x0 = s().W() / 2.0f - s().P(141.25f);
    const float y0 = s().H() / 2.0f + s().P(135.0f);
    const float d = s().S(58.125f);
    const float g = s().P(2.0f);
    float o = s().P(0.5f);
    const int vertexAlpha = 1;  // as the background leaves it
    std::vector<std::string> expected;
    for (int i = 1; i <= 12; ++i) {
      const bool selected = i == station;
      // The frame sticks out by P(2) on each side of the icon, which is why P(4) is added to its
      // width and height.
      const RectArg frame{x0 - g + o, y0 - g, x0 - g + o + s().P(4.0f) + d, y0 - g + s().P(4.0f) + d};
      if (selected) {
        // The selected station gets a plain fill under its icon and, further down, a gradient over
        // it. Each sets render state 12 itself and puts back the 1 it found.
        Append(expected, VertexAlphaFill({Call("RectInit", frame.x1, frame.y1, frame.x2, frame.y2),
                                          Call("DrawFilledRect", frame, RgbaArg{255, 255, 255, 100})},
                                         vertexAlpha));
      }
      const RectArg icon{x0 + o, y0, x0 + o + d, y0 + d};
      // The sprites lie four bytes apart, so icon 1 is at offset 0xFC and icon 12 at 0x128. The
      // selected icon is opaque, the others have an alpha of 50.
      Append(expected, {Call("RectInit", icon.x1, icon.y1, icon.x2, icon.y2),
                        Call("SpriteDraw", Hex{kMenuManager + 0xF8 + 4 * static_cast<std::uint32_t>(i)}, icon,
                             RgbaArg{255, 255, 255, selected ? 255 : 50}),
                        "Texture(none)"});
      if (selected) {
        Append(expected, VertexAlphaFill({Call("DrawGradientRect", frame, RgbaArg{255, 255, 255, 50},
                                               RgbaArg{255, 255, 255, 50}, RgbaArg{255, 255, 255, 0},
                                               RgbaArg{255, 255, 255, 0})},
                                         vertexAlpha));
      }
      // The offset grows icon by icon. Multiplying d by the index instead could round differently
      // and miss the logged coordinates.
      o = o + d;
    }
    const std::vector<std::string> calls = Drawn();
    const std::string firstIcon = FormatArg(Hex{kMenuManager + 0xFC});
    std::size_t at = 0;
    while (at < calls.size() && calls[at].find(firstIcon) == std::string::npos) ++at;
    // The sprite draw of icon 1 is preceded by its RectInit, one call. With station 1 selected the
    // five calls of the highlight fill come before that too, which makes six.
    const std::size_t begin = at - (station == 1 ? 6 : 1);
    ASSERT_LT(at, calls.size());
    // Comparing up to the end of the log shows that the icons are the last things drawn on this
    // page.
    EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(begin), calls.end()), expected)
        << station;
  }
}

TEST_P(MenuFrameTest, AStationWithoutANameShowsNoValue) {
  ShowPage(3);
  SetMenu<std::int8_t>(kRadioStation, 7);
  SetNamelessStation(7);
  const std::vector<std::string> printed = Only(Drawn(), {"TextPrint"});
  // The search text stops after the coordinates, so a value with whatever text at this place would
  // be found.
  for (const std::string& call : printed) EXPECT_EQ(call.find("TextPrint(" + FormatArg(s().xR()) + ", " + FormatArg(s().Row(76))), std::string::npos) << call;
  // No station has the number -1000, so station 7 has its name again. The second frame must then
  // print exactly one text more, the value itself.
  SetNamelessStation(-1000);
  EXPECT_EQ(Only(Drawn(), {"TextPrint"}).size(), printed.size() + 1);
  EXPECT_EQ(log().Occurrences(Call("TextPrint", s().xR(), s().Row(76), "STATION 7")), 1);
}

// ---- Scan notice and cursor -----------------------------------------------------------

TEST_P(MenuFrameTest, TheScanNoticeIsDrawnInExactlyOneFramePerRequest) {
  ShowPage(26);
  SetMenu<std::uint8_t>(kScanNotice, 1);
  game().SetText("FEA_SMP", "Scanning");
  // The notice needs exactly twelve calls and they end the frame, as the mouse is not shown.
  EXPECT_EQ(Tail(Drawn(), 12),
            (std::vector<std::string>{Call("TextSetBackground", 0, 0), Call("TextSetProportional", 1),
                                      Call("TextSetWrapX", s().W() - 12.5f), Call("TextSetFontStyle", 1),
                                      Call("TextSetAlignment", 2), Call("TextSetEdge", 2),
                                      Call("TextSetDropColour", kBlackArg), "HudColourGet(_, 4, 255)",
                                      Call("TextSetColour", HudColourArg(4, 255)),
                                      Call("TextSetScale", s().S(0.6f), s().S(1.2f)), Call("TextLookup", "FEA_SMP"),
                                      Call("TextPrintFromBottom", s().W() - s().P(10.0f), s().H() + s().P(35.0f),
                                           "Scanning")}));
  // The frame itself clears the request, which is why the next one draws no notice.
  EXPECT_EQ(game().Read<std::uint8_t>(kMenuManager + kScanNotice), 0);
  Drawn();
  EXPECT_EQ(log().Count("TextPrintFromBottom"), 0);
}

TEST_P(MenuFrameTest, TheCursorIsDrawnAtTheSystemsCursorPositionWithTheSpriteOfThePage) {
  SetMenu<std::uint8_t>(kMouseShown, 1);
  // The other sprite needs both page 5 and the flag; on page 41 the flag changes nothing. The last
  // case lies outside the screens and shows that the position is passed on without being clamped.
  const struct {
    int page;
    std::uint8_t altFlag;
    CursorPoint cursor;
    std::uint32_t sprite;
  } cases[] = {
      {41, 0, {640, 360}, kCursorSprite},   {41, 1, {0, 0}, kCursorSprite},   {5, 0, {10, 20}, kCursorSprite},
      {5, 1, {10, 20}, kCursorAltSprite}, {41, 0, {-30, 5000}, kCursorSprite},
  };
  for (const auto& c : cases) {
    ShowPage(c.page);
    game().Set<std::uint8_t>(kMapCursorAltFlag, c.altFlag);
    system().cursor = c.cursor;
    EXPECT_EQ(Tail(Drawn(), 3),
              (std::vector<std::string>{"GetCursorPos()",
                                        Call("SpriteDrawAt", Hex{c.sprite}, static_cast<float>(c.cursor.x),
                                             static_cast<float>(c.cursor.y), s().S(22.5f), s().S(22.5f), kWhiteArg),
                                        "Texture(none)"}))
        << c.page << " " << int{c.altFlag};
  }
}

TEST_P(MenuFrameTest, NoCursorWhenTheSystemCannotTellItsPositionOrTheMenuHidesIt) {
  ShowPage(41);
  SetMenu<std::uint8_t>(kMouseShown, 1);
  system().failCursorPos = true;
  // A failed query ends the frame without a sprite. With the mouse flag off, below, the query is
  // not made at all.
  EXPECT_EQ(Drawn().back(), "GetCursorPos()");
  EXPECT_EQ(log().Count("SpriteDrawAt"), 0);
  SetMenu<std::uint8_t>(kMouseShown, 0);
  Drawn();
  EXPECT_EQ(log().Count("GetCursorPos"), 0);
}

// ---- Quitting -------------------------------------------------------------------------

TEST_P(MenuFrameTest, TheQuitPageSavesTheSettingsAndEndsTheProcessWithNothingDrawnAfter) {
  ShowPage(43);
  SetMenu<std::uint8_t>(kMouseShown, 1);
  SetMenu<std::uint8_t>(kScanNotice, 1);
  log().Clear();
  EXPECT_TRUE(RunEndingProcess([this] { DrawMenu(); }));
  // DrawMenu does not get to return its list when the process ends, so the calls are read from the
  // log.
  const std::vector<std::string>& calls = log().all();
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 2), BlackFill());
  // The order matters: settings saved after ExitProcess would never be written.
  EXPECT_EQ(Tail(calls, 2),
            (std::vector<std::string>{Call("MenuSettingsSave", Hex{kMenuManager}), "ExitProcess(0)"}));
  EXPECT_EQ(log().Count("TextPrint"), 0);
  // The request is still set, so the frame ended before it reached the scan notice, although the
  // notice and the cursor were both asked for.
  EXPECT_EQ(game().Read<std::uint8_t>(kMenuManager + kScanNotice), 1);
}

// ---- Every frame ----------------------------------------------------------------------

// The menu's textures live as long as their dictionaries: after the game's
// release of every dictionary, and after their release for idleness, the
// next frame draws the textures of fresh loads and never a destroyed one.
TEST_P(MenuFrameTest, AfterEitherReleaseAFrameDrawsTheTexturesOfFreshLoads) {
  ShowPage(4);
  // Names are a dictionary and an index within its latest load. The three slider textures appear
  // twice, each time in the order 2, 1, 0.
  const std::vector<std::string> textures = {"Texture(background 9)", "Texture(background 10)",
                                             "Texture(background 2)", "Texture(slider 2)",
                                             "Texture(slider 1)",     "Texture(slider 0)",
                                             "Texture(slider 2)",     "Texture(slider 1)",
                                             "Texture(slider 0)"};
  EXPECT_EQ(Only(Drawn(), {"Texture"}), textures);
  const struct {
    std::uint32_t site;
    std::uint32_t milliseconds;  // the clock at the release
  } releases[] = {{kReleaseAllSite, 0}, {kReleaseIdleSite, 3001}};
  for (const auto& release : releases) {
    SCOPED_TRACE(FormatArg(Hex{release.site}));
    // Both dictionaries are noted before the release, because the next frame's load replaces them
    // as the latest.
    const std::uint32_t slider = LatestDictionary(sliderPath_);
    const std::uint32_t background = LatestDictionary(backgroundPath_);
    game().Set<std::uint32_t>(kMillisecondCounter, release.milliseconds);
    game().RunSite(release.site);
    EXPECT_TRUE(Destroyed(slider));
    EXPECT_TRUE(Destroyed(background));
    // The names stay the same although the textures are new. One kept from the earlier load would
    // be logged by its address and fail the comparison.
    EXPECT_EQ(Only(Drawn(), {"Texture"}), textures);
    EXPECT_NE(LatestDictionary(sliderPath_), slider);
    EXPECT_NE(LatestDictionary(backgroundPath_), background);
  }
}

TEST_P(MenuFrameTest, AFrameAllocatesNothing) {
  SetMenu<std::uint8_t>(kMouseShown, 1);
  SetVideoModes(MakeVideoModeTexts({"640x480"}), 1);
  for (int page : {4, 0, 3, 5, 9}) {
    ShowPage(page, 1);
    Drawn();  // the dictionaries load on first use
    // The first frame has done the loading, so the second must add nothing. Drawn builds vectors
    // and strings of its own between the two readings, so this check relies on a count that leaves
    // out the test's own allocations.
    const int before = system().allocations;
    Drawn();
    EXPECT_EQ(system().allocations, before) << page;
  }
}

// The tests above are parameterised and run only through this line, once for each screen, with the
// screen's name in the test name.
INSTANTIATE_TEST_SUITE_P(Screens, MenuFrameTest, ::testing::ValuesIn(kMenuScreens), MenuScreenName);

}  // namespace
}  // namespace testbed
