#include "config/hud_settings.h"

#include <emmintrin.h>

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

// Keys are compared and hashed a word at a time: every key is at least one
// word long, so its first word and its last (which may overlap the one
// before) lie inside it.
constexpr std::size_t kWord = sizeof(std::uint64_t);
constexpr bool AllKeysSpanAWord() {
  for (const Field& field : kFields) {
    if (field.key.size() < kWord) return false;
  }
  return true;
}
static_assert(AllKeysSpanAWord(), "keys are compared a word at a time");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the first byte of a word is its lowest");

inline std::uint64_t LoadWord(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// LoadWord for building the table at compile time.
constexpr std::uint64_t WordOf(std::string_view key, std::size_t at) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < kWord; ++i) word |= std::uint64_t{static_cast<unsigned char>(key[at + i])} << (8 * i);
  return word;
}

// Keys are found through an open-addressing table built at compile time,
// hashed by their first and last words; the comparison of a found slot
// decides.
constexpr std::size_t kSlotCount = 256;
static_assert(kFieldCount < kSlotCount / 2, "keep the key table sparse");

constexpr std::size_t Slot(std::uint64_t first, std::uint64_t last) {
  return static_cast<std::size_t>(((first ^ last * 3) * 0x165667B19E3779F9u) >> 56);
}

struct KeyTable {
  std::uint8_t slot[kSlotCount];  // field index + 1; 0 = empty
  std::size_t longestProbe;
};

constexpr KeyTable BuildKeyTable() {
  KeyTable table{};
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    const std::string_view key = kFields[i].key;
    std::size_t s = Slot(WordOf(key, 0), WordOf(key, key.size() - kWord));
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

// The index of the field named [key, key + n), or -1.
inline int FindField(const char* key, std::size_t n) {
  if (n < kWord) return -1;
  const std::uint64_t first = LoadWord(key);
  const std::uint64_t last = LoadWord(key + n - kWord);
  for (std::size_t s = Slot(first, last); kKeyTable.slot[s] != 0; s = (s + 1) % kSlotCount) {
    const int index = kKeyTable.slot[s] - 1;
    const std::string_view name = kFields[index].key;
    if (name.size() != n || LoadWord(name.data()) != first || LoadWord(name.data() + n - kWord) != last) continue;
    std::size_t i = kWord;
    while (i + kWord < n && LoadWord(key + i) == LoadWord(name.data() + i)) i += kWord;
    if (i + kWord >= n) return index;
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

// Applies the key lines of [data, data + size) to `out` with the plain line
// syntax and the stream rules, the first line of each key that is not `seen`
// yet counting.
void ApplyLines(const char* data, std::size_t size, HudSettingsRecord& out, bool* seen) {
  SettingLines lines(data, size);
  while (lines.Next()) {
    const std::string_view key = lines.key();
    const int index = FindField(key.data(), key.size());
    if (index < 0 || seen[index]) continue;  // the first line of a key counts
    seen[index] = true;
    Store(kFields[index], lines.Value(), out);
  }
}

// ---- The fast path --------------------------------------------------------------
//
// Every line whose line feed has a block of sixteen bytes of text after it
// is read here, straight from the bytes: a scan stops at that line feed at
// the latest, and a word or block read at or before it stays inside the
// text, so no scan needs a bounds check. It takes the common forms only (a
// switch of one character, numbers of at most nine digits without an
// exponent, blanks between them); any other line is handed whole to
// ApplyLines, and so is the text after the last line feed. Each line is read
// on its own in both, so the record is the same byte for byte.

constexpr std::size_t kBlock = sizeof(__m128i);

// The byte after the line feed that ends the line holding p, found sixteen
// bytes at a time.
inline const char* NextLine(const char* p) {
  const __m128i feeds = _mm_set1_epi8('\n');
  for (;; p += kBlock) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, feeds)));
    if (found != 0) return p + __builtin_ctz(found) + 1;
  }
}

// The key-ending byte of the key at p, found a block at a time. Every byte
// that ends a key is below '>' (0x3E), while keys are mostly capital
// letters, digits and '_'; as signed bytes, those below '>' and those above
// 0x7F are the ones less than '>'.
inline const char* KeyEnd(const char* p) {
  const __m128i limit = _mm_set1_epi8('>');
  for (;;) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    unsigned marks = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(block, limit)));
    for (; marks != 0; marks &= marks - 1) {
      const char* const candidate = p + __builtin_ctz(marks);
      if ((ClassOf(*candidate) & kEndsKey) != 0) return candidate;
    }
    p += kBlock;
  }
}

