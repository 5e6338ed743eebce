// The game's player panel and radar in the double: the panel's and the
// radar's own routines (replaced by the plug-in from their first byte), the
// routines they call, their call sites, the text code operands and money
// formats the panel rewrites, and the texture dictionary pool that weapon
// icons come from.
#include "testbed/routines_panel.h"

#include <cstring>
#include <map>
#include <vector>

#include "testbed/game_double.h"
#include "testbed/routines_core.h"

namespace testbed {
namespace {

// Model number to the address of its record, as SetModel makes it.
std::map<int, std::uint32_t> g_models;
std::map<std::uint32_t, std::map<std::uint32_t, std::uint32_t>> g_keyedTextures;  // dictionary → key → texture
// Keyed by the character's address. The handler looks it up with [], so a character without a set
// skill answers 0.
std::map<std::uint32_t, int> g_weaponSkills;
bool g_rampageActive;
// Addresses of the pool's two arrays in the double's memory. Each reset allocates them anew, and
// SetPoolSlot writes through them.
std::uint32_t g_poolEntries;
std::uint32_t g_poolFlags;

constexpr std::uint32_t kNameKeyStart = 0x811C9DC5;

// The 32-bit FNV-1a step for each character, wrapping modulo 2^32. Because the key so far comes in
// as an argument, a name can be hashed in pieces: appending "ab" and then "cd" gives the key of
// "abcd". The cast keeps a character above 0x7F from being sign-extended into the upper bits.
std::uint32_t AppendToKey(std::uint32_t key, const char* text) {
  for (; *text != '\0'; ++text) key = (key ^ static_cast<std::uint8_t>(*text)) * 16777619u;
  return key;
}

// The table entry with its own alpha, through the result pointer; only on
// the game's colour table.
void GetHudColourRgb(RoutineCall& call) {
  if (call.self() != kHudColours) DOUBLE_FAILURE() << "HudColourGetRgb called on another object";
  auto* out = call.ArgPointer<std::uint8_t>(0);
  const int index = static_cast<int>(call.Arg(1) & 0xFF);
  // Four bytes per colour, so index 3 copies bytes 12 to 15. They are read from the table in
  // memory at the time of the call, so a test's change to the table shows. An index past the table
  // leaves the caller's buffer as it was.
  if (index < kHudColourCount) std::memcpy(out, reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(kHudColours)) + 4 * index, 4);
  // The result is the caller's own buffer address, also when nothing was copied.
  call.Return(call.Arg(0));
}

void FindTextureByKey(RoutineCall& call) {
  auto dictionary = g_keyedTextures.find(call.Arg(0));
  if (dictionary == g_keyedTextures.end()) return;
  auto texture = dictionary->second.find(call.Arg(1));
  // A known dictionary without this key answers null. MakePoolDictionary registers its dictionary
  // while still empty so that lookups in it get this far.
  call.Return(texture == dictionary->second.end() ? 0 : texture->second);
}

// Flags are one byte per slot and entries 12 bytes, of which only the first four are written: slot
// 3 has its flag at +3 and its dictionary at +36. The slot is not checked and must lie below
// kTexDictionaryPoolSize.
void SetPoolSlot(int slot, std::uint8_t flag, std::uint32_t dictionary) {
  Game().Set<std::uint8_t>(g_poolFlags + static_cast<std::uint32_t>(slot), flag);
  Game().Set<std::uint32_t>(g_poolEntries + 12 * static_cast<std::uint32_t>(slot), dictionary);
}

// Serves both ModelInfoGet entries, which differ only in who removes the argument. An unknown
// model answers null.
void FindModel(RoutineCall& call) {
  auto model = g_models.find(static_cast<int>(call.Arg(0)));
  call.Return(model == g_models.end() ? 0 : model->second);
}

GameArea area(
    {
        // Routines the panel and the radar call.
        {"HudColourGetRgb", 0x58FEA0, Convention::Method, "__b", 'i', GetHudColourRgb},
        // No reference confirms who removes its argument: the same routine
        // that removes it itself, for tests that take that side.
        {"ModelInfoGet", 0x403DA0, Convention::Plain, "i", 'i', FindModel},
        {"ModelInfoGetCalleeCleanup", 0, Convention::Stdcall, "i", 'i', FindModel},
        {"NameKeyAppend", 0x53CF70, Convention::Plain, "xs", 'i',
         [](RoutineCall& call) { call.Return(AppendToKey(call.Arg(0), call.ArgText(1).c_str())); }},
        {"TexDictionaryFindByKey", 0x734E50, Convention::Plain, "xx", 'i', FindTextureByKey},
        {"TexturedQuadDraw", 0x70D000, Convention::Plain, "fffffbbbwfbbb", 'v', nullptr},
        {"CharacterWeaponSkillGet", 0x5E6580, Convention::Method, "x", 'b',
         [](RoutineCall& call) { call.Return(static_cast<std::uint32_t>(g_weaponSkills[call.self()])); }},
        {"RampageActive", 0x43D1F0, Convention::Plain, "", 'b',
         [](RoutineCall& call) { call.Return(g_rampageActive ? 1 : 0); }},
        {"SpriteDrawQuad", 0x728520, Convention::Method, "xffffffffk", 'v', nullptr},
        // The game's own panel routines and radar transform.
        {"HudWeaponIconDraw", 0x58D7D0, Convention::Plain, "xfff", 'v', nullptr},
        {"HudAmmoDraw", 0x5893B0, Convention::Plain, "xff", 'v', nullptr},
        {"HudHealthBarDraw", 0x589270, Convention::Plain, "iff", 'v', nullptr},
        {"HudArmourBarDraw", 0x5890A0, Convention::Plain, "iff", 'v', nullptr},
        {"HudBreathBarDraw", 0x589190, Convention::Plain, "iff", 'v', nullptr},
        {"RadarTransformPoint", 0x583480, Convention::Plain, "xx", 'v', nullptr},
        // What the game's wanted-star loop calls before it prints a star.
        {"HudWantedStarStep", 0, Convention::Plain, "x", 'v', nullptr},
    },
    {
        {kClockScaleSite, 0xE8, "TextSetScale"},
        {kClockPrintSite, 0xE8, "TextPrint"},
        {kMoneyScaleSite, 0xE8, "TextSetScale"},
        {kMoneyPrintSite, 0xE8, "TextPrint"},
        {kWantedStarStepSite, 0xE8, "HudWantedStarStep"},
        {kWantedStarPrintSite, 0xE8, "TextPrint"},
        {kRadarRingSite, 0xE8, "SpriteDraw"},
        {kPlaneRingSite, 0xE8, "SpriteDrawQuad"},
        {kPlaneRadarSite, 0xE8, "DrawFilledRect"},
        {kPlaneRadarLevelSite, 0xE8, "DrawFilledRect"},
    },
    [] {
      GameDouble& game = Game();
      for (int i = 0; i < 18; ++i) {
        // The 18 operands run through two tables: i = 11 is the last scale site, i = 12 the first
        // height site, which gets 0x859A00 + 48 = 0x859A30.
        const std::uint32_t site = i < 12 ? kTextScaleOperandSites[i] : kTextHeightOperandSites[i - 12];
        game.Set<std::uint32_t>(site, OriginalTextOperand(i));
      }
      for (std::uint32_t site : kRingCodeSites) {
        // The pattern starts four bytes before the site, so the site itself holds 0x44 and the
        // last byte, at site + 19, holds 0x57. All 24 differ, which shows exactly which bytes a
        // patch changed.
        for (int offset = 0; offset < 24; ++offset) game.Set<std::uint8_t>(site - 4 + static_cast<std::uint32_t>(offset), RingCodeByte(offset));
      }
      game.Write(kNegativeMoneyFormat, kOriginalNegativeMoney, sizeof kOriginalNegativeMoney);
      game.Write(kMoneyFormat, kOriginalMoney, sizeof kOriginalMoney);

      game.Set<std::int16_t>(kHudFlashingItem, 0);
      game.Set<std::uint32_t>(kFrameCounter, 0);
      // The dictionary pool, every slot free.
      const std::uint32_t pool = game.Allocate(16);
      // Both arrays must exist before the loop below, since SetPoolSlot writes through these two
      // addresses.
      g_poolEntries = game.Allocate(12 * kTexDictionaryPoolSize);
      g_poolFlags = game.Allocate(kTexDictionaryPoolSize);
      game.Set<std::uint32_t>(pool + 0, g_poolEntries);
      game.Set<std::uint32_t>(pool + 4, g_poolFlags);
      // The global holds the address of the pool header, not the header itself: readers go from
      // here to the entries at +0 and the flags at +4.
      game.Set<std::uint32_t>(kTexDictionaryPool, pool);
      // 0x80 marks a free slot; a slot in use gets 0x01.
      for (int slot = 0; slot < kTexDictionaryPoolSize; ++slot) SetPoolSlot(slot, 0x80, 0);

      // The maps hold addresses given out before this reset, so they are emptied along with the
      // pool.
      g_models.clear();
      g_keyedTextures.clear();
      g_weaponSkills.clear();
      g_rampageActive = false;
    });

}  // namespace

