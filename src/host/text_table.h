// The game's text table (texts by key) and its shared text buffer.
#pragma once

#include "host/binding.h"

namespace host {

struct TextTable;

inline constexpr Global<TextTable, 0xC1B340> GameTextTable{};
inline constexpr Method<0x6A0050, const char*(TextTable*, const char* key)> TextLookupMethod{};
inline const char* TextLookup(const char* key) { return TextLookupMethod(GameTextTable.get(), key); }

// The game's shared text buffer: 352 bytes, terminator included (the bytes
// after it are not the buffer's).
inline constexpr Global<char[352], 0xB71670> ScratchText{};

}  // namespace host
