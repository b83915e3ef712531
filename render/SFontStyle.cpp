/*
 * Turns a font description into named attributes and back, and fills one from a CSS-like text.
 * Writing and reading build their names through makeAttributeName, so both sides agree on prefix
 * plus suffix. Writing chooses between one flag word and separate switches by the options; reading
 * ignores the options and goes by which attributes it finds. Style and alignment share the word
 * flags, so code that changes one must leave the other's bits alone unless it means to reset both.
 */
#include "render/SFontStyle.h"

#include <string>

#include "core/AttributeOptions.h"
#include "core/IAttribute.h"
#include "core/IAttributes.h"
#include "core/fastAtof.h"
#include "core/kelMath.h"

using kel::s32;
using kel::u32;
using kel::core::string;

namespace {

// The text after the first occurrence of key up to the next ";" (or the end); false
// when key does not occur.
bool styleValue(const string<wchar_t>& text, const char* key, string<wchar_t>& value)
{
    // For key "font-size:" in "font-size:12;color:255;", at is 0, start 10 and end 12, so value
    // becomes "12". Blanks are kept, and value is left untouched when the key is missing.
    const s32 at = text.find(key, 0);
    if (at < 0)
        return false;
    s32 keyLength = 0;
    while (key[keyLength])
        ++keyLength;
    const s32 start = at + keyLength;
    // The search starts behind the key, or the ";" of an earlier entry would end the value.
    s32 end = text.find(";", start);
    if (end < 0)
        end = static_cast<s32>(text.size());
    value = text.subString(start, end - start);
    return true;
}

// The value narrowed and read as a decimal number (0 when it starts with anything else).
double styleNumber(const string<wchar_t>& value)
{
    const string<char> narrow(value);
    // A float holds whole numbers exactly up to 16777216, which covers a 24-bit colour; larger
    // ones may be rounded.
    kel::f32 number = 0.f;
    kel::core::fastAtof(narrow.c_str(), number);
    return number;
}

} // namespace

void SFontStyle::setAlignment(int value)
{
    // Bold, italic and underline stay as they are. 256 leaves centre alone set, while 192, left
    // and right together, equals no single bit and clears all four.
    for (u32 bit : {ALIGN_LEFT, ALIGN_CENTRE, ALIGN_RIGHT, ALIGN_JUSTIFY})
        setFlag(bit, static_cast<u32>(value) == bit && value > 0);
}

u32 SFontStyle::getAlignment() const
{
    // Several bits can be set at once, since setAlignRight and its siblings change only their own:
    // 128 and 256 together give 128.
    if (flags & ALIGN_RIGHT)
        return ALIGN_RIGHT;
    if (flags & ALIGN_CENTRE)
        return ALIGN_CENTRE;
    if (flags & ALIGN_JUSTIFY)
        return ALIGN_JUSTIFY;
    return ALIGN_LEFT;
}

string<char> SFontStyle::makeAttributeName(const wchar_t* prefix, const char* suffix)
{
    string<char> name;
    // A null prefix or suffix counts as empty text.
    if (prefix)
        name = string<char>(prefix);
    if (suffix)
        name += suffix;
    return name;
}

void SFontStyle::writeToAttributes(const wchar_t* prefix, kel::io::IAttributes* attributes,
                                   const AttributeOptions* options) const
{
    if (!attributes)
        return;
    auto key = [prefix](const char* suffix) { return makeAttributeName(prefix, suffix); };
    // The switches carry no alignment; only FontFlags in the other form does. Name, size and
    // colour have the same keys in both.
    if (isPropertyWindowForm(options)) {
        attributes->addStringW(key("FontName").c_str(), fontName.c_str());
        attributes->addBool(key("FontBold").c_str(), isBold());
        attributes->addBool(key("FontItalic").c_str(), isItalic());
        attributes->addBool(key("FontUnderline").c_str(), isUnderlined());
        attributes->addInt(key("FontSize").c_str(), size);
        attributes->addColor(key("FontColor").c_str(), color);
        return;
    }
    attributes->addStringW(key("FontName").c_str(), fontName.c_str());
    attributes->addInt(key("FontFlags").c_str(), static_cast<s32>(flags));
    attributes->addInt(key("FontSize").c_str(), size);
    attributes->addColor(key("FontColor").c_str(), color);
}

