// The game's mission clock and counters and their fade-in state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/binding.h"

namespace host {

// The mission clock: a caption key and the time, already formatted.
struct OnscreenClock {
  std::uint8_t unknown00[0x04];
  char captionKey[10];   // 0x04
  char text[42];         // 0x0E
  std::uint8_t enabled;  // 0x38; 1 = shown
  std::uint8_t unknown39[0x44 - 0x39];
};
static_assert(offsetof(OnscreenClock, captionKey) == 0x04 && offsetof(OnscreenClock, text) == 0x0E &&
                  offsetof(OnscreenClock, enabled) == 0x38 && sizeof(OnscreenClock) == 0x44,
              "the game's clock record");

// A mission counter: a number or a bar with a caption key.
struct OnscreenCounter {
  std::uint8_t unknown00[0x04];
  char captionKey[10];   // 0x04
  std::uint16_t kind;    // 0x0E; 1 = bar, otherwise a number
  char text[42];         // 0x10; the number as text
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
  OnscreenClock clock;                      // 0x00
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
