// The font description: alignment priority, the two comparisons, the attribute forms
// and the style-text parser.
#include <gtest/gtest.h>
#include "core/AttributeOptions.h"
#include "core/IAttributes.h"
#include "render/SFontStyle.h"

using kel::core::string;
using kel::video::SColor;

namespace {

// Owns the one reference createAttributes hands out and drops it on leaving the scope, so a failed
// ASSERT still releases the set. Don't copy it: the copy would drop the same set a second time.
struct AttributesPtr {
    kel::io::IAttributes* set = kel::io::createAttributes();
    ~AttributesPtr() { set->drop(); }
    kel::io::IAttributes* operator->() const { return set; }
};

// Gives every field a value other than its default, so anything lost on the way through attributes
// or comparisons shows. The flags are 2 (bold) + 4 (underline) + 256 (centre) = 262.
SFontStyle styled()
{
    SFontStyle font;
    font.fontName = L"Liberation Sans, DejaVu Sans";
    font.size = 14;
    font.color = SColor(255, 10, 20, 30);
    font.setBold(true);
    font.setUnderline(true);
    font.setAlignCentre(true);
    return font;
}

} // namespace

TEST(FontStyle, DefaultsAreSizeTenOpaqueBlackNoFlags)
{
    const SFontStyle font;
    EXPECT_EQ(font.size, 10);
    EXPECT_EQ(font.flags, 0u);
    EXPECT_EQ(font.fontName.size(), 0u);
    EXPECT_EQ(font.color, SColor(255, 0, 0, 0));
    EXPECT_FALSE(font.isBold() || font.isItalic() || font.isUnderlined());
}

TEST(FontStyle, AlignmentReadsByPriority)
{
    // When several alignment bits are set, 128 wins over 256 and 256 over 512. No alignment bit at
    // all, as in 0 or 2 | 4, reads as 64.
    const struct {
        kel::u32 flags;
        kel::u32 alignment;
    } cases[] = {{0, 64}, {64, 64}, {64 | 256, 256}, {128 | 256, 128}, {512, 512}, {256 | 512, 256}, {2 | 4, 64}};
    for (const auto& c : cases) {
        SFontStyle font;
        font.flags = c.flags;
        EXPECT_EQ(font.getAlignment(), c.alignment) << c.flags;
    }
}

TEST(FontStyle, SetAlignmentLeavesOneBitOrNone)
{
    SFontStyle font;
    // Starts with all four alignment bits and the italic bit 1, so the call has to clear the other
    // alignments and leave the style bit alone: 961 becomes 257.
    font.flags = 1 | 64 | 128 | 256 | 512;
    font.setAlignment(256);
    EXPECT_EQ(font.flags, 1u | 256u);
    // 100 is 64 + 32 + 4 and no alignment value. It must only clear the alignment; or-ing it in
    // would also switch on underline (4).
    font.setAlignment(100);
    EXPECT_EQ(font.flags, 1u);
    EXPECT_EQ(font.getAlignment(), 64u);
    // -1 has every bit set, so it would turn on all flags if it were not refused like 100.
    font.setAlignment(-1);
    EXPECT_EQ(font.flags, 1u);
    font.setItalic(false);
    font.setAlignRight(true);
    EXPECT_EQ(font.flags, 128u);
}

TEST(FontStyle, EqualityIsTheFontCacheTestAndInequalitySeesEverything)
{
    const SFontStyle base = styled();
    // The two operators are not opposites: == leaves out colour and alignment, != counts them, so
    // those two rows expect both to be true. The name row changes only the case of one letter,
    // which already makes the fonts differ.
    struct Case {
        const char* change;
        void (*apply)(SFontStyle&);
        bool equal, different;
    } cases[] = {
        {"nothing", [](SFontStyle&) {}, true, false},
        {"colour", [](SFontStyle& f) { f.color = SColor(255, 0, 0, 255); }, true, true},
        {"alignment", [](SFontStyle& f) { f.setAlignment(128); }, true, true},
        {"size", [](SFontStyle& f) { f.size = 15; }, false, true},
        {"italic", [](SFontStyle& f) { f.setItalic(true); }, false, true},
        {"bold", [](SFontStyle& f) { f.setBold(false); }, false, true},
        {"underline", [](SFontStyle& f) { f.setUnderline(false); }, false, true},
        {"name", [](SFontStyle& f) { f.fontName = L"liberation sans, DejaVu Sans"; }, false, true},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row, so the changes don't add up.
        SFontStyle other = base;
        c.apply(other);
        EXPECT_EQ(other == base, c.equal) << c.change;
        EXPECT_EQ(other != base, c.different) << c.change;
    }
}

