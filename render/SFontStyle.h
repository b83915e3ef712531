#pragma once
// The one font description of the program: face name (possibly a comma-separated list of
// faces), a flag word of style and paragraph-alignment bits, size in points and colour.
#include "core/AttributeKey.h"
#include "core/SColor.h"
#include "core/kelString.h"
#include "core/kelTypes.h"

namespace kel {
namespace io {
class IAttributes;
}
} // namespace kel
struct AttributeOptions;

class SFontStyle {
public:
    // Values of the flag word.
    static constexpr kel::u32 FLAG_ITALIC = 1;
    static constexpr kel::u32 FLAG_BOLD = 2;
    static constexpr kel::u32 FLAG_UNDERLINE = 4;
    static constexpr kel::u32 ALIGN_LEFT = 64;
    static constexpr kel::u32 ALIGN_RIGHT = 128;
    static constexpr kel::u32 ALIGN_CENTRE = 256;
    static constexpr kel::u32 ALIGN_JUSTIFY = 512;
    static constexpr kel::u32 ALIGN_MASK = ALIGN_LEFT | ALIGN_RIGHT | ALIGN_CENTRE | ALIGN_JUSTIFY;

    SFontStyle() = default;

    bool isItalic() const { return (flags & FLAG_ITALIC) != 0; }
    bool isBold() const { return (flags & FLAG_BOLD) != 0; }
    bool isUnderlined() const { return (flags & FLAG_UNDERLINE) != 0; }

    void setItalic(bool on) { setFlag(FLAG_ITALIC, on); }
    void setBold(bool on) { setFlag(FLAG_BOLD, on); }
    void setUnderline(bool on) { setFlag(FLAG_UNDERLINE, on); }
    void setAlignLeft(bool on) { setFlag(ALIGN_LEFT, on); }
    void setAlignCentre(bool on) { setFlag(ALIGN_CENTRE, on); }
    void setAlignRight(bool on) { setFlag(ALIGN_RIGHT, on); }
    void setAlignJustify(bool on) { setFlag(ALIGN_JUSTIFY, on); }

    void setFlag(kel::u32 bits, bool on)
    {
        if (on)
            addFlags(bits);
        else
            removeFlags(bits);
    }
    void addFlags(kel::u32 bits) { flags |= bits; }
    void removeFlags(kel::u32 bits) { flags &= ~bits; }

    // Sets the one alignment bit equal to value and clears the others; any other value
    // clears all four (the font then reads as left-aligned).
    void setAlignment(int value);
    // Right wins over centre, centre over justify; no bit at all reads as left.
    kel::u32 getAlignment() const;

    // The flags that choose the toolkit font (see operator==).
    static constexpr kel::u32 kFontStyleBits = FLAG_ITALIC | FLAG_BOLD | FLAG_UNDERLINE;
    // Same toolkit font: size, name and the three style bits agree. Colour and alignment
    // do not count, so this is deliberately not the negation of operator!=.
    bool operator==(const SFontStyle& other) const
    {
        return size == other.size && ((flags ^ other.flags) & kFontStyleBits) == 0 && fontName == other.fontName;
    }
    // Any difference at all: flag word, size, colour or name.
    bool operator!=(const SFontStyle& other) const
    {
        return flags != other.flags || size != other.size || color != other.color || fontName != other.fontName;
    }

    // prefix (narrowed unit by unit) followed by suffix: "fnt_" + "FontSize".
    static kel::core::string<char> makeAttributeName(const wchar_t* prefix, const char* suffix);

    // The keys readFromAttributes asks for under one prefix, made once: every
    // text span of a document reads its font under the same prefix.
    class AttributeKeys {
    public:
        explicit AttributeKeys(const wchar_t* prefix);

    private:
        friend class SFontStyle;
        enum Which { NAME, FLAGS, BOLD, ITALIC, UNDERLINE, SIZE, COLOR, COUNT };
        kel::io::AttributeKey key(Which which) const
        {
            return kel::io::AttributeKey(names[which].c_str(), lengths[which], hashes[which]);
        }
        kel::core::string<char> names[COUNT];
        kel::u32 lengths[COUNT] = {};
        kel::u32 hashes[COUNT] = {};
    };

    void writeToAttributes(const wchar_t* prefix, kel::io::IAttributes* attributes, const AttributeOptions* options) const;
    void readFromAttributes(const wchar_t* prefix, kel::io::IAttributes* attributes, const AttributeOptions* options);
    void readFromAttributes(const AttributeKeys& keys, kel::io::IAttributes* attributes, const AttributeOptions* options);
    void writeToAttributes(const kel::core::string<wchar_t>& prefix, kel::io::IAttributes* attributes,
                           const AttributeOptions* options) const
    {
        writeToAttributes(prefix.c_str(), attributes, options);
    }
    void readFromAttributes(const kel::core::string<wchar_t>& prefix, kel::io::IAttributes* attributes,
                            const AttributeOptions* options)
    {
        readFromAttributes(prefix.c_str(), attributes, options);
    }

    // Fills the font from a CSS-like text ("font-size:12;font-family:A, B;color:255;
    // font-weight:bold;"). Starts from size 10, no flags, no name and opaque white.
    void parseStyleText(const kel::core::string<wchar_t>& text);

    kel::core::string<wchar_t> fontName;
    kel::u32 flags = 0;
    kel::s32 size = 10;
    kel::video::SColor color{255, 0, 0, 0};
};

// The first face of the font's name: the text before the first ",", or the whole name.
kel::core::string<wchar_t> firstFontFamilyName(const SFontStyle& font);
