/*
 * Turns one fuzzer input into the whole state a run of the drawing code meets: a reset game
 * double, a loaded plug-in with its settings, and records in the double's memory. One data
 * provider feeds all of it, so the order of the consuming calls decides what a given input means.
 * Bulk bytes come from a generator seeded by the input, which lets a short input fill large
 * records. Records are handed on as 32-bit addresses, with 0 for null. The double, the settings
 * and the generator's state are shared by all sessions, so one must end before the next begins.
 */
#include "fuzz_game.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "config/hud_settings.h"
#include "config/settings_file.h"
#include "host/hud_colours.h"
#include "testbed/game_double.h"
#include "testbed/routines_core.h"
#include "textures/texture_dictionary.h"

namespace fuzz {
namespace {

using testbed::Game;

// Noise for the bytes the input does not choose itself, seeded by the input.
std::uint32_t g_noise = 0;

// One xorshift step. A state of zero would stay zero for good, hence the `| 1u` where the
// constructor seeds it. From state 1 the three steps give 0x2001, 0x2001 and 0x42021.
std::uint32_t Noise() {
  g_noise ^= g_noise << 13;
  g_noise ^= g_noise >> 17;
  g_noise ^= g_noise << 5;
  return g_noise;
}

// Keeps the bits instead of converting the number: 0x3F800000 becomes 1.0f. A pointer cast would
// break the aliasing rules.
float FromBits(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

// Picks one of ten kinds first, so that rare values such as NaN turn up often. An exhausted input
// gives case 0 with zero bits, which is 0.0f.
float AnyFloat(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 9)) {
    case 0: return FromBits(in.ConsumeIntegral<std::uint32_t>());
    case 1: return std::numeric_limits<float>::quiet_NaN();
    case 2: return std::numeric_limits<float>::infinity();
    case 3: return -std::numeric_limits<float>::infinity();
    case 4: return (in.ConsumeBool() ? 1.0f : -1.0f) * in.ConsumeFloatingPointInRange<float>(1e9f, 3.4e38f);
    case 5: return in.ConsumeFloatingPointInRange<float>(-1.0f, 1.0f);
    case 6: return in.ConsumeFloatingPointInRange<float>(-3000.0f, 0.0f);
    case 7: return in.ConsumeFloatingPointInRange<float>(0.0f, 3000.0f);
    case 8: return in.ConsumeBool() ? 0.0f : -0.0f;
    // A zero exponent with a nonzero mantissa, from about 1.4e-45 up to just under 1.18e-38.
    default: return FromBits(in.ConsumeIntegralInRange<std::uint32_t>(1, 0x007FFFFF));  // denormal
  }
}

// An exhausted input makes the bool false, so the result is then AnyFloat's 0.0f and not `usual`.
float SettingFloat(FuzzedDataProvider& in, float usual) { return in.ConsumeBool() ? usual : AnyFloat(in); }

Session::Session(FuzzedDataProvider& input) : in(input) {
  g_noise = in.ConsumeIntegral<std::uint32_t>() | 1u;
  testbed::SystemStandIns::Get().Reset();
  testbed::SystemStandIns::Get().record = false;
  testbed::SystemStandIns::Get().performanceCounter = in.ConsumeIntegral<std::int64_t>();
  testbed::SystemStandIns::Get().cursor = {in.ConsumeIntegral<std::int32_t>(), in.ConsumeIntegral<std::int32_t>()};
  testbed::SystemStandIns::Get().failCursorPos = in.ConsumeBool();
  Game().Reset();
  Game().SetLogging(false);
  Game().SetAllocationGap(16);

  // Mostly screens of a game, sometimes any size.
  std::int32_t width = in.ConsumeIntegralInRange<std::int32_t>(320, 7680);
  std::int32_t height = in.ConsumeIntegralInRange<std::int32_t>(200, 4320);
  // Replaces both sizes with any 32-bit value, zero and negative ones included.
  if (Chance(10)) {
    width = in.ConsumeIntegral<std::int32_t>();
    height = in.ConsumeIntegral<std::int32_t>();
  }
  Game().SetScreen(width, height);
  Fill(testbed::kHudColours, 4 * host::kHudColourCount);

  plugin_ = new testbed::Plugin(std::string(kPluginFolder) + "Quillon.asi");

  // Every setting, as any settings file or reload could leave it.
  auto* settings = reinterpret_cast<unsigned char*>(&config::HudSettings);
  // Both records are walked as bytes through the field table, so a field added to the table is
  // covered without a change here. This follows the loading of the plug-in, so the values written
  // here are the ones that stand.
  const auto* defaults = reinterpret_cast<const unsigned char*>(&config::kDefaultHudSettings);
  for (const config::SettingField& field : config::kHudSettingFields) {
    unsigned char* at = settings + field.offset;
    const unsigned char* usual = defaults + field.offset;
    float values[2];
    switch (field.kind) {
      // Stores just 0 or 1, because reading a bool that holds another byte is undefined.
      case config::SettingKind::Bool: *at = in.ConsumeBool() ? 1 : 0; break;
      case config::SettingKind::Float:
        std::memcpy(values, usual, sizeof(float));
        values[0] = SettingFloat(in, values[0]);
        std::memcpy(at, values, sizeof(float));
        break;
      case config::SettingKind::Pair:
        std::memcpy(values, usual, sizeof values);
        values[0] = SettingFloat(in, values[0]);
        values[1] = SettingFloat(in, values[1]);
        std::memcpy(at, values, sizeof values);
        break;
      case config::SettingKind::ReloadKey: {
        const std::int32_t key = in.ConsumeIntegral<std::int32_t>();
        std::memcpy(at, &key, sizeof key);
        break;
      }
    }
  }
  textures::RegisterTextureDictionaries();
}

Session::~Session() { delete plugin_; }

// The static buffer saves an allocation per call; no old bytes survive, since the loop rewrites
// the full size. The pokes may be unaligned or overlap. The size check also keeps `size - 4` from
// wrapping, and a size of 4 leaves offset 0 as the one choice.
void Session::Fill(std::uint32_t address, std::size_t size) {
  static std::vector<std::uint8_t> bytes;
  bytes.resize(size);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(Noise());
  // A few fields the input sets itself.
  for (int pokes = in.ConsumeIntegralInRange<int>(0, 6); pokes > 0 && size >= 4; --pokes) {
    const auto offset = in.ConsumeIntegralInRange<std::size_t>(0, size - 4);
    const std::uint32_t value = in.ConsumeIntegral<std::uint32_t>();
    std::memcpy(bytes.data() + offset, &value, sizeof value);
  }
  Game().Write(address, bytes.data(), size);
}

std::uint32_t Session::Record(std::size_t size) {
  const std::uint32_t record = Game().Allocate(size);
  Fill(record, size);
  return record;
}

// Takes at most 24 characters from the input and pads with printable noise, 0x20 to 0x7E. With
// capacity 42 and length 30 that is 24 input bytes, 6 of noise and 12 zeros. The input's bytes may
// hold a zero, which ends the text early.
void Session::Text(std::uint32_t address, std::size_t capacity) {
  if (capacity == 0) return;
  std::vector<char> text(capacity, '\0');
  const auto length = in.ConsumeIntegralInRange<std::size_t>(0, capacity);  // capacity: no terminator
  const std::string chosen = in.ConsumeBytesAsString(std::min<std::size_t>(length, 24));
  for (std::size_t i = 0; i < length; ++i) {
    text[i] = i < chosen.size() ? chosen[i] : static_cast<char>(0x20 + Noise() % 0x5F);
  }
  Game().Write(address, text.data(), capacity);
}

std::uint32_t Session::TextOrNull() {
  if (Chance(10)) return 0;
  const auto capacity = in.ConsumeIntegralInRange<std::size_t>(1, 64);
  const std::uint32_t address = Game().Allocate(capacity, 1);
  Text(address, capacity);
  return address;
}

std::uint32_t Session::Matrix() { return Chance(30) ? 0 : Record(0x40); }

std::uint32_t Session::Character() {
  if (Chance(10)) return 0;
  const std::uint32_t character = testbed::MakeCharacter();
  // Both pointers are read before the fills below overwrite the fields that hold them, and are put
  // back afterwards.
  const auto playerData = Game().Read<std::uint32_t>(character + 0x480);
  const auto wanted = Game().Read<std::uint32_t>(playerData);
  Fill(character, 0x800);
  Fill(playerData, 0x100);
  Fill(wanted, 0x40);
  // What the game keeps as it is: the player data and the wanted record, the
  // current weapon slot one of the thirteen, the group one of the eight.
  Game().Set<std::uint32_t>(character + 0x480, playerData);
  Game().Set<std::uint32_t>(playerData, wanted);
  Game().Set<std::uint32_t>(character + 0x14, Matrix());
  Game().Set<std::uint8_t>(character + 0x718, in.ConsumeIntegralInRange<std::uint8_t>(0, 12));
  Game().Set<std::int32_t>(playerData + 0x38, in.ConsumeIntegralInRange<std::int32_t>(-1, 7));
  return character;
}

std::uint32_t Session::Vehicle() {
  if (Chance(50)) return 0;
  const std::uint32_t vehicle = testbed::MakeVehicle();
  Fill(vehicle, 0x600);
  // Has to follow the fill, which would otherwise leave noise where the matrix pointer belongs.
  Game().Set<std::uint32_t>(vehicle + 0x14, Matrix());
  return vehicle;
}

void Session::MayEndProcess(const std::function<void()>& code) { testbed::RunEndingProcess(code); }

void Session::BetweenFrames() {
  // Any value, so time may also run backwards. It is set before the release sites run, so they see
  // the new time. Each release has one chance in four.
  Game().Set<std::uint32_t>(testbed::kMillisecondCounter, in.ConsumeIntegral<std::uint32_t>());
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: Game().RunSite(testbed::kReleaseAllSite); break;
    case 1: Game().RunSite(testbed::kReleaseIdleSite); break;
    default: break;
  }
}

}  // namespace fuzz
