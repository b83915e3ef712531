/*
 * Turns attribute additions into a flat run of bytes and plays that run back on a set. Writer puts
 * down one record per attribute, made of an operation byte, a name number and the values; replay
 * walks the records with Reader and calls the matching add method for each. logSet drives a Writer
 * from the contents of an existing set. Names and enumeration lists stay outside the bytes, in one
 * table shared by the whole run, so a log can be replayed only in the process that wrote it.
 */
#include "document/AttributeLog.h"
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>
#include <unordered_map>
#include "core/EAttributes.h"

namespace attributelog {

using kel::s32;
using kel::u32;
using kel::u8;

namespace {

// The first byte of each record. It alone tells replay which values follow, as they carry no type
// marks of their own. A new operation needs a Writer method and a case in replay that put and get
// the same types in the same order.
enum Op : u8 {
    OP_INT = 1,
    OP_FLOAT,
    OP_BOOL,
    OP_STRINGW,
    OP_STRING,
    OP_COLOR,
    OP_COLOR_CHANNELS,
    OP_COLORF,
    OP_POSITION,
    OP_RECT,
    OP_ENUM_VALUE,
    OP_ENUM_INDEX,
};

// Attribute names and literal lists repeat across all elements of a class:
// each distinct one is stored once for the whole run.
class SharedTexts {
public:
    // Ids are positions in names, and entries are never removed, so a number in a log keeps its
    // meaning. The first name gets 0, the next distinct one 1, and a repeat of the first gives 0
    // again.
    u32 nameId(const char* name)
    {
        auto found = nameIds.find(name);
        if (found != nameIds.end())
            return found->second;
        names.emplace_back(name);
        nameIds.emplace(names.back(), static_cast<u32>(names.size() - 1));
        return static_cast<u32>(names.size() - 1);
    }
    // The pointer holds only until a new name is stored: growing the vector moves the strings, and
    // short ones usually keep their characters inside the string object.
    const char* name(u32 id) const { return names[id].c_str(); }

    u32 literalsId(const wchar_t* const* literals)
    {
        // Label lists are usually the same array every time: check the last
        // one given first, by content, before building the lookup key.
        if (literals == lastList && lastId != UINT32_MAX && sameList(literals, lastId))
            return lastId;
        // Each text is closed by a separator, so that the lists {"ab"} and {"a", "b"} get
        // different keys. The last character tells a null list from an empty one, as neither adds
        // any text.
        std::wstring key;
        for (const wchar_t* const* l = literals; l && *l; ++l) {
            key += *l;
            key += L'\x1F';
        }
        key += literals ? L'L' : L'0';
        u32 id;
        auto found = literalIds.find(key);
        if (found != literalIds.end()) {
            id = found->second;
        } else {
            LiteralList list;
            list.isNull = literals == nullptr;
            for (const wchar_t* const* l = literals; l && *l; ++l)
                list.texts.emplace_back(*l);
            // Taken only once texts has its final size, because growing it could move short
            // strings and leave earlier pointers dangling.
            for (const std::wstring& t : list.texts)
                list.pointers.push_back(t.c_str());
            list.pointers.push_back(nullptr);
            literalLists.push_back(std::move(list));
            id = static_cast<u32>(literalLists.size() - 1);
            literalIds.emplace(key, id);
        }
        lastList = literals;
        lastId = id;
        return id;
    }
    const wchar_t* const* literals(u32 id) const
    {
        return literalLists[id].isNull ? nullptr : literalLists[id].pointers.data();
    }

private:
    struct LiteralList {
        std::vector<std::wstring> texts;
        // Point into texts; both buffers stay put when literalLists grows.
        std::vector<const wchar_t*> pointers;
        bool isNull = false;
    };

    // An equal address does not prove an equal list: logSet builds a new array for each
    // enumeration, and the heap may hand out the same address again with other texts in it.
    bool sameList(const wchar_t* const* literals, u32 id) const
    {
        const LiteralList& list = literalLists[id];
        if (list.isNull)
            return literals == nullptr;
        std::size_t i = 0;
        for (; literals[i]; ++i) {
            if (i >= list.texts.size() || std::wcscmp(literals[i], list.texts[i].c_str()) != 0)
                return false;
        }
        return i == list.texts.size();
    }

