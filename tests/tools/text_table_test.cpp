// The preview's stand-in text table: every text key the plug-in can look up
// has words in it, and the menu preview prints those words, not keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "hud_scene.h"
#include "testbed/fixture.h"
#include "testbed/routines_menu_legend.h"
#include "testbed/routines_text.h"
#include "text_table.h"

namespace preview {
namespace {

// The keys a recorded frame looked up ("TextLookup('FEP_RES')").
void AddLookups(const std::vector<std::string>& calls, std::set<std::string>& keys) {
  const std::string lookup = "TextLookup('";
  for (const std::string& call : calls) {
    if (call.rfind(lookup, 0) == 0) keys.insert(call.substr(lookup.size(), call.size() - lookup.size() - 2));
  }
}

// Keys the plug-in looks up by a state the game sets, which the scenes show
// in one state only: the values of the menu's settings, the messages of the
// pages that have another one, the save slots' texts, the days of the week.
const char* const kStateKeys[] = {
    "FEM_ON",  "FEM_OFF", "FED_RDM", "FED_RDB", "FED_FXL", "FED_FXM", "FED_FXH", "FED_FXV", "FEA_PR1",
    "FEA_PR2", "FEA_PR3", "FET_SCN", "FET_CCN", "FEJ_TIT", "FEC_MOU", "FESZ_QQ", "FES_LCG", "FEQ_SRW",
    "FESZ_QO", "FESZ_QC", "FESZ_CS", "FEA_SMP", "FEM_SL1", "FEM_SL2", "FEM_SL3", "FEM_SL4", "FEM_SL5",
    "FEM_SL6", "FEM_SL7", "FEM_SL8", "DAY_1",   "DAY_2",   "DAY_3",   "DAY_4",   "DAY_5",   "DAY_6",
    "DAY_7",
};

// Keys that deliberately have no words: none of a fixed list.
const std::set<std::string> kWithoutWords = {};

// Nor does the name of every statistic the game can announce in the help
// box: the game, not the plug-in, picks its number, and the table has words
// for those the statistics box shows. The name's key is STAT and the
// statistic's number of at least three digits (STAT005, STAT042, STAT65535).
constexpr std::uint32_t kLastStatistic = 65535;
std::set<std::string> AnnouncedStatisticKeys() {
  std::set<std::string> keys;
  for (std::uint32_t id = 1; id <= kLastStatistic; ++id) {
    const std::string digits = std::to_string(id);
    keys.insert("STAT" + std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits);
  }
  return keys;
}

constexpr std::size_t kPageSize = 226;
constexpr std::size_t kEntriesAt = 10;
constexpr std::size_t kEntrySize = 18;
constexpr std::size_t kKeySize = 8;

class TextTableTest : public testbed::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    WriteSettings("");
    LoadQuillon();
    StartGame();
  }
  std::string KeyAt(std::uintptr_t address) {
    char key[kKeySize + 1] = {};
    std::memcpy(key, reinterpret_cast<const void*>(address), kKeySize);
    return key;
  }
};

