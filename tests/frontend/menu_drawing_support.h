// What the menu drawing tests share: the screens, layout units modelled the
// way the menu computes them, a plug-in with only the front-end menu
// installed, its texture dictionaries, and the menu manager's fields.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "testbed/fixture.h"
#include "testbed/routines_core.h"
#include "testbed/routines_menu_drawing.h"
#include "testbed/routines_textures.h"
#include "tests/support/feature_switches.h"
#include "tests/support/layout_model.h"

namespace testbed {

// A screen with the columns and rows of a list page.
struct MenuPageScreen : Screen {
  float xL() const { return W() / 2.0f - P(141.0f); }
  float xS() const { return W() / 2.0f - P(556.5f); }
  float xR() const { return W() / 2.0f + P(556.5f); }
  float Row(int y) const { return H() / 2.0f + P(static_cast<float>(y)); }
};

// Wide, nearly square and a portrait window (the width is the smaller side).
const MenuPageScreen kMenuScreens[] = {{{1920, 1080}}, {{1280, 1024}}, {{720, 1280}}};

inline std::string MenuScreenName(const ::testing::TestParamInfo<MenuPageScreen>& info) { return info.param.Name(); }

const RgbaArg kWhiteArg{255, 255, 255, 255};
const RgbaArg kBlackArg{0, 0, 0, 255};
// HUD colour n of the double's table with an alpha.
inline RgbaArg HudColourArg(int n, int alpha) { return {10 * n, 10 * n + 1, 10 * n + 2, alpha}; }

// Menu manager fields by offset.
constexpr std::uint32_t kCurrentPage = 0x15D;
constexpr std::uint32_t kSelectedEntry = 0x54;
constexpr std::uint32_t kMouseShown = 0xB8;
constexpr std::uint32_t kScanNotice = 0x1AEB;
constexpr std::uint32_t kChosenSlot = 0x15F;
constexpr std::uint32_t kRadioStation = 0x52;

class MenuFixture : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    WriteSettings(SwitchesOn({"ENABLE_FRONTEND"}));
    // Each load makes fresh textures, and the double fails the test where a
    // destroyed one is drawn.
    sliderPath_ = folder_ + "Quillon\\menu_slider.txd";
    backgroundPath_ = folder_ + "Quillon\\menu_background.txd";
    AddDictionaryFile(sliderPath_, 3);
    AddDictionaryFile(backgroundPath_, 11);
    // Each sprite draw is followed by the texture the sprite held.
    for (const char* routine : {"SpriteDraw", "SpriteDrawUv", "SpriteDrawAt"}) {
      game().On(routine, [this, routine](RoutineCall& call) {
        const auto texture = Game().Read<std::uint32_t>(call.self());
        ExpectUsableTexture(texture, routine);
        log().Add("Texture(" + TextureName(texture) + ")");
      });
    }
    LoadQuillon();
    StartGame();
    game().SetScreen(screen_.width, screen_.height);
  }

  // The texture's dictionary and number in the latest loads; another (one of
  // an earlier load) by its address.
  std::string TextureName(std::uint32_t texture) const {
    if (texture == 0) return "none";
    for (const auto& dictionary : {std::make_pair("slider", sliderPath_), std::make_pair("background", backgroundPath_)}) {
      const std::vector<std::uint32_t> textures = LatestTextures(dictionary.second);
      for (std::size_t i = 0; i < textures.size(); ++i) {
        if (textures[i] == texture) return std::string(dictionary.first) + " " + std::to_string(i);
      }
    }
    return FormatArg(Hex{texture});
  }

  // One menu frame: the game calls its frame routine on the menu manager.
  std::vector<std::string> DrawMenu() {
    log().Clear();
    RunSetup setup;
    setup.registers.ecx = kMenuManager;
    setup.cleanup = Cleanup::Callee;
    game().CallRoutine(kMenuFrameRoutine, setup);
    return log().all();
  }
  // The list page alone.
  std::vector<std::string> DrawPage() {
    log().Clear();
    game().CallRoutine(static_cast<std::uint32_t>(plugin().Symbol("frontend::MenuPageDraw()")));
    return log().all();
  }


 public:
  template <typename T>
  void SetMenu(std::uint32_t offset, T value) {
    game().Set<T>(kMenuManager + offset, value);
  }
  void ShowPage(int page, int selected = -1) {
    SetMenu<std::uint8_t>(kCurrentPage, static_cast<std::uint8_t>(page));
    SetMenu<std::int32_t>(kSelectedEntry, selected);
  }
  void SetSlotState(int element, std::int32_t state) {
    (&plugin().Global<std::int32_t>("frontend::SaveSlotStatus"))[element] = state;
  }
  // Rewrites entry i of a page of the plug-in's table.
  void SetEntry(int page, int i, int action, const char* key, int type, int y) {
    auto* entry = reinterpret_cast<std::uint8_t*>(plugin().Symbol("frontend::MenuPageTable")) + 226 * page + 10 +
                  18 * i;
    std::memset(entry, 0, 18);
    entry[0] = static_cast<std::uint8_t>(action);
    std::memcpy(entry + 1, key, std::strlen(key) < 7 ? std::strlen(key) : 7);
    entry[9] = static_cast<std::uint8_t>(type);
    const auto row = static_cast<std::int16_t>(y);
    std::memcpy(entry + 14, &row, 2);
  }

 protected:
  MenuPageScreen screen_{{1920, 1080}};
  std::string sliderPath_;
  std::string backgroundPath_;
};

class MenuScreensTest : public MenuFixture, public ::testing::WithParamInterface<MenuPageScreen> {
 protected:
  void SetUp() override {
    screen_ = GetParam();
    MenuFixture::SetUp();
  }
};

// The calls of a log from the first one named `name` on.
inline std::vector<std::string> From(const std::vector<std::string>& calls, const std::string& name) {
  std::size_t i = 0;
  while (i < calls.size() && CallName(calls[i]) != name) ++i;
  return std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(i), calls.end());
}

inline std::vector<std::string> Only(const std::vector<std::string>& calls, std::initializer_list<const char*> names) {
  std::vector<std::string> kept;
  for (const std::string& call : calls) {
    for (const char* name : names) {
      if (CallName(call) == name) {
        kept.push_back(call);
        break;
      }
    }
  }
  return kept;
}

inline void Append(std::vector<std::string>& to, const std::vector<std::string>& calls) {
  to.insert(to.end(), calls.begin(), calls.end());
}

// A fill drawn with vertex alpha on, render state 12 put back to what it was.
inline std::vector<std::string> VertexAlphaFill(const std::vector<std::string>& draw, int previous = 0) {
  std::vector<std::string> calls = {"RenderStateGet(12, _)", Call("RenderStateSet", 12, 1)};
  Append(calls, draw);
  calls.push_back(Call("RenderStateSet", 12, previous));
  return calls;
}

inline std::vector<std::string> Rect(float x1, float y1, float x2, float y2) {
  return {Call("RectInit", x1, y1, x2, y2)};
}

}  // namespace testbed
