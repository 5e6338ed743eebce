#include "config/hud_settings.h"

#include <emmintrin.h>

#include <array>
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

using Kind = SettingKind;
using Field = SettingField;
constexpr const auto& kFields = kHudSettingFields;
constexpr std::size_t kFieldCount = kHudSettingCount;

// ---- Finding a key -----------------------------------------------------------
//
// A key is hashed from its length and three 32-bit words that lie inside it
// (every key is at least eight bytes long: its first two words and its last,
// which may overlap them) into a table built at compile time, with a
// multiplier chosen there so that every key has a slot of its own; the name
// of the slot found is then compared with the text sixteen bytes at a time.

constexpr std::size_t kBlock = sizeof(__m128i);
constexpr std::size_t kShortestKey = 8;
// Every key with a blank after it fits into three blocks.
constexpr std::size_t kKeyRoom = 3 * kBlock;

constexpr bool AllKeysFit() {
  for (const Field& field : kFields) {
    if (field.key.size() < kShortestKey || field.key.size() >= kKeyRoom) return false;
  }
  return true;
}
static_assert(AllKeysFit(),
              "keys are hashed by their words and compared, with a blank after them, in at most three blocks");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the first byte of a word is its lowest");

inline std::uint32_t LoadWord(const char* p) {
  std::uint32_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// LoadWord for building the table at compile time.
constexpr std::uint32_t WordOf(std::string_view key, std::size_t at) {
  std::uint32_t word = 0;
  for (std::size_t i = 0; i < sizeof word; ++i) word |= std::uint32_t{static_cast<unsigned char>(key[at + i])} << (8 * i);
  return word;
}

constexpr std::uint32_t Mix(std::uint32_t first, std::uint32_t second, std::uint32_t last, std::size_t n) {
  return (first ^ second) + last * 9 + static_cast<std::uint32_t>(n);
}

constexpr unsigned kSlotBits = 10;
constexpr std::size_t kSlotCount = std::size_t{1} << kSlotBits;
static_assert(kFieldCount < 255, "slots hold a field index + 1 in a byte");

constexpr std::size_t SlotOf(std::uint32_t mixed, std::uint32_t multiplier) {
  return (mixed * multiplier) >> (32 - kSlotBits);
}

struct KeyTable {
  std::uint32_t multiplier;
  std::uint8_t slot[kSlotCount];  // field index + 1; 0 = empty
  std::size_t longestProbe;
};

// Open addressing: a key whose slot is taken goes into the next free one.
constexpr KeyTable BuildKeyTable(std::uint32_t multiplier) {
  KeyTable table{multiplier, {}, 0};
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    const std::string_view key = kFields[i].key;
    std::size_t s = SlotOf(Mix(WordOf(key, 0), WordOf(key, 4), WordOf(key, key.size() - 4), key.size()), multiplier);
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

// The first odd multiplier of a series that gives every key a slot of its
// own (a few dozen tries for a hundred keys), or else the best of them.
constexpr KeyTable ChooseKeyTable() {
  KeyTable best = BuildKeyTable(0x9E3779B1u);
  for (std::uint32_t i = 1; i < 1000 && best.longestProbe > 1; ++i) {
    const KeyTable table = BuildKeyTable(0x9E3779B1u + i * 0x20002u);
    if (table.longestProbe < best.longestProbe) best = table;
  }
  return best;
}

constexpr KeyTable kKeyTable = ChooseKeyTable();
static_assert(kKeyTable.longestProbe <= 2, "the key hash spreads the keys");

// Each key in a record of its own: its text, a blank after it and zeros;
// the masks of the key and the blank in the compare masks of its blocks;
// and what the fast path needs of its field.
struct KeyMask {
  std::uint32_t firstBlocks;  // a bit for each byte in the first two blocks
  std::uint16_t lastBlock;    // the same for the third block
};
// How the fast path reads a line of the key: by the field's kind, after a
// look at the third block where the key and its blank reach into it (Long).
enum class Reader : std::uint8_t { Bool, Float, Pair, ReloadKey, LongBool, LongFloat, LongPair, LongReloadKey };
constexpr std::uint8_t kLong = 4;

struct alignas(4 * kBlock) KeyEntry {
  char text[kKeyRoom];
  KeyMask keyAndBlank;
  std::uint8_t length;
  std::uint8_t field;
  std::uint16_t offset;
  Kind kind;
  Reader reader;
};

// The masks of the first n bytes (n < kKeyRoom).
constexpr KeyMask MaskOf(std::size_t n) {
  const std::uint32_t first = n >= 2 * kBlock ? ~std::uint32_t{0} : (std::uint32_t{1} << n) - 1;
  const auto last = static_cast<std::uint16_t>(n > 2 * kBlock ? (1u << (n - 2 * kBlock)) - 1 : 0);
  return {first, last};
}

// In the record's order; after the last key one that no line of the fast
// path starts with (such a line never starts with '#').
constexpr auto kKeyEntries = [] {
  std::array<KeyEntry, kFieldCount + 1> entries{};
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    const std::string_view key = kFields[i].key;
    for (std::size_t j = 0; j < key.size(); ++j) entries[i].text[j] = key[j];
    entries[i].text[key.size()] = ' ';
    entries[i].keyAndBlank = MaskOf(key.size() + 1);
    entries[i].length = static_cast<std::uint8_t>(key.size());
    entries[i].field = static_cast<std::uint8_t>(i);
    entries[i].offset = kFields[i].offset;
    entries[i].kind = kFields[i].kind;
    entries[i].reader = static_cast<Reader>(static_cast<std::uint8_t>(kFields[i].kind) +
                                            (key.size() + 1 > 2 * kBlock ? kLong : 0));
  }
  entries[kFieldCount].text[0] = '#';
  entries[kFieldCount].keyAndBlank = MaskOf(1);
  entries[kFieldCount].field = static_cast<std::uint8_t>(kFieldCount);
  return entries;
}();

// A bit for each of the sixteen bytes at `text` that equals its byte in the
// sixteen at `name`, whose address is a multiple of sixteen. On x86 the three
// instructions are written out, so that the code around them holds no vector
// value of the compiler's own: with one, GCC on i686 keeps a frame pointer
// (for the stack realignment that spilling it would need), and the loop of
// the common lines lacks that register.
inline unsigned SameBytes(const char* text, const char* name) {
#if defined(__i386__) || defined(__x86_64__)
  unsigned same;
  asm("movdqu %1, %%xmm0\n\t"
      "pcmpeqb %2, %%xmm0\n\t"
      "pmovmskb %%xmm0, %0"
      : "=r"(same)
      : "m"(*reinterpret_cast<const char(*)[kBlock]>(text)), "m"(*reinterpret_cast<const char(*)[kBlock]>(name))
      : "xmm0");
  return same;
#else
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(text)), _mm_load_si128(reinterpret_cast<const __m128i*>(name)))));
#endif
}

