#pragma once
#include "core/kelTypes.h"

// Command ids of the "Insert Text Symbol" menu.
constexpr kel::u32 kFirstTextSymbolCommand = 6045;
constexpr kel::u32 kLastTextSymbolCommand = 6050;

// The character a text-symbol command inserts: 6045 euro, 6046 yen, 6047 copyright,
// 6048 trade mark, 6049 registered, 6050 bullet. Any other id gives 'a'.
wchar_t getSpecialSymbolChar(kel::u32 commandId);
