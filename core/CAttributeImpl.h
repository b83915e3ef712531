#pragma once
// The scalar and text value classes of attribute sets. The number-list
// classes (colours, points, rectangles, vectors ...) are in CNumbersAttribute.h.
#include "core/IAttribute.h"

namespace kel {
namespace io {

// Text value in narrow or wide mode. Once given a wide text it stays wide.
class CStringAttribute : public IAttribute {
public:
    CStringAttribute(const char* name, const char* value);
    CStringAttribute(const char* name, const wchar_t* value);

    s32 getInt() const override;
    f32 getFloat() const override;
    core::string<char> getString() const override;
    core::string<wchar_t> getStringW() const override;
    bool getBool() const override;
    // Decodes the hex text of Text; upper-case digits count as 0.
    void getBinary(void* outData, s32 maxLength) const override;

    void setInt(s32 value) override;
    void setFloat(f32 value) override;
    void setString(const char* text) override;
    void setStringW(const wchar_t* text) override;
    // Stores the bytes as lower-case hex text in Text, whatever the mode.
    void setBinary(const void* data, s32 length) override;

    s32 getType() const override { return EAT_STRING; }
    const wchar_t* getTypeString() const override { return L"string"; }

    bool IsWide;
    core::string<char> Text;
    core::string<wchar_t> WideText;

protected:
    // For subclasses that fill the value themselves.
    explicit CStringAttribute(const char* name);
};

// Binary data kept as a string attribute holding hex text.
class CBinaryAttribute : public CStringAttribute {
public:
    CBinaryAttribute(const char* name, const void* data, s32 length);

    s32 getType() const override { return EAT_BINARY; }
    const wchar_t* getTypeString() const override { return L"binary"; }
};

class CStringWArrayAttribute : public IAttribute {
public:
    CStringWArrayAttribute(const char* name, const core::dynarray<core::string<wchar_t>>& value);

    core::dynarray<core::string<wchar_t>> getStringWArray() const override { return Value; }
    void setStringWArray(const core::dynarray<core::string<wchar_t>>& list) override { Value = list; }

    s32 getType() const override { return EAT_STRINGWARRAY; }
    const wchar_t* getTypeString() const override { return L"stringwarray"; }

    core::dynarray<core::string<wchar_t>> Value;
};

class CBoolAttribute : public IAttribute {
public:
    CBoolAttribute(const char* name, bool value);

    s32 getInt() const override { return Value ? 1 : 0; }
    f32 getFloat() const override { return Value ? 1.0f : 0.0f; }
    core::string<char> getString() const override;
    core::string<wchar_t> getStringW() const override;
    bool getBool() const override { return Value; }

    void setInt(s32 value) override { Value = value != 0; }
    // NaN counts as non-zero.
    void setFloat(f32 value) override { Value = value != 0.0f; }
    // Only the exact text "true" is true.
    void setString(const char* text) override;
    void setBool(bool value) override { Value = value; }

    s32 getType() const override { return EAT_BOOL; }
    const wchar_t* getTypeString() const override { return L"bool"; }

    bool Value;
};

class CIntAttribute : public IAttribute {
public:
    CIntAttribute(const char* name, s32 value);

    s32 getInt() const override { return Value; }
    f32 getFloat() const override { return static_cast<f32>(Value); }
    core::string<char> getString() const override;
    core::string<wchar_t> getStringW() const override;
    bool getBool() const override { return Value != 0; }

    void setInt(s32 value) override { Value = value; }
    void setFloat(f32 value) override;
    void setString(const char* text) override;

    s32 getType() const override { return EAT_INT; }
    const wchar_t* getTypeString() const override { return L"int"; }

    s32 Value;
};

class CFloatAttribute : public IAttribute {
public:
    CFloatAttribute(const char* name, f32 value);

    s32 getInt() const override;
    f32 getFloat() const override { return Value; }
    core::string<char> getString() const override;
    core::string<wchar_t> getStringW() const override;
    // NaN counts as non-zero.
    bool getBool() const override { return Value != 0.0f; }

    void setInt(s32 value) override { Value = static_cast<f32>(value); }
    void setFloat(f32 value) override { Value = value; }
    void setString(const char* text) override;

    s32 getType() const override { return EAT_FLOAT; }
    const wchar_t* getTypeString() const override { return L"float"; }

    f32 Value;
};

// A value text and its list of allowed literals. The value need not be a
// literal; such a value reads as position -1.
class CEnumAttribute : public IAttribute {
public:
    CEnumAttribute(const char* name, const wchar_t* value, const wchar_t* const* literals);
    CEnumAttribute(const char* name, const char* value, const char* const* literals);

    // Position of the value among the literals ignoring ASCII case, -1 when absent.
    s32 getInt() const override;
    f32 getFloat() const override { return static_cast<f32>(getInt()); }
    core::string<char> getString() const override;
    core::string<wchar_t> getStringW() const override { return Value; }
    bool getBool() const override { return getInt() != 0; }
    const wchar_t* getEnum() const override { return Value.c_str(); }

    // The literal at that position, or the empty value when out of range.
    void setInt(s32 value) override;
    void setFloat(f32 value) override;
    void setString(const char* text) override;
    // Keeps at most the first n old literals and appends the n given ones.
    void setEnum(const wchar_t* value, const wchar_t* const* literals) override;

    s32 getType() const override { return EAT_ENUM; }
    const wchar_t* getTypeString() const override { return L"enum"; }

    void setEnum(const char* value, const char* const* literals);

    core::string<wchar_t> Value;
    core::dynarray<core::string<wchar_t>> Literals;
};

// An untyped pointer, stored as given and never owned. Text never turns
// into pointer bits: the text setters do nothing.
class CUserPointerAttribute : public IAttribute {
public:
    CUserPointerAttribute(const char* name, void* pointer);

    s32 getInt() const override;
    bool getBool() const override { return Pointer != nullptr; }
    void* getUserPointer() const override { return Pointer; }
    void setUserPointer(void* pointer) override { Pointer = pointer; }
    void setString(const char* text) override { (void)text; }

    s32 getType() const override { return EAT_USER_POINTER; }
    const wchar_t* getTypeString() const override { return L"userPointer"; }

    void* Pointer;
};

} // namespace io
} // namespace kel