// Whether the text at `text` has the bytes of the entry's text that `mask`
// marks: in the first two blocks, in the third.
inline bool SameFirstBlocks(const char* text, const KeyEntry& entry, std::uint32_t mask) {
  return ((SameBytes(text, entry.text) | SameBytes(text + kBlock, entry.text + kBlock) << kBlock) & mask) == mask;
}
inline bool SameLastBlock(const char* text, const KeyEntry& entry, unsigned mask) {
  return (SameBytes(text + 2 * kBlock, entry.text + 2 * kBlock) & mask) == mask;
}

// Whether the text at `text` starts with the bytes of the entry's text that
// `mask` marks; reads the kKeyRoom bytes at text.
inline bool StartsWith(const char* text, const KeyEntry& entry, const KeyMask& mask) {
  return SameFirstBlocks(text, entry, mask.firstBlocks) &&
         (mask.lastBlock == 0 || SameLastBlock(text, entry, mask.lastBlock));
}

// The entry of the key named by the n bytes at key, or null; reads the
// kKeyRoom bytes at key.
inline const KeyEntry* FindKey(const char* key, std::size_t n) {
  if (n < kShortestKey || n >= kKeyRoom) return nullptr;
  const KeyMask mask = MaskOf(n);
  const std::uint32_t mixed = Mix(LoadWord(key), LoadWord(key + 4), LoadWord(key + n - 4), n);
  for (std::size_t s = SlotOf(mixed, kKeyTable.multiplier); kKeyTable.slot[s] != 0; s = (s + 1) % kSlotCount) {
    const KeyEntry& entry = kKeyEntries[kKeyTable.slot[s] - 1u];
    if (entry.length == n && StartsWith(key, entry, mask)) return &entry;
  }
  return nullptr;
}

