// The shipped texture dictionaries in the plug-in folder, loaded through the
// game's loader backed by the real files: each number the drawing asks for
// gives its texture.
#include <fstream>
#include <iterator>

#include "testbed/fixture.h"
#include "testbed/texture_files.h"

namespace testbed {
namespace {

// Copies the three shipped texture files into the test's plug-in folder and looks up their
// textures by number through the plug-in's own routine. Handlers for the game's load and visit
// routines pass the calls to one shared TextureFiles, which also keeps the last error. The copies
// and handlers must be in place before the first lookup, since that is when a dictionary loads.
constexpr const char* kGetDictionaryTexture =
    "textures::GetDictionaryTexture(textures::TextureDictionary&, unsigned int)";
constexpr const char* kSlider = "textures::SliderDictionary";
constexpr const char* kLoading = "textures::LoadingDictionary";
constexpr const char* kBackground = "textures::BackgroundDictionary";

class ShippedTexturesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    for (const char* file : {"menu_slider.txd", "quillscs.txd", "menu_background.txd"}) {
      // Binary mode keeps the bytes as they are; text mode on Windows would change line-end bytes.
      // If the file cannot be opened, the assertion leaves SetUp and GoogleTest skips the test
      // body.
      std::ifstream shipped(std::string(QUILLON_DIST_DIR "/Quillon/") + file, std::ios::binary);
      ASSERT_TRUE(shipped) << QUILLON_DIST_DIR "/Quillon/" << file << ": `make` paints it";
      WriteFile(std::string("Quillon\\") + file,
                std::string(std::istreambuf_iterator<char>(shipped), std::istreambuf_iterator<char>()));
    }
    game().On("TexDictionaryLoad", [this](RoutineCall& call) { files_.Load(call); });
    game().On("TexDictionaryForEach", [this](RoutineCall& call) { files_.Visit(call); });
    LoadQuillon();
    StartGame();
  }
  // The record is a reference parameter, so its address fills the first slot and the number the
  // second. The texture comes back in eax and is turned into its name.
  std::string Request(const char* record, std::uint32_t number) {
    RunSetup setup;
    setup.args = {static_cast<std::uint32_t>(plugin().Symbol(record)), number};
    const std::uint32_t texture =
        game().CallRoutine(static_cast<std::uint32_t>(plugin().Symbol(kGetDictionaryTexture)), setup).after.eax;
    return TextureFiles::TextureName(texture);
  }

  TextureFiles files_;
};

TEST_F(ShippedTexturesTest, EveryDrawnNumberGivesItsTexture) {
  // Each record's last number is one past its end: the slider file has 3 textures, so 0 to 2 give
  // names and 3 gives none. The order of the records here is also the load order expected below.
  const struct {
    const char* record;
    std::uint32_t number;
    const char* name;
  } cases[] = {
      {kSlider, 0, "slider_knob"},          {kSlider, 1, "slider_fill"},
      {kSlider, 2, "slider_track"},         {kSlider, 3, "(none)"},
      {kLoading, 0, "loading_coast"},       {kLoading, 1, "loading_city"},
      {kLoading, 2, "loading_desert"},      {kLoading, 3, "loading_mountains"},
      {kLoading, 4, "loading_bay"},         {kLoading, 5, "loading_hills"},
      {kLoading, 6, "unused_6"},            {kLoading, 7, "logo"},
      {kLoading, 8, "notice_background"},   {kLoading, 9, "(none)"},
      {kBackground, 0, "panel_main_menu"},  {kBackground, 1, "panel_options"},
      {kBackground, 2, "panel_other"},      {kBackground, 3, "unused_3"},
      {kBackground, 4, "unused_4"},         {kBackground, 5, "panel_new_game"},
      {kBackground, 6, "panel_game_menu"},  {kBackground, 7, "panel_language"},
      {kBackground, 8, "panel_brief"},      {kBackground, 9, "background_drift"},
      {kBackground, 10, "background_overlay"}, {kBackground, 11, "(none)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Request(c.record, c.number), c.name) << c.record << " " << c.number << " " << files_.lastError();
  }
  // Each file was read once, whole, from the plug-in folder.
  EXPECT_EQ(log().Of({"TexDictionaryLoad"}),
            (std::vector<std::string>{Call("TexDictionaryLoad", folder_ + "Quillon\\menu_slider.txd"),
                                      Call("TexDictionaryLoad", folder_ + "Quillon\\quillscs.txd"),
                                      Call("TexDictionaryLoad", folder_ + "Quillon\\menu_background.txd")}));
}

// A damaged file loads as an empty dictionary, as the game's loader makes
// it: the plug-in hands out nothing from it.
TEST_F(ShippedTexturesTest, ADamagedFileGivesNoTexture) {
  // Replacing the file after start-up works because this dictionary has not been requested yet.
  // The length 12 is given because the data contains zero bytes; without it the string would end
  // after the first byte.
  WriteFile("Quillon\\quillscs.txd", std::string("\x16\0\0\0\xFF\0\0\0\xFF\xFF\x03\x18", 12));
  EXPECT_EQ(Request(kLoading, 0), "(none)");
  EXPECT_NE(files_.lastError(), "");
  EXPECT_EQ(Request(kSlider, 0), "slider_knob");
}

}  // namespace
}  // namespace testbed