TEST_F(TextTableTest, EveryKeyThePlugInLooksUpHasWords) {
  std::set<std::string> keys(std::begin(kStateKeys), std::end(kStateKeys));
  // The page table: the title and the entries of each of the 45 pages.
  const std::uintptr_t table = plugin().Symbol("frontend::MenuPageTable");
  ASSERT_NE(table, 0u);
  for (std::size_t page = 0; page < 45; ++page) {
    const std::uintptr_t at = table + page * kPageSize;
    keys.insert(KeyAt(at));
    for (std::size_t entry = 0; entry < 12; ++entry) keys.insert(KeyAt(at + kEntriesAt + entry * kEntrySize + 1));
  }
  keys.erase("");
  // The legend: every marker code the game can list, and codes beyond them.
  for (std::int16_t code = -6; code <= 64; ++code) {
    game().Set<std::int16_t>(testbed::kLegendList + 2 * static_cast<std::uint32_t>(code + 6), code);
  }
  game().Set<std::uint16_t>(testbed::kLegendCount, 71);
  log().Clear();
  game().CallRoutine(static_cast<std::uint32_t>(plugin().Symbol("frontend::MapLegendDraw()")));
  AddLookups(log().all(), keys);
  EXPECT_TRUE(keys.count("LG_34") == 1 && keys.count("LG_56") == 1) << "the legend looked its names up";
  // The game's legend routine prints each name itself, under the double's key.
  std::size_t gameNames = 0;
  for (const std::string& call : log().all()) {
    if (call.rfind("LegendIconDraw(", 0) != 0) continue;
    keys.insert(testbed::GameMarkerName(std::stoi(call.substr(call.rfind(',') + 1))));
    ++gameNames;
  }
  EXPECT_EQ(gameNames, 64u) << "every code with a name, -5 to 63";
  // The help box's statistic change: every number of three digits, and the
  // longer ones at their ends.
  std::vector<std::uint32_t> numbers;
  for (std::uint32_t id = 1; id <= 999; ++id) numbers.push_back(id);
  numbers.insert(numbers.end(), {1000, 9999, 10000, kLastStatistic});
  std::set<std::string> announced;
  for (std::uint32_t buffer : {testbed::kHelpMessageCurrent, testbed::kHelpMessageLast, testbed::kHelpMessageShown}) {
    testbed::WriteGameText(buffer, "+1");
  }
  for (std::uint32_t id : numbers) {
    game().Set<std::int32_t>(testbed::kHelpMessageState, 1);
    game().Set<std::int32_t>(testbed::kHelpMessageFadeTimer, 600);
    game().Set<std::int32_t>(testbed::kHelpMessageTimer, 1000);
    game().Set<float>(testbed::kHelpMessageDuration, 4.0f);
    game().Set<std::uint16_t>(testbed::kHelpMessageStatId, static_cast<std::uint16_t>(id));
    game().Set<std::uint16_t>(testbed::kHelpMessageStatMax, 100);
    log().Clear();
    game().RunSite(testbed::kHelpTextSite);
    AddLookups(log().all(), announced);
  }
  EXPECT_EQ(announced.size(), numbers.size()) << "each statistic is named by a key of its own";
  Unload();

  // The HUD's lookups in every scene, the menu's on every page.
  SceneOptions options;
  options.plugin = testbed::BuildFolder() + "Quillon.asi";
  std::string error;
  for (Scene scene : {Scene::OnFoot, Scene::Vehicle, Scene::Aircraft, Scene::Mission, Scene::ScriptMenu}) {
    options.scene = scene;
    AddLookups(RecordHudFrame(options, error), keys);
  }
  options.scene = Scene::Menu;
  for (int page = 0; page < 45; ++page) {
    options.menuPage = page;
    AddLookups(RecordHudFrame(options, error), keys);
  }
  EXPECT_EQ(error, "");
  EXPECT_GT(keys.size(), 200u);
  for (const std::string& key : keys) {
    EXPECT_TRUE(FindStandInText(key) != nullptr || kWithoutWords.count(key) == 1) << key << " has no words";
  }
  const std::set<std::string> statistics = AnnouncedStatisticKeys();
  for (const std::string& key : announced) {
    EXPECT_TRUE(FindStandInText(key) != nullptr || kWithoutWords.count(key) == 1 || statistics.count(key) == 1)
        << key << " has no words";
  }
}

// Every page of the menu preview prints the words of what it looked up,
// never a key itself (but for keys whose words are empty, which print
// nothing).
TEST(TextTableMenuTest, TheMenuPreviewPrintsNoTextKey) {
  SceneOptions options;
  options.plugin = testbed::BuildFolder() + "Quillon.asi";
  options.scene = Scene::Menu;
  for (int page = 0; page < 45; ++page) {
    options.menuPage = page;
    std::string error;
    const std::vector<std::string> calls = RecordHudFrame(options, error);
    std::set<std::string> looked;
    AddLookups(calls, looked);
    for (const std::string& call : calls) {
      if (call.rfind("TextPrint(", 0) != 0) continue;
      const std::size_t quote = call.find('\'');
      const std::string text = call.substr(quote + 1, call.size() - quote - 3);
      EXPECT_EQ(looked.count(text), 0u) << "page " << page << " prints the key " << text;
    }
  }
}

}  // namespace
}  // namespace preview
