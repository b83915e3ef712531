// The Latin letter a key stands for in a shortcut: its own when its symbol is
// Latin, else the first layout group's that puts a Latin symbol on the key,
// else the US layout's; nothing for keys that carry no letter. The other way
// round, the symbols of a layout that stand for a shortcut's letter.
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
constexpr kel::u32 kKeyZ = 52, kKeyC = 54, kKeyN = 57, kKeyY = 29, kKeyBracket = 34, kKeyGrave = 49, kKeyComma = 59, kKeyF1 = 67;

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

// The symbols a menu's letter is matched to besides its own: those of every
// group that stand for the letter on the key that carries it, and never a
// Latin one (the toolkit matches those) nor one of another letter.
TEST(ShortcutLettersTest, AShortcutLetterIsAlsoTheSymbolsALayoutPutsWhereItIs)
{
    using shortcutLetters::SLayoutKey;
    const std::vector<SLayoutKey> usRu = {{kKeyZ, {'z', XK_Cyrillic_ya}}, {kKeyN, {'n', XK_Cyrillic_te}},
                                          {kKeyY, {'y', XK_Cyrillic_en}}, {kKeyGrave, {'`', XK_Cyrillic_io}}};
    const std::vector<SLayoutKey> deRu = {{kKeyY, {'z', XK_Cyrillic_en}}, {kKeyZ, {'y', XK_Cyrillic_ya}}};
    const std::vector<SLayoutKey> russianAlone = {{kKeyZ, {XK_Cyrillic_ya}}, {kKeyN, {XK_Cyrillic_te}},
                                                  {kKeyBracket, {XK_Cyrillic_ha}}};
    const std::vector<SLayoutKey> greekTwice = {{kKeyN, {XK_Greek_nu, kUnicode + 0x3bd, XK_Greek_nu}}};
    const std::vector<SLayoutKey> usAlone = {{kKeyZ, {'z'}}, {kKeyN, {'n'}}};
    const struct {
        const char* what;
        std::vector<SLayoutKey> keys;
        kel::s32 letter;
        std::vector<kel::u32> symbols;
    } cases[] = {
        {"us,ru: N", usRu, 'N', {XK_Cyrillic_te}},
        {"us,ru: Z", usRu, 'Z', {XK_Cyrillic_ya}},
        {"de,ru: Z is on the US Y key", deRu, 'Z', {XK_Cyrillic_en}},
        {"de,ru: Y is on the US Z key", deRu, 'Y', {XK_Cyrillic_ya}},
        {"Russian alone: the US key of N", russianAlone, 'N', {XK_Cyrillic_te}},
        {"Russian alone: a letter none of the keys carries", russianAlone, 'Q', {}},
        {"a symbol on several groups counts once", greekTwice, 'N', {XK_Greek_nu, kUnicode + 0x3bd}},
        {"US alone: the toolkit's own", usAlone, 'N', {}},
        {"no letter", usRu, '1', {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shortcutLetters::layoutLettersOf(c.letter, c.keys), c.symbols) << c.what;
}

} // namespace
