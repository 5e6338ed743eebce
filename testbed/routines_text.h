// Addresses and helpers of the game's help text box and mission timers in
// the double.
#pragma once

#include <cstdint>
#include <string>

namespace testbed {

// Call sites.
constexpr std::uint32_t kMenuTextBoxSite = 0x573EF4;    // a rectangle fill (rectangle, colour)
constexpr std::uint32_t kPrintedTextBoxSite = 0x71A7EE;  // the fill behind printed text, inside TextPrint
constexpr std::uint32_t kHelpTextSite = 0x58FCFA;        // the game's help box drawing
constexpr std::uint32_t kMissionTimersSite = 0x58FBEE;   // the game's timer drawing

// The help box's state.
constexpr std::uint32_t kHelpMessageCurrent = 0xBAA7A0;
constexpr std::uint32_t kHelpMessageLast = 0xBAA610;
constexpr std::uint32_t kHelpMessageShown = 0xBAA480;
constexpr std::uint32_t kHelpMessageState = 0xBAA474;
constexpr std::uint32_t kHelpMessageTimer = 0xBAA47C;
constexpr std::uint32_t kHelpMessageFadeTimer = 0xBAA478;
constexpr std::uint32_t kHelpMessageDuration = 0xBAA460;
constexpr std::uint32_t kHelpMessagePermanent = 0xBAA464;
constexpr std::uint32_t kHelpMessageQuick = 0xBAA472;
constexpr std::uint32_t kHelpMessageStatId = 0xBAA470;
constexpr std::uint32_t kHelpMessageStatMax = 0xBAA46C;
constexpr std::uint32_t kHelpMessageStatChange = 0xBAA468;
constexpr std::uint32_t kHelpBoxWidth = 0x8D0934;
constexpr std::uint32_t kScriptMenuActive = 0xBA82E0;  // two bytes
constexpr std::uint32_t kHelpHideFlag = 0xB5F851;
constexpr std::uint32_t kFrameTimeStep = 0xB7CB5C;
constexpr std::uint32_t kGroupRecords = 0xC09928;
constexpr std::uint32_t kGroupRecordSize = 0x2D4;
constexpr std::uint32_t kAudioEngine = 0xB6BC90;
constexpr std::uint32_t kMessageSize = 400;

// What keeps the box and the timers off the screen.
constexpr std::uint32_t kBlockingTextA = 0xBAACC0;
constexpr std::uint32_t kBlockingTextB = 0xBAAEC0;
constexpr std::uint32_t kBlockingFlag = 0x96C014;
constexpr std::uint32_t kTimersOverText = 0xBAA3FA;

// The mission timers.
constexpr std::uint32_t kClockCaption = 0xBA178C;
constexpr std::uint32_t kClockText = 0xBA1796;
constexpr std::uint32_t kClockEnabled = 0xBA17C0;
constexpr std::uint32_t kCounterRecords = 0xBA17CC;  // 0x44 bytes each
constexpr std::uint32_t kCounterRecordSize = 0x44;
constexpr std::uint32_t kTimersDisplayed = 0xBA18D8;
constexpr std::uint32_t kTimerFlashCounter = 0xBAA388;     // 16-bit
constexpr std::uint32_t kTimerShownFlag = 0xBAA38A;        // byte
constexpr std::uint32_t kCounterFlashCounters = 0xBAA38C;  // four 16-bit
constexpr std::uint32_t kCounterShownFlags = 0xBAA394;     // four 16-bit

// A zero-terminated text written at a game address.
void WriteGameText(std::uint32_t address, const std::string& text);

// What GroupRecordCount answers on GroupRecords entry `index` (0 unless set).
void SetGroupSize(int index, std::uint32_t count);

// The mission clock and counter i (0..3) as the game fills them.
void SetClock(const std::string& captionKey, const std::string& text, bool enabled = true);
void SetCounter(int i, const std::string& captionKey, std::uint16_t kind, const std::string& text,
                std::uint8_t colour, bool enabled = true);

}  // namespace testbed
