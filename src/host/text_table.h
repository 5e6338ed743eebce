// The game's text table (texts by key) and its shared text buffer.
#pragma once

#include "host/binding.h"

namespace host {

struct TextTable;

inline constexpr Global<TextTable, 0xC1B340> GameTextTable{};
inline constexpr Method<0x6A0050, const char*(TextTable*, const char* key)> TextLookupMethod{};
inline const char* TextLookup(const char* key) { return TextLookupMethod(GameTextTable.get(), key); }

// The game's shared text buffer.
inline constexpr Global<char[400], 0xB71670> ScratchText{};

}  // namespace host
