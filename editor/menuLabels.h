#pragma once
// Menu labels carry their keyboard shortcut after a TAB ("New", TAB,
// "Ctrl+N"): the menu bar turns that part into the item's accelerator.
// Context menus and toolbar buttons show no shortcut, so they cut the label
// at the TAB.
#include "core/kelString.h"

// The text before the first TAB; the whole label when it has none.
kel::core::stringw stripMenuAccelerator(const kel::core::stringw& label);
// The same for a label of the text table; null gives the empty text.
kel::core::stringw stripMenuAccelerator(const wchar_t* label);
