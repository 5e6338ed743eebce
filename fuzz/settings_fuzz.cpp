// Fuzz target of the settings file: any bytes are a settings file. Both
// readings get the fuzzer's own buffer, so that a read past its end is seen.
// Checks that
//   - the fast reading (ParseHudSettings) gives the same record, byte for
//     byte, as the plain reading by lines with the stream rules
//     (ParseHudSettingsByLines), on the input and on the input followed by a
//     line feed and a comment line (the fast reading leaves the last lines of
//     a text to the plain one; with the comment after them, it reads them
//     itself);
//   - every bool field holds 0 or 1;
//   - a comment line in front changes nothing, and a key line in front wins.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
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
  config::HudSettingsRecord byLines;
  config::ParseHudSettingsByLines(text, size, byLines);
  Require(std::memcmp(&record, &byLines, sizeof record) == 0);

  // Exactly as large as its text, so that a read past its end is seen too.
  static const char kTrailer[] = "\n# a comment after the text\n";
  const std::size_t paddedSize = size + sizeof kTrailer - 1;
  const std::unique_ptr<char[]> padded(new char[paddedSize]);
  if (size != 0) std::memcpy(padded.get(), text, size);
  std::memcpy(padded.get() + size, kTrailer, sizeof kTrailer - 1);
  config::ParseHudSettings(padded.get(), paddedSize, record);
  Require(std::memcmp(&record, &byLines, sizeof record) == 0);

#define CHECK_BOOL(key, value) Require(IsBool(record.key));
#define IGNORE(...)
  QUILLON_HUD_SETTINGS(CHECK_BOOL, IGNORE, IGNORE, IGNORE)
#undef CHECK_BOOL
#undef IGNORE

  std::string commented = "# comment\n" + std::string(text, size);
  config::HudSettingsRecord again;
  config::ParseHudSettings(commented.data(), commented.size(), again);
  Require(std::memcmp(&record, &again, sizeof record) == 0);

  std::string first = "CLOCK_POSN 7 8\n" + std::string(text, size);
  config::ParseHudSettings(first.data(), first.size(), again);
  Require(again.CLOCK_POSN.x == 7.0f && again.CLOCK_POSN.y == 8.0f);
  return 0;
}
