// The Latin letter a key stands for in a shortcut: its own when its symbol is
// Latin, else the first layout group's that puts a Latin symbol on the key,
// else the US layout's; nothing for keys that carry no letter.
#include <gtest/gtest.h>

#include <vector>

#include "app/keys/shortcutLetters.h"

// X's key symbols by name (macros alone, no Xlib).
#include <X11/keysym.h>

namespace {

using shortcutLetters::shortcutLetterOf;

// X names a key symbol outside its tables by its code point plus this.
constexpr kel::u32 kUnicode = 0x1000000; // a symbol named by its code point

// The XKB key codes of the keys.
constexpr kel::u32 kKeyZ = 52, kKeyC = 54, kKeyY = 29, kKeyBracket = 34, kKeyGrave = 49, kKeyComma = 59, kKeyF1 = 67;

TEST(ShortcutLettersTest, AKeyStandsForTheLatinLetterItsLayoutGivesIt)
{
    const struct {
        const char* what;
        kel::u32 keysym;
        kel::u32 keycode;
        std::vector<kel::u32> groups; // the key's symbol in each group
        kel::s32 letter;
    } cases[] = {
        {"us,ru switched to Russian: Z", XK_Cyrillic_ya, kKeyZ, {'z', XK_Cyrillic_ya}, 'Z'},
        {"us,ru switched to Russian: C", XK_Cyrillic_es, kKeyC, {'c', XK_Cyrillic_es}, 'C'},
        {"ru,us: the Latin group need not come first", XK_Cyrillic_ya, kKeyZ, {XK_Cyrillic_ya, 'z'}, 'Z'},
        {"de,ru: the German letter of the key", XK_Cyrillic_en, kKeyY, {'z', XK_Cyrillic_en}, 'Z'},
        {"Russian alone: the US letter", XK_Cyrillic_ya, kKeyZ, {XK_Cyrillic_ya}, 'Z'},
        {"Russian alone, the layout unread", XK_Cyrillic_es, kKeyC, {}, 'C'},
        {"Greek alone", XK_Greek_zeta, kKeyZ, {XK_Greek_zeta}, 'Z'},
        {"a Cyrillic symbol named by its code point", kUnicode + 0x44f, kKeyZ, {kUnicode + 0x44f}, 'Z'},
        {"a Latin letter named by its code point", kUnicode + 'z', kKeyZ, {kUnicode + 'z'}, 'Z'},
        {"QWERTZ keeps its own Z", 'z', kKeyY, {'z'}, 'Z'},
        {"an upper-case symbol", 'Z', kKeyY, {'z'}, 'Z'},
        {"AZERTY's comma is no letter", ',', kKeyComma, {','}, 0},
        {"de,ru: the German key has no letter", XK_Cyrillic_ha, kKeyBracket, {XK_udiaeresis, XK_Cyrillic_ha}, 0},
        {"us,ru: the ` key has no letter", XK_Cyrillic_io, kKeyGrave, {'`', XK_Cyrillic_io}, 0},
        {"Russian alone: the US [ key has no letter", XK_Cyrillic_ha, kKeyBracket, {XK_Cyrillic_ha}, 0},
        {"a function key", XK_F1, kKeyF1, {XK_F1}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shortcutLetterOf(c.keysym, c.keycode, c.groups), c.letter) << c.what;
}

TEST(ShortcutLettersTest, TheUsLayoutHasItsLettersOnThreeRowsOfKeys)
{
    // Both ends of each row, and the keys beside them.
    const struct {
        kel::u32 keycode;
        kel::s32 letter;
    } cases[] = {{23, 0}, {24, 'Q'}, {33, 'P'}, {34, 0},   {37, 0}, {38, 'A'}, {46, 'L'},
                 {47, 0}, {51, 0},   {52, 'Z'}, {58, 'M'}, {59, 0}, {0, 0},    {255, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(shortcutLetters::usLetterOf(c.keycode), c.letter) << c.keycode;
}

} // namespace
