// The game's menu manager routines of the menu actions, the display, effects
// and audio settings routines, and the game's calls of its menu action
// routine.
#include "testbed/routines_menu.h"

#include <string>
#include <vector>

#include "testbed/failure.h"
#include "testbed/game_double.h"
#include "testbed/routines_core.h"

namespace testbed {
namespace {

// The answers the double gives for the settings routines. The handlers in the table and the
// setters further down share them, and the area's reset puts them back, so what a test sets lasts
// until then.
std::int32_t g_fxQuality;
std::uint32_t g_videoModeList;
std::int32_t g_videoModeCount;
std::int32_t g_multisampleMax;

// Keeps the bit pattern of a negative value: -1 goes back as 0xFFFFFFFF, which a caller that
// expects a signed result reads as -1 again.
void Answer(RoutineCall& call, std::int32_t value) { call.Return(static_cast<std::uint32_t>(value)); }

// The game's routine rewrites a whole controller configuration through ECX,
// whatever object that is: on another it overwrites that object's fields.
void ControlsReset(RoutineCall& call) {
  const std::uint32_t object = call.self();
  if (object != kControlsManager) {
    // No return follows this report, so the write below is still tried on the wrong object.
    DOUBLE_FAILURE() << "ControllerDefaultsRestore on " << FormatArg(Hex{object}) << ", not on the controls manager "
                  << FormatArg(Hex{kControlsManager});
  }
  if (object >= 0x8A0000 && object + kControlsConfigurationSize <= kArenaCode) {
    // The defaults written are all zeros. On the controls manager they cover 0xB70198 up to, but
    // not including, 0xB7147C, so the controller mode flag at 0xB6EC2E and the start choice at
    // 0xB72910 keep their values.
    const std::vector<std::uint8_t> defaults(kControlsConfigurationSize, 0);
    Game().Write(object, defaults.data(), defaults.size());
  }
}

// In a method's argument letters the first is the object, and Arg(0) is the one after it:
// FxQualitySet, "xi", finds the quality in Arg(0). GameMenuActionProcess has the address 0 and is
// tied to the game through the two call sites, which refer to it by this name.
GameArea area(
    {
        // Methods on the menu manager.
        {"MenuPageSwitch", 0x573680, Convention::Method, "xc", 'v', nullptr},
        {"MenuSettingsSave", 0x57C660, Convention::Method, "x", 'v', nullptr},
        {"MenuLanguageApply", 0x573260, Convention::Method, "xi", 'v', nullptr},
        {"MenuGameStart", 0x573330, Convention::Method, "x", 'v', nullptr},
        {"MenuRadioStationStep", 0x573A00, Convention::Method, "xc", 'v', nullptr},
        {"MenuDefaultsRestore", 0x573AE0, Convention::Method, "xc", 'v', nullptr},
        {"MenuNewGameChoose", 0x57D520, Convention::Method, "x", 'v', nullptr},
        {"ControllerDefaultsRestore", 0x531F20, Convention::Method, "x", 'v', ControlsReset},
        // The game's own action routine: direction, go-back flag, accept.
        {"GameMenuActionProcess", 0, Convention::Method, "xcxb", 'v', nullptr},
        // Effects quality, on the game's effects settings.
        {"FxQualityGet", 0x49EA50, Convention::Method, "x", 'i',
         [](RoutineCall& call) { Answer(call, g_fxQuality); }},
        {"FxQualitySet", 0x49EA40, Convention::Method, "xi", 'v',
         [](RoutineCall& call) { g_fxQuality = static_cast<std::int32_t>(call.Arg(0)); }},
        // Audio options: methods of the audio engine with one argument.
        {"AudioBasSettingApply", 0x506F90, Convention::Method, "xb", 'v', nullptr},
        {"AudioArtSettingApply", 0x506F80, Convention::Method, "xb", 'v', nullptr},
        // Video modes and anti-aliasing.
        {"VideoModeListGet", 0x745AF0, Convention::Plain, "", 'i',
         [](RoutineCall& call) { call.Return(g_videoModeList); }},
        {"VideoModeCountGet", 0x7F2CC0, Convention::Plain, "", 'i',
         [](RoutineCall& call) { Answer(call, g_videoModeCount); }},
        {"VideoModeSet", 0x745C70, Convention::Plain, "i", 'v', nullptr},
        {"MultisampleMaxGet", 0x7F84E0, Convention::Plain, "", 'i',
         [](RoutineCall& call) { Answer(call, g_multisampleMax); }},
        {"MultisampleSet", 0x7F8A90, Convention::Plain, "i", 'v', nullptr},
    },
    {
        {kMenuActionChooseSite, 0xE8, "GameMenuActionProcess"},
        {kMenuActionChangeSite, 0xE8, "GameMenuActionProcess"},
    },
    [] {
      Game().Set<std::uint8_t>(kStartGameChoice, 0);
      Game().Set<std::uint8_t>(kControllerModeFlag, 0);
      g_fxQuality = 0;
      // The null list goes with a count of zero, so code that walks the list by its count reads no
      // entry.
      g_videoModeList = 0;
      g_videoModeCount = 0;
      g_multisampleMax = 1;
    });

}  // namespace

void RedefinedKeyPressed(std::int32_t key) {
  const auto target = Game().Read<std::uint32_t>(kMenuManager + 0xF0);
  // The size is taken off the upper bound instead of being added to the target, which could wrap
  // in 32 bits near 0xFFFFFFFF. The last target accepted is kArenaCode - 4, where the four bytes
  // of the key end exactly at the bound. A null pointer fails the lower bound.
  if (target < 0x8A0000 || target > kArenaCode - sizeof key) {
    DOUBLE_FAILURE() << "the game's menu input writes the pressed key through the wild pointer "
                  << FormatArg(Hex{target});
    return;
  }
  Game().Set<std::int32_t>(target, key);
}

void SetFxQuality(std::int32_t quality) { g_fxQuality = quality; }
std::int32_t FxQuality() { return g_fxQuality; }

// The two are not checked against each other: the count must not exceed the entries the list
// really has.
void SetVideoModes(std::uint32_t list, std::int32_t count) {
  g_videoModeList = list;
  g_videoModeCount = count;
}

std::uint32_t MakeVideoModeList(const std::vector<bool>& usable) {
  GameDouble& game = Game();
  // Four bytes per entry and no end marker, so the caller passes the number of modes to
  // SetVideoModes along with the list.
  const std::uint32_t list = game.Allocate(4 * usable.size());
  for (std::size_t k = 0; k < usable.size(); ++k) {
    // The number in the text is the mode's index, gaps included: {true, false, true} gives "MODE
    // 0", null, "MODE 2".
    const std::uint32_t text = usable[k] ? game.Text("MODE " + std::to_string(k)) : 0;
    game.Set<std::uint32_t>(list + 4 * static_cast<std::uint32_t>(k), text);
  }
  return list;
}

void SetMultisampleMax(std::int32_t level) { g_multisampleMax = level; }

}  // namespace testbed
