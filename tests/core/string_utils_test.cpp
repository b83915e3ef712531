/*
 * Checks the free helper functions for strings: replacing text, making file names, converting to
 * and from UTF-8, and splitting paths. Replacing and file naming rewrite the string passed in,
 * whereas the conversions and the path function return new ones. Tables of cases carry most of the
 * rules, and several run the narrow and the wide form alike.
 */
#include <gtest/gtest.h>
#include "core/kelStringUtils.h"

using kel::core::stringc;
using kel::core::stringw;

TEST(StringUtils, ReplaceAll)
{
    struct Case {
        const wchar_t *text, *search, *replacement, *expected;
    };
    // Matches do not overlap: "aaaa" holds two of "aa", each becomes "a", and the resulting "aa"
    // is not reduced again. An empty search text changes nothing.
    const Case cases[] = {
        {L"aaaa", L"aa", L"a", L"aa"},
        {L"xyx", L"x", L"xx", L"xxyxx"},  // inserted text is not searched again
        {L"abc", L"", L"z", L"abc"},
        {L"abc", L"abc", L"", L""},
        {L"a&b&", L"&", L"&amp;", L"a&amp;b&amp;"},
        {L"none", L"x", L"y", L"none"},
    };
    for (const Case& c : cases) {
        stringw text(c.text);
        kel::core::replaceAll(text, c.search, c.replacement);
        EXPECT_EQ(text, c.expected) << c.text;
    }
    stringc narrow("a-b-c");
    kel::core::replaceAll(narrow, "-", "--");
    EXPECT_EQ(narrow, "a--b--c");
}

TEST(StringUtils, MakeSafeFileName)
{
    struct Case {
        const wchar_t *text, *expected;
    };
    // Each refused character becomes one underscore, so the length stays the same: the six signs
    // after 'c' give six. The character 0x1F600 is a single wide unit here and gives one. Only an
    // empty name gets a text of its own.
    const Case cases[] = {
        {L"My File: v1.2", L"My_File__v1.2"},
        {L"", L"unnamed"},
        {L"a/b\\c*?\"<>|", L"a_b_c______"},
        {L"caf\xE9\x1F600", L"caf__"},
        {L"..", L".."},
    };
    for (const Case& c : cases) {
        stringw name(c.text);
        kel::core::makeSafeFileName(name);
        EXPECT_EQ(name, c.expected) << c.text;
    }
}

TEST(StringUtils, Utf8RoundTrip)
{
    const stringw text(L"a\xE9\x20AC\x1F600\x10FFFF");
    const stringc bytes = kel::core::wideToUTF8(text);
    // The five characters take 1 + 2 + 3 + 4 + 4 = 14 bytes, covering every UTF-8 length and the
    // highest code point.
    EXPECT_EQ(bytes, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF");
    EXPECT_EQ(kel::core::UTF8ToWide(bytes), text);
    EXPECT_EQ(kel::core::wideToUTF8(stringw()), "");
    EXPECT_EQ(kel::core::UTF8ToWide(stringc()), L"");
}

TEST(StringUtils, OnlyCharactersAboveTheBasicPlaneFillTheWholeBuffer)
{
    // Each character needs four bytes, the most UTF-8 uses, so 3 * 4 = 12 leaves no slack in a
    // buffer sized for the worst case.
    const stringw text(L"\x1F600\x10000\x10FFFF");
    const stringc bytes = kel::core::wideToUTF8(text);
    EXPECT_EQ(bytes.size(), 12u);
    EXPECT_EQ(kel::core::UTF8ToWide(bytes), text);
}

TEST(StringUtils, Utf8ConversionIsLenientWhereThePartsSayItIs)
{
    // A value without a UTF-8 form becomes U+FFFD.
    EXPECT_EQ(kel::core::wideToUTF8(stringw(L"a")+ stringw(L"\x110000")), "a\xEF\xBF\xBD");
    // Ill-formed UTF-8 keeps only what came before it.
    EXPECT_EQ(kel::core::UTF8ToWide("ab\xC0\x80zz"), L"ab");
    EXPECT_EQ(kel::core::UTF8ToWide("\xFF"), L"");
    // The last two bytes begin a three-byte character that is cut short, so they are dropped as a
    // whole.
    EXPECT_EQ(kel::core::UTF8ToWide("x\xE2\x82"), L"x");
}

TEST(StringUtils, FileNameOfPath)
{
    struct Case {
        const wchar_t* path;
        bool keep;
        const wchar_t *name, *extension;
    };
    // Both kinds of slash separate folders, even mixed in one path, and only the last dot after
    // the last separator starts an extension. A dot that opens the name, as in ".hidden", belongs
    // to the name. The extension comes without its dot and is the same whether or not the name
    // keeps it.
    const Case cases[] = {
        {L"/a/b/name.skmd", false, L"name", L"skmd"},
        {L"/a/b/name.skmd", true, L"name.skmd", L"skmd"},
        {L"name", false, L"name", L""},
        {L"name", true, L"name", L""},
        {L"C:\\dir\\pic.png", false, L"pic", L"png"},
        {L"C:\\dir\\pic.png", true, L"pic.png", L"png"},
        {L"/dir.v2/name", false, L"name", L""},  // a dot in a folder is not an extension
        {L"/dir.v2/name", true, L"name", L""},
        {L"/a/.hidden", false, L".hidden", L""},
        {L"/a/arch.tar.gz", false, L"arch.tar", L"gz"},
        {L"/a/b/", false, L"", L""},
        {L"mixed/sep\\x.y", false, L"x", L"y"},
        {L"trailing.", false, L"trailing", L""},
        {L"", false, L"", L""},
    };
    for (const Case& c : cases) {
        // The old text shows that a path without an extension clears the output instead of leaving
        // it alone.
        stringw extension(L"old");
        EXPECT_EQ(getFileNameOfPath(stringw(c.path), c.keep, &extension), c.name) << c.path;
        EXPECT_EQ(extension, c.extension) << c.path;
        stringc narrowExtension;
        EXPECT_EQ(getFileNameOfPath(stringc(stringw(c.path)), c.keep, &narrowExtension), stringc(stringw(c.name)));
        EXPECT_EQ(narrowExtension, stringc(stringw(c.extension)));
    }
    // The extension output may be left out.
    EXPECT_EQ(getFileNameOfPath(L"/x/y.z", false), L"y");
    EXPECT_EQ(getFileNameOfPath("/x/y.z", true), "y.z");
}
