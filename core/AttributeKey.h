#pragma once
// An attribute name with its length and hash worked out once. Elements read
// the same names element after element (a document of 5,000 nodes asks for
// a hundred thousand and more): a key made at compile time from a literal
// spares each lookup measuring, hashing and string-comparing the name.
#include "core/kelTypes.h"

namespace kel {
namespace io {

class AttributeKey {
public:
    // FNV-1a over the name's bytes; the attribute set hashes the names it holds the same way.
    static constexpr u32 kHashStart = 2166136261u;
    static constexpr u32 hashStep(u32 hash, char c) { return (hash ^ static_cast<u8>(c)) * 16777619u; }

    // text must outlive the key (a literal does); null reads as a name nothing has.
    constexpr explicit AttributeKey(const char* text) : name(text), length(0), hash(kHashStart)
    {
        for (const char* p = text; p && *p; ++p) {
            hash = hashStep(hash, *p);
            ++length;
        }
    }
    // For a name the caller assembled itself: its length and hash must be the ones above.
    constexpr AttributeKey(const char* text, u32 textLength, u32 textHash)
        : name(text), length(textLength), hash(textHash)
    {
    }

    constexpr const char* getName() const { return name; }
    constexpr u32 getLength() const { return length; }
    constexpr u32 getHash() const { return hash; }

private:
    const char* name;
    u32 length;
    u32 hash;
};

} // namespace io
} // namespace kel
