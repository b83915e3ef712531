/*
 * Looks shaped text up by one hash of its text and font, and checks a hit against the slot's full
 * contents, since the map holds one slot per hash. A slot's bytes go into a total and, while
 * recent, into the count of the current pass or the one before. The limit comes from those two
 * counts, so whatever changes a slot must keep them in step. Going over the limit in a store or a
 * budget change evicts.
 */
#include "render/ShapedTextCache.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

namespace {

constexpr std::size_t kSlotOverhead = 64;
// What drawing keeps of a whole stretch beside its shaping: per glyph an index and the
// place of its mask.
constexpr std::size_t kDrawnBytesPerGlyph = 28;

std::size_t mixUnits(std::size_t hash, const wchar_t* units, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        hash ^= static_cast<std::size_t>(static_cast<kel::u32>(units[i]));
        hash *= 1099511628211ull;
    }
    return hash;
}

std::size_t mixValue(std::size_t hash, kel::u32 value)
{
    hash ^= value;
    return hash * 1099511628211ull;
}

} // namespace

std::size_t ShapedTextCache::hashOf(const FontKey& font, const wchar_t* text, std::size_t length)
{
    std::size_t hash = 14695981039346656037ull;
    // Text and face name are hashed with no separator, so 'ab' in 'c' and 'a' in 'bc' collide at
    // equal style and size; matches tells them apart.
    hash = mixUnits(hash, text, length);
    hash = mixUnits(hash, font.name, font.nameLength);
    hash = mixValue(hash, font.styleBits);
    return mixValue(hash, static_cast<kel::u32>(font.pixels));
}

bool ShapedTextCache::matches(const Slot& slot, const FontKey& font, const wchar_t* text, std::size_t length)
{
    const std::wstring& kept = slot.entry.shaped->getText();
    return slot.pixels == font.pixels && slot.styleBits == font.styleBits && kept.size() == length &&
           std::wmemcmp(kept.data(), text, length) == 0 && slot.font.size() == font.nameLength &&
           std::wmemcmp(slot.font.data(), font.name, font.nameLength) == 0;
}

ShapedTextCache::Entry* ShapedTextCache::find(const FontKey& font, const wchar_t* text, std::size_t length)
{
    auto it = slots.find(hashOf(font, text, length));
    // A different stretch under the same hash is a miss, and does not refresh the slot.
    if (it == slots.end() || !matches(it->second, font, text, length))
        return nullptr;
    it->second.lastUse = ++useClock;
    touch(it->second);
    return &it->second.entry;
}

ShapedTextCache::Entry& ShapedTextCache::store(const FontKey& font, kel::RefPtr<ShapedText> shaped)
{
    const std::wstring& text = shaped->getText();
    const std::size_t hash = hashOf(font, text.data(), text.size());
    Slot& slot = slots[hash];
    // The old bytes must leave the counts before slot.bytes and slot.pass are overwritten. A slot
    // just created has zero bytes, so nothing is taken out.
    bytes -= slot.bytes;
    forget(slot);
    slot.font.assign(font.name, font.nameLength);
    slot.styleBits = font.styleBits;
    slot.pixels = font.pixels;
    slot.bytes = kSlotOverhead + sizeof(Slot) + shaped->getMemoryBytes() + slot.font.capacity() * sizeof(wchar_t) +
                 shaped->getGlyphs().size() * kDrawnBytesPerGlyph;
    slot.entry.shaped = std::move(shaped);
    slot.entry.drawn.reset();
    slot.lastUse = ++useClock;
    slot.pass = pass;
    passBytes += slot.bytes;
    bytes += slot.bytes;
    if (bytes > getLimit())
        evict();
    // Stored in this pass, the entry is recent, so evict cannot have removed it.
    return slots.find(hash)->second.entry;
}

void ShapedTextCache::touch(Slot& slot)
{
    if (slot.pass == pass)
        return;
    // A slot last used in the previous pass moves from one count to the other; an older one was in
    // neither.
    if (recent(slot))
        lastPassBytes -= slot.bytes;
    passBytes += slot.bytes;
    slot.pass = pass;
}

void ShapedTextCache::forget(const Slot& slot)
{
    if (slot.pass == pass)
        passBytes -= slot.bytes;
    else if (recent(slot))
        lastPassBytes -= slot.bytes;
}

void ShapedTextCache::beginPass()
{
    lastPassBytes = passBytes;
    passBytes = 0;
    ++pass;
}

std::size_t ShapedTextCache::getLimit() const
{
    // Passes using 20 MB together give a limit of 25 MB if the budget is smaller.
    return std::max(budget, (passBytes + lastPassBytes) / 4 * 5);
}

void ShapedTextCache::setBudget(std::size_t newBudget)
{
    budget = newBudget;
    if (bytes > getLimit())
        evict();
}

// Once only recent entries are left, stores raise the limit faster than the bytes: a
// pass larger than the budget sorts the entries once, not at every store.
void ShapedTextCache::evict()
{
    std::vector<std::pair<kel::u64, std::size_t>> byAge; // last use, hash
    byAge.reserve(slots.size());
    for (const auto& slot : slots)
        if (!recent(slot.second))
            byAge.emplace_back(slot.second.lastUse, slot.first);
    std::sort(byAge.begin(), byAge.end());
    // Recent entries may alone exceed the target; then all older ones go and bytes stays above it.
    const std::size_t target = getLimit() / 4 * 3;
    for (const auto& old : byAge) {
        if (bytes <= target)
            break;
        auto found = slots.find(old.second);
        // No forget needed: entries that are not recent are in neither pass count.
        bytes -= found->second.bytes;
        slots.erase(found);
    }
}

void ShapedTextCache::clear()
{
    slots.clear();
    bytes = 0;
    passBytes = 0;
    lastPassBytes = 0;
}
