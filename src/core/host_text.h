// The game's state and routines behind its help text box and its mission
// timers, as the restyled box and timer rows use them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/host.h"

namespace host {

// The game's message buffers are 400 bytes, terminator included.
constexpr std::size_t kMessageSize = 400;
using MessageText = char[kMessageSize];

// ---- Help text box ----------------------------------------------------------

// The message the game wants shown; empty: none.
inline constexpr Global<MessageText, 0xBAA7A0> HelpMessageCurrent{};
// The last message the box has seen.
inline constexpr Global<MessageText, 0xBAA610> HelpMessageLast{};
// The text on screen; for a statistic change the sign text.
inline constexpr Global<MessageText, 0xBAA480> HelpMessageShown{};
// 0 idle, 1 showing, 2 fade in, 3 fade out at the end, 4 fade out before the next message.
inline constexpr Global<std::int32_t, 0xBAA474> HelpMessageState{};
inline constexpr Global<std::int32_t, 0xBAA47C> HelpMessageTimer{};      // milliseconds shown
inline constexpr Global<std::int32_t, 0xBAA478> HelpMessageFadeTimer{};  // 0..600
inline constexpr Global<float, 0xBAA460> HelpMessageDuration{};          // seconds
inline constexpr Global<std::uint8_t, 0xBAA464> HelpMessagePermanent{};
inline constexpr Global<std::uint8_t, 0xBAA472> HelpMessageQuick{};
inline constexpr Global<std::uint16_t, 0xBAA470> HelpMessageStatId{};  // 0: plain help text
inline constexpr Global<std::uint16_t, 0xBAA46C> HelpMessageStatMax{};
inline constexpr Global<float, 0xBAA468> HelpMessageStatChange{};
// The box width the game asks for; 200.0 is its default.
inline constexpr Global<float, 0x8D0934> HelpBoxWidth{};
// A script menu is on screen while either byte is non-zero.
inline constexpr Global<std::uint8_t[2], 0xBA82E0> ScriptMenuActive{};
// Non-zero: the box neither advances nor draws.
inline constexpr Global<std::uint8_t, 0xB5F851> HelpHideFlag{};
// Last frame length in 1/50 s.
inline constexpr Global<float, 0xB7CB5C> FrameTimeStep{};

// Non-zero when both texts are equal over `length` bytes.
inline constexpr Cdecl<0x69DBD0, std::uint8_t(const char* a, const char* b, int length)> MessageCompare{};
inline constexpr Cdecl<0x69DB70, void(char* destination, const char* source, int length)> MessageCopy{};
// Lines the text takes at the printer's current settings.
inline constexpr Cdecl<0x71A5E0, std::int16_t(float x, float y, const char* text)> TextCountLines{};

// One entry of the game's character groups, 0x2D4 bytes.
struct GroupRecord {
  std::uint8_t unknown[0x2D4];
};
static_assert(sizeof(GroupRecord) == 0x2D4, "the game's group entry");

inline constexpr Global<GroupRecord, 0xC09928> GroupRecords{};  // the first entry
inline constexpr Method<0x5F6AA0, std::uint32_t(GroupRecord*)> GroupRecordCount{};

struct AudioEngineRecord;
inline constexpr Global<AudioEngineRecord, 0xB6BC90> AudioEngine{};
inline constexpr Method<0x506EA0, void(AudioEngineRecord*, int event, float a, float b)> AudioFrontendEvent{};

// ---- Texts that keep the box and the timers off the screen ------------------

// Only the first byte of each text is read: non-zero means a text is shown.
inline constexpr Global<char, 0xBAACC0> BlockingTextA{};
inline constexpr Global<char, 0xBAAEC0> BlockingTextB{};
inline constexpr Global<std::uint8_t, 0x96C014> BlockingFlag{};
// Non-zero: the timers are drawn even while BlockingTextB is shown.
inline constexpr Global<std::uint8_t, 0xBAA3FA> TimersOverText{};

// ---- Mission timers ---------------------------------------------------------

// The mission clock: a caption key and the time, already formatted.
struct OnscreenClock {
  std::uint8_t unknown00[0x04];
  char captionKey[10];  // 0x04
  char text[42];        // 0x0E
  std::uint8_t enabled;  // 0x38; 1 = shown
  std::uint8_t unknown39[0x44 - 0x39];
};
static_assert(offsetof(OnscreenClock, captionKey) == 0x04 && offsetof(OnscreenClock, text) == 0x0E &&
                  offsetof(OnscreenClock, enabled) == 0x38 && sizeof(OnscreenClock) == 0x44,
              "the game's clock record");

// A mission counter: a number or a bar with a caption key.
struct OnscreenCounter {
  std::uint8_t unknown00[0x04];
  char captionKey[10];  // 0x04
  std::uint16_t kind;   // 0x0E; 1 = bar, otherwise a number
  char text[42];        // 0x10; the number as text
  std::uint8_t enabled;  // 0x3A; 1 = shown
  std::uint8_t unknown3B;
  std::uint8_t colour;  // 0x3C; HUD colour index
  std::uint8_t unknown3D[0x44 - 0x3D];
};
static_assert(offsetof(OnscreenCounter, captionKey) == 0x04 && offsetof(OnscreenCounter, kind) == 0x0E &&
                  offsetof(OnscreenCounter, text) == 0x10 && offsetof(OnscreenCounter, enabled) == 0x3A &&
                  offsetof(OnscreenCounter, colour) == 0x3C && sizeof(OnscreenCounter) == 0x44,
              "the game's counter record");

constexpr int kCounterCount = 4;
constexpr std::uint16_t kCounterBar = 1;

struct OnscreenTimersRecord {
  OnscreenClock clock;                       // 0x00
  OnscreenCounter counters[kCounterCount];  // 0x44
};
static_assert(offsetof(OnscreenTimersRecord, counters) == 0x44, "the game's timers record");

inline constexpr Global<OnscreenTimersRecord, 0xBA1788> OnscreenTimers{};
// 1: the rows are drawn. The byte lies at 0x40 of the last counter's record,
// a byte of it that no counter field uses.
inline constexpr Global<std::uint8_t, 0xBA18D8> TimersDisplayed{};

// Fade-in state of the rows.
inline constexpr Global<std::int16_t, 0xBAA388> TimerFlashCounter{};
inline constexpr Global<std::uint8_t, 0xBAA38A> TimerShownFlag{};
inline constexpr Global<std::int16_t[kCounterCount], 0xBAA38C> CounterFlashCounters{};
inline constexpr Global<std::uint16_t[kCounterCount], 0xBAA394> CounterShownFlags{};

}  // namespace host
