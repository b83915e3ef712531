#pragma once
// The Latin letter a shortcut key stands for, decided without the toolkit.
// The menus' shortcuts are Ctrl with a Latin letter. Under a layout whose
// letters are not Latin (Russian, Greek, Hebrew...) the key that carries Z
// gives "я" or "ζ", which no shortcut names, and Ctrl with it would do
// nothing. Programs of the desktop take such a key by the Latin letter it
// carries in the first group of the layout that has one (us,ru: the US
// letter; de,ru: the German one, so the QWERTZ Y key stays Ctrl+Y), and this
// does the same. With no Latin group at all (Russian alone) the key counts as
// its letter on the US layout, where the key codes of the letter keys are the
// same for every X keyboard.
//
// A key whose own symbol is Latin keeps its meaning: a layout that moves the
// letters (QWERTZ, AZERTY) has Ctrl+Z where its Z is, as everywhere else, and
// its punctuation stands for no letter. Likewise the first group that gives
// the key a Latin symbol decides, letter or not.
//
// The other way round, layoutLettersOf gives the symbols a layout puts where
// a shortcut's letter is, so that the shortcut can be matched to them too:
// the toolkit matches a shortcut to its letter's own symbol alone.
#include <vector>

#include "core/kelTypes.h"

namespace shortcutLetters {

// An X key symbol's Latin letter (A to Z), upper case; 0 for any other symbol.
kel::s32 latinLetterOf(kel::u32 keysym);

// The letter the US layout puts on an X key code; 0 for the other keys.
kel::s32 usLetterOf(kel::u32 keycode);

// The Latin letter, upper case, that the key with keycode stands for in a
// shortcut when it gave keysym, or 0 when it stands for none. groupKeysyms: the key's symbol without Shift in
// each group of the keyboard's layout, in group order (empty when the layout
// cannot be read).
kel::s32 shortcutLetterOf(kel::u32 keysym, kel::u32 keycode, const std::vector<kel::u32>& groupKeysyms);

// A key of the keyboard as its layout maps it.
struct SLayoutKey {
    kel::u32 keycode = 0;
    // The key's symbol without Shift in each group, in group order.
    std::vector<kel::u32> groupKeysyms;
};

// The symbols that are not Latin which keys give in any group of the layout
// and that stand for letter (A to Z, upper case) in a shortcut, as
// shortcutLetterOf reads them; each once, in the order of keys. Every group
// counts, so the symbols stay right while the user switches groups (us,ru
// switched to Russian gives "т" on the key of N). Empty for no letter.
std::vector<kel::u32> layoutLettersOf(kel::s32 letter, const std::vector<SLayoutKey>& keys);

} // namespace shortcutLetters
