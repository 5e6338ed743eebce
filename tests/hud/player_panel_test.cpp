// The player info panel through the real plug-in in the game double: its
// patches, and what each element draws where, at several screens, for both
// players.
#if !defined(QUILLON_PORTABLE_HOST)
#include <windows.h>
#endif

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/hud/hud_test_support.h"
#include "testbed/routines_panel.h"

namespace testbed {
namespace {

// Scales whose x and y differ, and bars of different sizes, so that a value
// read from the wrong key shows.
constexpr char kLayout[] =
    "WEAPON_ICON_SCALE 124 110\n"
    "ARMOR_SCALE 160 11\n"
    "BREATH_SCALE 150 9\n";

// Used for the text's drop colour and for the frame around the bars.
constexpr RgbaArg kBlack = {0, 0, 0, 255};
// The double's HUD colour table: entry n is (10n, 10n + 1, 10n + 2), alpha 255.
constexpr RgbaArg kHudRed = {0, 1, 2, 255};
constexpr RgbaArg kHudBlueLight = {30, 31, 32, 255};
constexpr RgbaArg kHudWhite = {40, 41, 42, 255};

// In layout units, so it is added to a y position before P scales the sum: the second player's
// icon starts at P(20 + 190) = 252 on 1920 × 1080.
constexpr float kSecondPlayerOffset = 190.0f;

float OffsetFor(int player) { return player == 1 ? kSecondPlayerOffset : 0.0f; }

// The branch patches in the order they are written.
const BranchSite kPanelBranches[] = {
    {kWeaponIconRoutine, 0xE9, "hud::WeaponIconDraw(host::Character*, float, float, float)"},
    {kAmmoRoutine, 0xE9, "hud::AmmoDraw(host::Character*)"},
    {kClockScaleSite, 0xE8, "hud::ClockScaleSet(float, float)"},
    {kClockPrintSite, 0xE8, "hud::ClockPrint(float, float, char const*)"},
    {kMoneyScaleSite, 0xE8, "hud::MoneyScaleSet(float, float)"},
    {kMoneyPrintSite, 0xE8, "hud::MoneyPrint(float, float, char const*)"},
    {kHealthBarRoutine, 0xE9, "hud::HealthBarDraw(int)"},
    {kArmourBarRoutine, 0xE9, "hud::ArmourBarDraw(int)"},
    {kBreathBarRoutine, 0xE9, "hud::BreathBarDraw(int)"},
    {kWantedStarStepSite, 0xE8, "hud::WantedStarIndexStore()"},
    {kWantedStarPrintSite, 0xE8, "hud::WantedStarPrint(float, float, char const*)"},
};

// The game's constant data around the two money formats, as the game holds
// it and after the panel has rewritten the formats.
constexpr std::uint32_t kMoneySpan = kNegativeMoneyFormat;
// Long enough for both formats and the filler around them, so a write that runs past a format
// shows up in the comparison.
constexpr std::size_t kMoneySpanSize = 16;

// Builds the expected bytes in layers: filler, the game's two formats, then the new ones over
// them. Bytes of an old format beyond the end of its replacement stay as they were.
std::vector<std::uint8_t> MoneySpan(bool rewritten) {
  std::vector<std::uint8_t> bytes(kMoneySpanSize, 0xCC);
  // Takes addresses as the game uses them and turns them into offsets from the start of the span.
  // The sizes include the terminating zero.
  auto put = [&](std::uint32_t address, const char* text, std::size_t size) {
    std::memcpy(bytes.data() + (address - kMoneySpan), text, size);
  };
  put(kNegativeMoneyFormat, kOriginalNegativeMoney, sizeof kOriginalNegativeMoney);
  put(kMoneyFormat, kOriginalMoney, sizeof kOriginalMoney);
  if (rewritten) {
    put(kNegativeMoneyFormat, "$-%d", 5);
    put(kMoneyFormat, "$%d", 4);
  }
  return bytes;
}

// The game's text code from the first to past the last rewritten operand.
constexpr std::uint32_t kTextCodeBegin = 0x719D70;
// One past the end: the range covers 0x190 bytes.
constexpr std::uint32_t kTextCodeEnd = 0x719F00;

// Of the 18 operands the first 12 take the address of the scale factor and the other 6 the address
// for the height. With `rewritten` false both addresses are ignored and the game's own operands
// are used.
std::vector<std::uint8_t> TextCode(std::uint32_t scaleOperand, std::uint32_t heightOperand, bool rewritten) {
  std::vector<std::uint8_t> bytes(kTextCodeEnd - kTextCodeBegin, 0xCC);
  for (int i = 0; i < 18; ++i) {
    const bool scale = i < 12;
    const std::uint32_t site = scale ? kTextScaleOperandSites[i] : kTextHeightOperandSites[i - 12];
    const std::uint32_t value = !rewritten ? OriginalTextOperand(i) : scale ? scaleOperand : heightOperand;
    // Copied byte by byte, since an operand inside code need not lie on a four-byte boundary.
    std::memcpy(bytes.data() + (site - kTextCodeBegin), &value, 4);
  }
  return bytes;
}

// Adds nothing to the fixture: each test loads the plug-in itself, because the settings and the
// module's base have to be in place first.
class PlayerPanelInstallTest : public GameTest {};

// The patch writes, the pages' protections and the relocation are the
// Windows double's to judge.
#if !defined(QUILLON_PORTABLE_HOST)
TEST_F(PlayerPanelInstallTest, WritesEverySiteInOrderWithItsExactBytes) {
  WriteSettings(OnlySwitches(true, false));
  Plugin& quillon = LoadQuillon();
  // Cleared between loading and starting, so that the protection changes counted are those made at
  // game start.
  log().Clear();
  StartGame();

  // The order is part of the expectation: text operands, branches, then the formats. A branch
  // takes five bytes, the opcode and a 32-bit displacement; an operand takes four.
  std::vector<std::string> expected;
  for (std::uint32_t site : kTextScaleOperandSites) expected.push_back(PatchWrite(site, 4));
  for (std::uint32_t site : kTextHeightOperandSites) expected.push_back(PatchWrite(site, 4));
  for (const BranchSite& branch : kPanelBranches) expected.push_back(PatchWrite(branch.site, 5));
  expected.push_back(PatchWrite(kNegativeMoneyFormat, 5));
  expected.push_back(PatchWrite(kMoneyFormat, 4));
  EXPECT_EQ(PatchWrites(), expected);

  const auto factor = static_cast<std::uint32_t>(quillon.Symbol("hud::TextScaleFactor"));
  // An ASSERT, because the next line reads memory at this address.
  ASSERT_NE(factor, 0u);
  EXPECT_EQ(game().Read<float>(factor), 0.0009765625f);
  // The whole range is compared, filler included, so a write that lands beside an operand fails
  // too.
  EXPECT_EQ(game().Bytes(kTextCodeBegin, kTextCodeEnd - kTextCodeBegin), TextCode(factor, 0xC17048, true));

  ExpectBranchesInto(quillon, kPanelBranches);

  // The formats sit in read-only constant data: written through a
  // protection change, which is put back.
  EXPECT_EQ(game().Bytes(kMoneySpan, kMoneySpanSize), MoneySpan(true));
  MEMORY_BASIC_INFORMATION region;
  // VirtualQuery returns the number of bytes it filled in, and the protection is meaningful if
  // that is the full structure.
  ASSERT_EQ(VirtualQuery(reinterpret_cast<void*>(kNegativeMoneyFormat), &region, sizeof region), sizeof region);
  EXPECT_EQ(region.Protect, static_cast<DWORD>(PAGE_READONLY));
}

// With the game's module reported at 0x410000, code sites must be patched 0x10000 higher, while
// the formats keep their fixed address. The value written into the height operand isn't shifted
// either.
TEST_F(PlayerPanelInstallTest, MoneyFormatsAreNotRelocatedWithTheCodeSites) {
  constexpr std::uint32_t kShift = 0x10000;
  system().gameModule = reinterpret_cast<HMODULE>(0x400000 + kShift);
  WriteSettings(OnlySwitches(true, false));
  Plugin& quillon = LoadQuillon();
  // The load-time events are not hooked on a moved image in the double, so
  // start-up is called directly.
  game().CallRoutine(static_cast<std::uint32_t>(quillon.Symbol("quillon::Startup()")));

  EXPECT_EQ(game().BranchTarget(kClockPrintSite + kShift), quillon.Symbol("hud::ClockPrint(float, float, char const*)"));
  EXPECT_EQ(game().Read<std::uint32_t>(kTextHeightOperandSites[0] + kShift), 0xC17048u);
  EXPECT_EQ(game().Bytes(kMoneySpan, kMoneySpanSize), MoneySpan(true));
  // The bytes at the shifted address are still filler, so the formats were not written a second
  // time there.
  EXPECT_EQ(game().Bytes(kMoneySpan + kShift, kMoneySpanSize), std::vector<std::uint8_t>(kMoneySpanSize, 0xCC));
}
#endif

TEST_F(PlayerPanelInstallTest, SwitchedOffPatchesNothing) {
  WriteSettings(OnlySwitches(false, false));
  LoadQuillon();
  // Taken after loading but before the game starts, because the patches are written during
  // start-up.
  const auto before = BranchSiteBytes(kPanelBranches);
  StartGame();
  EXPECT_EQ(BranchSiteBytes(kPanelBranches), before);
  // The two zeros have no effect here, since the unpatched operands are asked for.
  EXPECT_EQ(game().Bytes(kTextCodeBegin, kTextCodeEnd - kTextCodeBegin), TextCode(0, 0, false));
  EXPECT_EQ(game().Bytes(kMoneySpan, kMoneySpanSize), MoneySpan(false));
}

// ---- Drawing ------------------------------------------------------------------

class PlayerPanelTest : public GameTest {
 protected:
  // The characters are made once the game runs, and the log is cleared last, so a test sees just
  // the calls it causes itself. Extra settings go at the end of the file.
  void Start(const std::string& extraSettings = "") {
    WriteSettings(OnlySwitches(true, false) + kLayout + extraSettings);
    LoadQuillon();
    StartGame();
    for (int player = 0; player < 2; ++player) {
      characters_[player] = MakeCharacter();
      SetPlayerCharacter(player, characters_[player]);
    }
    log().Clear();
  }
  std::uint32_t Character(int player) const { return characters_[player]; }
  // Follows the pointer stored in the character record, so breath and the wanted level are set
  // through the same chain of pointers the game keeps.
  std::uint32_t PlayerData(int player) const { return Game().Read<std::uint32_t>(Character(player) + 0x480); }

