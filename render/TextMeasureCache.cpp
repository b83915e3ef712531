/*
 * Looks up and stores measured extents and character widths of texts, and gives the renderer the
 * context and revision number its measurements belong to. A lookup tries the entry touched last,
 * then the current generation, then the older one, whose hits move into the current. Storing
 * searches the same way first, so extent and widths of one text meet in one entry. The hash only
 * finds a candidate; the whole key is compared before an entry is answered. Pointers handed out
 * lead into the maps and must not be kept past a later store, lookup or clear.
 */
#include "render/TextMeasureCache.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>
#include <wx/dc.h>
#include "render/WebRendererWxWidgets.h"

using kel::s32;
using kel::u32;

namespace {

// FNV-1a over whole code units instead of bytes: texts are hashed at every lookup.
std::size_t mixUnits(std::size_t hash, const wchar_t* units, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        hash ^= static_cast<std::size_t>(static_cast<kel::u32>(units[i]));
        hash *= 1099511628211ull;
    }
    return hash;
}

// Hashes the raw bytes in 32-bit steps, rounded up: a bool fills one word, an eight-byte value
// two. The zeroed array gives the bytes past a short value a fixed content.
template <typename T>
std::size_t mixValue(std::size_t hash, const T& value)
{
    kel::u32 bits[(sizeof value + 3) / 4] = {};
    std::memcpy(bits, &value, sizeof value);
    for (kel::u32 b : bits) {
        hash ^= b;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Unlike ==, this tells 0.0 from -0.0 and finds a NaN equal to its own bit pattern, which agrees
// with mixValue hashing the bytes.
bool sameBits(kel::f32 a, kel::f32 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

// Must mix in nothing that matches ignores, or equal keys would get different hashes. Text and
// font name run together without a separator, so "ab" with "c" hashes like "a" with "bc"; matches
// tells them apart.
std::size_t TextMeasureCache::hashOf(const SFontStyle& font, const Context& context, const kel::core::stringw& text)
{
    std::size_t hash = 14695981039346656037ull;
    hash = mixUnits(hash, text.c_str(), text.size());
    hash = mixUnits(hash, font.fontName.c_str(), font.fontName.size());
    hash = mixValue(hash, font.size);
    hash = mixValue(hash, font.flags & SFontStyle::kFontStyleBits);
    hash = mixValue(hash, context.zoom);
    hash = mixValue(hash, context.scale);
    hash = mixValue(hash, context.pdf);
    return mixValue(hash, context.deviceKind);
}

bool TextMeasureCache::matches(const Entry& entry, const SFontStyle& font, const Context& context,
                               const kel::core::stringw& text)
{
    return entry.size == font.size && entry.style == (font.flags & SFontStyle::kFontStyleBits) &&
           sameBits(entry.context.zoom, context.zoom) && sameBits(entry.context.scale, context.scale) &&
           entry.context.pdf == context.pdf && entry.context.deviceKind == context.deviceKind &&
           entry.text.size() == text.size() &&
           std::wmemcmp(entry.text.data(), text.c_str(), text.size()) == 0 &&
           entry.fontName.size() == font.fontName.size() &&
           std::wmemcmp(entry.fontName.data(), font.fontName.c_str(), font.fontName.size()) == 0;
}

TextMeasureCache::Entry* TextMeasureCache::find(const SFontStyle& font, const Context& context,
                                                const kel::core::stringw& text, std::size_t hash)
{
    auto it = current.find(hash);
    if (it != current.end()) {
        // A hash sits in at most one generation, so a mismatch here needs no search of the older
        // one.
        if (!matches(it->second, font, context, text))
            return nullptr;
        last = &it->second;
        return last;
    }
    auto old = older.find(hash);
    if (old == older.end() || !matches(old->second, font, context, text))
        return nullptr;
    // Still in use: it moves to the current generation, without a copy.
    Generation::node_type node = older.extract(old);
    // The node is taken out first because makeRoom may replace the older generation, which would
    // destroy the entry with it.
    makeRoom(node.mapped().text.size());
    currentCharacters += node.mapped().text.size();
    last = &current.insert(std::move(node)).position->second;
    return last;
}

void TextMeasureCache::makeRoom(std::size_t textSize)
{
    // With 3999990 characters held, a text of 10 still fits and one of 11 starts a new generation.
    // A text above the limit by itself is still taken, into an empty generation. Font names are
    // not counted.
    if (current.size() < kMaxEntries && currentCharacters + textSize <= kMaxCharacters)
        return;
    older = std::move(current);
    // A moved-from map has no specified content, so a fresh one takes its place.
    current = Generation();
    currentCharacters = 0;
    // The entry now lies in the older generation, where last may never point.
    last = nullptr;
}

TextMeasureCache::Entry& TextMeasureCache::slot(const SFontStyle& font, const Context& context,
                                                const kel::core::stringw& text)
{
    if (last && matches(*last, font, context, text))
        return *last;
    const std::size_t hash = hashOf(font, context, text);
    if (Entry* known = find(font, context, text, hash))
        return *known;
    // A different text of the same hash in either generation gives its place up.
    auto old = older.find(hash);
    if (old != older.end())
        older.erase(old);
    // This entry may be the one last points to, so the callers of slot set last again right after.
    auto taken = current.find(hash);
    if (taken != current.end()) {
        currentCharacters -= taken->second.text.size();
        current.erase(taken);
    }
    // Comes after the erasing, so the replaced text no longer counts, and before the insertion, so
    // the new entry lands in the generation that stays current.
    makeRoom(text.size());
    Entry& entry = current[hash];
    entry = Entry();
    entry.fontName.assign(font.fontName.c_str(), font.fontName.size());
    entry.size = font.size;
    entry.style = font.flags & SFontStyle::kFontStyleBits;
    entry.context = context;
    entry.text.assign(text.c_str(), text.size());
    currentCharacters += text.size();
    return entry;
}

// Layout asks for the extent and then the widths of one text: the second question
// is answered from the entry of the first without hashing again.
TextMeasureCache::Entry* TextMeasureCache::findQuickly(const SFontStyle& font, const Context& context,
                                                       const kel::core::stringw& text)
{
    if (last && matches(*last, font, context, text))
        return last;
    return find(font, context, text, hashOf(font, context, text));
}

const kel::core::dimension2d<s32>* TextMeasureCache::findExtent(const SFontStyle& font, const Context& context,
                                                                const kel::core::stringw& text)
{
    Entry* entry = findQuickly(font, context, text);
    // An entry may so far hold only widths, which is a miss here.
    return entry && entry->hasExtent ? &entry->extent : nullptr;
}

bool TextMeasureCache::findWidths(const SFontStyle& font, const Context& context, const kel::core::stringw& text,
                                  kel::core::dynarray<s32>& out)
{
    Entry* entry = findQuickly(font, context, text);
    if (!entry || !entry->hasWidths)
        return false;
    out.setUsed(static_cast<u32>(entry->widths.size()));
    if (!entry->widths.empty())
        std::memcpy(&out[0], entry->widths.data(), entry->widths.size() * sizeof(s32));
    return true;
}

bool TextMeasureCache::findExtentAndWidths(const SFontStyle& font, const Context& context,
                                           const kel::core::stringw& text, kel::core::dimension2d<s32>& extent,
                                           kel::core::dynarray<s32>& widths)
{
    Entry* entry = findQuickly(font, context, text);
    if (!entry || !entry->hasExtent || !entry->hasWidths)
        return false;
    extent = entry->extent;
    widths.setUsed(static_cast<u32>(entry->widths.size()));
    if (!entry->widths.empty())
        std::memcpy(&widths[0], entry->widths.data(), entry->widths.size() * sizeof(s32));
    return true;
}

const kel::core::dimension2d<s32>& TextMeasureCache::storeExtent(const SFontStyle& font, const Context& context,
                                                                const kel::core::stringw& text,
                                                                const kel::core::dimension2d<s32>& extent)
{
    Entry& entry = slot(font, context, text);
    last = &entry;
    entry.extent = extent;
    entry.hasExtent = true;
    return entry.extent;
}

void TextMeasureCache::storeWidths(const SFontStyle& font, const Context& context, const kel::core::stringw& text,
                                   const kel::core::dynarray<s32>& widths)
{
    Entry& entry = slot(font, context, text);
    last = &entry;
    entry.widths.assign(widths.size() ? &widths[0] : nullptr, widths.size() ? &widths[0] + widths.size() : nullptr);
    // Set for an empty list too, so known and empty stays apart from not measured.
    entry.hasWidths = true;
}

void TextMeasureCache::clear()
{
    last = nullptr;
    current.clear();
    older.clear();
    currentCharacters = 0;
}

bool TextMeasureCache::Context::operator==(const Context& other) const
{
    return sameBits(zoom, other.zoom) && sameBits(scale, other.scale) && pdf == other.pdf &&
           deviceKind == other.deviceKind;
}

// The context the renderer measures in now: output and the kind of device context (a
// printer's or a window's measures apart from a bitmap's). Texts are measured at the
// measuring zoom whatever the pass's zoom and scale, so those stay out of it.
TextMeasureCache::Context WebRendererWxWidgets::measureContext()
{
    TextMeasureCache::Context context;
    context.zoom = kMeasuringZoom;
    context.scale = kMeasuringZoom;
    context.pdf = pdfMode;
    const wxDC* on = measuringDC();
    const std::type_info& type = typeid(*on);
    // The hash code is asked for only when the type object changes. Equal types give equal codes,
    // so a second type object for one class keeps the kind.
    if (&type != measuredDeviceType) {
        measuredDeviceType = &type;
        measuredDeviceKind = type.hash_code();
    }
    context.deviceKind = measuredDeviceKind;
    return context;
}

namespace {

// Revisions are drawn from one counter, so no two renderers share one.
kel::u64 lastMeasureRevision = 0;

} // namespace

// A number is kept while its context is among the four asked for last. If contexts A to D got 1 to
// 4, E drops A and gets 5; A then returns with 6. Equal numbers thus mean the same context, but
// different numbers do not prove different ones.
kel::u64 WebRendererWxWidgets::getMeasureRevision()
{
    constexpr std::size_t kKept = 4;
    const TextMeasureCache::Context now = measureContext();
    // Layout asks for every run it flows, nearly always in the context it asked in last.
    if (!measureRevisions.empty() && measureRevisions[0].first == now)
        return measureRevisions[0].second;
    for (std::size_t i = 1; i < measureRevisions.size(); ++i) {
        if (measureRevisions[i].first == now) {
            // Moves the hit to the front and shifts those before it back: A, B, C becomes C, A, B
            // when C is asked for.
            std::rotate(measureRevisions.begin(), measureRevisions.begin() + static_cast<long>(i),
                        measureRevisions.begin() + static_cast<long>(i) + 1);
            return measureRevisions[0].second;
        }
    }
    // The list is ordered by last request, so the back is the one unasked for longest.
    if (measureRevisions.size() == kKept)
        measureRevisions.pop_back();
    measureRevisions.insert(measureRevisions.begin(), {now, ++lastMeasureRevision});
    return measureRevisions[0].second;
}
