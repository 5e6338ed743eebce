// Fuzz target of the HUD elements: the player panel, the radar, the
// statistics box, the help text box, the mission timers, the progress bars,
// the script menus, the captions and the reload notice, each drawn as the game's HUD code
// reaches it, for a few frames of a game state the input chooses (see
// fuzz_game.h). Fails on any sanitizer report and on any failure of the
// game double.
#include <cstddef>
#include <cstdint>

#include "config/hud_colours.h"
#include "config/settings_file.h"
#include "fuzz_game.h"
#include "host/players.h"
#include "host/portable_calls.h"
#include "host/sprites.h"
#include "hud/captions.h"
#include "hud/help_text_box.h"
#include "hud/mission_timers.h"
#include "hud/player_panel.h"
#include "hud/progress_bars.h"
#include "hud/radar.h"
#include "hud/reload_notice.h"
#include "hud/script_menu.h"
#include "hud/stats_box.h"
#include "testbed/game_double.h"
#include "testbed/routines_captions.h"
#include "testbed/routines_core.h"
#include "testbed/routines_menu.h"
#include "testbed/routines_panel.h"
#include "testbed/routines_stats.h"
#include "testbed/routines_text.h"

namespace {

using testbed::Game;

// Uses the double's address unchanged as a host pointer, widened with zero bits on a 64-bit host.
// Address 0 becomes a null pointer.
template <typename T>
T* At(std::uint32_t address) {
  return reinterpret_cast<T*>(static_cast<std::uintptr_t>(address));
}

// Ties a switch in the settings to the function that installs its element. The member pointer is
// applied to the live settings for each input, so the table itself can stay constant.
struct Feature {
  bool config::HudSettingsRecord::*enabled;
  void (*install)();
};

// Installed in this order, the colours ahead of the elements. Frame calls the drawing functions
// whether or not their entry was enabled, so they also run without their install step.
constexpr Feature kFeatures[] = {
    {&config::HudSettingsRecord::ENABLE_COLORS, config::ReadHudColours},
    {&config::HudSettingsRecord::ENABLE_PLAYER_INFO, hud::PlayerPanelInstall},
    {&config::HudSettingsRecord::ENABLE_RADAR, hud::RadarInstall},
    {&config::HudSettingsRecord::ENABLE_SUBTITLES, hud::SubtitlesInstall},
    {&config::HudSettingsRecord::ENABLE_RADIO_NAMES, hud::RadioNamesInstall},
    {&config::HudSettingsRecord::ENABLE_AREA_NAMES, hud::AreaNamesInstall},
    {&config::HudSettingsRecord::ENABLE_VEHICLE_NAMES, hud::VehicleNamesInstall},
    {&config::HudSettingsRecord::ENABLE_STATS_BOX, hud::StatsBoxInstall},
    {&config::HudSettingsRecord::ENABLE_TEXT_BOX, hud::HelpTextBoxInstall},
    {&config::HudSettingsRecord::ENABLE_TIMERS, hud::MissionTimersInstall},
    {&config::HudSettingsRecord::ENABLE_PROGRESS_BARS, hud::ProgressBarsInstall},
    {&config::HudSettingsRecord::ENABLE_MENU_SYSTEM, hud::ScriptMenuInstall},
};

// The players, their weapons and what the game knows of them.
void PlayersSetUp(fuzz::Session& s, std::uint32_t characters[2]) {
  // Comes before the characters are set, so that the noise cannot overwrite what
  // SetPlayerCharacter stores.
  s.Fill(testbed::kPlayerRecords, 2 * 0x190);
  characters[0] = s.Character();
  // Character itself returns null in one case of ten, so a second player exists in about 27 of 100
  // inputs.
  characters[1] = s.Chance(30) ? s.Character() : 0;
  for (int player = 0; player < 2; ++player) {
    testbed::SetPlayerCharacter(player, characters[player]);
    if (characters[player] == 0) continue;
    const std::uint32_t character = characters[player];
    testbed::SetWeaponSkill(character, s.in.ConsumeIntegral<std::uint8_t>());
    // The weapon in hand: its information, its model, the model's icon.
    const std::uint8_t slot = Game().Read<std::uint8_t>(character + 0x718);
    // Weapon entries are 28 bytes each. The highest slot, 12, starts at 0x5A0 + 336 = 0x6F0 and
    // ends at 0x70C, still inside the 0x800 bytes Character filled. The type read is noise, so it
    // need not be one the game has.
    const auto type = Game().Read<std::int32_t>(character + 0x5A0 + 28 * std::uint32_t{slot});
    const std::uint32_t info = testbed::WeaponInfoRecord(type);
    s.Fill(info, 0x70);
    // Read after the fill, so that the model set up below is the one this weapon's record names.
    const auto model = Game().Read<std::int32_t>(info + 0x0C);
    if (s.Chance(70)) {
      const int poolSlot = s.in.ConsumeIntegralInRange<int>(0, testbed::kTexDictionaryPoolSize - 1);
      testbed::SetModel(model, "weapon", poolSlot);
      // A quarter of the draws free the slot, a quarter empty it, and half put a dictionary there.
      // Half of those dictionaries hold the icon, whose name is the model's name followed by ICON.
      // With the 70 percent above, the icon exists in about 17 of 100 cases.
      switch (s.in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0: testbed::FreePoolSlot(poolSlot); break;
        case 1: testbed::EmptyPoolSlot(poolSlot); break;
        default: {
          const std::uint32_t dictionary = testbed::MakePoolDictionary(poolSlot);
          if (s.in.ConsumeBool()) testbed::AddTexture(dictionary, "weaponICON");
        }
      }
    }
  }
  testbed::SetPlayerVehicle(s.Vehicle());
  testbed::SetRampageActive(s.in.ConsumeBool());
  testbed::SetStatsDisplayRequested(s.in.ConsumeBool());
  for (int modifier : {8, 10}) testbed::SetStatModifier(modifier, fuzz::AnyFloat(s.in));
  // Statistics outside this list are not set here; one that the drawing code newly reads has to be
  // added to be varied.
  for (int statistic : {21, 22, 23, 25, 64, 225, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79}) {
    testbed::SetStat(statistic, fuzz::AnyFloat(s.in));
  }
  // Drawn apart from the group number Character stored, so the size may go to a group other than
  // the player's.
  testbed::SetGroupSize(s.in.ConsumeIntegralInRange<int>(0, 7), s.in.ConsumeIntegral<std::uint32_t>());
}

// The help box, the timers and the script menus as the game's scripts leave them.
void TextElementsSetUp(fuzz::Session& s) {
  // The three messages are drawn independently, so they mostly differ from each other when the
  // help box compares them.
  s.Text(testbed::kHelpMessageCurrent, testbed::kMessageSize);
  s.Text(testbed::kHelpMessageLast, testbed::kMessageSize);
  s.Text(testbed::kHelpMessageShown, testbed::kMessageSize);
  Game().Set<std::int32_t>(testbed::kHelpMessageState, s.Chance(90) ? s.in.ConsumeIntegralInRange<std::int32_t>(0, 4)
                                                                    : s.in.ConsumeIntegral<std::int32_t>());
  Game().Set<std::int32_t>(testbed::kHelpMessageTimer, s.in.ConsumeIntegral<std::int32_t>());
  Game().Set<std::int32_t>(testbed::kHelpMessageFadeTimer, s.in.ConsumeIntegral<std::int32_t>());
  Game().Set<float>(testbed::kHelpMessageDuration, fuzz::AnyFloat(s.in));
  Game().Set<std::uint8_t>(testbed::kHelpMessagePermanent, s.in.ConsumeIntegral<std::uint8_t>());
  Game().Set<std::uint8_t>(testbed::kHelpMessageQuick, s.in.ConsumeIntegral<std::uint8_t>());
  // A plain help text, the group size, or any statistic.
  const std::uint16_t statistics[] = {0, 336, s.in.ConsumeIntegral<std::uint16_t>()};
  // Each entry has one chance in three. The third is taken from the input even when another is
  // chosen.
  Game().Set<std::uint16_t>(testbed::kHelpMessageStatId, statistics[s.in.ConsumeIntegralInRange<int>(0, 2)]);
  Game().Set<std::uint16_t>(testbed::kHelpMessageStatMax, s.in.ConsumeIntegral<std::uint16_t>());
  Game().Set<float>(testbed::kHelpMessageStatChange, fuzz::AnyFloat(s.in));
  Game().Set<float>(testbed::kHelpBoxWidth, s.in.ConsumeBool() ? 200.0f : fuzz::AnyFloat(s.in));
  Game().Set<std::uint16_t>(testbed::kScriptMenuActive, s.in.ConsumeIntegral<std::uint16_t>());
  // This byte and the three below are each 0 in at least 80 of 100 draws, so all four are 0
  // together in about 41 (0.8 to the fourth power).
  Game().Set<std::uint8_t>(testbed::kHelpHideFlag, s.Chance(80) ? 0 : 1);
  Game().Set<std::uint8_t>(testbed::kBlockingTextA, s.Chance(80) ? 0 : s.in.ConsumeIntegral<std::uint8_t>());
  Game().Set<std::uint8_t>(testbed::kBlockingTextB, s.Chance(80) ? 0 : s.in.ConsumeIntegral<std::uint8_t>());
  Game().Set<std::uint8_t>(testbed::kBlockingFlag, s.Chance(80) ? 0 : s.in.ConsumeIntegral<std::uint8_t>());
  Game().Set<float>(testbed::kFrameTimeStep, s.in.ConsumeBool() ? 1.0f : fuzz::AnyFloat(s.in));

  // The clock and the four counters, bytes and texts of the input, mostly
  // shown and mostly of the kinds the game has.
  s.Fill(testbed::kClockCaption - 0x04, 5 * testbed::kCounterRecordSize);
  // The texts go in after the fill, which would otherwise replace them with noise.
  s.Text(testbed::kClockCaption, 10);
  s.Text(testbed::kClockText, 42);
  // Gives `usual` or 0 with equal chance in 80 of 100 calls and otherwise leaves the byte as it
  // was, so that odd flag values from the fill also occur.
  const auto mostly = [&s](std::uint32_t address, std::uint8_t usual) {
    if (s.Chance(80)) Game().Set<std::uint8_t>(address, s.in.ConsumeBool() ? usual : 0);
  };
  mostly(testbed::kClockEnabled, 1);
  mostly(testbed::kTimersDisplayed, 1);
  for (std::uint32_t i = 0; i < 4; ++i) {
    const std::uint32_t record = testbed::kCounterRecords + testbed::kCounterRecordSize * i;
    // The buffers end exactly where the next fields begin: 0x04 + 10 is 0x0E, the 16-bit field set
    // below, and 0x10 + 42 is 0x3A, the flag. A reader that ignores the capacity of an
    // unterminated text therefore runs on into these fields.
    s.Text(record + 0x04, 10);
    s.Text(record + 0x10, 42);
    mostly(record + 0x3A, 1);
    if (s.Chance(80)) Game().Set<std::uint16_t>(record + 0x0E, s.in.ConsumeBool() ? 1 : 0);
  }
  // Covers one stretch of memory up to 8 bytes past the start of the shown flags. It relies on the
  // flags lying above the flash counter, since the unsigned difference would wrap otherwise.
  s.Fill(testbed::kTimerFlashCounter, testbed::kCounterShownFlags + 8 - testbed::kTimerFlashCounter);
  Game().Set<std::uint8_t>(testbed::kTimersOverText, s.in.ConsumeIntegral<std::uint8_t>());

  for (int slot = 0; slot < 2; ++slot) testbed::SetScriptMenuPanel(slot, s.Chance(40) ? s.Record(0x420) : 0);
  Game().Set<std::uint8_t>(testbed::kCurrentWeekDay, s.in.ConsumeIntegral<std::uint8_t>());
}

// The game's text: mostly a terminated one, as the game formats it.
std::uint32_t GameText(fuzz::Session& s, std::size_t longest = 48) {
  const auto capacity = s.in.ConsumeIntegralInRange<std::size_t>(1, longest);
  // One byte longer than Text may write. A text that fills `capacity` is ended by whatever
  // Allocate leaves in that last byte.
  const std::uint32_t text = Game().Allocate(capacity + 1, 1);
  s.Text(text, capacity);
  return text;
}

// Makes one pass over the elements with fresh arguments. The prints share one text, and results
// are not checked: the run looks for failures of the double and sanitizer reports.
void Frame(fuzz::Session& s, const std::uint32_t characters[2]) {
  FuzzedDataProvider& in = s.in;
  const char* text = At<const char>(GameText(s));
  for (int player = 0; player < 2; ++player) {
    // The calls below take a character that exists, so an absent player is skipped.
    if (characters[player] == 0) continue;
    auto* character = At<host::Character>(characters[player]);
    hud::WeaponIconDraw(character, fuzz::AnyFloat(in), fuzz::AnyFloat(in), fuzz::AnyFloat(in));
    hud::AmmoDraw(character);
    hud::HealthBarDraw(player);
    hud::ArmourBarDraw(player);
    hud::BreathBarDraw(player);
  }
  hud::ClockScaleSet(fuzz::AnyFloat(in), fuzz::AnyFloat(in));
  hud::ClockPrint(fuzz::AnyFloat(in), fuzz::AnyFloat(in), text);
  hud::MoneyScaleSet(fuzz::AnyFloat(in), fuzz::AnyFloat(in));
  hud::MoneyPrint(fuzz::AnyFloat(in), fuzz::AnyFloat(in), text);
  if (characters[0] != 0) {
    // The game's loop: EDI holds the star's index.
    host::portable::SetEnteredRegisters({0, 0, 0, 0, 0, in.ConsumeIntegral<std::uint32_t>(), 0});
    // The star's index arrives in a register, not as an argument, so the registers must be set
    // before this call, and this call must come before the print that uses the index. The index
    // may be any 32-bit value.
    hud::WantedStarIndexStore();
    hud::WantedStarPrint(fuzz::AnyFloat(in), fuzz::AnyFloat(in), text);
  }

  const hud::RadarPoint point = {fuzz::AnyFloat(in), fuzz::AnyFloat(in)};
  hud::RadarPoint screen;
  hud::RadarPointToScreen(&screen, &point);
  // The sprite, rectangle and colour are placed in the double's memory at their exact sizes of 4,
  // 16 and 4 bytes, so a read past one of them meets the unreadable bytes behind it.
  auto* sprite = At<host::Sprite>(s.Record(4));
  const auto* rect = At<const host::Rect>(s.Record(16));
  const auto* colour = At<const host::Rgba>(s.Record(4));
  hud::RadarRingDraw(sprite, rect, colour);
  hud::PlaneRingDraw(sprite, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, colour);
  hud::PlaneRadarDraw();
  hud::PlaneRadarLevelDraw();

  hud::StatsBoxDraw();
  hud::HelpTextDraw();
  hud::TextBoxBackgroundDraw(rect, colour);
  hud::MissionTimersDraw();
  hud::ProgressBarDraw(fuzz::AnyFloat(in), fuzz::AnyFloat(in), in.ConsumeIntegral<std::uint16_t>(),
                       in.ConsumeIntegral<std::uint8_t>(), fuzz::AnyFloat(in), in.ConsumeIntegral<std::int8_t>(),
                       in.ConsumeIntegral<std::uint8_t>(), in.ConsumeIntegral<std::uint8_t>(), *colour, *colour);
  // Limited to 0 and 1, the two panel slots that TextElementsSetUp fills or leaves null.
  hud::ScriptMenuDraw(in.ConsumeIntegralInRange<std::uint8_t>(0, 1));

  hud::SubtitlePrint(fuzz::AnyFloat(in), fuzz::AnyFloat(in), text);
  hud::AreaNamePrint(fuzz::AnyFloat(in), fuzz::AnyFloat(in), text);
  hud::VehicleNamePrint(fuzz::AnyFloat(in), fuzz::AnyFloat(in), text);
  hud::RadioNameScaleSet();
  hud::RadioNameAlignSet();
  hud::RadioNamePrint(fuzz::AnyFloat(in), fuzz::AnyFloat(in), text);

  // The notice, on a millisecond counter that mostly moves on a little.
  const std::uint32_t now = Game().Read<std::uint32_t>(testbed::kMillisecondCounter);
  // The sum may wrap: 0xFFFFFFFF plus 1 gives 0, as on a counter that has run over. The other
  // draws can move time backwards.
  const std::uint32_t later =
      s.Chance(80) ? now + in.ConsumeIntegralInRange<std::uint32_t>(0, 3500) : in.ConsumeIntegral<std::uint32_t>();
  // Stored before the notice is drawn so that it sees the new time, and kept as the starting point
  // of the next frame.
  Game().Set<std::uint32_t>(testbed::kMillisecondCounter, later);
  hud::ReloadNoticeDraw();
}

// A reload's notice, of a text longer or shorter than its longest, shown at
// a time the input picks.
void ReloadNoticeSetUp(fuzz::Session& s) {
  // Set before the notice is shown, so that its start is measured from this time and not from an
  // earlier one.
  Game().Set<std::uint32_t>(testbed::kMillisecondCounter, s.in.ConsumeIntegral<std::uint32_t>());
  hud::ReloadNoticeShow(At<const char>(GameText(s, hud::kReloadNoticeLength + 40)));
}

}  // namespace