// A different value for each index from 0 to 17, so a test can tell which operand was restored and
// whether it went to the right site.
std::uint32_t OriginalTextOperand(int index) { return 0x859A00 + 4 * static_cast<std::uint32_t>(index); }

std::uint8_t RingCodeByte(int offset) { return static_cast<std::uint8_t>(0x40 + offset); }

void SetModel(int model, const std::string& name, int slot) {
  const std::uint32_t record = Game().Allocate(0x20);
  // The same hash AddTexture files its textures under: a texture added with the model's name is
  // found by the key in this record.
  Game().Set<std::uint32_t>(record + 0x04, NameKey(name));
  // Stored in 16 bits, so a slot of -1 reads back as 0xFFFF.
  Game().Set<std::uint16_t>(record + 0x0A, static_cast<std::uint16_t>(slot));
  // Setting a model again replaces its record; an address handed out earlier still points to the
  // old one.
  g_models[model] = record;
}

void RemoveModel(int model) { g_models.erase(model); }

std::uint32_t MakePoolDictionary(int slot) {
  const std::uint32_t dictionary = Game().Allocate(16);
  // The [] is there for its side effect: it creates the dictionary's empty texture map.
  g_keyedTextures[dictionary];
  SetPoolSlot(slot, 0x01, dictionary);
  return dictionary;
}