// The same for a key anywhere in memory, through a padded copy.
int FindField(const char* key, std::size_t n) {
  if (n < kShortestKey || n >= kKeyRoom) return -1;
  alignas(kBlock) char copy[kKeyRoom] = {};
  std::memcpy(copy, key, n);
  const KeyEntry* const entry = FindKey(copy, n);
  return entry != nullptr ? entry->field : -1;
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
// Every line whose line feed has kSlack bytes of text after it is read here,
// straight from the bytes: a scan stops at that line feed at the latest, and
// a read of up to kSlack bytes that starts at or before it stays inside the
// text, so no scan needs a bounds check. The lines at the end of the text
// are read the same way from a copy with room after it. The fast path takes
// the common forms only (a switch of one character, numbers of at most seven
// digits without an exponent, one blank between them, a reload key of
// digits); any other line is handed whole to ApplyLines. Each line is read on
// its own in both, so the record is the same byte for byte.
//
// A settings file is read again and again with its keys in the same order,
// one blank after each: a line is first compared with the key that followed
// the last one read in the last read (g_following) and a blank, and only
// when it does not start with them is its key looked up.
//
// The loop of the common lines (comments that start with '#', empty lines,
// the expected key with a value of its common form) is ReadCommonLines, on
// its own so that the compiler gives it the registers; every other line
// (another key, a sign, a longer number, a key's line again) it leaves to
// ReadOtherLine, which reads it by the fast path in all its forms or else
// hands it to ApplyLines. The state of the read is kept at fixed places
// (g_seen, g_read, and the record itself in g_record, copied out at the
// end), so that the loop needs no registers for it.

constexpr std::size_t kSlack = kKeyRoom;

// Sixteen line feeds, for SameBytes: the bit of the first byte is 1 at an
// empty line.
alignas(kBlock) constexpr char kFeeds[kBlock] = {'\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n',
                                                  '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n'};

// The byte after the line feed that ends the line holding p, found sixteen
// bytes at a time.
inline const char* NextLine(const char* p) {
  for (;; p += kBlock) {
    const unsigned found = SameBytes(p, kFeeds);
    if (found != 0) return p + __builtin_ctz(found) + 1;
  }
}

// Past the rest of the line from p, which is no line feed or the line feed.
inline const char* PastLine(const char* p) { return *p == '\n' ? p + 1 : NextLine(p); }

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

constexpr float kPowersOfTen[8] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};

// The digit's value, or a number >= 10 for any other byte.
inline unsigned DigitValue(char c) { return static_cast<unsigned char>(c) - unsigned{'0'}; }

// A number of the form digits [. digits], at most seven digits; nullptr for
// any other text. This is the stream's own fast case, computed the same
// way: the mantissa is below 2^24, so the one rounding of the division gives
// the correctly rounded float.
[[gnu::noinline]] const char* ReadLongNumber(const char* p, float& out) {
  unsigned mantissa = 0;
  const char* q = p;
  unsigned d;
  for (; (d = DigitValue(*q)) < 10; ++q) mantissa = mantissa * 10 + d;
  std::ptrdiff_t digits = q - p;
  std::ptrdiff_t fracDigits = 0;
  if (d == DigitValue('.')) {
    const char* const fraction = ++q;
    for (; (d = DigitValue(*q)) < 10; ++q) mantissa = mantissa * 10 + d;
    fracDigits = q - fraction;
    digits += fracDigits;
  }
  if (digits > 7) return nullptr;
  out = static_cast<float>(static_cast<std::int32_t>(mantissa)) / kPowersOfTen[fracDigits];
  return q;
}

// The same, the common lengths written out: up to three digits, then up to
// two after a point; the longer forms by ReadLongNumber with kAll, else
// nullptr.
template <bool kAll>
inline const char* ReadUnsigned(const char* p, float& out) {
  unsigned mantissa = DigitValue(p[0]);
  if (mantissa >= 10) return nullptr;
  const char* q = p + 1;
  unsigned d = DigitValue(*q);
  if (d < 10) {
    mantissa = mantissa * 10 + d;
    d = DigitValue(*++q);
    if (d < 10) {
      mantissa = mantissa * 10 + d;
      d = DigitValue(*++q);
      if (d < 10) return kAll ? ReadLongNumber(p, out) : nullptr;
    }
  }
  if (d != DigitValue('.')) {
    out = static_cast<float>(static_cast<std::int32_t>(mantissa));
    return q;
  }
  d = DigitValue(*++q);
  if (d >= 10) {  // a point without digits after it, as in "1."
    out = static_cast<float>(static_cast<std::int32_t>(mantissa));
    return q;
  }
  mantissa = mantissa * 10 + d;
  d = DigitValue(*++q);
  float scale = 10.0f;
  if (d < 10) {
    mantissa = mantissa * 10 + d;
    d = DigitValue(*++q);
    if (d < 10) return kAll ? ReadLongNumber(p, out) : nullptr;
    scale = 100.0f;
  }
  out = static_cast<float>(static_cast<std::int32_t>(mantissa)) / scale;
  return q;
}

