// The game boundary: the game's routines and globals that many elements use,
// each one named declaration with its host address and calling convention.
// Routines and globals are used at their plain addresses; only code sites
// are relocated (core/patch.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// A plain routine: the caller removes the arguments.
template <std::uintptr_t Address, typename Signature>
struct Cdecl;
template <std::uintptr_t Address, typename R, typename... A>
struct Cdecl<Address, R(A...)> {
  static constexpr std::uintptr_t address = Address;
  R operator()(A... args) const {
    return reinterpret_cast<R(__cdecl*)(A...)>(Address)(args...);
  }
};

// A method: the object in ECX, the callee removes the stack arguments.
template <std::uintptr_t Address, typename Signature>
struct Method;
template <std::uintptr_t Address, typename R, typename Object, typename... A>
struct Method<Address, R(Object*, A...)> {
  static constexpr std::uintptr_t address = Address;
  R operator()(Object* object, A... args) const {
    return reinterpret_cast<R(__thiscall*)(Object*, A...)>(Address)(object, args...);
  }
};

// A global of the game at a fixed address.
template <typename T, std::uintptr_t Address>
struct Global {
  static constexpr std::uintptr_t address = Address;
  T& operator()() const { return *reinterpret_cast<T*>(Address); }
  T* get() const { return reinterpret_cast<T*>(Address); }
};

// ---- Game records -------------------------------------------------------

// A colour: red, green, blue, alpha bytes; passed by value in one 32-bit slot.
struct Rgba {
  std::uint8_t r, g, b, a;
};
static_assert(sizeof(Rgba) == 4, "one 32-bit slot");

// A rectangle as the game keeps it: RectInit(x1, y1, x2, y2) stores
// x1 (left) at byte 0, y2 (bottom) at 4, x2 (right) at 8 and y1 (top) at 0xC.
struct Rect {
  float left;
  float bottom;
  float right;
  float top;
};
static_assert(offsetof(Rect, left) == 0x0 && offsetof(Rect, bottom) == 0x4 &&
                  offsetof(Rect, right) == 0x8 && offsetof(Rect, top) == 0xC,
              "the game's rectangle layout");

struct Sprite;           // the game's sprite object (one texture pointer)
struct HudColourTable;   // the game's table of HUD colours
struct TextTable;        // the game's text table
struct Pad;              // a controller record
struct Character;        // a character (ped) record
struct Vehicle;          // a vehicle record

// The render engine's function table: byte 0x20 sets a render state, byte
// 0x24 reads one through a pointer.
struct RenderEngineTable {
  std::uint8_t unknown[0x20];
  int(__cdecl* setState)(int state, std::uintptr_t value);
  int(__cdecl* getState)(int state, void* value);
};
static_assert(offsetof(RenderEngineTable, setState) == 0x20 &&
                  offsetof(RenderEngineTable, getState) == 0x24,
              "the render engine's function table");

// ---- Text printer -------------------------------------------------------

inline constexpr Cdecl<0x719380, void(float xScale, float yScale)> TextSetScale{};
inline constexpr Cdecl<0x719430, void(Rgba colour)> TextSetColour{};
inline constexpr Cdecl<0x719490, void(int font)> TextSetFontStyle{};
inline constexpr Cdecl<0x7194D0, void(float x)> TextSetWrapX{};
inline constexpr Cdecl<0x7194E0, void(float width)> TextSetCentreWidth{};
inline constexpr Cdecl<0x7194F0, void(float x)> TextSetRightWrapX{};
inline constexpr Cdecl<0x719510, void(Rgba colour)> TextSetDropColour{};
inline constexpr Cdecl<0x719590, void(int edge)> TextSetEdge{};
inline constexpr Cdecl<0x7195B0, void(std::uint8_t on)> TextSetProportional{};
inline constexpr Cdecl<0x7195C0, void(std::uint8_t on, std::uint8_t flag)> TextSetBackground{};
inline constexpr Cdecl<0x719600, void(std::uint8_t on)> TextSetJustify{};
inline constexpr Cdecl<0x719610, void(int alignment)> TextSetAlignment{};
inline constexpr Cdecl<0x71A0E0, float(const char* text, std::uint8_t a, std::uint8_t b)>
    TextGetWidth{};
inline constexpr Cdecl<0x71A700, void(float x, float y, const char* text)> TextPrint{};

enum TextAlignment : int { kAlignCentre = 0, kAlignLeft = 1, kAlignRight = 2 };

// ---- Colours, rectangles, sprites -----------------------------------------

inline constexpr Method<0x7170C0, Rgba*(Rgba*, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                        std::uint8_t a)>
    ColourSetRgba{};
inline constexpr Global<HudColourTable, 0xBAB22C> HudColours{};
inline constexpr Method<0x58FEE0, Rgba*(HudColourTable*, Rgba* out, int index, std::uint8_t alpha)>
    HudColourGet{};
inline constexpr Method<0x4041C0, void(Rect*, float x1, float y1, float x2, float y2)> RectInit{};
inline constexpr Method<0x728350, void(Sprite*, const Rect* rect, const Rgba* colour)> SpriteDraw{};
inline constexpr Cdecl<0x727B60, void(const Rect* rect, const Rgba* colour)> DrawFilledRect{};
inline constexpr Cdecl<0x727C10, void(const Rect* rect, const Rgba* c1, const Rgba* c2,
                                      const Rgba* c3, const Rgba* c4)>
    DrawGradientRect{};

// The game's progress bar; width and height travel in 32-bit slots.
inline constexpr Cdecl<0x728640, void(float x, float y, std::uint16_t width, std::uint8_t height,
                                      float progress, std::int8_t change, std::uint8_t showPercent,
                                      std::uint8_t border, Rgba colour, Rgba changeColour)>
    DrawProgressBar{};

// A rectangle built by the game's RectInit (x1, y1, x2, y2).
inline Rect MakeRect(float x1, float y1, float x2, float y2) {
  Rect rect;
  RectInit(&rect, x1, y1, x2, y2);
  return rect;
}

// ---- Render states --------------------------------------------------------

inline constexpr Global<RenderEngineTable*, 0xC97B24> RenderEngine{};

inline void RenderStateSet(int state, std::uintptr_t value) {
  RenderEngine()->setState(state, value);
}
inline std::uintptr_t RenderStateGet(int state) {
  std::uintptr_t value = 0;
  RenderEngine()->getState(state, &value);
  return value;
}

// ---- Text table, pads, the player ----------------------------------------

inline constexpr Global<TextTable, 0xC1B340> GameTextTable{};
inline constexpr Method<0x6A0050, const char*(TextTable*, const char* key)> TextLookupMethod{};
inline const char* TextLookup(const char* key) { return TextLookupMethod(GameTextTable.get(), key); }

inline constexpr Cdecl<0x53FB70, Pad*(int number)> PadGet{};
inline constexpr Cdecl<0x56E210, Character*(int player)> PlayerCharacterFind{};
inline constexpr Cdecl<0x56E0D0, Vehicle*(int player, std::uint8_t flag)> PlayerVehicleFind{};

// ---- Globals ----------------------------------------------------------------

inline constexpr Global<std::int32_t, 0xC17044> ScreenWidth{};
inline constexpr Global<std::int32_t, 0xC17048> ScreenHeight{};
inline constexpr Global<std::uint32_t, 0xB7CB84> GameTimeMs{};
inline constexpr Global<char[400], 0xB71670> ScratchText{};

}  // namespace host
