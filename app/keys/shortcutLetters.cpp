#include "app/keys/shortcutLetters.h"

#include <algorithm>
#include <string>

namespace shortcutLetters {

namespace {

// The US layout's letter rows by their first X key code: Q on 24, A on 38,
// Z on 52 (the XKB key codes of the evdev and the older xfree86 keyboards
// agree there).
struct SLetterRow {
    kel::u32 firstKeycode;
    const char* letters;
};
constexpr SLetterRow kUsLetterRows[] = {{24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}};

// X gives a character outside the old symbol tables as 0x1000000 plus its
// code point.
constexpr kel::u32 kUnicodeKeysym = 0x1000000;

// The Latin-1 character of a key symbol, or 0: the old symbols of Latin-1
// are their own code points, and a layout may name one by its code point too.
kel::u32 latin1Of(kel::u32 keysym)
{
    const kel::u32 code = (keysym & 0xff000000) == kUnicodeKeysym ? keysym - kUnicodeKeysym : keysym;
    const bool printable = (code >= 0x20 && code <= 0x7e) || (code >= 0xa0 && code <= 0xff);
    return printable ? code : 0;
}

kel::s32 letterOfLatin1(kel::u32 code)
{
    if (code >= 'A' && code <= 'Z')
        return static_cast<kel::s32>(code);
    if (code >= 'a' && code <= 'z')
        return static_cast<kel::s32>(code - 'a' + 'A');
    return 0;
}

} // namespace

kel::s32 latinLetterOf(kel::u32 keysym)
{
    return letterOfLatin1(latin1Of(keysym));
}

kel::s32 usLetterOf(kel::u32 keycode)
{
    for (const SLetterRow& row : kUsLetterRows) {
        const kel::u32 count = static_cast<kel::u32>(std::char_traits<char>::length(row.letters));
        if (keycode >= row.firstKeycode && keycode < row.firstKeycode + count)
            return row.letters[keycode - row.firstKeycode];
    }
    return 0;
}

kel::s32 shortcutLetterOf(kel::u32 keysym, kel::u32 keycode, const std::vector<kel::u32>& groupKeysyms)
{
    // A Latin symbol is the key's own meaning, a letter or not: Ctrl+, on
    // AZERTY is no Ctrl+M.
    if (latin1Of(keysym))
        return latinLetterOf(keysym);
    // Likewise the first group that gives the key a Latin symbol decides.
    for (kel::u32 groupKeysym : groupKeysyms)
        if (latin1Of(groupKeysym))
            return latinLetterOf(groupKeysym);
    return usLetterOf(keycode);
}

std::vector<kel::u32> layoutLettersOf(kel::s32 letter, const std::vector<SLayoutKey>& keys)
{
    std::vector<kel::u32> symbols;
    if (letter < 'A' || letter > 'Z')
        return symbols;
    for (const SLayoutKey& key : keys) {
        for (kel::u32 keysym : key.groupKeysyms) {
            // A Latin symbol is matched by the toolkit itself; 0 is no symbol.
            if (keysym == 0 || latin1Of(keysym))
                continue;
            const bool known = std::find(symbols.begin(), symbols.end(), keysym) != symbols.end();
            if (!known && shortcutLetterOf(keysym, key.keycode, key.groupKeysyms) == letter)
                symbols.push_back(keysym);
        }
    }
    return symbols;
}

} // namespace shortcutLetters
