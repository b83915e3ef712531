#pragma once
// Compact log of the add operations that fill an attribute set: replaying it
// on an empty set builds the same set again. Undo snapshots keep this form.
// Names and enumeration literal lists are stored once per run and referred
// to by number.
#include <vector>
#include "core/IAttributes.h"
#include "core/kelTypes.h"

namespace attributelog {

class Writer {
public:
    explicit Writer(std::vector<kel::u8>& out) : bytes(out) {}

    void addInt(const char* name, kel::s32 value);
    void addFloat(const char* name, kel::f32 value);
    void addBool(const char* name, bool value);
    void addStringW(const char* name, const wchar_t* value);
    void addString(const char* name, const char* value);
    void addColor(const char* name, kel::u32 argb);
    // A colour attribute holding exactly these channels.
    void addColorChannels(const char* name, const kel::video::SColorf& channels);
    void addColorf(const char* name, const kel::video::SColorf& value);
    void addPosition(const char* name, const kel::core::position2d<kel::s32>& value);
    void addRect(const char* name, const kel::core::rect<kel::s32>& value);
    void addEnum(const char* name, const wchar_t* value, const wchar_t* const* literals);
    void addEnum(const char* name, kel::s32 literalIndex, const wchar_t* const* literals);

private:
    template <typename T>
    void put(const T& value);
    void putOp(kel::u8 op, const char* name);
    void putText(const wchar_t* text);

    std::vector<kel::u8>& bytes;
    kel::u32 position = 0;
};

// Appends the logged attributes to set, in order.
void replay(const std::vector<kel::u8>& log, kel::io::IAttributes* set);

// Logs what set holds; false when it holds a kind the log cannot rebuild exactly.
bool logSet(kel::io::IAttributes* set, std::vector<kel::u8>& out);

} // namespace attributelog