    std::vector<std::string> names;
    std::unordered_map<std::string, u32> nameIds;
    std::vector<LiteralList> literalLists;
    std::unordered_map<std::wstring, u32> literalIds;
    const wchar_t* const* lastList = nullptr;
    u32 lastId = UINT32_MAX;
};

// The table takes no lock, so logs must be written and replayed by one thread at a time.
SharedTexts& shared()
{
    static SharedTexts* texts = new SharedTexts; // lives to the end of the run
    return *texts;
}

// Elements of one class write the same names in the same order: the name of
// the previous log at the same position is tried first, sparing the hashing.
std::vector<u32>& recentNameIds()
{
    static std::vector<u32> ids;
    return ids;
}

// Reads a log from front to back. It refers to the caller's vector, which must outlive it and stay
// unchanged meanwhile, and each read must match in type what Writer put at that place.
class Reader {
public:
    explicit Reader(const std::vector<u8>& in) : bytes(in) {}
    bool atEnd() const { return at >= bytes.size(); }
    template <typename T>
    T get()
    {
        T value;
        // Copied rather than read through a cast pointer, since values are packed without padding:
        // the first name number starts at offset 1.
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
    std::string getBytes()
    {
        const u32 length = get<u32>();
        std::string text(reinterpret_cast<const char*>(bytes.data() + at), length);
        at += length;
        return text;
    }
    kel::video::SColorf getColorf()
    {
        // Read in separate statements because C++ leaves the order in which call arguments are
        // evaluated open, and the channels must come out as r, g, b, a. Positions and rectangles
        // in replay are read one by one for the same reason.
        const kel::f32 r = get<kel::f32>();
        const kel::f32 g = get<kel::f32>();
        const kel::f32 b = get<kel::f32>();
        const kel::f32 a = get<kel::f32>();
        return kel::video::SColorf(r, g, b, a);
    }

private:
    const std::vector<u8>& bytes;
    std::size_t at = 0;
};

} // namespace

// Appends the value's bytes as they lie in memory, so T must be a plain type that can be copied
// bytewise.
template <typename T>
void Writer::put(const T& value)
{
    const std::size_t at = bytes.size();
    bytes.resize(at + sizeof(T));
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

// Starts a record with five bytes: the operation and the name's number. A null name is stored as
// an empty one.
void Writer::putOp(u8 op, const char* name)
{
    if (!name)
        name = "";
    std::vector<u32>& recent = recentNameIds();
    if (position >= recent.size())
        recent.resize(position + 1, UINT32_MAX);
    u32& id = recent[position];
    // id refers into the list of recent ids, so a miss also updates the guess for the next log. If
    // position 2 last held "Width" and now gets "Height", the number of "Height" is looked up and
    // kept there.
    if (id == UINT32_MAX || std::strcmp(shared().name(id), name) != 0)
        id = shared().nameId(name);
    ++position;
    put<u8>(op);
    put<u32>(id);
}

// Writes the length in units, a width flag, then one byte per unit if all are at most 0xFF, else
// four bytes for each. "AB" takes 4 + 1 + 2 = 7 bytes; "A" followed by a unit of 0x20AC takes 4 +
// 1 + 8 = 13. Null is written as an empty text.
void Writer::putText(const wchar_t* text)
{
    if (!text)
        text = L"";
    const u32 length = static_cast<u32>(std::wcslen(text));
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

void Writer::addInt(const char* name, s32 value)
{
    putOp(OP_INT, name);
    put<s32>(value);
}

void Writer::addFloat(const char* name, kel::f32 value)
{
    putOp(OP_FLOAT, name);
    put<kel::f32>(value);
}

void Writer::addBool(const char* name, bool value)
{
    putOp(OP_BOOL, name);
    put<u8>(value ? 1 : 0);
}

void Writer::addStringW(const char* name, const wchar_t* value)
{
    putOp(OP_STRINGW, name);
    putText(value);
}

void Writer::addString(const char* name, const char* value)
{
    putOp(OP_STRING, name);
    const u32 length = value ? static_cast<u32>(std::strlen(value)) : 0;
    put<u32>(length);
    const std::size_t at = bytes.size();
    bytes.resize(at + length);
    // For a null value the length is 0, and memcpy must not be given a null pointer even to copy
    // nothing.
    if (length)
        std::memcpy(bytes.data() + at, value, length);
}

void Writer::addColor(const char* name, u32 argb)
{
    putOp(OP_COLOR, name);
    put<u32>(argb);
}

// The same four floats as addColorf, but under an operation of its own, so that replay makes the
// attribute with addColor and not with addColorf.
void Writer::addColorChannels(const char* name, const kel::video::SColorf& c)
{
    putOp(OP_COLOR_CHANNELS, name);
    put<kel::f32>(c.r);
    put<kel::f32>(c.g);
    put<kel::f32>(c.b);
    put<kel::f32>(c.a);
}

void Writer::addColorf(const char* name, const kel::video::SColorf& c)
{
    putOp(OP_COLORF, name);
    put<kel::f32>(c.r);
    put<kel::f32>(c.g);
    put<kel::f32>(c.b);
    put<kel::f32>(c.a);
}

void Writer::addPosition(const char* name, const kel::core::position2d<s32>& value)
{
    putOp(OP_POSITION, name);
    put<s32>(value.x);
    put<s32>(value.y);
}

void Writer::addRect(const char* name, const kel::core::rect<s32>& value)
{
    putOp(OP_RECT, name);
    put<s32>(value.upperLeftCorner.x);
    put<s32>(value.upperLeftCorner.y);
    put<s32>(value.lowerRightCorner.x);
    put<s32>(value.lowerRightCorner.y);
}

void Writer::addEnum(const char* name, const wchar_t* value, const wchar_t* const* literals)
{
    putOp(OP_ENUM_VALUE, name);
    // putText writes null and empty alike, so this flag is what lets replay pass null on again.
    put<u8>(value ? 1 : 0);
    putText(value);
    put<u32>(shared().literalsId(literals));
}

void Writer::addEnum(const char* name, s32 literalIndex, const wchar_t* const* literals)
{
    putOp(OP_ENUM_INDEX, name);
    put<s32>(literalIndex);
    put<u32>(shared().literalsId(literals));
}

// set must not log into the same vector while it is being replayed, as that would change the bytes
// under the Reader.
void replay(const std::vector<u8>& log, kel::io::IAttributes* set)
{
    Reader r(log);
    while (!r.atEnd()) {
        const u8 op = r.get<u8>();
        const char* name = shared().name(r.get<u32>());
        switch (op) {
        case OP_INT:
            set->addInt(name, r.get<s32>());
            break;
        case OP_FLOAT:
            set->addFloat(name, r.get<kel::f32>());
            break;
        case OP_BOOL:
            set->addBool(name, r.get<u8>() != 0);
            break;
        case OP_STRINGW:
            set->addStringW(name, r.getText().c_str());
            break;
        case OP_STRING:
            set->addString(name, r.getBytes().c_str());
            break;
        case OP_COLOR:
            set->addColor(name, kel::video::SColor(r.get<u32>()));
            break;
        case OP_COLOR_CHANNELS:
            // Made as a colour, then given the exact stored channels.
            set->addColor(name, kel::video::SColor(0u));
            // Relies on addColor having put the new attribute last in the set.
            set->setColorfAt(static_cast<s32>(set->getAttributeCount()) - 1, r.getColorf());
            break;
        case OP_COLORF:
            set->addColorf(name, r.getColorf());
            break;
        case OP_POSITION: {
            const s32 x = r.get<s32>();
            const s32 y = r.get<s32>();
            set->addPosition(name, kel::core::position2d<s32>(x, y));
            break;
        }
        case OP_RECT: {
            const s32 x1 = r.get<s32>();
            const s32 y1 = r.get<s32>();
            const s32 x2 = r.get<s32>();
            const s32 y2 = r.get<s32>();
            set->addRect(name, kel::core::rect<s32>(x1, y1, x2, y2));
            break;
        }
        case OP_ENUM_VALUE: {
            const bool hasValue = r.get<u8>() != 0;
            const std::wstring value = r.getText();
            set->addEnum(name, hasValue ? value.c_str() : static_cast<const wchar_t*>(nullptr),
                         shared().literals(r.get<u32>()));
            break;
        }
        case OP_ENUM_INDEX: {
            const s32 index = r.get<s32>();
            set->addEnum(name, index, shared().literals(r.get<u32>()));
            break;
        }
        default:
            return; // cannot happen: only the writer above makes logs
        }
    }
}

// out is emptied first, so a buffer can be used again and its capacity kept. Enumerations are
// logged by their value's text, not by index, and a null value is logged as an empty text.
bool logSet(kel::io::IAttributes* set, std::vector<u8>& out)
{
    out.clear();
    if (!set)
        return false;
    Writer w(out);
    const s32 count = static_cast<s32>(set->getAttributeCount());
    for (s32 i = 0; i < count; ++i) {
        const char* name = set->getAttributeName(i);
        switch (set->getAttributeTypeAt(i)) {
        case kel::io::EAT_INT:
            w.addInt(name, set->getIntAt(i));
            break;
        case kel::io::EAT_FLOAT:
            w.addFloat(name, set->getFloatAt(i));
            break;
        case kel::io::EAT_BOOL:
            w.addBool(name, set->getBoolAt(i));
            break;
        case kel::io::EAT_STRING:
            // Narrow and wide mode read alike for texts of units up to 0xFF;
            // a wider unit can only come from wide mode.
            w.addStringW(name, set->getStringWAt(i).c_str());
            break;
        case kel::io::EAT_COLOR:
            w.addColorChannels(name, set->getColorfAt(i));
            break;
        case kel::io::EAT_COLORF:
            w.addColorf(name, set->getColorfAt(i));
            break;
        case kel::io::EAT_POSITION2D:
            w.addPosition(name, set->getPositionAt(i));
            break;
        case kel::io::EAT_RECT:
            w.addRect(name, set->getRectAt(i));
            break;
        case kel::io::EAT_ENUM: {
            kel::core::dynarray<kel::core::stringw> literals;
            set->getEnumLiteralsAt(i, literals);
            // These point into literals, which must stay alive and unchanged until addEnum has
            // looked the list up.
            std::vector<const wchar_t*> pointers;
            for (u32 k = 0; k < literals.size(); ++k)
                pointers.push_back(literals[k].c_str());
            pointers.push_back(nullptr);
            const wchar_t* value = set->getEnumAt(i);
            w.addEnum(name, value ? value : L"", pointers.data());
            break;
        }
        default:
            // Drops the records written so far, so that a partial log is not taken for a whole
            // set.
            out.clear();
            return false;
        }
    }
    return true;
}

} // namespace attributelog
