#include "document/CompactAttributeSnapshot.h"
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include "core/EAttributes.h"
#include "core/IAttributes.h"

namespace {

using kel::s32;
using kel::u32;
using kel::u8;

// Attribute names and literal lists repeat across all elements of a class:
// each distinct one is stored once for the whole run.
class SharedTexts {
public:
    u32 nameId(const char* name)
    {
        auto found = nameIds.find(name);
        if (found != nameIds.end())
            return found->second;
        names.emplace_back(name);
        nameIds.emplace(names.back(), static_cast<u32>(names.size() - 1));
        return static_cast<u32>(names.size() - 1);
    }
    const char* name(u32 id) const { return names[id].c_str(); }

    u32 literalsId(const kel::core::dynarray<kel::core::stringw>& literals)
    {
        std::wstring key;
        for (u32 i = 0; i < literals.size(); ++i) {
            key += literals[i].c_str();
            key += L'\x1F';
        }
        auto found = literalIds.find(key);
        if (found != literalIds.end())
            return found->second;
        LiteralList list;
        for (u32 i = 0; i < literals.size(); ++i)
            list.texts.emplace_back(literals[i].c_str());
        literalLists.push_back(std::move(list));
        literalLists.back().pointers.clear();
        for (const std::wstring& t : literalLists.back().texts)
            literalLists.back().pointers.push_back(t.c_str());
        literalLists.back().pointers.push_back(nullptr);
        literalIds.emplace(key, static_cast<u32>(literalLists.size() - 1));
        return static_cast<u32>(literalLists.size() - 1);
    }
    const wchar_t* const* literals(u32 id) const { return literalLists[id].pointers.data(); }

private:
    struct LiteralList {
        std::vector<std::wstring> texts;
        std::vector<const wchar_t*> pointers;
    };
    // A list's texts and pointers live in the list's own heap buffers,
    // which stay in place when literalLists grows.
    std::vector<std::string> names;
    std::unordered_map<std::string, u32> nameIds;
    std::vector<LiteralList> literalLists;
    std::unordered_map<std::wstring, u32> literalIds;
};

// Elements of one class write the same names in the same order: the ids of
// the previous pack are tried first, which spares hashing every name.
std::vector<u32>& lastNameIds()
{
    static std::vector<u32> ids;
    return ids;
}

SharedTexts& shared()
{
    static SharedTexts* texts = new SharedTexts; // lives to the end of the run
    return *texts;
}

class Writer {
public:
    explicit Writer(std::vector<u8>& out) : bytes(out) {}
    template <typename T>
    void put(const T& value)
    {
        const std::size_t at = bytes.size();
        bytes.resize(at + sizeof(T));
        std::memcpy(bytes.data() + at, &value, sizeof(T));
    }
    void putText(const kel::core::stringw& text)
    {
        const u32 length = text.size();
        bool narrow = true;
        for (u32 i = 0; i < length && narrow; ++i)
            narrow = static_cast<u32>(text[i]) <= 0xFF;
        put<u32>(length);
        put<u8>(narrow ? 1 : 0);
        for (u32 i = 0; i < length; ++i) {
            if (narrow)
                put<u8>(static_cast<u8>(text[i]));
            else
                put<u32>(static_cast<u32>(text[i]));
        }
    }

private:
    std::vector<u8>& bytes;
};

class Reader {
public:
    explicit Reader(const std::vector<u8>& in) : bytes(in) {}
    bool atEnd() const { return at >= bytes.size(); }
    template <typename T>
    T get()
    {
        T value;
        std::memcpy(&value, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return value;
    }
    std::wstring getText()
    {
        const u32 length = get<u32>();
        const bool narrow = get<u8>() != 0;
        std::wstring text;
        text.reserve(length);
        for (u32 i = 0; i < length; ++i)
            text += narrow ? static_cast<wchar_t>(get<u8>()) : static_cast<wchar_t>(get<u32>());
        return text;
    }

private:
    const std::vector<u8>& bytes;
    std::size_t at = 0;
};

void putColorf(Writer& w, const kel::video::SColorf& c)
{
    w.put<kel::f32>(c.r);
    w.put<kel::f32>(c.g);
    w.put<kel::f32>(c.b);
    w.put<kel::f32>(c.a);
}

kel::video::SColorf getColorf(Reader& r)
{
    const kel::f32 red = r.get<kel::f32>();
    const kel::f32 green = r.get<kel::f32>();
    const kel::f32 blue = r.get<kel::f32>();
    const kel::f32 alpha = r.get<kel::f32>();
    return kel::video::SColorf(red, green, blue, alpha);
}

} // namespace

bool CompactAttributeSnapshot::pack(kel::io::IAttributes* set)
{
    bytes.clear();
    packed = false;
    if (!set)
        return false;
    // Packed into a buffer kept for the run, then copied at its exact size.
    static std::vector<u8> out;
    out.clear();
    Writer w(out);
    const s32 count = static_cast<s32>(set->getAttributeCount());
    std::vector<u32>& recent = lastNameIds();
    for (s32 i = 0; i < count; ++i) {
        const s32 type = set->getAttributeTypeAt(i);
        const char* name = set->getAttributeName(i);
        if (!name)
            name = "";
        const std::size_t slot = static_cast<std::size_t>(i);
        if (slot >= recent.size())
            recent.resize(slot + 1, UINT32_MAX);
        if (recent[slot] == UINT32_MAX || std::strcmp(shared().name(recent[slot]), name) != 0)
            recent[slot] = shared().nameId(name);
        w.put<u8>(static_cast<u8>(type));
        w.put<u32>(recent[slot]);
        switch (type) {
        case kel::io::EAT_INT:
            w.put<s32>(set->getIntAt(i));
            break;
        case kel::io::EAT_FLOAT:
            w.put<kel::f32>(set->getFloatAt(i));
            break;
        case kel::io::EAT_BOOL:
            w.put<u8>(set->getBoolAt(i) ? 1 : 0);
            break;
        case kel::io::EAT_STRING:
            // Narrow and wide mode read alike for texts of units up to 0xFF;
            // a wider unit can only come from wide mode.
            w.putText(set->getStringWAt(i));
            break;
        case kel::io::EAT_COLOR:
        case kel::io::EAT_COLORF:
            putColorf(w, set->getColorfAt(i));
            break;
        case kel::io::EAT_POSITION2D: {
            const kel::core::position2d<s32> p = set->getPositionAt(i);
            w.put<s32>(p.x);
            w.put<s32>(p.y);
            break;
        }
        case kel::io::EAT_RECT: {
            const kel::core::rect<s32> r = set->getRectAt(i);
            w.put<s32>(r.upperLeftCorner.x);
            w.put<s32>(r.upperLeftCorner.y);
            w.put<s32>(r.lowerRightCorner.x);
            w.put<s32>(r.lowerRightCorner.y);
            break;
        }
        case kel::io::EAT_ENUM: {
            const wchar_t* value = set->getEnumAt(i);
            kel::core::dynarray<kel::core::stringw> literals;
            set->getEnumLiteralsAt(i, literals);
            w.putText(kel::core::stringw(value ? value : L""));
            w.put<u32>(shared().literalsId(literals));
            break;
        }
        default:
            bytes.clear();
            return false;
        }
    }
    bytes.assign(out.begin(), out.end());
    packed = true;
    return true;
}

kel::io::IAttributes* CompactAttributeSnapshot::unpack() const
{
    kel::io::IAttributes* set = kel::io::createAttributes();
    Reader r(bytes);
    while (!r.atEnd()) {
        const s32 type = r.get<u8>();
        const char* name = shared().name(r.get<u32>());
        switch (type) {
        case kel::io::EAT_INT:
            set->addInt(name, r.get<s32>());
            break;
        case kel::io::EAT_FLOAT:
            set->addFloat(name, r.get<kel::f32>());
            break;
        case kel::io::EAT_BOOL:
            set->addBool(name, r.get<u8>() != 0);
            break;
        case kel::io::EAT_STRING:
            set->addStringW(name, r.getText().c_str());
            break;
        case kel::io::EAT_COLOR: {
            // Made as a colour, then given the exact stored channels.
            set->addColor(name, kel::video::SColor(0u));
            set->setColorfAt(static_cast<s32>(set->getAttributeCount()) - 1, getColorf(r));
            break;
        }
        case kel::io::EAT_COLORF:
            set->addColorf(name, getColorf(r));
            break;
        case kel::io::EAT_POSITION2D: {
            const s32 x = r.get<s32>();
            const s32 y = r.get<s32>();
            set->addPosition(name, kel::core::position2d<s32>(x, y));
            break;
        }
        case kel::io::EAT_RECT: {
            const s32 x1 = r.get<s32>();
            const s32 y1 = r.get<s32>();
            const s32 x2 = r.get<s32>();
            const s32 y2 = r.get<s32>();
            set->addRect(name, kel::core::rect<s32>(x1, y1, x2, y2));
            break;
        }
        case kel::io::EAT_ENUM: {
            const std::wstring value = r.getText();
            set->addEnum(name, value.c_str(), shared().literals(r.get<u32>()));
            break;
        }
        default:
            return set; // cannot happen: pack refuses other kinds
        }
    }
    return set;
}
