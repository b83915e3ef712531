/*
 * Converts attribute values between the form a class stores and the forms callers ask for: text,
 * numbers, bool, bytes or a position in a list. Text is turned into numbers by shared parsing
 * helpers, and floats become integers through one saturating helper. A string attribute keeps
 * narrow and wide text in separate members, and its mode flag decides which one most getters and
 * setters use. Binary data is built on top of that as hex text, while an enumeration stores its
 * value as text and works out the position when asked.
 */
#include "core/CAttributeImpl.h"

#include "core/attributeText.h"
#include "core/fastAtof.h"
#include "core/kelMath.h"

namespace kel {
namespace io {

namespace {

// Value of one hex digit; anything but 0-9 and a-f counts as 0.
u8 hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<u8>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<u8>(c - 'a' + 10);
    return 0;
}

// Null-terminated list length.
template <typename T>
u32 countLiterals(const T* const* literals)
{
    // The list must end in a null pointer, which is not counted; without it the loop runs past the
    // array.
    u32 n = 0;
    while (literals[n])
        ++n;
    return n;
}

} // namespace

// ---- base defaults that need more than one line

core::matrix4 IAttribute::getMatrix() const
{
    core::matrix4 m;
    m.makeIdentity();
    return m;
}

core::triangle3d<f32> IAttribute::getTriangle() const
{
    return core::triangle3d<f32>();
}

core::line3d<f32> IAttribute::getLine3d() const
{
    return core::line3d<f32>(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
}

core::line3d<s32> IAttribute::getLine3dInt() const
{
    return core::line3d<s32>(0, 0, 0, 1, 1, 1);
}

core::aabbox3d<f32> IAttribute::getBox3d() const
{
    return core::aabbox3d<f32>(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f);
}

core::plane3d<f32> IAttribute::getPlane() const
{
    return core::plane3d<f32>();
}

void IAttribute::setStringW(const wchar_t* text)
{
    // Wide text is narrowed and handed to the virtual setString, so a class that overrides only
    // that one accepts both kinds: an int attribute given L"12" stores 12. The narrowed copy dies
    // on return, so an override must copy what it wants to keep.
    core::string<char> narrow(text);
    setString(narrow.c_str());
}

// Returns string literals, so the caller never frees them, and a type not listed gives "unknown"
// rather than null. Some names differ from their constant, such as "position" for EAT_POSITION2D
// and "floatlist" for EAT_FLOATARRAY.
const wchar_t* getAttributeTypeName(s32 type)
{
    switch (type) {
    case EAT_INT: return L"int";
    case EAT_FLOAT: return L"float";
    case EAT_STRING: return L"string";
    case EAT_BOOL: return L"bool";
    case EAT_ENUM: return L"enum";
    case EAT_COLOR: return L"color";
    case EAT_COLORF: return L"colorf";
    case EAT_VECTOR3D: return L"vector3d";
    case EAT_POSITION2D: return L"position";
    case EAT_RECT: return L"rect";
    case EAT_MATRIX: return L"matrix";
    case EAT_QUATERNION: return L"quaternion";
    case EAT_BBOX: return L"box3d";
    case EAT_PLANE: return L"plane";
    case EAT_TRIANGLE3D: return L"triangle";
    case EAT_LINE2D: return L"line2d";
    case EAT_LINE3D: return L"line3d";
    case EAT_STRINGWARRAY: return L"stringwarray";
    case EAT_FLOATARRAY: return L"floatlist";
    case EAT_INTARRAY: return L"intlist";
    case EAT_BINARY: return L"binary";
    case EAT_USER_POINTER: return L"userPointer";
    default: return L"unknown";
    }
}

// ---- string

CStringAttribute::CStringAttribute(const char* name) : IAttribute(name), IsWide(false) {}

CStringAttribute::CStringAttribute(const char* name, const char* value) : IAttribute(name), IsWide(false)
{
    // IsWide has to be set before this call, because setString reads it to choose the member it
    // fills.
    setString(value);
}

CStringAttribute::CStringAttribute(const char* name, const wchar_t* value) : IAttribute(name), IsWide(true)
{
    setStringW(value);
}

s32 CStringAttribute::getInt() const
{
    // The parser takes narrow text, so wide text goes through a temporary that lives until the
    // call has returned.
    if (IsWide)
        return attributeTextToInt(core::string<char>(WideText).c_str());
    return attributeTextToInt(Text.c_str());
}

f32 CStringAttribute::getFloat() const
{
    if (IsWide)
        return core::fastAtof(core::string<char>(WideText).c_str());
    return core::fastAtof(Text.c_str());
}

core::string<char> CStringAttribute::getString() const
{
    if (IsWide)
        return core::string<char>(WideText);
    return Text;
}

core::string<wchar_t> CStringAttribute::getStringW() const
{
    if (IsWide)
        return WideText;
    return core::string<wchar_t>(Text);
}

bool CStringAttribute::getBool() const
{
    // Case is ignored here, so "TRUE" reads as true, whereas CBoolAttribute::setString accepts
    // lower case only. Other text, "1" included, reads as false.
    if (IsWide)
        return attributeEqualsAsciiNoCase(WideText.c_str(), L"true");
    return attributeEqualsAsciiNoCase(Text.c_str(), "true");
}

void CStringAttribute::getBinary(void* outData, s32 maxLength) const
{
    if (!outData || maxLength <= 0)
        return;
    u8* out = static_cast<u8*>(outData);
    const u32 max = static_cast<u32>(maxLength);
    // The whole buffer is cleared first, so bytes beyond the end of the text come out as 0.
    for (u32 i = 0; i < max; ++i)
        out[i] = 0;
    const char* text = Text.c_str();
    const u32 length = Text.size();
    // Two digits make a byte, high half first, and a lone last digit fills the high half only:
    // "1f2" read into 4 bytes gives 1f 20 00 00.
    for (u32 i = 0; i < max && 2 * i < length; ++i) {
        u8 byte = static_cast<u8>(hexDigitValue(text[2 * i]) << 4);
        if (2 * i + 1 < length)
            byte = static_cast<u8>(byte | hexDigitValue(text[2 * i + 1]));
        out[i] = byte;
    }
}

void CStringAttribute::setInt(s32 value)
{
    if (IsWide)
        WideText = core::string<wchar_t>(value);
    else
        Text = core::string<char>(value);
}

void CStringAttribute::setFloat(f32 value)
{
    if (IsWide)
        WideText = core::string<wchar_t>(static_cast<f64>(value));
    else
        Text = core::string<char>(static_cast<f64>(value));
}

void CStringAttribute::setString(const char* text)
{
    if (IsWide)
        WideText = core::string<wchar_t>(text);
    else
        Text = core::string<char>(text);
}

void CStringAttribute::setStringW(const wchar_t* text)
{
    IsWide = true;
    // Drops the narrow text, which would otherwise linger as an outdated second value once the
    // getters switch to WideText.
    Text = core::string<char>();
    WideText = core::string<wchar_t>(text);
}

void CStringAttribute::setBinary(const void* data, s32 length)
{
    // Lower case matters: hexDigitValue reads A to F as 0, so upper-case digits would not survive
    // getBinary.
    static const char digits[] = "0123456789abcdef";
    core::string<char> hex;
    // Null data or a length of zero or less leaves hex empty, which clears the stored bytes.
    if (data && length > 0) {
        hex.reserve(static_cast<u32>(length) * 2 + 1);
        const u8* bytes = static_cast<const u8*>(data);
        for (s32 i = 0; i < length; ++i) {
            hex.append(digits[bytes[i] >> 4]);
            hex.append(digits[bytes[i] & 0x0F]);
        }
    }
    Text = hex;
}

// ---- binary

CBinaryAttribute::CBinaryAttribute(const char* name, const void* data, s32 length) : CStringAttribute(name)
{
    // The base constructor has chosen narrow mode, so getString returns this hex text. The byte
    // count is not kept separately; it is half the length of Text.
    setBinary(data, length);
}

// ---- list of wide strings

CStringWArrayAttribute::CStringWArrayAttribute(const char* name,
                                               const core::dynarray<core::string<wchar_t>>& value)
    : IAttribute(name), Value(value)
{
}

// ---- bool

CBoolAttribute::CBoolAttribute(const char* name, bool value) : IAttribute(name), Value(value) {}

core::string<char> CBoolAttribute::getString() const
{
    return core::string<char>(Value ? "true" : "false");
}

core::string<wchar_t> CBoolAttribute::getStringW() const
{
    return core::string<wchar_t>(Value ? L"true" : L"false");
}

void CBoolAttribute::setString(const char* text)
{
    const char* t = "true";
    // Null text is false and skips the loop entirely.
    Value = text != nullptr;
    for (const char* p = text; Value; ++p, ++t) {
        // The terminators are compared too, so "tru" fails at its end against 'e', and "truex"
        // fails at 'x' against the end of "true".
        if (*p != *t)
            Value = false;
        if (*p == 0 || *t == 0)
            break;
    }
}

// ---- int

CIntAttribute::CIntAttribute(const char* name, s32 value) : IAttribute(name), Value(value) {}

core::string<char> CIntAttribute::getString() const
{
    return core::string<char>(Value);
}

core::string<wchar_t> CIntAttribute::getStringW() const
{
    return core::string<wchar_t>(Value);
}

void CIntAttribute::setFloat(f32 value)
{
    // A plain cast of a float outside the s32 range is undefined in C++, hence the helper.
    Value = core::saturatingToS32(value);
}

void CIntAttribute::setString(const char* text)
{
    Value = attributeTextToInt(text);
}

// ---- float

CFloatAttribute::CFloatAttribute(const char* name, f32 value) : IAttribute(name), Value(value) {}

s32 CFloatAttribute::getInt() const
{
    return core::saturatingToS32(Value);
}

core::string<char> CFloatAttribute::getString() const
{
    return core::string<char>(static_cast<f64>(Value));
}

core::string<wchar_t> CFloatAttribute::getStringW() const
{
    return core::string<wchar_t>(static_cast<f64>(Value));
}

void CFloatAttribute::setString(const char* text)
{
    // Null text sets 0 and never reaches the parser.
    Value = text ? core::fastAtof(text) : 0.0f;
}

// ---- enumeration

CEnumAttribute::CEnumAttribute(const char* name, const wchar_t* value, const wchar_t* const* literals)
    : IAttribute(name)
{
    setEnum(value, literals);
}

CEnumAttribute::CEnumAttribute(const char* name, const char* value, const char* const* literals)
    : IAttribute(name)
{
    setEnum(value, literals);
}

s32 CEnumAttribute::getInt() const
{
    const wchar_t* value = Value.c_str();
    // The first match wins if a literal occurs twice. With the literals "off" and "on", the value
    // "ON" gives 1.
    for (u32 i = 0; i < Literals.size(); ++i) {
        if (attributeEqualsAsciiNoCase(Literals[i].c_str(), value))
            return static_cast<s32>(i);
    }
    return -1;
}

core::string<char> CEnumAttribute::getString() const
{
    return core::string<char>(Value);
}

void CEnumAttribute::setInt(s32 value)
{
    // The sign is tested before the cast, since a negative number would turn into a huge unsigned
    // one.
    if (value >= 0 && static_cast<u32>(value) < Literals.size())
        Value = Literals[static_cast<u32>(value)];
    else
        Value = core::string<wchar_t>();
}

void CEnumAttribute::setFloat(f32 value)
{
    setInt(core::saturatingToS32(value));
}

void CEnumAttribute::setString(const char* text)
{
    // The text is stored without checking it against Literals; a text missing from the list shows
    // up only later, as -1 from getInt.
    Value = core::string<wchar_t>(text);
}

void CEnumAttribute::setEnum(const wchar_t* value, const wchar_t* const* literals)
{
    // A null list changes the value alone and leaves the literals as they were.
    if (literals) {
        const u32 n = countLiterals(literals);
        if (Literals.size() > n)
            Literals.erase(n, Literals.size() - n);
        for (u32 i = 0; i < n; ++i)
            Literals.pushBack(core::string<wchar_t>(literals[i]));
    }
    Value = core::string<wchar_t>(value);
}

void CEnumAttribute::setEnum(const char* value, const char* const* literals)
{
    if (literals) {
        const u32 n = countLiterals(literals);
        if (Literals.size() > n)
            Literals.erase(n, Literals.size() - n);
        for (u32 i = 0; i < n; ++i)
            Literals.pushBack(core::string<wchar_t>(literals[i]));
    }
    // Narrow input is widened here, so both overloads leave the same wide Value for getInt to
    // compare.
    Value = core::string<wchar_t>(value);
}

// ---- user pointer

CUserPointerAttribute::CUserPointerAttribute(const char* name, void* pointer)
    : IAttribute(name), Pointer(pointer)
{
}

s32 CUserPointerAttribute::getInt() const
{
    // Keeps the low 32 bits only: a pointer of 0x100000010 reads as 16. The number cannot be
    // turned back into the pointer where pointers are wider, and it can be 0 for a pointer that is
    // not null, which is why getBool tests Pointer itself.
    return static_cast<s32>(static_cast<u32>(reinterpret_cast<std::uintptr_t>(Pointer)));
}

} // namespace io
} // namespace kel
