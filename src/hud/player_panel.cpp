/*
 * Draws the player panel in place of the game's own routines and calls, placing everything by
 * config::HudSettings and ignoring the coordinates the game passes. Settings are layout units,
 * counted leftwards from the right screen edge and down from the top, and become pixels only while
 * drawing. The bars read the player's record and go through PanelBarDraw to HudBarDraw; the text
 * elements set the shared text printer and then print. Wanted stars need a fixed order:
 * WantedStarIndexStore saves the index, then WantedStarPrint reads it.
 */
#include "hud/player_panel.h"

#include "config/settings_file.h"
#include "config/units.h"
#include "host/binding.h"
#include "host/clocks_and_screen.h"
#include "host/hud.h"
#include "host/hud_colours.h"
#include "host/players.h"
#include "host/sprites.h"
#include "host/text_printer.h"
#include "host/text_table.h"
#include "host/texture_dictionaries.h"
#include "core/numeric.h"
#include "core/patch.h"
#include "core/register_store.h"
#include "hud/decimal_text.h"
#include "hud/drawing.h"

namespace hud {

std::uint32_t WantedStarIndex = 0;
// Needs a fixed address for the whole run, because PlayerPanelInstall writes pointers to it into
// the game's code. At a screen height of 1080 the product is about 1.055.
const float TextScaleFactor = 1.0f / 1024.0f;

namespace {


// Entries of the game's HUD colour table.
constexpr int kHudRed = 0;
constexpr int kHudBlueLight = 3;
constexpr int kHudWhite = 4;

// What the game's HudFlashingItem names.
constexpr std::int16_t kFlashArmour = 3;
constexpr std::int16_t kFlashHealth = 4;
constexpr std::int16_t kFlashBreath = 10;

// Stat modifiers: the health a full bar stands for, the most breath.
constexpr int kModifierMaxHealth = 10;
constexpr int kModifierMaxBreath = 8;

constexpr int kFireTypeMelee = 5;
constexpr int kWeaponTypeUnarmed = 0;
constexpr int kWeaponTypeCountedInTens = 37;
constexpr std::uint32_t kAmmoRestShownBelow = 9999;

// The money formats written over the game's own: negative amounts, then
// the others.
constexpr char kNegativeMoneyFormat[] = "$-%d";
// Copied with its terminator. The negative format is written eight bytes before this one and takes
// five, so one longer than seven characters would run into this text.
constexpr char kMoneyFormat[] = "$%d";

// Render states.
constexpr int kStateTextureRaster = 1;
constexpr int kStateDepthTest = 6;
constexpr int kStateDepthWrite = 8;
constexpr int kStateTextureFilter = 9;
constexpr std::uintptr_t kFilterLinear = 2;

// A blinking frame: bit 3 of the frame counter's low byte is clear.
bool BlinkingFrame() { return (host::FrameCounter() & 0x08) == 0; }

// A flashing item alternates: with the frame counter at 0 to 7 it is hidden, at 8 to 15 it is
// drawn. An item the game is not flashing stays visible.
bool Hidden(std::int16_t flashingItem) { return host::HudFlashingItem() == flashingItem && BlinkingFrame(); }

float SecondPlayerOffset(bool secondPlayer) {
  return secondPlayer ? config::HudSettings.SECOND_PLAYER_OFFSET_Y : 0.0f;
}

// For routines that get a character instead of a player index: the second player is found by
// comparing pointers with record 1, and other characters get no offset.
float OffsetOf(const host::Character* character) {
  return SecondPlayerOffset(character == host::PlayerRecords()[1].character);
}

const host::WeaponSlot& CurrentWeapon(const host::Character* character) {
  return character->weapons[character->currentSlot];
}

// The weapon's "ICON" texture from its model's texture dictionary; null when
// the model or its dictionary is not loaded or holds no such texture.
host::Texture* WeaponIconTexture(int model) {
  const host::ModelRecord* record = host::ModelInfoGet(model);
  if (record == nullptr) return nullptr;
  const host::TexDictionaryPoolRecord* pool = host::TexDictionaryPool();
  const std::uint16_t slot = record->textureDictionary;
  if ((pool->flags[slot] & host::kPoolSlotFree) != 0) return nullptr;
  host::TexDictionary* dictionary = pool->entries[slot].dictionary;
  if (dictionary == nullptr) return nullptr;
  return host::TexDictionaryFindByKey(dictionary, host::NameKeyAppend(record->nameKey, "ICON"));
}

void PrintAt(const config::Pair& position, const char* text) {
  const config::Units units;
  host::TextPrint(ScreenWidth() - units.Pixels(position.x), units.Pixels(position.y), text);
}

// A bar whose right end stands `position.x` from the right edge.
void PanelBarDraw(int colourIndex, const config::Pair& position, const config::Pair& size, float offsetY,
                  float lengthFactor, float fraction) {
  const config::Units units;
  // Only the length takes the factor. As the right end is fixed, a factor of 0.5 brings the left
  // end halfway in. The last argument is in pixels, not layout units, so the frame stays one pixel
  // wide at every resolution.
  HudBarDraw(host::HudColourRgb(colourIndex), kBlack, ScreenWidth() - units.Pixels(position.x),
             units.Pixels(position.y + offsetY), units.Pixels(size.x) * lengthFactor, units.Pixels(size.y),
             fraction, 1.0f);
}

}  // namespace

void HudBarDraw(const host::Rgba& fill, const host::Rgba& frame, float right, float top, float length,
                float height, float fraction, float thickness) {
  const float left = right - length;
  const float bottom = top + height;
  // The frame is one solid rectangle under the whole bar, so it has to be drawn first; the fills
  // that follow cover everything but its rim.
  FillSnapped(left - thickness, top - thickness, right + thickness, bottom + thickness, frame);
  if (fraction < 1.0f) {
    FillSnapped(left, top, right, bottom, HalfAlpha(fill));
  }
  // The fill's end in double precision, truncated there; whole pixels are
  // exact in a float.
  const double fillEnd =
      static_cast<double>(right) - (1.0 - static_cast<double>(fraction)) * static_cast<double>(length);
  // For right 100, length 50 and fraction 0.25 the end is 100 - 0.75 * 50 = 62.5, cut to 62.
  // Callers keep the fraction at 1 or below, or the fill would pass the right end.
  FillSnapped(left, top, static_cast<float>(core::TruncateToInt32(fillEnd)), bottom, fill);
}

void __cdecl WeaponIconDraw(host::Character* character, float, float, float alpha) {
  const config::Units units;
  const config::HudSettingsRecord& settings = config::HudSettings;
  const config::Pair& position = settings.WEAPON_ICON_POSN;
  const config::Pair& size = settings.WEAPON_ICON_SCALE;
  const float offsetY = OffsetOf(character);
  const float left = ScreenWidth() - units.Pixels(position.x);

  host::RenderStateSet(kStateTextureFilter, kFilterLinear);
  const int model = host::WeaponInfoGet(CurrentWeapon(character).type, 1)->model;
  if (model > 0) {
    const host::Texture* texture = WeaponIconTexture(model);
    if (texture == nullptr) return;
    host::RenderStateSet(kStateDepthTest, 0);
    host::RenderStateSet(kStateTextureRaster, host::TextureRaster(texture));
    // The quad is placed by its centre and half sizes, while the sprite further down takes
    // corners; hence the added halves. An icon 64 units wide, set 100 units from the right edge,
    // has its centre 68 units from it.
    const float halfWidth = units.Pixels(size.x * 0.5f);
    host::TexturedQuadDraw(left + halfWidth, units.Pixels(position.y + offsetY + size.y * 0.5f), 1.0f, halfWidth,
                           units.Pixels(size.y * 0.5f), 255, 255, 255,
                           static_cast<std::int16_t>(core::TruncateToInt32(alpha)), 1.0f, 255, 0, 0);
    host::RenderStateSet(kStateDepthWrite, 0);
    return;
  }
  const host::Rgba colour = {255, 255, 255, static_cast<std::uint8_t>(core::TruncateToInt32(alpha))};
  const host::Rect rect = host::MakeRect(left, units.Pixels(position.y + offsetY), left + units.Pixels(size.x),
                                         units.Pixels(position.y + offsetY + size.y));
  host::SpriteDraw(host::HudUnarmedIcon.get(), &rect, &colour);
}

namespace {

// Weapons whose ammunition the panel never counts.
bool CountHiddenFor(int type) {
  return type == kWeaponTypeUnarmed || type == 40 || (type >= 10 && type <= 15) || type == 46;
}

// The limit applies to the rounds outside the clip, not to the total: a rest of 9998 can be shown,
// 9999 is not. The rest is unsigned, so a clip holding more than the total wraps to a huge number
// and hides the count too.
bool AmmoCountShown(int type, std::uint32_t rest) {
  if (rest >= kAmmoRestShownBelow) return false;
  if (host::RampageActive()) return false;
  if (CountHiddenFor(type)) return false;
  const host::WeaponInfo* info = host::WeaponInfoGet(type, 1);
  return info->fireType != kFireTypeMelee && info->slot > 1;
}

}  // namespace

void __cdecl AmmoDraw(host::Character* character) {
  const config::Units units;
  const config::HudSettingsRecord& settings = config::HudSettings;
  const host::WeaponSlot& weapon = CurrentWeapon(character);
  const int type = weapon.type;
  const std::uint32_t inClip = weapon.ammoInClip;
  const std::uint32_t total = weapon.ammoTotal;
  const std::uint8_t skill = host::CharacterWeaponSkillGet(character);
  const std::uint16_t clipSize = host::WeaponInfoGet(type, skill)->clipSize;
  const std::uint32_t rest = total - inClip;

  // "%d" or "%d-%d" of the counts as 32-bit signed numbers.
  char* text = host::ScratchText();
  char* end;
  // The 16-bit cast folds two tests into one: clip sizes 2 to 999 give 0 to 997 and get both
  // counts, while 0 and 1 wrap to 65534 and 65535 and, like 1000 and above, get the total alone.
  if (static_cast<std::uint16_t>(clipSize - 2) > 997) {
    end = PutDecimal(text, static_cast<std::int32_t>(total));
  } else {
    // Whole tens only: 455 outside the clip and 50 in it read "45-5".
    const std::uint32_t divisor = type == kWeaponTypeCountedInTens ? 10 : 1;
    end = PutDecimal(text, static_cast<std::int32_t>(rest / divisor));
    *end++ = '-';
    end = PutDecimal(end, static_cast<std::int32_t>(inClip / divisor));
  }
  *end = '\0';

  // The printer is set up even when the count stays hidden, so apart from the colour it is left in
  // the same state either way.
  host::TextSetBackground(0, 0);
  TextScaleSet(units, settings.WEAPON_AMMO_SCALE);
  host::TextSetAlignment(host::kAlignCentre);
  host::TextSetCentreWidth(ScreenWidth());
  host::TextSetProportional(1);
  host::TextSetEdge(2);
  host::TextSetDropColour(kBlack);
  host::TextSetFontStyle(1);
  if (AmmoCountShown(type, rest)) {
    host::TextSetColour(host::HudColourRgb(kHudWhite));
    const config::Pair& position = settings.WEAPON_AMMO_POSN;
    host::TextPrint(ScreenWidth() - units.Pixels(position.x), units.Pixels(position.y + OffsetOf(character)), text);
  }
  host::TextSetEdge(0);
}

void __cdecl ClockScaleSet(float, float) { TextScaleSet(config::HudSettings.CLOCK_SCALE); }
void __cdecl ClockPrint(float, float, const char* text) { PrintAt(config::HudSettings.CLOCK_POSN, text); }
void __cdecl MoneyScaleSet(float, float) { TextScaleSet(config::HudSettings.MONEY_SCALE); }
void __cdecl MoneyPrint(float, float, const char* text) { PrintAt(config::HudSettings.MONEY_POSN, text); }

void __cdecl HealthBarDraw(int player) {
  if (Hidden(kFlashHealth)) return;
  const host::PlayerRecord& record = host::PlayerRecords()[player];
  const float health = record.character->health;
  // Low health blinks in step with a flashing item. The negated comparison also catches a value
  // that is not a number.
  if (!(health >= 10.0f) && BlinkingFrame()) return;
  const float reference = host::StatModifierGet(kModifierMaxHealth);
  const float maximum = static_cast<float>(record.maxHealth);
  const config::HudSettingsRecord& settings = config::HudSettings;
  // The bar's length stands for the player's maximum, its fill for the current health. With a
  // reference of 200, a maximum of 100 and a health of 50, the bar has half its full length and is
  // half filled.
  PanelBarDraw(kHudRed, settings.HEALTH_POSN, settings.HEALTH_SCALE, SecondPlayerOffset(player == 1),
               AtMostOne(maximum / reference), AtMostOne(health / maximum));
}

void __cdecl ArmourBarDraw(int player) {
  if (Hidden(kFlashArmour)) return;
  const host::PlayerRecord& record = host::PlayerRecords()[player];
  const float armour = record.character->armour;
  // At 1 or below no bar is drawn at all, not even its frame.
  if (!(armour > 1.0f)) return;
  const config::HudSettingsRecord& settings = config::HudSettings;
  PanelBarDraw(kHudWhite, settings.ARMOR_POSN, settings.ARMOR_SCALE, SecondPlayerOffset(player == 1), 1.0f,
               AtMostOne(armour / static_cast<float>(record.maxArmour)));
}

void __cdecl BreathBarDraw(int player) {
  if (Hidden(kFlashBreath)) return;
  const host::PlayerRecord& record = host::PlayerRecords()[player];
  const float maximum = host::StatModifierGet(kModifierMaxBreath);
  const float breath = record.character->playerData->breath;
  const config::HudSettingsRecord& settings = config::HudSettings;
  PanelBarDraw(kHudBlueLight, settings.BREATH_POSN, settings.BREATH_SCALE, SecondPlayerOffset(player == 1), 1.0f,
               AtMostOne(breath / maximum));
}

void __cdecl WantedStarPrint(float, float, const char* text) {
  const config::Units units;
  const config::HudSettingsRecord& settings = config::HudSettings;
  const std::uint32_t level = host::PlayerCharacterFind(-1)->playerData->wanted->level;
  const std::uint32_t star = WantedStarIndex;
  host::TextSetEdge(star < level ? 2 : 0);
  TextScaleSet(units, settings.WANTED_LEVEL_STAR_SCALE);
  // Star 0 stands rightmost and each further star one space to its left: with a space of 20
  // pixels, star 2 is 40 pixels left of star 0. Stars below the wanted level have an edge, the
  // rest none.
  host::TextPrint(ScreenWidth() - units.Pixels(settings.WANTED_LEVEL_POSN.x) -
                      units.Pixels(settings.WANTED_LEVEL_STAR_SPACE) * static_cast<float>(star),
                  units.Pixels(settings.WANTED_LEVEL_POSN.y), text);
}

// Reached by a call inside the game's loop, where every register and flag
// still belongs to the loop: only EDI, the star's index, is stored.
CORE_REGISTER_STORE(WantedStarIndexStore, edi, WantedStarIndex)

void PlayerPanelInstall() {
  const float* scale = &TextScaleFactor;
  const std::int32_t* height = host::ScreenHeight.get();
  // Whole drawing routines are replaced by a jump at their start, so every caller arrives here.
  // Scale and print calls are redirected one by one, which leaves the game's other calls to those
  // text functions alone.
  core::Apply({
      // The game's text code scales by the screen height over 1024.
      core::Pointer(0x719D7E, scale),
      core::Pointer(0x719D96, scale),
      core::Pointer(0x719DB7, scale),
      core::Pointer(0x719DD3, scale),
      core::Pointer(0x719DF4, scale),
      core::Pointer(0x719E10, scale),
      core::Pointer(0x719E31, scale),
      core::Pointer(0x719E4D, scale),
      core::Pointer(0x719E71, scale),
      core::Pointer(0x719E99, scale),
      core::Pointer(0x719EC1, scale),
      core::Pointer(0x719EE5, scale),
      core::Pointer(0x719D90, height),
      core::Pointer(0x719DCD, height),
      core::Pointer(0x719E0A, height),
      core::Pointer(0x719E47, height),
      core::Pointer(0x719E63, height),
      core::Pointer(0x719E8B, height),
      core::Jump(0x58D7D0, WeaponIconDraw),
      core::Jump(0x5893B0, AmmoDraw),
      core::Call(0x58EB4E, ClockScaleSet),
      core::Call(0x58EC21, ClockPrint),
      core::Call(0x58F56B, MoneyScaleSet),
      core::Call(0x58F607, MoneyPrint),
      core::Jump(0x589270, HealthBarDraw),
      core::Jump(0x5890A0, ArmourBarDraw),
      core::Jump(0x589190, BreathBarDraw),
      core::Call(0x58DD42, WantedStarIndexStore),
      core::Call(0x58DFD3, WantedStarPrint),
      // The game's money formats, in its constant data.
      core::GlobalBytes(0x866C8C, kNegativeMoneyFormat, sizeof kNegativeMoneyFormat),
      core::GlobalBytes(0x866C94, kMoneyFormat, sizeof kMoneyFormat),
  });
}

}  // namespace hud
