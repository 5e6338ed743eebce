// The game's menu manager routines that the menu actions call, the display,
// effects and audio settings routines beside them, and the two calls of the
// game's menu action routine, in the double.
#pragma once

#include <cstdint>
#include <vector>

namespace testbed {

// The game's two calls of its menu action routine (a method on the menu
// manager with three stack arguments: direction, go-back flag, accept).
constexpr std::uint32_t kMenuActionChooseSite = 0x57B66F;
constexpr std::uint32_t kMenuActionChangeSite = 0x57B702;
constexpr std::uint32_t kMenuManagerSize = 0x1B78;

// The game's controls manager: the controller configuration that
// ControllerDefaultsRestore rewrites through ECX, about 0x12E4 bytes.
constexpr std::uint32_t kControlsManager = 0xB70198;
constexpr std::uint32_t kControlsConfigurationSize = 0x12E4;

// Menu globals.
constexpr std::uint32_t kStartGameChoice = 0xB72910;
constexpr std::uint32_t kMouseVerticalFlag = 0xBA6745;
constexpr std::uint32_t kMouseOptionFlagMst = 0xC1CC02;
constexpr std::uint32_t kMouseOptionFlagMfl = 0xC1CC03;
constexpr std::uint32_t kControllerModeFlag = 0xB6EC2E;
constexpr std::uint32_t kFxSettings = 0xA9AE00;

// The game's menu input while a control is being redefined: it writes the
// pressed key through the pointer at 0xF0 of the menu manager, failing the
// test when that does not point into the game's data.
void RedefinedKeyPressed(std::int32_t key);

// The effects quality FxQualityGet answers; FxQualitySet stores its
// argument there. 0 after a reset.
void SetFxQuality(std::int32_t quality);
std::int32_t FxQuality();

// What VideoModeListGet and VideoModeCountGet answer (a null list and 0
// after a reset).
void SetVideoModes(std::uint32_t list, std::int32_t count);
// A list of video mode texts in the double's free space: a text for each
// usable mode, null for the others.
std::uint32_t MakeVideoModeList(const std::vector<bool>& usable);

// What MultisampleMaxGet answers (1 after a reset).
void SetMultisampleMax(std::int32_t level);

}  // namespace testbed
