// The reload notice: one line in the top left corner of the HUD after a
// reload key press ("Quillon: settings reloaded"), for 3 seconds of real
// time, fading out over its last 500 ms. Drawn over the HUD, after the
// game's call at 0x53E4FF.
#pragma once

#include <cstdint>

namespace hud {

constexpr std::uint32_t kReloadNoticeMs = 3000;
constexpr std::uint32_t kReloadNoticeFadeMs = 500;
constexpr std::uint32_t kReloadNoticeLength = 159;  // the longest text, without its zero

// Shows `text` (cut to kReloadNoticeLength) from now on, in place of any
// notice shown. Not on a drawing path: it copies the text once.
void ReloadNoticeShow(const char* text);

// Once per frame, after the game's call at 0x53E4FF: the notice, while one
// is shown. Allocates nothing.
void ReloadNoticeDraw();

// Subscribes the drawing to the frame (with the reload poll, at start-up).
void ReloadNoticeInstall();

}  // namespace hud
