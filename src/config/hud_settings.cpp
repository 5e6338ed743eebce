#include "config/hud_settings.h"

#include <cstring>
#include <string_view>

#include "config/settings_parser.h"
#include "config/stream_extract.h"

namespace config {

const HudSettingsRecord kDefaultHudSettings = {
#define QUILLON_DEFAULT_BOOL(key, value) value,
#define QUILLON_DEFAULT_FLOAT(key, value) value,
#define QUILLON_DEFAULT_PAIR(key, x, y) {x, y},
#define QUILLON_DEFAULT_INT(key, value) value,
    QUILLON_HUD_SETTINGS(QUILLON_DEFAULT_BOOL, QUILLON_DEFAULT_FLOAT, QUILLON_DEFAULT_PAIR,
                         QUILLON_DEFAULT_INT)
#undef QUILLON_DEFAULT_BOOL
#undef QUILLON_DEFAULT_FLOAT
#undef QUILLON_DEFAULT_PAIR
#undef QUILLON_DEFAULT_INT
};

namespace {

enum class Kind : std::uint8_t { Bool, Float, Pair, ReloadKey };

struct Field {
  std::string_view key;
  Kind kind;
  std::uint16_t offset;
};

constexpr Field kFields[] = {
#define QUILLON_KEY_BOOL(key, value) {#key, Kind::Bool, offsetof(HudSettingsRecord, key)},
#define QUILLON_KEY_FLOAT(key, value) {#key, Kind::Float, offsetof(HudSettingsRecord, key)},
#define QUILLON_KEY_PAIR(key, x, y) {#key, Kind::Pair, offsetof(HudSettingsRecord, key)},
#define QUILLON_KEY_INT(key, value) {#key, Kind::ReloadKey, offsetof(HudSettingsRecord, key)},
    QUILLON_HUD_SETTINGS(QUILLON_KEY_BOOL, QUILLON_KEY_FLOAT, QUILLON_KEY_PAIR, QUILLON_KEY_INT)
#undef QUILLON_KEY_BOOL
#undef QUILLON_KEY_FLOAT
#undef QUILLON_KEY_PAIR
#undef QUILLON_KEY_INT
};
constexpr std::size_t kFieldCount = sizeof kFields / sizeof kFields[0];

// Keys are found through an open-addressing table built at compile time.
// The hash reads the length and three bytes only; the one comparison of a
// found slot decides.
constexpr std::uint32_t Hash(std::string_view key) {
  const std::size_t n = key.size();
  if (n < 2) return static_cast<std::uint32_t>(n);
  auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(key[i])); };
  return static_cast<std::uint32_t>(n) * 0x9E3779B1u ^ byte(n - 1) * 0x85EBCA6Bu ^ byte(n - 2) * 0xC2B2AE35u ^
         byte(n / 2) * 0x27D4EB2Fu;
}

constexpr std::size_t kSlotCount = 256;
static_assert(kFieldCount < kSlotCount / 2, "keep the key table sparse");

struct KeyTable {
  std::uint8_t slot[kSlotCount];  // field index + 1; 0 = empty
  std::size_t longestProbe;
};

constexpr std::size_t Slot(std::uint32_t hash) { return (hash >> 24) % kSlotCount; }

constexpr KeyTable BuildKeyTable() {
  KeyTable table{};
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    std::size_t s = Slot(Hash(kFields[i].key));
    std::size_t probe = 1;
    while (table.slot[s] != 0) {
      s = (s + 1) % kSlotCount;
      ++probe;
    }
    table.slot[s] = static_cast<std::uint8_t>(i + 1);
    if (probe > table.longestProbe) table.longestProbe = probe;
  }
  return table;
}

constexpr KeyTable kKeyTable = BuildKeyTable();
static_assert(kKeyTable.longestProbe <= 4, "the key hash spreads the keys");

// The index of the field named `key`, or -1.
int FindField(std::string_view key) {
  for (std::size_t s = Slot(Hash(key)); kKeyTable.slot[s] != 0; s = (s + 1) % kSlotCount) {
    const int index = kKeyTable.slot[s] - 1;
    if (kFields[index].key == key) return index;
  }
  return -1;
}

// A bool value: empty keeps the default; only five words mean false.
bool ReadBool(std::string_view value, bool fallback) {
  if (value.empty()) return fallback;
  return !(value == "0" || value == "false" || value == "FALSE" || value == "no" || value == "NO");
}

void Store(const Field& field, std::string_view value, HudSettingsRecord& out) {
  char* at = reinterpret_cast<char*>(&out) + field.offset;
  StreamReader numbers(value.data(), value.data() + value.size());
  switch (field.kind) {
    case Kind::Bool: {
      bool flag;
      std::memcpy(&flag, at, sizeof flag);
      flag = ReadBool(value, flag);
      std::memcpy(at, &flag, sizeof flag);
      break;
    }
    case Kind::Float: {
      float number;
      if (numbers.Extract(number)) std::memcpy(at, &number, sizeof number);
      break;
    }
    case Kind::Pair: {
      float x, y;
      if (numbers.Extract(x)) {
        std::memcpy(at + offsetof(Pair, x), &x, sizeof x);
        if (numbers.Extract(y)) std::memcpy(at + offsetof(Pair, y), &y, sizeof y);
      }
      break;
    }
    case Kind::ReloadKey: {
      // Off unless the value reads as a true bool; then its leading integer,
      // or -1 (reload on every frame) when it has none.
      std::int32_t key = 0;
      if (ReadBool(value, false) && !numbers.Extract(key)) key = -1;
      std::memcpy(at, &key, sizeof key);
      break;
    }
  }
}

}  // namespace

void ParseHudSettings(const char* data, std::size_t size, HudSettingsRecord& out) {
  out = kDefaultHudSettings;
  bool seen[kFieldCount] = {};
  SettingLines lines(data, size);
  while (lines.Next()) {
    const int index = FindField(lines.key());
    if (index < 0 || seen[index]) continue;  // the first line of a key counts
    seen[index] = true;
    Store(kFields[index], lines.Value(), out);
  }
}

}  // namespace config