TEST(FontStyle, PersistentAndInMemoryFormsKeepEverything)
{
    const SFontStyle font = styled();
    const AttributeOptions persistent(ATTRIBUTE_OPTION_PERSISTENT);
    // The cast gives both list elements the same pointer type; a bare nullptr would stop the
    // list's type from being deduced.
    for (const AttributeOptions* options : {&persistent, static_cast<const AttributeOptions*>(nullptr)}) {
        AttributesPtr set;
        font.writeToAttributes(L"fnt_", set.set, options);
        ASSERT_EQ(set->getAttributeCount(), 4u);
        EXPECT_STREQ(set->getAttributeName(0), "fnt_FontName");
        EXPECT_STREQ(set->getAttributeName(1), "fnt_FontFlags");
        EXPECT_STREQ(set->getAttributeName(2), "fnt_FontSize");
        EXPECT_STREQ(set->getAttributeName(3), "fnt_FontColor");
        SFontStyle read;
        read.readFromAttributes(L"fnt_", set.set, options);
        // Asked through != on purpose: == would pass even if the colour or the alignment had been
        // lost.
        EXPECT_FALSE(read != font);
        EXPECT_EQ(read.getAlignment(), 256u);
    }
}

TEST(FontStyle, PropertyWindowFormLosesTheAlignment)
{
    const SFontStyle font = styled();
    const AttributeOptions window(ATTRIBUTE_OPTION_PROPERTY_WINDOW);
    AttributesPtr set;
    font.writeToAttributes(L"fnt_", set.set, &window);
    // This form writes three separate booleans in place of the one flags number, which makes six
    // attributes and leaves nothing to carry the alignment.
    ASSERT_EQ(set->getAttributeCount(), 6u);
    const char* names[] = {"fnt_FontName", "fnt_FontBold", "fnt_FontItalic", "fnt_FontUnderline", "fnt_FontSize", "fnt_FontColor"};
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(set->getAttributeName(i), names[i]);
    SFontStyle read;
    // An alignment set beforehand shows that reading replaces the flags instead of adding to them:
    // 2 | 4 is left and the alignment falls back to 64.
    read.setAlignJustify(true);
    read.readFromAttributes(L"fnt_", set.set, &window);
    EXPECT_TRUE(read.isBold());
    EXPECT_TRUE(read.isUnderlined());
    EXPECT_FALSE(read.isItalic());
    EXPECT_EQ(read.flags, SFontStyle::FLAG_BOLD | SFontStyle::FLAG_UNDERLINE);
    EXPECT_EQ(read.getAlignment(), 64u);
    // Holds although one font is centred and the other is not, because == ignores alignment.
    EXPECT_TRUE(read == font);
    EXPECT_EQ(read.color, font.color);
}

TEST(FontStyle, ReadingASetWithOnlyTheSizeClearsTheFlagsAndKeepsTheRest)
{
    SFontStyle font = styled();
    font.setItalic(true);
    AttributesPtr set;
    // The size is the only attribute in the set. Missing flags read as 0, while a missing name or
    // colour leaves the field as it was.
    set->addInt("fnt_FontSize", 0);
    font.readFromAttributes(L"fnt_", set.set, nullptr);
    EXPECT_EQ(font.size, 0); // stored as read: the renderer clamps what it asks for
    EXPECT_EQ(font.flags, 0u);
    EXPECT_EQ(font.fontName, string<wchar_t>(L"Liberation Sans, DejaVu Sans"));
    EXPECT_EQ(font.color, SColor(255, 10, 20, 30));

    // No set: nothing changes, not even the flags.
    font.setBold(true);
    // The flags are 0 after the read above, so bold was switched on first; otherwise a call that
    // cleared them would go unnoticed.
    font.readFromAttributes(L"fnt_", nullptr, nullptr);
    font.writeToAttributes(L"fnt_", nullptr, nullptr);
    EXPECT_TRUE(font.isBold());
}

