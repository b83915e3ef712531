// The Latin letter a key stands for in a shortcut: its own when its symbol is
// Latin, else the first layout group's that puts a Latin symbol on the key,
// else the US layout's; nothing for keys that carry no letter. The other way
// round, the symbols of a layout that stand for a shortcut's letter.
#include <gtest/gtest.h>

#include <vector>

#include "app/keys/shortcutLetters.h"

namespace {

using shortcutLetters::shortcutLetterOf;

// X key symbols, as the server's layouts name them.
constexpr kel::u32 kCyrillicYa = 0x6d1; // я, on the Z key of the Russian layout
constexpr kel::u32 kCyrillicEs = 0x6d3; // с, on the C key
constexpr kel::u32 kCyrillicEn = 0x6ce; // н, on the Y key (US) or Z key (QWERTZ)
constexpr kel::u32 kCyrillicHa = 0x6c8; // х, on the [ key
constexpr kel::u32 kCyrillicIo = 0x6a3; // ё, on the ` key
constexpr kel::u32 kCyrillicTe = 0x6d4; // т, on the N key
constexpr kel::u32 kGreekNu = 0x7ed;    // ν, on the N key
constexpr kel::u32 kGreekZeta = 0x7e6;  // ζ
constexpr kel::u32 kUdiaeresis = 0xfc;  // ü, German on the [ key
constexpr kel::u32 kF1 = 0xffbe;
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
        {"us,ru switched to Russian: Z", kCyrillicYa, kKeyZ, {'z', kCyrillicYa}, 'Z'},
        {"us,ru switched to Russian: C", kCyrillicEs, kKeyC, {'c', kCyrillicEs}, 'C'},
        {"ru,us: the Latin group need not come first", kCyrillicYa, kKeyZ, {kCyrillicYa, 'z'}, 'Z'},
        {"de,ru: the German letter of the key", kCyrillicEn, kKeyY, {'z', kCyrillicEn}, 'Z'},
        {"Russian alone: the US letter", kCyrillicYa, kKeyZ, {kCyrillicYa}, 'Z'},
        {"Russian alone, the layout unread", kCyrillicEs, kKeyC, {}, 'C'},
        {"Greek alone", kGreekZeta, kKeyZ, {kGreekZeta}, 'Z'},
        {"a Cyrillic symbol named by its code point", kUnicode + 0x44f, kKeyZ, {kUnicode + 0x44f}, 'Z'},
        {"a Latin letter named by its code point", kUnicode + 'z', kKeyZ, {kUnicode + 'z'}, 'Z'},
        {"QWERTZ keeps its own Z", 'z', kKeyY, {'z'}, 'Z'},
        {"an upper-case symbol", 'Z', kKeyY, {'z'}, 'Z'},
        {"AZERTY's comma is no letter", ',', kKeyComma, {','}, 0},
        {"de,ru: the German key has no letter", kCyrillicHa, kKeyBracket, {kUdiaeresis, kCyrillicHa}, 0},
        {"us,ru: the ` key has no letter", kCyrillicIo, kKeyGrave, {'`', kCyrillicIo}, 0},
        {"Russian alone: the US [ key has no letter", kCyrillicHa, kKeyBracket, {kCyrillicHa}, 0},
        {"a function key", kF1, kKeyF1, {kF1}, 0},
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
    const std::vector<SLayoutKey> usRu = {{kKeyZ, {'z', kCyrillicYa}}, {kKeyN, {'n', kCyrillicTe}},
                                          {kKeyY, {'y', kCyrillicEn}}, {kKeyGrave, {'`', kCyrillicIo}}};
    const std::vector<SLayoutKey> deRu = {{kKeyY, {'z', kCyrillicEn}}, {kKeyZ, {'y', kCyrillicYa}}};
    const std::vector<SLayoutKey> russianAlone = {{kKeyZ, {kCyrillicYa}}, {kKeyN, {kCyrillicTe}},
                                                  {kKeyBracket, {kCyrillicHa}}};
    const std::vector<SLayoutKey> greekTwice = {{kKeyN, {kGreekNu, kUnicode + 0x3bd, kGreekNu}}};
    const std::vector<SLayoutKey> usAlone = {{kKeyZ, {'z'}}, {kKeyN, {'n'}}};
    const struct {
        const char* what;
        std::vector<SLayoutKey> keys;
        kel::s32 letter;
        std::vector<kel::u32> symbols;
    } cases[] = {
        {"us,ru: N", usRu, 'N', {kCyrillicTe}},
        {"us,ru: Z", usRu, 'Z', {kCyrillicYa}},
        {"de,ru: Z is on the US Y key", deRu, 'Z', {kCyrillicEn}},
        {"de,ru: Y is on the US Z key", deRu, 'Y', {kCyrillicYa}},
        {"Russian alone: the US key of N", russianAlone, 'N', {kCyrillicTe}},
        {"Russian alone: a letter none of the keys carries", russianAlone, 'Q', {}},
        {"a symbol on several groups counts once", greekTwice, 'N', {kGreekNu, kUnicode + 0x3bd}},
        {"US alone: the toolkit's own", usAlone, 'N', {}},
        {"no letter", usRu, '1', {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shortcutLetters::layoutLettersOf(c.letter, c.keys), c.symbols) << c.what;
}

} // namespace
