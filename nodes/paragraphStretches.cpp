#include "nodes/paragraphStretches.h"

#include "render/PangoTextLayout.h"

using kel::u32;

namespace paragraphStretches {

namespace {

// Characters of the content test before a cut: enough to tell places apart, few
// enough that an edit changes the test only for cuts right behind it.
constexpr u32 kWindow = 8;
// About one cut in 16 word ends passes; inside a word, one in 64 characters.
constexpr u32 kWordEndMask = 15;
constexpr u32 kInsideWordMask = 63;

bool isSeparator(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n'; }

// FNV-1a over the kWindow units before at (fewer at the start of the text).
u32 contentHash(const wchar_t* text, u32 at)
{
    u32 hash = 2166136261u;
    for (u32 i = at > kWindow ? at - kWindow : 0; i < at; ++i) {
        hash ^= static_cast<u32>(text[i]);
        hash *= 16777619u;
    }
    return hash ^ (hash >> 16);
}

bool startsCluster(const wchar_t* text, u32 at)
{
    return PangoTextLayout::startsCluster(static_cast<u32>(text[at - 1]), static_cast<u32>(text[at]));
}

} // namespace

u32 nextEnd(const wchar_t* text, u32 start, u32 end)
{
    if (end - start <= kMaxLength)
        return end;
    const u32 limit = start + kMaxLength;
    u32 lastWordEnd = 0;
    for (u32 at = start + 1; at <= limit; ++at) {
        if (!isSeparator(text[at - 1]))
            continue;
        lastWordEnd = at;
        if (at - start >= kMinLength && (contentHash(text, at) & kWordEndMask) == 0)
            return at;
    }
    // No word end passed the test (rare in prose): the last one in reach.
    if (lastWordEnd != 0)
        return lastWordEnd;
    // One word longer than a stretch: a character boundary, chosen by content too.
    u32 lastBoundary = 0;
    for (u32 at = start + kMinLength; at <= limit; ++at) {
        if (!startsCluster(text, at))
            continue;
        lastBoundary = at;
        if ((contentHash(text, at) & kInsideWordMask) == 0)
            return at;
    }
    // A "character" of thousands of marks is cut anyway.
    return lastBoundary != 0 ? lastBoundary : limit;
}

} // namespace paragraphStretches
