// One key reloads what a modder edits: the settings, the colours, and the
// texture dictionaries, which are read again at their next use.
#include <cstdint>
#include <string>
#include <vector>

#include "testbed/fixture.h"
#include "testbed/routines_core.h"
#include "testbed/routines_loading_screens.h"
#include "testbed/routines_textures.h"
#include "testbed/texture_files.h"
#include "tests/support/reload_key.h"
#include "txd.h"

namespace testbed {
namespace {

class ReloadTest : public GameTest {};

#if !defined(QUILLON_PORTABLE_HOST)  // the Wine double counts the allocations, and has unwritable folders
// A reload on every frame, or on every frame the key is held, of files that
// have not changed tells nothing and runs no checker: no allocation.
TEST_F(ReloadTest, AReloadOfUnchangedFilesAllocatesNothing) {
  for (const char* key : {"-1", "82"}) {
    SCOPED_TRACE(key);
    TearDown();
    SetUp();
    WriteFile("Quillon\\hudcolor.dat", "HUD_COLOUR_RED 1 2 3\n");
    WriteSettings(std::string("RELOAD_SETTINGS ") + key + "\nCLOCK_POSN 1,2\n");
    LoadQuillon();
    StartGame();
    system().keyStates[kReloadKey] = kKeyDown;
    Frame();  // a press: read and checked
    const int allocations = system().allocations;
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(system().allocations, allocations);
    EXPECT_EQ(log().Occurrences("CreateFileA('<plugin>\\Quillon\\hudcolor.dat')"), 5);
  }
}

// The checker runs for the log and for the notice's count of warnings only:
// with the log left out (its folder cannot be written) and no notice, a file
// changed before every frame, with a warning in it, is read and not checked
// (no allocation); with either, it is checked.
TEST_F(ReloadTest, AChangedFileIsCheckedOnlyForTheLogOrTheNotice) {
  struct Case {
    const char* name;
    const char* key;  // RELOAD_SETTINGS
    int notice;       // RELOAD_NOTICE
    bool log;
    bool checked;
  };
  const Case cases[] = {
      {"every frame, no log", "-1", 1, false, false},
      {"key held, notice off, no log", "82", 0, false, false},
      {"every frame, with the log", "-1", 1, true, true},
      {"key held, notice on, no log", "82", 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (!c.log) system().unwritableFolders = {folder_};
    auto settings = [&c](int frame) {
      return std::string("RELOAD_SETTINGS ") + c.key + "\nRELOAD_NOTICE " + std::to_string(c.notice) +
             "\nCLOCK_POSN 1,2\nUNKNOWN_KEY " + std::to_string(frame) + "\n";
    };
    WriteFile("Quillon\\hudcolor.dat", "HUD_COLOUR_RED 1 2 3\n");
    WriteSettings(settings(0));
    LoadQuillon();
    StartGame();
    system().keyStates[kReloadKey] = kKeyDown;
    Frame();  // a press, or the first reload
    const int allocations = system().allocations;
    for (int frame = 1; frame <= 3; ++frame) {
      WriteSettings(settings(frame));
      WriteFile("Quillon\\hudcolor.dat", "HUD_COLOUR_RED 1 2 " + std::to_string(frame) + "\n");
      Frame();
    }
    EXPECT_EQ(log().Occurrences("CreateFileA('<plugin>\\Quillon\\quillon.dat')"), 5) << "read on every frame";
    if (c.checked) {
      EXPECT_GT(system().allocations, allocations);
    } else {
      EXPECT_EQ(system().allocations, allocations);
    }
  }
}
#endif

// The statistics box draws its bars in HUD colour 4; with the game's own bar
// routine the colour shows in the call.
TEST_F(ReloadTest, AChangedColourIsDrawnAfterTheKey) {
  WriteFile("Quillon\\hudcolor.dat", "HUD_COLOUR_WHITE 10 20 30 40\n");
  WriteSettings("RELOAD_SETTINGS 82\nENABLE_PROGRESS_BARS 0\n");
  LoadQuillon();
  StartGame();
  SetPlayerCharacter(0, MakeCharacter());
  SetStatsDisplayRequested(true);
  auto firstBar = [this] {
    log().Clear();
    game().RunSite(kStatsBoxSite);
    const std::vector<std::string> bars = log().Of({"DrawProgressBar"});
    return bars.empty() ? std::string() : bars.front();
  };
  const std::string before = firstBar();
  EXPECT_NE(before.find("(10,20,30,255), (10,20,30,255))"), std::string::npos) << before;

  WriteFile("Quillon\\hudcolor.dat", "HUD_COLOUR_WHITE 90 80 70 60\n");
  Frame();
  EXPECT_EQ(firstBar(), before) << "read only when the key is held";
  PressReloadKey(*this);
  const std::string after = firstBar();
  EXPECT_NE(after.find("(90,80,70,255), (90,80,70,255))"), std::string::npos) << after;
}

// A dictionary file of nine 1 x 1 textures named prefix0 ... prefix8 (the
// game numbers them backwards: number 8 is prefix0).
std::string Dictionary(const std::string& prefix) {
  std::vector<std::string> names;
  std::vector<txd::Picture> pictures;
  const std::uint8_t pixel[4] = {1, 2, 3, 255};
  for (int i = 0; i < 9; ++i) names.push_back(prefix + std::to_string(i));
  for (const std::string& name : names) pictures.push_back({name.c_str(), 1, 1, pixel});
  std::string bytes(txd::FileSize(pictures.data(), pictures.size()), '\0');
  const std::size_t size =
      txd::Write(pictures.data(), pictures.size(), reinterpret_cast<std::uint8_t*>(&bytes[0]), bytes.size());
  bytes.resize(size);
  return bytes;
}

// The loading screen's notice background (texture 8 of quillscs.txd) is
// drawn from the file as it was when it was loaded, and from the edited
// file after the key.
TEST_F(ReloadTest, AnEditedDictionarysNewTextureIsDrawnAfterTheKey) {
  TextureFiles files;
  game().On("TexDictionaryLoad", [&files](RoutineCall& call) { files.Load(call); });
  game().On("TexDictionaryForEach", [&files](RoutineCall& call) { files.Visit(call); });
  WriteFile("Quillon\\quillscs.txd", Dictionary("old"));
  WriteSettings("RELOAD_SETTINGS 82\n");
  LoadQuillon();
  StartGame();
  RunSetup prepare;
  prepare.args = {1, 0};  // the notice screens
  game().CallRoutine(kSplashesPrepare, prepare);
  game().Set<std::int32_t>(kSplashNumber, 0);
  game().Set<std::uint8_t>(kLoadingScreenActive, 1);
  auto background = [&files] {
    const std::size_t since = SpriteDrawings().size();
    Game().CallRoutine(kSplashRender);
    return since < SpriteDrawings().size() ? TextureFiles::TextureName(SpriteDrawings()[since].texture)
                                           : files.lastError();
  };

  EXPECT_EQ(background(), "old0");
  WriteFile("Quillon\\quillscs.txd", Dictionary("new"));
  Frame();
  EXPECT_EQ(background(), "old0") << "loaded once, in use";
  PressReloadKey(*this);
  EXPECT_EQ(background(), "new0");
  EXPECT_EQ(log().Count("TexDictionaryLoad"), 2);
}

}  // namespace
}  // namespace testbed