  std::uint32_t characters_[2] = {};
};

// ---- Weapon icon ----

constexpr int kPistol = 22;
constexpr int kPistolModel = 346;
constexpr int kPistolDictionarySlot = 7;

class WeaponIconTest : public PlayerPanelTest {
 protected:
  // The icon is found by name: the model's name with ICON appended, in the dictionary of the slot
  // the model names. All three have to agree, or nothing is drawn.
  void SetUp() override {
    PlayerPanelTest::SetUp();
    Start();
    SetModel(kPistolModel, "colt45", kPistolDictionarySlot);
    dictionary_ = MakePoolDictionary(kPistolDictionarySlot);
    AddTexture(dictionary_, "colt45ICON", &raster_);
    for (int player = 0; player < 2; ++player) SetCurrentWeapon(Character(player), 2, kPistol, 7, 100);
  }
  // The model number goes into the weapon's record, from which the panel takes it. The x and y
  // passed in are ignored, and the alpha 200.7 arrives in the expected calls as 200, cut and not
  // rounded.
  void Draw(int player, int model) {
    SetWeaponInfo(WeaponInfoRecord(kPistol), {0, model, 2, 17});
    log().Clear();
    RunSetup setup;
    setup.args = {Character(player), Slot(30.0f), Slot(40.0f), Slot(200.7f)};
    game().CallRoutine(kWeaponIconRoutine, setup);
  }
  std::vector<std::string> Drawn() const { return Game().log().Of({"RenderStateSet", "TexturedQuadDraw", "SpriteDraw"}); }

