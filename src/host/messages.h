// The game's messages: the help message the box shows, the message routines,
// and the texts whose showing keeps the help box and the timers off the
// screen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/binding.h"

namespace host {

// The game's message buffers are 400 bytes, terminator included.
constexpr std::size_t kMessageSize = 400;
using MessageText = char[kMessageSize];

// ---- The help message -------------------------------------------------------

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
// Non-zero: the box neither advances nor draws.
inline constexpr Global<std::uint8_t, 0xB5F851> HelpHideFlag{};

// ---- Message routines -------------------------------------------------------

// Non-zero when both texts are equal over `length` bytes.
inline constexpr Cdecl<0x69DBD0, std::uint8_t(const char* a, const char* b, int length)> MessageCompare{};
inline constexpr Cdecl<0x69DB70, void(char* destination, const char* source, int length)> MessageCopy{};
// Writes `text` into `destination` with the six numbers inserted.
inline constexpr Cdecl<0x69DE90, void(const char* text, std::int32_t n1, std::int32_t n2, std::int32_t n3,
                                      std::int32_t n4, std::int32_t n5, std::int32_t n6, char* destination)>
    MessageInsertNumbers{};
// Rewrites a message in place for printing.
inline constexpr Cdecl<0x69E160, void(char* text)> MessagePostProcess{};

// ---- Texts that keep the box and the timers off the screen ------------------

// Only the first byte of each text is read: non-zero means a text is shown.
inline constexpr Global<char, 0xBAACC0> BlockingTextA{};
inline constexpr Global<char, 0xBAAEC0> BlockingTextB{};
inline constexpr Global<std::uint8_t, 0x96C014> BlockingFlag{};
// Non-zero: the timers are drawn even while BlockingTextB is shown.
inline constexpr Global<std::uint8_t, 0xBAA3FA> TimersOverText{};

}  // namespace host