// Each input gets its own Session, which must come first because it chooses the settings the
// installs depend on. `in` and `s.in` are the same provider, so draws through either continue one
// sequence.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  fuzz::Session s(in);
  for (const Feature& feature : kFeatures) {
    if (config::HudSettings.*feature.enabled) feature.install();
  }
  s.Fill(testbed::kMenuManager, testbed::kMenuManagerSize);
  Game().Set<std::uint8_t>(testbed::kWidescreenActive, in.ConsumeIntegral<std::uint8_t>());
  Game().Set<std::int16_t>(testbed::kHudFlashingItem, in.ConsumeIntegral<std::int16_t>());
  std::uint32_t characters[2];
  // Fills `characters`, which is uninitialised until then and is read by each frame.
  PlayersSetUp(s, characters);
  TextElementsSetUp(s);
  ReloadNoticeSetUp(s);

  for (int frame = in.ConsumeIntegralInRange<int>(1, 3); frame > 0; --frame) {
    Game().Set<std::uint32_t>(testbed::kFrameCounter, in.ConsumeIntegral<std::uint32_t>());
    Frame(s, characters);
    // Half of the frames end with a new current message while the last and shown ones are left
    // alone, so a following frame meets a text that changed under it.
    if (in.ConsumeBool()) s.Text(testbed::kHelpMessageCurrent, testbed::kMessageSize);
    Game().Set<std::uint16_t>(testbed::kScriptMenuActive, in.ConsumeIntegral<std::uint16_t>());
  }
  return 0;
}