// A number of the form [sign] digits [. digits], at least one and at most
// nine digits, their value at most 2^24; nullptr for any other text. This is
// the stream's own fast case, computed the same way: the one rounding of the
// division gives the correctly rounded float.
inline const char* ReadNumber(const char* p, float& out) {
  const bool negative = *p == '-';
  if (negative || *p == '+') ++p;
  const char* const begin = p;
  std::uint32_t mantissa = 0;
  for (unsigned d; (d = static_cast<unsigned char>(*p) - unsigned{'0'}) < 10; ++p) mantissa = mantissa * 10 + d;
  std::ptrdiff_t digits = p - begin;
  std::ptrdiff_t fracDigits = 0;
  if (*p == '.') {
    const char* const fraction = ++p;
    for (unsigned d; (d = static_cast<unsigned char>(*p) - unsigned{'0'}) < 10; ++p) mantissa = mantissa * 10 + d;
    fracDigits = p - fraction;
    digits += fracDigits;
  }
  if (digits == 0 || digits > 9 || mantissa > (std::uint32_t{1} << 24)) return nullptr;
  constexpr float kPowersOfTen[10] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f};
  const float value = static_cast<float>(static_cast<std::int32_t>(mantissa)) / kPowersOfTen[fracDigits];
  out = negative ? -value : value;
  return p;
}

// What may follow a number for the stream to stop right there, as it does at
// the value's end: a blank, a comment or the line feed (not an exponent
// mark, a carriage return or any other byte).
inline bool EndsNumber(char c) { return (ClassOf(c) & (kBlank | kEndsValue)) != 0; }

// Past the rest of the line from p, which is no line feed or the line feed.
inline const char* PastLine(const char* p) { return *p == '\n' ? p + 1 : NextLine(p); }

// Reads the value at p (past the separators) of `field` in the common forms;
// the start of the next line, or nullptr when the line must take the plain
// way.
inline const char* ReadValue(const Field& field, const char* p, HudSettingsRecord& out) {
  char* const at = reinterpret_cast<char*>(&out) + field.offset;
  switch (field.kind) {
    case Kind::Bool: {
      // One character, then the line feed or a comment: only "0" is false.
      const char c = p[0];
      if (ClassOf(c) != 0 || c == '\r' || (ClassOf(p[1]) & kEndsValue) == 0) return nullptr;
      const bool flag = c != '0';
      std::memcpy(at, &flag, sizeof flag);
      return PastLine(p + 1);
    }
    case Kind::Float: {
      float number;
      const char* q = ReadNumber(p, number);
      if (q == nullptr || !EndsNumber(*q)) return nullptr;
      std::memcpy(at, &number, sizeof number);
      return PastLine(q);
    }
    case Kind::Pair: {
      float x, y;
      const char* q = ReadNumber(p, x);
      if (q == nullptr || !EndsNumber(*q)) return nullptr;
      while ((ClassOf(*q) & kBlank) != 0) ++q;
      if ((ClassOf(*q) & kEndsValue) != 0) {  // x alone
        std::memcpy(at + offsetof(Pair, x), &x, sizeof x);
        return PastLine(q);
      }
      q = ReadNumber(q, y);
      if (q == nullptr || !EndsNumber(*q)) return nullptr;
      std::memcpy(at + offsetof(Pair, x), &x, sizeof x);
      std::memcpy(at + offsetof(Pair, y), &y, sizeof y);
      return PastLine(q);
    }
    case Kind::ReloadKey:
      return nullptr;  // one line of the file: the plain way reads it
  }
  return nullptr;
}

}  // namespace

void ParseHudSettingsByLines(const char* data, std::size_t size, HudSettingsRecord& out) {
  out = kDefaultHudSettings;
  bool seen[kFieldCount] = {};
  ApplyLines(data, size, out, seen);
}

void ParseHudSettings(const char* data, std::size_t size, HudSettingsRecord& out) {
  out = kDefaultHudSettings;
  bool seen[kFieldCount] = {};
  const char* const end = data + size;
  // Just past the last line feed with a block of text after it, or data.
  const char* fastEnd = size >= kBlock ? end - kBlock + 1 : data;
  while (fastEnd != data && fastEnd[-1] != '\n') --fastEnd;

  const char* p = data;
  while (p != fastEnd) {
    const char* const line = p;
    while ((ClassOf(*p) & kSeparator) != 0) ++p;
    if (const std::uint8_t first = ClassOf(*p); first != 0) {
      p = (first & kFeed) != 0 ? p + 1 : NextLine(p);  // an empty line or a comment
      continue;
    }
    const char* const key = p;
    p = KeyEnd(p);
    // A key that ends at a blank or '=' is whole; one that ends at a comment
    // or the line feed (without a value, perhaps after a carriage return)
    // takes the plain way.
    if ((ClassOf(*p) & kSeparator) != 0) {
      const int index = FindField(key, static_cast<std::size_t>(p - key));
      if (index < 0 || seen[index]) {
        p = NextLine(p);
        continue;
      }
      while ((ClassOf(*p) & kSeparator) != 0) ++p;
      const char* const next = ReadValue(kFields[index], p, out);
      if (next != nullptr) {
        seen[index] = true;
        p = next;
        continue;
      }
    }
    p = NextLine(line);
    ApplyLines(line, static_cast<std::size_t>(p - line), out, seen);
  }
  ApplyLines(fastEnd, static_cast<std::size_t>(end - fastEnd), out, seen);
}

}  // namespace config
