// The game's text printer: its global settings and the printing routines.
#pragma once

#include <cstdint>

#include "host/binding.h"

namespace host {

// Unscoped and int-based, so a value passes to TextSetAlignment's int parameter without a cast.
enum TextAlignment : int { kAlignCentre = 0, kAlignLeft = 1, kAlignRight = 2 };

// The setters change settings shared by everything that prints, so a caller sets what it needs
// before printing; a setting it skips keeps its last value, as the vehicle name does with its
// edge.
inline constexpr Cdecl<0x719380, void(float xScale, float yScale)> TextSetScale{};
inline constexpr Cdecl<0x719430, void(Rgba colour)> TextSetColour{};
inline constexpr Cdecl<0x719490, void(int font)> TextSetFontStyle{};
inline constexpr Cdecl<0x7194D0, void(float x)> TextSetWrapX{};
// Takes a width, not a position: centred captions set this, while the left-aligned radio name
// gives TextSetWrapX the x of the right edge.
inline constexpr Cdecl<0x7194E0, void(float width)> TextSetCentreWidth{};
inline constexpr Cdecl<0x7194F0, void(float x)> TextSetRightWrapX{};
inline constexpr Cdecl<0x719500, void(float alpha)> TextSetAlpha{};
inline constexpr Cdecl<0x719510, void(Rgba colour)> TextSetDropColour{};
inline constexpr Cdecl<0x719570, void(int shadow)> TextSetShadow{};
inline constexpr Cdecl<0x719590, void(int edge)> TextSetEdge{};
inline constexpr Cdecl<0x7195B0, void(std::uint8_t on)> TextSetProportional{};
inline constexpr Cdecl<0x7195C0, void(std::uint8_t on, std::uint8_t flag)> TextSetBackground{};
inline constexpr Cdecl<0x7195E0, void(Rgba colour)> TextSetBackgroundColour{};
inline constexpr Cdecl<0x719600, void(std::uint8_t on)> TextSetJustify{};
inline constexpr Cdecl<0x719610, void(int alignment)> TextSetAlignment{};

inline constexpr Cdecl<0x71A0E0, float(const char* text, std::uint8_t a, std::uint8_t b)> TextGetWidth{};
// Lines the text takes at the printer's current settings.
inline constexpr Cdecl<0x71A5E0, std::int16_t(float x, float y, const char* text)> TextCountLines{};
// What x means follows the alignment set before: on a screen 640 wide, centred text passes 320,
// right-aligned text the x of its right edge.
inline constexpr Cdecl<0x71A700, void(float x, float y, const char* text)> TextPrint{};
inline constexpr Cdecl<0x71A820, void(float x, float y, const char* text)> TextPrintFromBottom{};
// A plain text in the game's text form, written into `out`.
inline constexpr Cdecl<0x718600, void(const char* text, char* out)> TextFromAscii{};

}  // namespace host