// The same with a sign in front.
[[gnu::noinline]] const char* ReadSigned(const char* p, float& out) {
  if (*p != '-' && *p != '+') return nullptr;
  float magnitude;
  const char* const q = ReadUnsigned<true>(p + 1, magnitude);
  if (q != nullptr) out = *p == '-' ? -magnitude : magnitude;
  return q;
}

// [sign] digits [. digits], at most seven digits; without kAll only the
// common forms of ReadUnsigned.
template <bool kAll>
inline const char* ReadNumber(const char* p, float& out) {
  if (!kAll) return ReadUnsigned<false>(p, out);
  return DigitValue(*p) < 10 ? ReadUnsigned<true>(p, out) : ReadSigned(p, out);
}

// What may follow a number for the stream to stop right there, as it does at
// the value's end: a blank, a comment or the line feed (not an exponent
// mark, a carriage return or any other byte).
inline bool EndsNumber(char c) { return (ClassOf(c) & (kBlank | kEndsValue)) != 0; }

// The readers of the values in the common forms, one for each kind of
// field, each writing to the field at `at`: where the value ends, or nullptr
// when the line must take the plain way (which then writes the field again).
// Without kAll the numbers of the rare forms give nullptr as well.

// The bytes that make a switch's value of one character: ordinary text, not
// a carriage return.
constexpr auto kSwitchCharacters = [] {
  std::array<bool, 256> ordinary{};
  for (std::size_t c = 0; c < ordinary.size(); ++c) ordinary[c] = kByteClasses[c] == 0 && c != '\r';
  return ordinary;
}();

// One character, then the line feed or a comment: only "0" is false.
inline const char* ReadBoolValue(const char* p, char* at) {
  const char c = p[0];
  if (!kSwitchCharacters[static_cast<unsigned char>(c)] || (ClassOf(p[1]) & kEndsValue) == 0) return nullptr;
  const bool flag = c != '0';
  std::memcpy(at, &flag, sizeof flag);
  return p + 1;
}

template <bool kAll>
inline const char* ReadFloatValue(const char* p, char* at) {
  float number;
  const char* const q = ReadNumber<kAll>(p, number);
  if (q == nullptr || !EndsNumber(*q)) return nullptr;
  std::memcpy(at, &number, sizeof number);
  return q;
}

// x alone, or x, one blank and y.
// x is written once a blank or the value's end follows it: should y send
// the line the plain way, that reads the same x again.
template <bool kAll>
[[gnu::noinline]] const char* ReadPairValue(const char* p, char* at) {
  float x, y;
  const char* q = ReadNumber<kAll>(p, x);
  if (q == nullptr) return nullptr;
  if (*q == ' ') {
    std::memcpy(at + offsetof(Pair, x), &x, sizeof x);
    q = ReadNumber<kAll>(q + 1, y);
    if (q == nullptr || !EndsNumber(*q)) return nullptr;
    std::memcpy(at + offsetof(Pair, y), &y, sizeof y);
  } else if ((ClassOf(*q) & kEndsValue) != 0) {
    std::memcpy(at + offsetof(Pair, x), &x, sizeof x);
  } else {
    return nullptr;
  }
  return q;
}

// Digits alone, at most nine: a true bool unless "0", and that integer (0
// for "0" too).
inline const char* ReadReloadKeyValue(const char* p, char* at) {
  unsigned key = 0;  // exact for nine digits
  const char* q = p;
  for (unsigned d; (d = DigitValue(*q)) < 10; ++q) key = key * 10 + d;
  if (q == p || q - p > 9 || !EndsNumber(*q)) return nullptr;
  const auto value = static_cast<std::int32_t>(key);
  std::memcpy(at, &value, sizeof value);
  return q;
}

template <bool kAll>
inline const char* ReadValue(const KeyEntry& entry, const char* p, char* out) {
  char* const at = out + entry.offset;
  switch (entry.kind) {
    case Kind::Bool: return ReadBoolValue(p, at);
    case Kind::Float: return ReadFloatValue<kAll>(p, at);
    case Kind::Pair: return ReadPairValue<kAll>(p, at);
    case Kind::ReloadKey: return ReadReloadKeyValue(p, at);
  }
  return nullptr;
}

