#include "editor/ToolSetPaletteLayout.h"

#include <algorithm>

using kel::s32;
using kel::core::stringw;

int ToolSetPaletteLayout::addEntry(const stringw& label, s32 group)
{
    SEntry entry;
    entry.text = label;
    entry.group = group;
    entries.push_back(entry);
    return static_cast<int>(entries.size()) - 1;
}

void ToolSetPaletteLayout::addGroup(s32 number, const stringw& name)
{
    groups.push_back({number, name});
}

const stringw* ToolSetPaletteLayout::findGroup(s32 number) const
{
    for (const SGroup& group : groups)
        if (group.number == number)
            return &group.name;
    return nullptr;
}

void ToolSetPaletteLayout::layOut(bool measuring, s32 clientWidth, s32 clientHeightNow, s32 iconHeight,
                                  const SMeasures& measures)
{
    for (SEntry& entry : entries)
        entry.placed = false;
    headings.clear();
    placedCount = 0;
    if (measuring)
        clientHeight = clientHeightNow;

    s32 x = kLeftMargin;
    s32 y = -scrollPosition;
    s32 currentGroup = 0;
    const int count = getEntryCount();
    for (int i = 0; i < count && (measuring || y <= clientHeightNow); ++i) {
        SEntry& entry = entries[i];
        const s32 cellHeight = iconHeight + 2 * labelLineHeight;
        if (i > 0) {
            const bool groupChanges = entry.group != currentGroup;
            if (x + kRowEndAllowance > clientWidth || groupChanges) {
                x = kLeftMargin;
                y += cellHeight + kRowGap;
                const stringw* name = groupChanges ? findGroup(entry.group) : nullptr;
                if (name) {
                    y += kHeadingGap;
                    const kel::core::dimension2d<s32> size = measures.heading(*name);
                    SPaletteHeading heading;
                    heading.name = *name;
                    heading.band = {10, y, clientWidth - 20, size.height};
                    heading.textX = kLeftMargin + (clientWidth - size.width) / 2;
                    heading.textY = y;
                    headings.push_back(heading);
                    y += size.height + kHeadingGap;
                }
            } else {
                x += kPitch;
            }
        }
        if (!entry.label.measured)
            entry.label = splitLabel(entry.text, kCellWidth, measures.label);
        if (entry.label.line1Height != 0)
            labelLineHeight = entry.label.line1Height;
        const s32 labelArea = 2 * labelLineHeight;
        if (measuring) {
            contentHeight = scrollPosition + y + entry.label.line1Height + entry.label.line2Height + iconHeight + labelArea;
            scrollRange = std::max(contentHeight - clientHeightNow, 0);
        }
        currentGroup = entry.group;
        entry.cell = {x, y, kCellWidth, iconHeight + labelArea};
        entry.placed = true;
        placedCount = i + 1;
    }
}

int ToolSetPaletteLayout::hitTest(s32 x, s32 y) const
{
    for (int i = 0; i < placedCount; ++i)
        if (entries[i].placed && entries[i].cell.contains(x, y))
            return i;
    return -1;
}

SPaletteLabel ToolSetPaletteLayout::splitLabel(const stringw& label, s32 maxWidth, const MeasureText& measure)
{
    SPaletteLabel result;
    const kel::core::dimension2d<s32> whole = measure(label);
    result.measured = true;
    result.line1Height = result.line2Height = whole.height;
    if (whole.width < maxWidth) {
        result.line1 = label;
        result.line1Width = whole.width;
        return result;
    }

    const s32 length = static_cast<s32>(label.size());
    s32 breakEnd = 0;
    s32 nextStart = 0;
    bool hadBreak = false;
    bool reachedWidth = false;
    // The loop ends at the label's end even when no prefix reaches the width
    // (a measure whose prefixes add up to less than the whole).
    for (s32 k = 0; k < length; ++k) {
        const wchar_t c = label[k];
        if (c == L' ' || c == L'\n' || c == L'-') {
            hadBreak = true;
            breakEnd = c == L'-' ? k : k - 1;
            nextStart = k + 1;
        }
        if (measure(label.subString(0, k + 1)).width >= maxWidth) {
            reachedWidth = true;
            if (breakEnd == 0) {
                // No usable break yet (a break at the very start counts as none).
                hadBreak = false;
                breakEnd = k - 1;
                nextStart = k;
            }
            break;
        }
    }
    if (!reachedWidth && !hadBreak) {
        result.line1 = label;
        result.line1Width = whole.width;
        return result;
    }
    result.line1 = label.subString(0, breakEnd + 1);
    result.line2 = label.subString(nextStart, length - nextStart);
    if (!hadBreak && result.line2.size() == 1) {
        result.line1 = label;
        result.line2 = stringw();
    }
    result.line1Width = result.line1.empty() ? 0 : measure(result.line1).width;
    result.line2Width = result.line2.empty() ? 0 : measure(result.line2).width;
    return result;
}
