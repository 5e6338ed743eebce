// Where the plug-in finds its files: the folder of its own module, or, when
// that cannot be obtained, the game's folder after one error box.
#include <windows.h>

#include "testbed/fixture.h"

namespace testbed {
namespace {

constexpr const char* kErrorBox =
    "MessageBoxA(0xC0FFEE, 'FILESYSTEM\nFailed to retrieve plugin dir path', 'plugin-sdk', 0x10)";

class PluginFolderTest : public GameTest {
 protected:
  void TearDown() override {
    GameTest::TearDown();
    DeleteFileA(GameFolderSettings().c_str());
    DeleteFileA((BuildFolder() + "Quillon\\quillon.log").c_str());
    RemoveDirectoryA((BuildFolder() + "Quillon").c_str());
  }
  // The settings file of the game's own folder (the test program's).
  static std::string GameFolderSettings() { return BuildFolder() + "Quillon\\quillon.dat"; }
  void WriteGameFolderSettings(const std::string& text) {
    CreateDirectoryA((BuildFolder() + "Quillon").c_str(), nullptr);
    HANDLE file = CreateFileA(GameFolderSettings().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
  }
};

// Every file the plug-in opens lies in its own folder: its log (at load),
// then the settings first.
void ExpectFilesOfThePluginFolder(const CallLog& log) {
  const std::vector<std::string> opens = log.Of({"CreateFileA", "MessageBoxA"});
  ASSERT_GE(opens.size(), 2u);
  EXPECT_EQ(opens[0], "CreateFileA('<plugin>\\Quillon\\quillon.log')");
  EXPECT_EQ(opens[1], "CreateFileA('<plugin>\\Quillon\\quillon.dat')");
  for (const std::string& open : opens) EXPECT_EQ(open.rfind("CreateFileA('<plugin>\\Quillon\\", 0), 0u) << open;
}

TEST_F(PluginFolderTest, FilesComeFromTheModulesOwnFolder) {
  LoadQuillon();
  StartGame();
  ExpectFilesOfThePluginFolder(log());
}

struct Failure {
  const char* name;
  bool moduleHandle;  // GetModuleHandleExA fails
  bool truncated;     // the module's path does not fit
};

class PluginFolderFailureTest : public PluginFolderTest, public ::testing::WithParamInterface<Failure> {};

// Worked out once: with a reload on every frame the box still shows once.
TEST_P(PluginFolderFailureTest, OneErrorBoxThenTheGamesFolder) {
  system().failModuleHandleEx = GetParam().moduleHandle;
  system().truncateModuleFileName = GetParam().truncated;
  WriteGameFolderSettings("RELOAD_SETTINGS -1\n");
  LoadQuillon();
  StartGame();
  for (int i = 0; i < 5; ++i) Frame();
  const std::string read = "CreateFileA('" + GameFolderSettings() + "')";
  EXPECT_EQ(log().Of({"GetActiveWindow", "MessageBoxA"}), (std::vector<std::string>{"GetActiveWindow()", kErrorBox}));
  EXPECT_EQ(log().Occurrences(read), 6);
}

INSTANTIATE_TEST_SUITE_P(Failures, PluginFolderFailureTest,
                         ::testing::Values(Failure{"NoModuleHandle", true, false},
                                           Failure{"PathTooLong", false, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// A plug-in folder so deep that the paths of its files are longer than the
// system's limit: the paths are still built whole, without a box.
TEST_F(PluginFolderTest, PathsBeyondTheSystemLimitAreBuiltWhole) {
  std::string deep = folder_;
  // The module's own path still fits (255 characters); its files' do not.
  deep += std::string(255 - std::string("\\Quillon.asi").size() - deep.size(), 'x') + "\\";
  ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr));
  ASSERT_TRUE(CopyFileA((BuildFolder() + "Quillon.asi").c_str(), (deep + "Quillon.asi").c_str(), FALSE));
  plugin_ = std::make_unique<Plugin>(deep + "Quillon.asi");
  ASSERT_TRUE(plugin().loaded());
  StartGame();
  EXPECT_GT((deep + "Quillon\\quillon.dat").size(), static_cast<std::size_t>(MAX_PATH));
  EXPECT_EQ(log().Count("MessageBoxA"), 0);
  ExpectFilesOfThePluginFolder(log());
}

}  // namespace
}  // namespace testbed