// The entry of a line that does not start with the expected key and a
// blank, with `value` set to the value's start; null when the line is
// ignored (an unknown key), the sentinel entry when it must take the plain
// way (a key without a value after it).
const KeyEntry* LookUpKey(const char* line, const char*& value) {
  const KeyEntry* const plain = &kKeyEntries[kFieldCount];
  const char* p = line;
  while ((ClassOf(*p) & kSeparator) != 0) ++p;
  if (ClassOf(*p) != 0) return nullptr;  // nothing but separators before a comment or the line feed
  const char* const key = p;
  p = KeyEnd(key);
  // A key that ends at a blank or '=' is whole; one that ends at a comment
  // or the line feed (without a value, perhaps after a carriage return)
  // takes the plain way.
  if ((ClassOf(*p) & kSeparator) == 0) return plain;
  const KeyEntry* const entry = FindKey(key, static_cast<std::size_t>(p - key));
  while ((ClassOf(*p) & kSeparator) != 0) ++p;
  value = p;
  return entry;
}

// The order of the keys, learnt from the last read: for each field the one
// whose key followed it, and (in the last place) the first one. It starts as
// the record's order, and a file that is read again and again (while the
// reload key is held) is found in its own order. Only the speed depends on
// it, never the record.
std::array<std::uint8_t, kFieldCount + 1> g_following = [] {
  std::array<std::uint8_t, kFieldCount + 1> following{};
  for (std::size_t i = 0; i < kFieldCount; ++i) following[i] = static_cast<std::uint8_t>(i + 1);
  following[kFieldCount] = 0;
  return following;
}();
constexpr std::size_t kTextStart = kFieldCount;

// Which fields the read under way has taken from a line already (the first
// line of a key counts); at a fixed place, so that the fast path needs no
// register for it.
bool g_seen[kFieldCount];

// The rest of the state of the read under way, at fixed places as well;
// the record is read into g_record, so that its fields are at fixed places
// too.
struct FastRead {
  const KeyEntry* matched;  // the entry of a line that ReadCommonLines left after its key, or null
  std::size_t last;         // the field of the last key read, or kTextStart
};
FastRead g_read;
HudSettingsRecord g_record;
char* const g_recordBytes = reinterpret_cast<char*>(&g_record);

// Reads the common lines from p up to end: comment lines that start with
// '#', empty lines, and lines that start with the key expected next and a
// blank, with a value of a common form, whose key has no line read yet.
// Returns the start of the first other line, or end. Whatever is left to
// ReadOtherLine is a call out of this loop, and only the pair reader is a
// call in it, so that the loop has the registers it needs.
[[gnu::noinline]] const char* ReadCommonLines(const char* p, const char* const end) {
  if (p == end) return p;
  for (;;) {
    // p is a line's start, before end.
    if (*p == '#') {  // the most common line
      p = NextLine(p);
      if (p == end) return p;
      continue;
    }
    // The entries are in the record's order: an entry's number is its field.
    const std::size_t field = g_following[g_read.last];
    const KeyEntry& entry = kKeyEntries[field];
    if (!SameFirstBlocks(p, entry, entry.keyAndBlank.firstBlocks)) {
      if ((SameBytes(p, kFeeds) & 1) == 0) return p;  // not an empty line either
      if (++p == end) return p;
      continue;
    }
    if (g_seen[field]) return p;  // perhaps not the key's first line
    const char* const value = p + entry.length + 1;
    char* const at = g_recordBytes + entry.offset;
    const char* valueEnd = nullptr;
    // By the reader, with a jump table (eight cases), not a row of compares
    // of the kind.
    switch (entry.reader) {
      case Reader::LongBool:
      case Reader::LongFloat:
      case Reader::LongPair:
      case Reader::LongReloadKey:
        if (!SameLastBlock(p, entry, entry.keyAndBlank.lastBlock)) return p;
        valueEnd = ReadValue<false>(entry, value, g_recordBytes);
        break;
      case Reader::Bool: valueEnd = ReadBoolValue(value, at); break;
      case Reader::Float: valueEnd = ReadFloatValue<false>(value, at); break;
      case Reader::Pair: valueEnd = ReadPairValue<false>(value, at); break;
      case Reader::ReloadKey: valueEnd = ReadReloadKeyValue(value, at); break;
      default: __builtin_unreachable();
    }
    g_read.last = field;
    if (valueEnd == nullptr) {  // a rarer form of the value
      g_read.matched = &entry;
      return p;
    }
    g_seen[field] = true;
    p = PastLine(valueEnd);
    if (p == end) return p;
  }
}