TEST(FontStyle, AttributeNamesNarrowThePrefixUnitByUnit)
{
    EXPECT_STREQ(SFontStyle::makeAttributeName(L"fnt_", "FontSize").c_str(), "fnt_FontSize");
    EXPECT_STREQ(SFontStyle::makeAttributeName(L"", "FontSize").c_str(), "FontSize");
    // A null prefix counts as an empty one.
    EXPECT_STREQ(SFontStyle::makeAttributeName(nullptr, "X").c_str(), "X");
    // U+0141 keeps its low byte 0x41.
    EXPECT_STREQ(SFontStyle::makeAttributeName(L"\u0141_", "Y").c_str(), "A_Y");
}

TEST(FontStyle, ParseStyleText)
{
    const struct {
        const wchar_t* text;
        // Fractions are cut off (12.9 gives 12), huge values stop at the largest int, and zero,
        // negative or missing numbers give 10. A size is read without a closing semicolon, but
        // font-weight:bold needs one.
        int size;
        const wchar_t* name;
        // The decimal number is the RGB value and full alpha is put on top: 16711680 is 0xff0000
        // and gives 0xffff0000. The background colour lands in this same field.
        kel::u32 color;
        kel::u32 flags;
    } cases[] = {
        {L"", 10, L"", 0xffffffff, 0},
        {L"font-size:0;", 10, L"", 0xffffffff, 0},
        {L"font-size:-5;", 10, L"", 0xffffffff, 0},
        {L"font-size:;", 10, L"", 0xffffffff, 0},
        {L"font-size:12.9;", 12, L"", 0xffffffff, 0},
        {L"font-size:1e30;", 2147483647, L"", 0xffffffff, 0},
        {L"font-size: 12;", 10, L"", 0xffffffff, 0}, // no blank skipping
        {L"font-size:20", 20, L"", 0xffffffff, 0},
        {L"color:16711680;", 10, L"", 0xffff0000, 0},
        {L"background-color:255;", 10, L"", 0xff0000ff, 0},
        {L"font-family:'A', B;font-weight:bold;", 10, L"'A', B", 0xffffffff, 2},
        {L"font-weight:bold", 10, L"", 0xffffffff, 0},
        {L"font-style:italic;text-decoration:underline;", 10, L"", 0xffffffff, 5},
        {L"Font-Weight:bold;", 10, L"", 0xffffffff, 0},
    };
    for (const auto& c : cases) {
        // Starting from a filled font shows that parsing resets what the text doesn't mention:
        // size 10, no name, no flags, and opaque white, not the black of a new SFontStyle.
        SFontStyle font = styled();
        font.parseStyleText(c.text);
        EXPECT_EQ(font.size, c.size) << c.text;
        EXPECT_EQ(font.fontName, string<wchar_t>(c.name));
        EXPECT_EQ(font.color.color, c.color) << c.text;
        EXPECT_EQ(font.flags, c.flags) << c.text;
    }
}

TEST(FontStyle, FirstFontFamilyNameIsTheTextBeforeTheFirstComma)
{
    SFontStyle font;
    // Without a comma the whole name is the first family; with a leading comma the first family is
    // empty.
    const struct {
        const wchar_t* name;
        const wchar_t* first;
    } cases[] = {{L"Arial, Helvetica", L"Arial"}, {L"Arial", L"Arial"}, {L",B", L""}, {L"", L""}};
    for (const auto& c : cases) {
        font.fontName = c.name;
        EXPECT_EQ(firstFontFamilyName(font), string<wchar_t>(c.first));
    }
}
