// The game's routines, sites and globals of the help text box and the
// mission timers: the message buffers and their compare and copy routines,
// the line count of the printer, the group records, the frontend sound, and
// the timers' records and fade-in counters.
#include "testbed/routines_text.h"

#include <cstring>
#include <map>
#include <vector>

#include "testbed/game_double.h"

namespace testbed {
namespace {

std::map<std::uint32_t, std::uint32_t> g_groupSizes;  // entry address → count

void Zero(std::uint32_t address, std::size_t size) {
  const std::vector<std::uint8_t> zeros(size);
  Game().Write(address, zeros.data(), size);
}

// The bytes of both texts up to `length`, or up to their common terminator.
void CompareMessages(RoutineCall& call) {
  const auto length = static_cast<std::size_t>(call.Arg(2));
  call.Return(std::strncmp(call.ArgPointer<const char>(0), call.ArgPointer<const char>(1), length) == 0 ? 1 : 0);
}

// Copies the text with its terminator, at most `length` bytes; a text that
// long is cut so that the copy ends with a terminator.
void CopyMessage(RoutineCall& call) {
  char* destination = call.ArgPointer<char>(0);
  const char* source = call.ArgPointer<const char>(1);
  const auto length = static_cast<std::size_t>(call.Arg(2));
  if (length == 0) return;
  std::size_t i = 0;
  for (; i + 1 < length && source[i] != '\0'; ++i) destination[i] = source[i];
  destination[i] = '\0';
}

// One line more than the text has line breaks.
void CountLines(RoutineCall& call) {
  const std::string text = call.ArgText(2);
  std::uint32_t lines = 1;
  for (const char* p = text.c_str(); (p = std::strstr(p, "~n~")) != nullptr; p += 3) ++lines;
  call.Return(lines);
}

GameArea area(
    {
        {"MessageCompare", 0x69DBD0, Convention::Plain, "ssi", 'b', CompareMessages},
        {"MessageCopy", 0x69DB70, Convention::Plain, "xsi", 'v', CopyMessage},
        {"TextCountLines", 0x71A5E0, Convention::Plain, "ffs", 'h', CountLines},
        {"GroupRecordCount", 0x5F6AA0, Convention::Method, "x", 'i',
         [](RoutineCall& call) { call.Return(g_groupSizes[call.self()]); }},
        {"AudioFrontendEvent", 0x506EA0, Convention::Method, "xiff", 'v', nullptr},
        // What the game's HUD calls at the patched sites.
        {"GameHelpTextDraw", 0, Convention::Plain, "", 'v', nullptr},
        {"GameMissionTimersDraw", 0, Convention::Plain, "", 'v', nullptr},
    },
    {
        {kMenuTextBoxSite, 0xE8, "DrawFilledRect"},
        {kPrintedTextBoxSite, 0xE8, "DrawFilledRect"},
        {kHelpTextSite, 0xE8, "GameHelpTextDraw"},
        {kMissionTimersSite, 0xE8, "GameMissionTimersDraw"},
    },
    [] {
      GameDouble& game = Game();
      // No message, an idle box, no menu, nothing blocking; 20 ms frames.
      Zero(0xBAA460, kHelpMessageCurrent + kMessageSize - 0xBAA460);
      Zero(kBlockingTextA, kMessageSize);
      Zero(kBlockingTextB, kMessageSize);
      Zero(kScriptMenuActive, 2);
      game.Set<std::uint8_t>(kHelpHideFlag, 0);
      game.Set<std::uint8_t>(kBlockingFlag, 0);
      game.Set<float>(kHelpBoxWidth, 200.0f);
      game.Set<float>(kFrameTimeStep, 1.0f);
      // No clock, no counters, rows not yet shown.
      Zero(0xBA1788, kCounterRecords + 4 * kCounterRecordSize - 0xBA1788);
      Zero(kTimerFlashCounter, kCounterShownFlags + 8 - kTimerFlashCounter);
      game.Set<std::uint8_t>(kTimersOverText, 0);
      g_groupSizes.clear();
    });

}  // namespace

void WriteGameText(std::uint32_t address, const std::string& text) {
  Game().Write(address, text.c_str(), text.size() + 1);
}

void SetGroupSize(int index, std::uint32_t count) {
  g_groupSizes[kGroupRecords + kGroupRecordSize * static_cast<std::uint32_t>(index)] = count;
}

void SetClock(const std::string& captionKey, const std::string& text, bool enabled) {
  WriteGameText(kClockCaption, captionKey);
  WriteGameText(kClockText, text);
  Game().Set<std::uint8_t>(kClockEnabled, enabled ? 1 : 0);
}

void SetCounter(int i, const std::string& captionKey, std::uint16_t kind, const std::string& text,
                std::uint8_t colour, bool enabled) {
  const std::uint32_t record = kCounterRecords + kCounterRecordSize * static_cast<std::uint32_t>(i);
  WriteGameText(record + 0x04, captionKey);
  Game().Set<std::uint16_t>(record + 0x0E, kind);
  WriteGameText(record + 0x10, text);
  Game().Set<std::uint8_t>(record + 0x3A, enabled ? 1 : 0);
  Game().Set<std::uint8_t>(record + 0x3C, colour);
}

}  // namespace testbed
