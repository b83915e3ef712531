#pragma once
// An attribute set packed into one flat byte buffer, for undo snapshots: a
// move of thousands of nodes keeps two sets per node, and a set of separate
// heap objects costs several kilobytes where the packed form needs a few
// hundred bytes. Names and enumeration literal lists are shared process-wide.
#include <vector>
#include "core/kelTypes.h"

namespace kel {
namespace io {
class IAttributes;
}
} // namespace kel

class CompactAttributeSnapshot {
public:
    // Packs set. False (and nothing kept) when the set holds a value kind the
    // packed form does not carry exactly; the caller then keeps the set.
    bool pack(kel::io::IAttributes* set);
    // A new set with the same attributes in the same order, values, types
    // and names; the caller holds its reference.
    kel::io::IAttributes* unpack() const;
    // Whether pack succeeded (an empty set packs to no bytes).
    bool isPacked() const { return packed; }
    std::size_t byteSize() const { return bytes.capacity(); }

private:
    std::vector<kel::u8> bytes;
    bool packed = false;
};
