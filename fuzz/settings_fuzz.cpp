// Fuzz target of the settings file: any bytes are a settings file. Checks
// that parsing never fails and that the record obeys the file's rules.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "config/hud_settings.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

bool IsBool(const bool& field) {
  std::uint8_t byte;
  std::memcpy(&byte, &field, 1);
  return byte <= 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  config::HudSettingsRecord record;
  config::ParseHudSettings(text, size, record);

  // Every bool field holds 0 or 1.
#define CHECK_BOOL(key, value) Require(IsBool(record.key));
#define IGNORE(...)
  QUILLON_HUD_SETTINGS(CHECK_BOOL, IGNORE, IGNORE, IGNORE)
#undef CHECK_BOOL
#undef IGNORE

  // A comment line in front changes nothing; a key line in front wins.
  std::string commented = "# comment\n" + std::string(text, size);
  config::HudSettingsRecord again;
  config::ParseHudSettings(commented.data(), commented.size(), again);
  Require(std::memcmp(&record, &again, sizeof record) == 0);

  std::string first = "CLOCK_POSN 7 8\n" + std::string(text, size);
  config::ParseHudSettings(first.data(), first.size(), again);
  Require(again.CLOCK_POSN.x == 7.0f && again.CLOCK_POSN.y == 8.0f);
  return 0;
}