// A line that the fast path does not read: the start of the next line.
const char* OtherLine(const char* line, bool read) {
  const char* const next = NextLine(line);
  if (read) ApplyLines(line, static_cast<std::size_t>(next - line), g_record, g_seen);
  return next;
}

// Reads the line at p, one that ReadCommonLines leaves, by the fast path in
// all its forms or else by the plain way: the start of the next line.
[[gnu::noinline]] const char* ReadOtherLine(const char* p) {
  const KeyEntry* entry = g_read.matched;
  const char* value;
  if (entry != nullptr) {  // the key expected, g_read.last already
    g_read.matched = nullptr;
    value = p + entry->length + 1;
  } else {
    if ((ClassOf(*p) & kComment) != 0) return NextLine(p);
    entry = LookUpKey(p, value);
    if (entry == nullptr || entry->field == kFieldCount) return OtherLine(p, entry != nullptr);
    g_following[g_read.last] = entry->field;
    g_read.last = entry->field;
  }
  const std::size_t field = entry->field;
  if (g_seen[field]) return NextLine(value);  // not the key's first line
  g_seen[field] = true;
  const char* const valueEnd = ReadValue<true>(*entry, value, g_recordBytes);
  if (valueEnd == nullptr) {  // a value for the plain way, which reads its key's first line
    g_seen[field] = false;
    return OtherLine(p, true);
  }
  return PastLine(valueEnd);
}

// Reads the lines of [p, end) into g_record by the fast path: the text ends
// with a line feed and has kSlack bytes after it.
void ReadLines(const char* p, const char* end) {
  while ((p = ReadCommonLines(p, end)) != end) p = ReadOtherLine(p);
}

// The end of the text is read from a copy of this size at most, with a line
// feed and kSlack bytes after it; a longer one by the plain way.
constexpr std::size_t kTailCopy = 512;

// Just past the last line feed in [data, end), or data; sixteen bytes at a
// time.
const char* PastLastFeed(const char* data, const char* end) {
  for (; end - data >= static_cast<std::ptrdiff_t>(kBlock); end -= kBlock) {
    const unsigned feeds = SameBytes(end - kBlock, kFeeds);
    if (feeds != 0) return end - kBlock + (31 - __builtin_clz(feeds)) + 1;
  }
  while (end != data && end[-1] != '\n') --end;
  return end;
}

// The n bytes at `from` copied to `to`, sixteen at a time, the last sixteen
// over the ones before where n is no multiple of sixteen.
void CopyText(char* to, const char* from, std::size_t n) {
  if (n < kBlock) {
    std::memcpy(to, from, n);
    return;
  }
  for (std::size_t i = 0; i + kBlock < n; i += kBlock) std::memcpy(to + i, from + i, kBlock);
  std::memcpy(to + n - kBlock, from + n - kBlock, kBlock);
}

}  // namespace

void ParseHudSettingsByLines(const char* data, std::size_t size, HudSettingsRecord& out) {
  out = kDefaultHudSettings;
  bool seen[kFieldCount] = {};
  ApplyLines(data, size, out, seen);
}

void ParseHudSettings(const char* data, std::size_t size, HudSettingsRecord& out) {
  g_record = kDefaultHudSettings;
  std::memset(g_seen, 0, sizeof g_seen);
  g_read.matched = nullptr;
  g_read.last = kTextStart;
  const char* const end = data + size;
  // Just past the last line feed with kSlack bytes of text after it, or data.
  const char* const fastEnd = size >= kSlack ? PastLastFeed(data, end - kSlack + 1) : data;
  ReadLines(data, fastEnd);

  // The rest, with a line feed after it: a last line without one ends at the
  // end of the text all the same.
  const auto rest = static_cast<std::size_t>(end - fastEnd);
  if (rest > kTailCopy) {
    ApplyLines(fastEnd, rest, g_record, g_seen);
  } else if (rest != 0) {
    char tail[kTailCopy + 1 + kSlack];
    CopyText(tail, fastEnd, rest);
    tail[rest] = '\n';
    std::memset(tail + rest + 1, 0, kSlack);
    ReadLines(tail, tail + rest + 1);
  }
  out = g_record;
}

}  // namespace config
