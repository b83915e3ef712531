#pragma once
// An attribute set packed into one flat byte buffer (a log of the add
// operations that rebuild it), for undo snapshots: a move of thousands of
// nodes keeps two sets per node, and a set of separate heap objects costs
// several kilobytes where the packed form needs a few hundred bytes.
#include <vector>
#include "core/kelTypes.h"

namespace kel {
namespace io {
class IAttributes;
}
} // namespace kel

class CompactAttributeSnapshot {
public:
    // Packs what set holds. False (and nothing kept) when the set holds a
    // value kind the packed form does not carry exactly; the caller then
    // keeps the set.
    bool pack(kel::io::IAttributes* set);
    // Takes a log written by attributelog::Writer.
    void adopt(std::vector<kel::u8>&& log);
    // A new set with the same attributes in the same order, values, types
    // and names; the caller holds its reference.
    kel::io::IAttributes* unpack() const;
    // Whether this holds a packed set (an empty set packs to no bytes).
    bool isPacked() const { return packed; }
    std::size_t byteSize() const { return bytes.capacity(); }

private:
    std::vector<kel::u8> bytes;
    bool packed = false;
};
