// Addresses and helpers of the game's player panel and radar in the double.
#pragma once

#include <cstdint>
#include <string>

namespace testbed {

// The panel's routines, replaced from their first byte, and its call sites.
constexpr std::uint32_t kWeaponIconRoutine = 0x58D7D0;
constexpr std::uint32_t kAmmoRoutine = 0x5893B0;
constexpr std::uint32_t kHealthBarRoutine = 0x589270;
constexpr std::uint32_t kArmourBarRoutine = 0x5890A0;
constexpr std::uint32_t kBreathBarRoutine = 0x589190;
constexpr std::uint32_t kClockScaleSite = 0x58EB4E;   // calls TextSetScale
constexpr std::uint32_t kClockPrintSite = 0x58EC21;   // calls TextPrint
constexpr std::uint32_t kMoneyScaleSite = 0x58F56B;   // calls TextSetScale
constexpr std::uint32_t kMoneyPrintSite = 0x58F607;   // calls TextPrint
constexpr std::uint32_t kWantedStarStepSite = 0x58DD42;  // calls HudWantedStarStep
constexpr std::uint32_t kWantedStarPrintSite = 0x58DFD3;  // calls TextPrint

// Address operands inside the game's text code: twelve that name a scale
// factor, six that name a screen size. Each holds its original operand,
// OriginalTextOperand(i) for the i-th of the eighteen in this order.
constexpr std::uint32_t kTextScaleOperandSites[12] = {0x719D7E, 0x719D96, 0x719DB7, 0x719DD3,
                                                      0x719DF4, 0x719E10, 0x719E31, 0x719E4D,
                                                      0x719E71, 0x719E99, 0x719EC1, 0x719EE5};
constexpr std::uint32_t kTextHeightOperandSites[6] = {0x719D90, 0x719DCD, 0x719E0A,
                                                      0x719E47, 0x719E63, 0x719E8B};
std::uint32_t OriginalTextOperand(int index);

// The game's money formats in its constant data (read-only pages), holding
// kOriginalNegativeMoney and kOriginalMoney.
constexpr std::uint32_t kNegativeMoneyFormat = 0x866C8C;
constexpr std::uint32_t kMoneyFormat = 0x866C94;
constexpr char kOriginalNegativeMoney[] = "-$%07d";
constexpr char kOriginalMoney[] = "$%08d";

// The panel's globals.
constexpr std::uint32_t kHudFlashingItem = 0xBAB1DC;  // 16 bits
constexpr std::uint32_t kFrameCounter = 0xB7CB4C;
constexpr std::uint32_t kHudUnarmedIcon = 0xBAB1FC;  // a sprite
constexpr std::uint32_t kTexDictionaryPool = 0xC8800C;
constexpr int kTexDictionaryPoolSize = 64;

// The radar's call sites and the transform replaced from its first byte.
constexpr std::uint32_t kRadarRingSite = 0x58AA25;       // calls SpriteDraw on the ring sprite
constexpr std::uint32_t kPlaneRingSite = 0x58A551;       // calls SpriteDrawQuad on the ring sprite
constexpr std::uint32_t kPlaneRadarSite = 0x58A649;      // calls DrawFilledRect
constexpr std::uint32_t kPlaneRadarLevelSite = 0x58A77A;  // calls DrawFilledRect
constexpr std::uint32_t kRadarPointRoutine = 0x583480;
// Sixteen bytes of the game's ring drawing at each; the double fills
// [site - 4, site + 20) with RingCodeByte(offset from site - 4).
constexpr std::uint32_t kRingCodeSites[3] = {0x58A818, 0x58A8C2, 0x58A96C};
std::uint8_t RingCodeByte(int offset);

// Weapon icons: a model record for ModelInfoGet with the name key of `name`
// and the texture dictionary of pool slot `slot`.
void SetModel(int model, const std::string& name, int slot);
// ModelInfoGet answers null for the model.
void RemoveModel(int model);
// A loaded dictionary in pool slot `slot` (the slot marked used).
std::uint32_t MakePoolDictionary(int slot);
// Marks the slot free, or used with a null dictionary.
void FreePoolSlot(int slot);
void EmptyPoolSlot(int slot);
// A texture of the dictionary named `name`, found by TexDictionaryFindByKey
// under NameKey(name); its first field is its raster, returned as well.
std::uint32_t AddTexture(std::uint32_t dictionary, const std::string& name, std::uint32_t* raster = nullptr);
// The double's name keys: NameKeyAppend(NameKey(a), b) == NameKey(a + b).
std::uint32_t NameKey(const std::string& name);

// What CharacterWeaponSkillGet answers for a character (0 unless set) and
// RampageActive answers (false unless set).
void SetWeaponSkill(std::uint32_t character, int skill);
void SetRampageActive(bool active);

// ---- Game records of the panel ----

// The weapon in the character's current slot.
void SetCurrentWeapon(std::uint32_t character, int slot, int type, std::uint32_t inClip, std::uint32_t total);

struct WeaponInfoFields {
  int fireType;
  int model;
  std::uint32_t slot;
  std::uint16_t clipSize;
};

void SetWeaponInfo(std::uint32_t record, const WeaponInfoFields& fields);

}  // namespace testbed
