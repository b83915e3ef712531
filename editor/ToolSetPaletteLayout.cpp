/*
 * Places palette entries in rows of cells with headings between groups, and fits each label into
 * at most two lines. A measuring pass of layOut walks all entries to find the content height and
 * scroll range; a pass for drawing stops below the visible part. Cells are in client coordinates
 * with the scroll position already taken off, so hitTest fits only the scroll position of the last
 * layOut.
 */
#include "editor/ToolSetPaletteLayout.h"

#include <algorithm>

using kel::s32;
using kel::core::stringw;

// Returns the entry's index, the same number that hitTest reports.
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

// The pointer leads into the group list, so it holds only until a group is added. With a number
// listed twice the first one wins.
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
    // A drawing pass may stop early, and entries it does not reach must not keep the cells of an
    // earlier pass.
    for (SEntry& entry : entries)
        entry.placed = false;
    headings.clear();
    placedCount = 0;
    if (measuring)
        clientHeight = clientHeightNow;

    s32 x = kLeftMargin;
    // Entries scrolled out above get negative y values; they are still walked, because each
    // position follows from the one before.
    s32 y = -scrollPosition;
    s32 currentGroup = 0;
    const int count = getEntryCount();
    for (int i = 0; i < count && (measuring || y <= clientHeightNow); ++i) {
        SEntry& entry = entries[i];
        const s32 cellHeight = iconHeight + 2 * labelLineHeight;
        // The first entry stays at the starting point and gets no heading, whatever its group.
        if (i > 0) {
            const bool groupChanges = entry.group != currentGroup;
            // x is still the previous entry's here: a row ends when too little room is left after
            // that cell or when the group changes.
            if (x + kRowEndAllowance > clientWidth || groupChanges) {
                x = kLeftMargin;
                y += cellHeight + kRowGap;
                // A group without a registered name starts a new row but gets no heading.
                const stringw* name = groupChanges ? findGroup(entry.group) : nullptr;
                if (name) {
                    y += kHeadingGap;
                    const kel::core::dimension2d<s32> size = measures.heading(*name);
                    SPaletteHeading heading;
                    heading.name = *name;
                    // In a client 200 wide the band runs from 10 to 190, and a name 60 wide is
                    // shifted 70 from the left margin.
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
        // Each label is split once and kept, since the split measures many candidate texts; later
        // passes reuse it.
        if (!entry.label.measured)
            entry.label = splitLabel(entry.text, kLabelWidth, measures.label, measures.smallerLabels);
        // The line height carries over to the next entries and passes. A label measured as 0 high
        // leaves the last known height in place.
        if (entry.label.line1Height != 0)
            labelLineHeight = entry.label.line1Height;
        const s32 labelArea = 2 * labelLineHeight;
        if (measuring) {
            // y already has the scroll position taken off, so adding it back makes the height
            // independent of scrolling. Each entry overwrites the value, and the last one decides.
            contentHeight = scrollPosition + y + entry.label.line1Height + entry.label.line2Height + iconHeight + labelArea;
            // A content height of 500 in a client of 300 gives a range of 200; content that fits
            // gives 0.
            scrollRange = std::max(contentHeight - clientHeightNow, 0);
        }
        currentGroup = entry.group;
        entry.cell = {x, y, kCellWidth, iconHeight + labelArea};
        entry.placed = true;
        placedCount = i + 1;
    }
}

// Gives the index of the first placed cell holding the point, or -1 for gaps, headings and empty
// space.
int ToolSetPaletteLayout::hitTest(s32 x, s32 y) const
{
    for (int i = 0; i < placedCount; ++i)
        if (entries[i].placed && entries[i].cell.contains(x, y))
            return i;
    return -1;
}

namespace {

// Where a label may break: line 1 is [0, end), line 2 [next, length). A
// break that would leave either line empty is none.
struct SLabelBreak {
    kel::s32 end;
    kel::s32 next;
};

std::vector<SLabelBreak> labelBreaks(const stringw& label)
{
    std::vector<SLabelBreak> breaks;
    const s32 length = static_cast<s32>(label.size());
    for (s32 k = 0; k < length; ++k) {
        const wchar_t c = label[k];
        SLabelBreak at{0, 0};
        if (c == L' ' || c == L'\n')
            at = {k, k + 1};
        else if (c == L'-')
            at = {k + 1, k + 1};
        else
            continue;
        // Leaves out breaks at the very start or end of the label.
        if (at.end > 0 && at.next < length)
            breaks.push_back(at);
    }
    return breaks;
}

stringw lineOne(const stringw& label, const SLabelBreak& at)
{
    return label.subString(0, at.end);
}

stringw lineTwo(const stringw& label, const SLabelBreak& at)
{
    return label.subString(at.next, static_cast<s32>(label.size()) - at.next);
}

} // namespace

// Tries each font from the cells' own through the smaller ones, and in each the whole label before
// its breaks. Two lines in a larger font thus win over one line in a smaller one. Only when
// nothing fits is text cut.
SPaletteLabel ToolSetPaletteLayout::splitLabel(const stringw& label, s32 maxWidth, const MeasureText& measure,
                                               const std::vector<MeasureText>& smaller)
{
    SPaletteLabel result;
    result.measured = true;
    // Rows are as high as the cells' own font makes them, whatever font a
    // label ends up in.
    result.line1Height = result.line2Height = measure(label).height;
    const std::vector<SLabelBreak> breaks = labelBreaks(label);
    auto fits = [maxWidth](const MeasureText& m, const stringw& text) { return m(text).width <= maxWidth; };
    auto finish = [&](int step, const MeasureText& m, const stringw& line1, const stringw& line2) {
        result.fontStep = step;
        result.line1 = line1;
        result.line2 = line2;
        result.line1Width = line1.empty() ? 0 : m(line1).width;
        result.line2Width = line2.empty() ? 0 : m(line2).width;
        return result;
    };

    const int steps = 1 + static_cast<int>(smaller.size());
    for (int step = 0; step < steps; ++step) {
        const MeasureText& m = step == 0 ? measure : smaller[step - 1];
        if (fits(m, label))
            return finish(step, m, label, stringw());
        for (auto at = breaks.rbegin(); at != breaks.rend(); ++at)
            if (fits(m, lineOne(label, *at)) && fits(m, lineTwo(label, *at)))
                return finish(step, m, lineOne(label, *at), lineTwo(label, *at));
    }

    // Too wide in every font: the smallest, shortened where it must be.
    const int step = steps - 1;
    const MeasureText& m = step == 0 ? measure : smaller[step - 1];
    if (breaks.empty())
        return finish(step, m, shortenToWidth(label, maxWidth, m), stringw());
    // The break that leaves the widest line narrowest loses the least.
    SLabelBreak chosen = breaks.front();
    // Means no break has been measured yet. Widths of 90 and 30 lose to 60 and 65, since 65 is the
    // smaller maximum; on a tie the earlier break stays.
    s32 narrowest = -1;
    for (const SLabelBreak& at : breaks) {
        const s32 widest = std::max(m(lineOne(label, at)).width, m(lineTwo(label, at)).width);
        if (narrowest < 0 || widest < narrowest) {
            narrowest = widest;
            chosen = at;
        }
    }
    return finish(step, m, shortenToWidth(lineOne(label, chosen), maxWidth, m),
                  shortenToWidth(lineTwo(label, chosen), maxWidth, m));
}

stringw ToolSetPaletteLayout::shortenToWidth(const stringw& text, s32 maxWidth, const MeasureText& measure)
{
    if (measure(text).width <= maxWidth)
        return text;
    // Drops one character at a time from the end and takes the first length that fits, so "Tables"
    // is tried as "Table…", then "Tabl…".
    for (s32 n = static_cast<s32>(text.size()) - 1; n > 1; --n) {
        stringw start = text.subString(0, n);
        // Keeps a space from standing before the ellipsis.
        start.trim();
        start += L"\u2026";
        if (measure(start).width <= maxWidth)
            return start;
    }
    // The last resort is the first character with an ellipsis; it is not measured, so it may be
    // wider than maxWidth.
    return text.subString(0, 1) + stringw(L"\u2026");
}