  // The sprite is given by its edges. At 1920 × 1080 for the first player these are left 1920 -
  // 169 = 1751, top 24, right 1751 + 148 = 1899 and bottom P(130) = 156.
  std::vector<std::string> Unarmed(const Screen& u, int player) const {
    const float left = u.W() - u.P(141.0f);
    const float top = u.P(20.0f + OffsetFor(player));
    return {Call("RenderStateSet", 9, 2),
            Call("SpriteDraw", Hex{kHudUnarmedIcon},
                 RectArg{left, top, left + u.P(124.0f), u.P(20.0f + OffsetFor(player) + 110.0f)},
                 RgbaArg{255, 255, 255, 200})};
  }

  std::uint32_t dictionary_ = 0;
  // Handle of the icon's raster, filled in by AddTexture and expected as the value of render state
  // 1.
  std::uint32_t raster_ = 0;
};

// The quad is given by its centre and half its size, unlike the sprite. For the first player at
// 1920 × 1080 the centre is (1920 - 169 + 74, 90) = (1825, 90) and the half sizes are 74 and 66.
TEST_F(WeaponIconTest, ModelIconIsCentredOnTheIconRectangleAndNoModelStretchesTheUnarmedSprite) {
  for (const Screen& screen : kScreens) {
    game().SetScreen(screen.width, screen.height);
    const Screen u(screen);
    for (int player = 0; player < 2; ++player) {
      const std::string where = ScreenName(screen) + " player " + std::to_string(player);
      Draw(player, kPistolModel);
      const std::vector<std::string> quad = {
          Call("RenderStateSet", 9, 2),
          Call("RenderStateSet", 6, 0),
          Call("RenderStateSet", 1, static_cast<int>(raster_)),
          Call("TexturedQuadDraw", u.W() - u.P(141.0f) + u.P(62.0f), u.P(20.0f + OffsetFor(player) + 55.0f), 1.0f,
               u.P(62.0f), u.P(55.0f), 255, 255, 255, 200, 1.0f, 255, 0, 0),
          Call("RenderStateSet", 8, 0),
      };
      EXPECT_EQ(Drawn(), quad) << where;

      // Model 0 means no icon of its own, even though the pistol's model and texture are still in
      // place.
      Draw(player, 0);
      EXPECT_EQ(Drawn(), Unarmed(u, player)) << where;
    }
  }
}

#if !defined(QUILLON_PORTABLE_HOST)  // which address leads where is the Wine double's alone
// No reference confirms who removes the model routine's argument: either way
// the icon is drawn and the stack and the registers are as they were.
TEST_F(WeaponIconTest, TheIconIsDrawnWhoeverRemovesTheModelRoutinesArgument) {
  for (const char* modelRoutine : {"ModelInfoGet", "ModelInfoGetCalleeCleanup"}) {
    SCOPED_TRACE(modelRoutine);
    // The game's address leads to the routine of that side.
    if (std::string(modelRoutine) != "ModelInfoGet") game().WriteSite(0x403DA0, 0xE9, modelRoutine);
    Draw(0, kPistolModel);  // the call of the routine checks the stack and the registers
    // The model is looked up exactly once, through whichever routine the address leads to.
    EXPECT_EQ(log().Occurrences(Call(modelRoutine, kPistolModel)), 1);
    EXPECT_EQ(log().Count("TexturedQuadDraw"), 1);
  }
}
#endif

// A failed lookup at any stage ends the drawing after the filter state, without falling back to
// the unarmed sprite. That sprite is kept for model numbers of 0 and below.
TEST_F(WeaponIconTest, MissingIconDrawsNothingAndNegativeModelsAreUnarmed) {
  struct Case {
    const char* name;
    int model;
    std::function<void()> arrange;
    bool unarmed;  // else nothing but the filter state
  };
  const Case cases[] = {
      {"negative model", -1, [] {}, true},
      {"dictionary slot free", kPistolModel, [] { FreePoolSlot(kPistolDictionarySlot); }, false},
      {"no dictionary in the slot", kPistolModel, [] { EmptyPoolSlot(kPistolDictionarySlot); }, false},
      {"no ICON texture under the model's name", kPistolModel,
       [] { SetModel(kPistolModel, "deagle", kPistolDictionarySlot); }, false},
      {"no model record", kPistolModel, [] { RemoveModel(kPistolModel); }, false},
  };
  const Screen screen = kScreens[0];
  const Screen u(screen);
  for (const Case& c : cases) {
    // Each case starts from a complete icon and then breaks one link. The model and the dictionary
    // are made anew because earlier cases renamed, freed or emptied them.
    SetModel(kPistolModel, "colt45", kPistolDictionarySlot);
    AddTexture(MakePoolDictionary(kPistolDictionarySlot), "colt45ICON");
    c.arrange();
    // The weapon still has its model number after the record was removed, so the failed lookup
    // itself is tested.
    Draw(0, c.model);
    const std::vector<std::string> expected =
        c.unarmed ? Unarmed(u, 0) : std::vector<std::string>{Call("RenderStateSet", 9, 2)};
    EXPECT_EQ(Drawn(), expected) << c.name;
  }
}

// ---- Ammunition ----

class AmmoTest : public PlayerPanelTest {
 protected:
  void SetUp() override {
    PlayerPanelTest::SetUp();
    Start();
  }
  // Runs the game's ammunition routine for the player's character.
  void Draw(int player) {
    // The position passed to the routine, 1 and 2, must not appear in the result, since the panel
    // prints at its own place.
    log().Clear();
    RunSetup setup;
    setup.args = {Character(player), Slot(1.0f), Slot(2.0f)};
    game().CallRoutine(kAmmoRoutine, setup);
  }
};

// The complete log is compared, lookups included. At 1920 × 1080 the first player's count is
// printed at (1920 - 94, 158), and the text edge is set back to 0 afterwards so that it doesn't
// carry over to later text.
TEST_F(AmmoTest, CountIsCentredAtItsPlaceWithTheTextSettingsInOrder) {
  for (const Screen& screen : kScreens) {
    game().SetScreen(screen.width, screen.height);
    const Screen u(screen);
    for (int player = 0; player < 2; ++player) {
      const std::uint32_t character = Character(player);
      SetCurrentWeapon(character, 2, kPistol, 7, 100);
      SetWeaponInfo(WeaponInfoRecord(kPistol), {0, kPistolModel, 2, 17});
      Draw(player);
      const std::vector<std::string> expected = {
          Call("CharacterWeaponSkillGet", Hex{character}),
          Call("WeaponInfoGet", kPistol, 0),
          Call("TextSetBackground", 0, 0),
          Call("TextSetScale", u.S(0.85f), u.S(1.6f)),
          Call("TextSetAlignment", 0),
          Call("TextSetCentreWidth", u.W()),
          Call("TextSetProportional", 1),
          Call("TextSetEdge", 2),
          Call("TextSetDropColour", kBlack),
          Call("TextSetFontStyle", 1),
          Call("RampageActive"),
          Call("WeaponInfoGet", kPistol, 1),
          "HudColourGetRgb(_, 4)",
          Call("TextSetColour", kHudWhite),
          Call("TextPrint", u.W() - u.P(79.0f), u.P(132.0f + OffsetFor(player)), "93-7"),
          Call("TextSetEdge", 0),
      };
      EXPECT_EQ(log().all(), expected) << ScreenName(screen) << " player " << player;
    }
  }
}

// Clip sizes from 2 to 999 show rest and clip, all others the total alone. The cases stand on both
// sides of each limit, including the rest of 9999 that hides the count: 10006 - 7.
TEST_F(AmmoTest, TextAndVisibilityFollowTheWeapon) {
  struct Case {
    const char* name;
    int type;
    std::uint32_t inClip, total;
    WeaponInfoFields info;
    int skill;
    // When it is set, the type's own record keeps a different clip size, so the text reveals which
    // of the two records was used.
    std::uint16_t skillClipSize;  // clip size of the record for `skill`; 0: the type's record
    bool rampage;
    const char* text;  // null: no count
  };
  // Type 37 divides both numbers by ten and drops the remainder: (1234 - 57) / 10 gives 117 and 57
  // / 10 gives 5.
  const Case cases[] = {
      {"clip size 0 shows the total", kPistol, 7, 100, {0, 0, 2, 0}, 0, 0, false, "100"},
      {"clip size 1 shows the total", kPistol, 7, 100, {0, 0, 2, 1}, 0, 0, false, "100"},
      {"clip size 2 shows rest and clip", kPistol, 7, 100, {0, 0, 2, 2}, 0, 0, false, "93-7"},
      {"clip size 999 shows rest and clip", kPistol, 7, 100, {0, 0, 2, 999}, 0, 0, false, "93-7"},
      {"clip size 1000 shows the total", kPistol, 7, 100, {0, 0, 2, 1000}, 0, 0, false, "100"},
      {"clip size of the character's skill", kPistol, 7, 100, {0, 0, 2, 17}, 2, 1000, false, "100"},
      {"type 37 counts in tens", 37, 57, 1234, {0, 0, 2, 500}, 0, 0, false, "117-5"},
      {"rest 9998 shows", kPistol, 7, 10005, {0, 0, 2, 17}, 0, 0, false, "9998-7"},
      {"rest 9999 hides", kPistol, 7, 10006, {0, 0, 2, 17}, 0, 0, false, nullptr},
      {"total below the clip hides", kPistol, 7, 5, {0, 0, 2, 17}, 0, 0, false, nullptr},
      {"rampage hides", kPistol, 7, 100, {0, 0, 2, 17}, 0, 0, true, nullptr},
      {"type 0 hides", 0, 7, 100, {0, 0, 2, 17}, 0, 0, false, nullptr},
      {"type 9 shows", 9, 7, 100, {0, 0, 2, 17}, 0, 0, false, "93-7"},
      {"type 10 hides", 10, 7, 100, {0, 0, 2, 17}, 0, 0, false, nullptr},
      {"type 15 hides", 15, 7, 100, {0, 0, 2, 17}, 0, 0, false, nullptr},
      {"type 16 shows", 16, 7, 100, {0, 0, 2, 17}, 0, 0, false, "93-7"},
      {"type 40 hides", 40, 7, 100, {0, 0, 2, 17}, 0, 0, false, nullptr},
      {"type 46 hides", 46, 7, 100, {0, 0, 2, 17}, 0, 0, false, nullptr},
      {"melee fire type hides", kPistol, 7, 100, {5, 0, 2, 17}, 0, 0, false, nullptr},
      {"slot 1 hides", kPistol, 7, 100, {0, 0, 1, 17}, 0, 0, false, nullptr},
      {"slot 0 hides", kPistol, 7, 100, {0, 0, 0, 17}, 0, 0, false, nullptr},
  };
  const Screen u(kScreens[0]);
  for (const Case& c : cases) {
    // The character holds the weapon in slot 3 throughout. The slot cases therefore vary the
    // weapon's record alone, and it is that slot which decides whether the count shows.
    SetCurrentWeapon(Character(0), 3, c.type, c.inClip, c.total);
    SetWeaponInfo(WeaponInfoRecord(c.type), c.info);
    // Set for every case, because the skill of an earlier case would otherwise select another
    // record.
    SetWeaponSkill(Character(0), c.skill);
    if (c.skillClipSize != 0) {
      WeaponInfoFields forSkill = c.info;
      forSkill.clipSize = c.skillClipSize;
      SetWeaponInfo(WeaponInfoRecord(c.type, c.skill), forSkill);
    }
    SetRampageActive(c.rampage);
    Draw(0);
    std::vector<std::string> printed;
    if (c.text != nullptr) printed.push_back(Call("TextPrint", u.W() - u.P(79.0f), u.P(132.0f), c.text));
    EXPECT_EQ(log().Of({"TextPrint"}), printed) << c.name;
    // Guards the call to back() below. Even a hidden count leaves some calls, the last of which
    // resets the text edge.
    ASSERT_FALSE(log().all().empty());
    EXPECT_EQ(log().all().back(), Call("TextSetEdge", 0)) << c.name;
  }
}

// ---- Clock and money ----

TEST_F(PlayerPanelTest, ClockAndMoneyKeepTheGamesTextAtTheirPlaceAndScale) {
  // The clock is tested with default values and the money with its own settings, so that neither
  // can pass by using the other's.
  Start("MONEY_POSN 160 70\nMONEY_SCALE 0.8 1.5\n");
  struct Element {
    const char* name;
    std::uint32_t scaleSite, printSite;
    // Position in layout units, x measured from the right edge of the screen; the scale is
    // multiplied by S.
    float posX, posY, scaleX, scaleY;
    const char* text;
  };
  const Element elements[] = {
      {"clock", kClockScaleSite, kClockPrintSite, 153.0f, 29.0f, 1.0f, 1.9f, "12:34"},
      {"money", kMoneyScaleSite, kMoneyPrintSite, 160.0f, 70.0f, 0.8f, 1.5f, "$1234"},
  };
  for (const Screen& screen : kScreens) {
    game().SetScreen(screen.width, screen.height);
    const Screen u(screen);
    for (const Element& e : elements) {
      log().Clear();
      RunSetup scale;
      // The game's own scale and position are replaced, while the text pointer is passed through.
      // The clock at 1920 × 1080 lands at (1920 - 183, 34) with scale 1.2 by 2.28, whatever values
      // the game passes in.
      scale.args = {Slot(0.5f), Slot(0.6f)};
      game().RunSite(e.scaleSite, scale);
      RunSetup print;
      print.args = {Slot(500.0f), Slot(60.0f), game().Text(e.text)};
      game().RunSite(e.printSite, print);
      const std::vector<std::string> expected = {
          Call("TextSetScale", u.S(e.scaleX), u.S(e.scaleY)),
          Call("TextPrint", u.W() - u.P(e.posX), u.P(e.posY), e.text),
      };
      EXPECT_EQ(log().all(), expected) << e.name << " " << ScreenName(screen);
    }
  }
}

// ---- Bars ----

// A bar as the panel must draw it: a frame one pixel wider on each side,
// the fill colour at half alpha behind an unfilled part, and the fill from
// the left edge over `fraction` of the length (its end in double precision,
// as the layout asks); every edge snapped.
std::vector<std::string> Bar(RgbaArg fill, float right, float top, float length, float height, float fraction) {
  // The right edge is fixed and the left follows from the length, so a shorter bar begins further
  // to the right.
  const float left = right - length;
  const float bottom = top + height;
  std::vector<std::string> calls = {
      Call("DrawFilledRect", RectArg{Snap(left - 1.0f), Snap(top - 1.0f), Snap(right + 1.0f), Snap(bottom + 1.0f)},
           kBlack)};
  // A full bar has no unfilled part, so the half-alpha rectangle is left out and two calls remain
  // instead of three.
  if (fraction < 1.0f) {
    calls.push_back(Call("DrawFilledRect", RectArg{Snap(left), Snap(top), Snap(right), Snap(bottom)},
                         RgbaArg{fill.r, fill.g, fill.b, fill.a / 2}));
  }
  // A rounded sum could cross a whole pixel. At 21.0784 of 100 the end is 1529 + 42.99994 =
  // 1571.99994, which cuts to 1571; rounded up to 1572 first, the fill would be one pixel longer.
  const double end = static_cast<double>(left) + static_cast<double>(fraction) * static_cast<double>(length);
  calls.push_back(Call("DrawFilledRect",
                       RectArg{Snap(left), Snap(top), static_cast<float>(std::trunc(end)) - 0.5f, Snap(bottom)}, fill));
  return calls;
}

// These values index kBars, so both must keep the same order.
enum BarKind { kHealth, kArmour, kBreath };

// The position is that of the bar's top right corner, with x counted from the right edge of the
// screen. All four numbers are layout units.
struct BarLayout {
  std::uint32_t routine;
  RgbaArg colour;
  float posX, posY, lengthUnits, heightUnits;
};
// Armour and breath take their sizes from kLayout, while health has the default size. The three
// differ in both length and height, so a mix-up shows.
const BarLayout kBars[] = {
    {kHealthBarRoutine, kHudRed, 156.0f, 106.0f, 170.0f, 13.0f},
    {kArmourBarRoutine, kHudWhite, 156.0f, 127.0f, 160.0f, 11.0f},
    {kBreathBarRoutine, kHudBlueLight, 156.0f, 148.0f, 150.0f, 9.0f},
};

class BarTest : public PlayerPanelTest {
 protected:
  void SetUp() override {
    PlayerPanelTest::SetUp();
    Start();
    // Modifier 10 serves as the reference for the length of the health bar, and modifier 8 as the
    // full value for breath, which makes 500 half a bar.
    SetStatModifier(10, 100.0f);
    SetStatModifier(8, 1000.0f);
    // Bit 3 of 8 is set, so a bar that blinks would be in its visible phase.
    game().Set<std::uint32_t>(kFrameCounter, 8);
    for (int player = 0; player < 2; ++player) {
      SetMaxima(player, 100, 100);
      SetValue(player, kHealth, 60.0f);
      SetValue(player, kArmour, 40.0f);
      SetValue(player, kBreath, 500.0f);
    }
  }
  // The maxima are single bytes in the player record, one after the other. Breath has no entry
  // here.
  void SetMaxima(int player, std::uint8_t health, std::uint8_t armour) {
    game().Set<std::uint8_t>(PlayerRecordAddress(player) + 0x14F, health);
    game().Set<std::uint8_t>(PlayerRecordAddress(player) + 0x150, armour);
  }
  // Health and armour are stored in the character, breath in the player data it points to; all
  // three are floats.
  void SetValue(int player, BarKind bar, float value) {
    const std::uint32_t at = bar == kHealth   ? Character(player) + 0x540
                             : bar == kArmour ? Character(player) + 0x548
                                              : PlayerData(player) + 0x44;
    game().Set<float>(at, value);
  }
  // Returns the rectangles alone. The x and y passed in, 10 and 20, play no part in the expected
  // result.
  std::vector<std::string> Draw(BarKind bar, int player) {
    log().Clear();
    RunSetup setup;
    setup.args = {static_cast<std::uint32_t>(player), Slot(10.0f), Slot(20.0f)};
    game().CallRoutine(kBars[bar].routine, setup);
    return log().Of({"DrawFilledRect"});
  }
  // The factor is applied after P has cut the length, so a health bar at half length is 204 × 0.5
  // = 102 pixels long and starts at 1733 - 102 = 1631.
  static std::vector<std::string> Expected(const Screen& u, BarKind bar, int player, float lengthFactor,
                                           float fraction) {
    const BarLayout& b = kBars[bar];
    return Bar(b.colour, u.W() - u.P(b.posX), u.P(b.posY + OffsetFor(player)), u.P(b.lengthUnits) * lengthFactor,
               u.P(b.heightUnits), fraction);
  }
};

// The health bar of the first player at 60 of 100 on 1920 × 1080 (1.2
// pixels a unit): right edge 1920 − 187, top 127, 204 long, 15 high; the
// fill ends at 1529 + 0.6 × 204 = 1651.4.
TEST_F(BarTest, TheHealthBarInFigures) {
  game().SetScreen(1920, 1080);
  // Vertically the bar runs from 127 to 127 + 15 = 142 and its frame from 126 to 143. Snapping
  // takes half a pixel off each edge, which gives 125.5 and 142.5 for the frame.
  EXPECT_EQ(Draw(kHealth, 0),
            (std::vector<std::string>{
                Call("DrawFilledRect", RectArg{1527.5f, 125.5f, 1733.5f, 142.5f}, kBlack),
                Call("DrawFilledRect", RectArg{1528.5f, 126.5f, 1732.5f, 141.5f}, RgbaArg{0, 1, 2, 127}),
                Call("DrawFilledRect", RectArg{1528.5f, 126.5f, 1650.5f, 141.5f}, kHudRed),
            }));
}

// Uses the values of SetUp: 60 of 100, 40 of 100 and 500 of 1000.
TEST_F(BarTest, BarsEndAtTheirPlaceAndFillFromTheLeft) {
  for (const Screen& screen : kScreens) {
    game().SetScreen(screen.width, screen.height);
    const Screen u(screen);
    for (int player = 0; player < 2; ++player) {
      const std::string where = ScreenName(screen) + " player " + std::to_string(player);
      EXPECT_EQ(Draw(kHealth, player), Expected(u, kHealth, player, 1.0f, 0.6f)) << where;
      EXPECT_EQ(Draw(kArmour, player), Expected(u, kArmour, player, 1.0f, 0.4f)) << where;
      EXPECT_EQ(Draw(kBreath, player), Expected(u, kBreath, player, 1.0f, 0.5f)) << where;
    }
  }
}

TEST_F(BarTest, BlinkingHidingAndLength) {
  struct Case {
    const char* name;
    BarKind bar;
    float value;
    std::uint8_t maximum;  // health or armour maximum of the player record
    // Number of the flashing HUD item: 4 makes health blink, 3 armour and 10 breath. Another
    // item's number leaves a bar steady.
    std::int16_t flashing;
    std::uint32_t frame;  // bit 3 clear: a blinking frame
    bool drawn;
    float lengthFactor, fraction;
  };
  // Health shortens its bar when the maximum is below the reference: 50 of 100 gives half the
  // length, and 40 of 50 fills 0.8 of it. Above the reference the length stays and the fraction
  // falls to 60 / 200 = 0.3. Health over its maximum counts as full.
  const Case cases[] = {
      {"health 9.9 blinks off", kHealth, 9.9f, 100, 0, 0x100, false, 0, 0},
      {"health 9.9 blinks on", kHealth, 9.9f, 100, 0, 0x108, true, 1.0f, 9.9f / 100.0f},
      {"health 10 does not blink", kHealth, 10.0f, 100, 0, 0, true, 1.0f, 0.1f},
      {"flashing health blinks off", kHealth, 60.0f, 100, 4, 0, false, 0, 0},
      {"flashing health blinks on", kHealth, 60.0f, 100, 4, 8, true, 1.0f, 0.6f},
      {"flashing armour leaves health", kHealth, 60.0f, 100, 3, 0, true, 1.0f, 0.6f},
      {"maximum above the reference", kHealth, 60.0f, 200, 0, 8, true, 1.0f, 0.3f},
      {"maximum below the reference", kHealth, 40.0f, 50, 0, 8, true, 0.5f, 0.8f},
      {"full health: frame and fill only", kHealth, 100.0f, 100, 0, 8, true, 1.0f, 1.0f},
      {"health above the maximum", kHealth, 150.0f, 100, 0, 8, true, 1.0f, 1.0f},
      {"fill end in double precision", kHealth, 21.0784f, 100, 0, 8, true, 1.0f, 21.0784f / 100.0f},
      {"armour 1.0 draws nothing", kArmour, 1.0f, 100, 0, 8, false, 0, 0},
      {"armour 1.01 draws", kArmour, 1.01f, 100, 0, 8, true, 1.0f, 1.01f / 100.0f},
      {"flashing armour blinks off", kArmour, 40.0f, 100, 3, 0, false, 0, 0},
      {"flashing armour blinks on", kArmour, 40.0f, 100, 3, 8, true, 1.0f, 0.4f},
      {"armour over a smaller maximum", kArmour, 40.0f, 150, 0, 8, true, 1.0f, 40.0f / 150.0f},
      {"flashing breath blinks off", kBreath, 500.0f, 100, 10, 0, false, 0, 0},
      {"full breath", kBreath, 1000.0f, 100, 0, 0, true, 1.0f, 1.0f},
  };
  const Screen u(kScreens[0]);
  for (const Case& c : cases) {
    // Changes the maximum of the bar under test and sets the other to 100. Breath ignores both, so
    // its cases leave them alone.
    if (c.bar == kHealth) SetMaxima(0, c.maximum, 100);
    if (c.bar == kArmour) SetMaxima(0, 100, c.maximum);
    SetValue(0, c.bar, c.value);
    // Flashing item and frame are set in each case, since either one left from the case before
    // could hide the bar.
    game().Set<std::int16_t>(kHudFlashingItem, c.flashing);
    game().Set<std::uint32_t>(kFrameCounter, c.frame);
    // A hidden bar must draw no rectangle at all, not even its frame.
    const std::vector<std::string> expected =
        c.drawn ? Expected(u, c.bar, 0, c.lengthFactor, c.fraction) : std::vector<std::string>{};
    EXPECT_EQ(Draw(c.bar, 0), expected) << c.name;
  }
}

TEST_F(BarTest, InnerAreaBelowAPartialBarHasHalfTheFillAlpha) {
  // A colour entry is four bytes with alpha last, so offset 3 is the alpha of entry 0. An odd
  // value shows how the half is rounded.
  game().Set<std::uint8_t>(kHudColours + 3, 201);  // red's alpha
  const std::vector<std::string> drawn = Draw(kHealth, 0);
  // Stops here if the background is absent, because its text is indexed below.
  ASSERT_EQ(drawn.size(), 3u);
  const Screen u(kScreens[0]);
  EXPECT_EQ(drawn, Bar(RgbaArg{0, 1, 2, 201}, u.W() - u.P(156.0f), u.P(106.0f), u.P(170.0f), u.P(13.0f), 0.6f));
  // Checks the literal figure as well, 201 / 2 = 100, because Bar computes its expectation by the
  // same halving.
  EXPECT_NE(drawn[1].find("(0,1,2,100)"), std::string::npos) << drawn[1];
}

// ---- Wanted stars ----

class WantedStarTest : public PlayerPanelTest {
 protected:
  void SetUp() override {
    PlayerPanelTest::SetUp();
    Start();
  }
  // The first field of the player data points to the record that holds the level at offset 0x2C.
  void SetWantedLevel(std::uint32_t level) {
    game().Set<std::uint32_t>(game().Read<std::uint32_t>(PlayerData(0)) + 0x2C, level);
  }
  // One pass of the game's loop for star `index`.
  void DrawStar(std::uint32_t index) {
    // The step site has to run before the print site: it stores the index from EDI, and the print
    // uses that stored index for the star's place and outline.
    RunSetup step;
    step.args = {0x1234};
    step.registers.edi = index;
    game().RunSite(kWantedStarStepSite, step);
    RunSetup print;
    print.args = {Slot(500.0f), Slot(80.0f), game().Text("]")};
    game().RunSite(kWantedStarPrintSite, print);
  }
};

// The code around this site goes on using its registers and flags, so the store has to leave them
// alone. Each register holds a different value, so a swap of two would be noticed as well.
TEST_F(WantedStarTest, IndexStoreKeepsEveryRegisterAndFlag) {
  RunSetup setup;
  setup.args = {0x11111111, 0x22222222};
  setup.registers.eax = 0x0A0A0A0A;
  setup.registers.ecx = 0x0C0C0C0C;
  setup.registers.edx = 0x0D0D0D0D;
  setup.registers.ebx = 0x0B0B0B0B;
  setup.registers.esi = 0x05050505;
  setup.registers.edi = 3;
  setup.registers.ebp = 0x0E0E0E0E;
  // Carry, parity, adjust, zero, sign, direction and overflow set.
  setup.registers.eflags = 0x202 | 0x001 | 0x004 | 0x010 | 0x040 | 0x080 | 0x400 | 0x800;
  const RunResult result = game().RunSite(kWantedStarStepSite, setup);
  const Registers& a = result.after;
  const Registers& b = result.before;
  EXPECT_EQ(a.eax, b.eax);
  EXPECT_EQ(a.ecx, b.ecx);
  EXPECT_EQ(a.edx, b.edx);
  EXPECT_EQ(a.ebx, b.ebx);
  EXPECT_EQ(a.esi, b.esi);
  EXPECT_EQ(a.edi, b.edi);
  EXPECT_EQ(a.ebp, b.ebp);
  EXPECT_EQ(a.eflags, b.eflags);
  // The stack pointer has to come back where it was, with two arguments passed to the site.
  EXPECT_EQ(result.stackDelta, 0);
  // The index is taken from EDI, which held 3.
  EXPECT_EQ(plugin().Global<std::uint32_t>("hud::WantedStarIndex"), 3u);
  EXPECT_TRUE(log().all().empty()) << "the game's own call is no longer made";
}

// Star 0 is the rightmost. At 1920 × 1080 it stands at 1920 - 21 = 1899 and each further star
// P(46) = 55 pixels to the left, so star 5 is at 1624. The step is cut before it is multiplied,
// which keeps the gaps equal.
TEST_F(WantedStarTest, StarsStandRightToLeftAndTheWantedOnesHaveAnOutline) {
  for (const Screen& screen : kScreens) {
    game().SetScreen(screen.width, screen.height);
    const Screen u(screen);
    // No star wanted, some and all six. At level 2 the stars 0 and 1 have the outline.
    for (std::uint32_t level : {0u, 2u, 6u}) {
      SetWantedLevel(level);
      log().Clear();
      std::vector<std::string> expected;
      for (std::uint32_t star = 0; star < 6; ++star) {
        DrawStar(star);
        // The edge is set for unwanted stars too; otherwise they would keep the outline of the
        // star before them.
        expected.push_back(Call("TextSetEdge", star < level ? 2 : 0));
        expected.push_back(Call("TextSetScale", u.S(1.2f), u.S(2.3f)));
        expected.push_back(
            Call("TextPrint", u.W() - u.P(18.0f) - u.P(46.0f) * static_cast<float>(star), u.P(162.0f), "]"));
      }
      // The search for the player's character is left out of the comparison; edge, scale and print
      // must come in this order for each star.
      EXPECT_EQ(log().Without({"PlayerCharacterFind"}), expected) << ScreenName(screen) << " level " << level;
    }
  }
}

// ---- Reload ----

// The reload key is polled by the plug-in's start-up, the Windows double's.
#if !defined(QUILLON_PORTABLE_HOST)
TEST_F(PlayerPanelTest, ReloadedSettingsMoveTheElementsInTheNextFrame) {
  Start("RELOAD_SETTINGS -1\n");
  // The file is replaced while the plug-in runs. The positions of clock and health change, so the
  // old ones can't pass.
  WriteSettings(OnlySwitches(true, false) + "RELOAD_SETTINGS -1\nCLOCK_POSN 200 40\nHEALTH_POSN 300 50\n");
  // One frame has to pass before the new values count, because the reload happens inside it.
  Frame();
  // Health 100 of 100 makes the bar full, which leaves a frame and a fill. With its right edge at
  // 1920 - 360 = 1560 and its top at 60, it is well away from the default place.
  game().Set<float>(Character(0) + 0x540, 100.0f);
  game().Set<std::uint8_t>(PlayerRecordAddress(0) + 0x14F, 100);
  SetStatModifier(10, 100.0f);
  game().Set<std::uint32_t>(kFrameCounter, 8);
  log().Clear();
  RunSetup print;
  print.args = {Slot(500.0f), Slot(60.0f), game().Text("12:34")};
  game().RunSite(kClockPrintSite, print);
  RunSetup bar;
  bar.args = {0, Slot(0.0f), Slot(0.0f)};
  game().CallRoutine(kHealthBarRoutine, bar);

  const Screen u(kScreens[0]);
  std::vector<std::string> expected = {Call("TextPrint", u.W() - u.P(200.0f), u.P(40.0f), "12:34")};
  for (const std::string& call : Bar(kHudRed, u.W() - u.P(300.0f), u.P(50.0f), u.P(170.0f), u.P(13.0f), 1.0f)) {
    expected.push_back(call);
  }
  // Clock and bar are checked in one list, in the order in which they were run above.
  EXPECT_EQ(log().Of({"TextPrint", "DrawFilledRect"}), expected);
}
#endif

}  // namespace
}  // namespace testbed