SFontStyle::AttributeKeys::AttributeKeys(const wchar_t* prefix)
{
    // The order must follow the enum Which, because key() indexes the arrays with it.
    static const char* const suffixes[COUNT] = {"FontName", "FontFlags", "FontBold",  "FontItalic",
                                                "FontUnderline", "FontSize", "FontColor"};
    for (int i = 0; i < COUNT; ++i) {
        names[i] = makeAttributeName(prefix, suffixes[i]);
        // Measured as a C string: a prefix unit narrowed to zero ends the key.
        const kel::io::AttributeKey measured(names[i].c_str());
        lengths[i] = measured.getLength();
        hashes[i] = measured.getHash();
    }
}

void SFontStyle::readFromAttributes(const wchar_t* prefix, kel::io::IAttributes* attributes,
                                    const AttributeOptions* options)
{
    // Makes all the keys anew at each call; a caller reading many fonts under one prefix should
    // keep an AttributeKeys and use the other overload.
    if (attributes)
        readFromAttributes(AttributeKeys(prefix), attributes, options);
}

void SFontStyle::readFromAttributes(const AttributeKeys& keys, kel::io::IAttributes* attributes,
                                    const AttributeOptions* /*options*/)
{
    if (!attributes)
        return;
    // Name, size and colour keep their present values when their attribute is missing, unlike the
    // flags, which are always replaced.
    const kel::io::IAttribute* a = nullptr;
    if ((a = attributes->findValue(keys.key(AttributeKeys::NAME))))
        fontName = a->getStringW();
    // Stored flags set every flag at once: the separate switches (the
    // property window's form) count only without them.
    if ((a = attributes->findValue(keys.key(AttributeKeys::FLAGS)))) {
        flags = static_cast<u32>(a->getInt());
    } else {
        // Clears alignment too, and a switch that is missing stays off.
        flags = 0;
        if ((a = attributes->findValue(keys.key(AttributeKeys::BOLD))))
            setBold(a->getBool());
        if ((a = attributes->findValue(keys.key(AttributeKeys::ITALIC))))
            setItalic(a->getBool());
        if ((a = attributes->findValue(keys.key(AttributeKeys::UNDERLINE))))
            setUnderline(a->getBool());
    }
    if ((a = attributes->findValue(keys.key(AttributeKeys::SIZE))))
        size = a->getInt();
    if ((a = attributes->findValue(keys.key(AttributeKeys::COLOR))))
        color = a->getColor();
}

void SFontStyle::parseStyleText(const string<wchar_t>& text)
{
    size = 10;
    flags = 0;
    fontName = string<wchar_t>();
    color = kel::video::SColor(255, 255, 255, 255);

    string<wchar_t> value;
    if (styleValue(text, "font-size:", value)) {
        const kel::s64 points = kel::core::saturatingCast<kel::s64>(styleNumber(value));
        // Zero, negative numbers and text that is no number give the default 10. The upper bound
        // keeps the narrowing to s32 from overflowing.
        size = points < 1 ? 10 : static_cast<s32>(points > 0x7fffffff ? 0x7fffffff : points);
    }
    if (styleValue(text, "font-family:", value))
        fontName = value;
    if (styleValue(text, "color:", value)) {
        // Going through s64 avoids the undefined conversion of a negative or too large double to
        // u32; the low 32 bits are kept. The alpha is then forced to 255, so 255 becomes
        // 0xff0000ff.
        const u32 packed = static_cast<u32>(static_cast<kel::u64>(kel::core::saturatingCast<kel::s64>(styleNumber(value))));
        color = kel::video::SColor(packed | 0xff000000u);
    }
    // These three are matched as whole texts, closing ";" included and without blanks.
    if (text.find("font-style:italic;", 0) >= 0)
        setItalic(true);
    if (text.find("font-weight:bold;", 0) >= 0)
        setBold(true);
    if (text.find("text-decoration:underline;", 0) >= 0)
        setUnderline(true);
}

string<wchar_t> firstFontFamilyName(const SFontStyle& font)
{
    // "A, B" gives "A"; a name that starts with a comma gives an empty one.
    const s32 comma = font.fontName.findFirst(L',');
    if (comma < 0)
        return font.fontName;
    return font.fontName.subString(0, comma);
}
