/*
 * Keeps an attribute set as log bytes and builds a new set from them on request; without a packed
 * log that set stays empty.
 */
#include "document/CompactAttributeSnapshot.h"
#include "core/IAttributes.h"
#include "document/AttributeLog.h"

bool CompactAttributeSnapshot::pack(kel::io::IAttributes* set)
{
    // Logged into a buffer kept for the run, then copied at its exact size.
    static std::vector<kel::u8> scratch;
    packed = attributelog::logSet(set, scratch);
    // Swapping with an empty vector gives the old buffer back, whereas clear() would keep its
    // capacity.
    if (packed)
        bytes.assign(scratch.begin(), scratch.end());
    else
        std::vector<kel::u8>().swap(bytes);
    return packed;
}

void CompactAttributeSnapshot::adopt(std::vector<kel::u8>&& log)
{
    bytes = std::move(log);
    packed = true;
}

kel::io::IAttributes* CompactAttributeSnapshot::unpack() const
{
    kel::io::IAttributes* set = kel::io::createAttributes();
    if (packed)
        attributelog::replay(bytes, set);
    return set;
}