// Only the flag changes. The old dictionary address stays in the entry, so code that looks at the
// entry without the flag still finds a dictionary there.
void FreePoolSlot(int slot) {
  const std::uint32_t dictionary = Game().Read<std::uint32_t>(g_poolEntries + 12 * static_cast<std::uint32_t>(slot));
  SetPoolSlot(slot, 0x80, dictionary);
}

// The reverse of a freed slot: marked in use, but with a null dictionary.
void EmptyPoolSlot(int slot) { SetPoolSlot(slot, 0x01, 0); }

std::uint32_t AddTexture(std::uint32_t dictionary, const std::string& name, std::uint32_t* raster) {
  const std::uint32_t texture = Game().Allocate(16);
  const std::uint32_t rasterRecord = Game().Allocate(16);
  // The texture's first field points to its raster record, whose address the caller can also get
  // through the optional last argument.
  Game().Set<std::uint32_t>(texture, rasterRecord);
  // A second texture of the same name in one dictionary takes the place of the first in lookups.
  g_keyedTextures[dictionary][NameKey(name)] = texture;
  if (raster != nullptr) *raster = rasterRecord;
  return texture;
}

// Case counts, as nothing folds it: "Icon" and "icon" get different keys.
std::uint32_t NameKey(const std::string& name) { return AppendToKey(kNameKeyStart, name.c_str()); }

void SetWeaponSkill(std::uint32_t character, int skill) { g_weaponSkills[character] = skill; }
void SetRampageActive(bool active) { g_rampageActive = active; }

void SetCurrentWeapon(std::uint32_t character, int slot, int type, std::uint32_t inClip, std::uint32_t total) {
  GameDouble& game = Game();
  // Weapons are 28 bytes each from 0x5A0, so slot 2 is at 0x5D8. Slot 12 is the last that fits:
  // the total of a slot 13 would fall on 0x718, the byte of the current slot.
  const std::uint32_t weapon = character + 0x5A0 + 28 * static_cast<std::uint32_t>(slot);
  game.Set<std::int32_t>(weapon + 0x00, type);
  game.Set<std::uint32_t>(weapon + 0x08, inClip);
  game.Set<std::uint32_t>(weapon + 0x0C, total);
  // Makes this slot the current one; weapons set earlier in other slots stay.
  game.Set<std::uint8_t>(character + 0x718, static_cast<std::uint8_t>(slot));
}

// Writes just these four fields; the rest of the record keeps what it held.
void SetWeaponInfo(std::uint32_t record, const WeaponInfoFields& fields) {
  GameDouble& game = Game();
  game.Set<std::int32_t>(record + 0x00, fields.fireType);
  game.Set<std::int32_t>(record + 0x0C, fields.model);
  game.Set<std::uint32_t>(record + 0x14, fields.slot);
  game.Set<std::uint16_t>(record + 0x20, fields.clipSize);
}

}  // namespace testbed
