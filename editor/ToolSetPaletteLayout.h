#pragma once
// Where the tool palette puts its cells, without a window: cells 50 pixels
// wide on a 60-pixel pitch from x = 5, rows that wrap at the client width, a
// new row (and, for a group that has one, a heading) whenever the group
// changes, and each label split into at most two lines that fit a cell.
// Text sizes come from functions the window hands in, so tests measure with
// a fake font.
//
// A label breaks only where a space, a line feed or a hyphen allows it; a word
// is never cut into pieces. One that is too wide for the cell even so is drawn
// whole in a smaller size of the font, and only when the smallest is still too
// wide, shortened with an ellipsis.
//
// A pass either measures (every entry, and the content height and scroll
// range for the host's scroll bar) or prepares painting (it stops at the
// first row that starts below the client area). A click is matched only
// against the cells of the latest pass: an entry the pass did not reach has
// no cell, so a cell left behind by an earlier scroll position never answers.
//
// Label splits are made once per entry and kept.
#include <functional>
#include <vector>

#include "core/dimension2d.h"
#include "core/kelString.h"
#include "core/kelTypes.h"

// A window rectangle; right and bottom edges are outside, as in the toolkit.
struct SPaletteRect {
    kel::s32 x = 0;
    kel::s32 y = 0;
    kel::s32 width = 0;
    kel::s32 height = 0;

    bool contains(kel::s32 px, kel::s32 py) const
    {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

// A label split into the lines drawn under the icon.
struct SPaletteLabel {
    bool measured = false;
    // The font the lines are drawn in: 0 the cells' own, n the n-th of the
    // smaller ones the pass was given. The line heights stay those of the
    // cells' own font, so every row keeps its height.
    int fontStep = 0;
    kel::core::stringw line1;
    kel::core::stringw line2;
    kel::s32 line1Width = 0;
    kel::s32 line1Height = 0;
    kel::s32 line2Width = 0;
    kel::s32 line2Height = 0;
};

// A heading placed by the latest pass.
struct SPaletteHeading {
    kel::core::stringw name;
    // The band behind the name.
    SPaletteRect band;
    kel::s32 textX = 0;
    kel::s32 textY = 0;
};

class ToolSetPaletteLayout {
public:
    // The pixel size of a text in the font of the pass.
    using MeasureText = std::function<kel::core::dimension2d<kel::s32>(const kel::core::stringw&)>;
    struct SMeasures {
        MeasureText label;   // the cells' font
        MeasureText heading; // the headings' larger font
        // Smaller sizes of the cells' font, the largest first, for a label
        // with a word too wide for the cell; none: such a word is shortened.
        std::vector<MeasureText> smallerLabels;
    };

    static constexpr kel::s32 kCellWidth = 50;
    // How wide a label line may be: the cell and most of the gap on either
    // side. A line is drawn in a room a pixel wider on each side, for the
    // glyphs' overhang and smoothing that its measured width leaves out, and
    // two neighbours' rooms never touch.
    static constexpr kel::s32 kLabelWidth = 56;
    static constexpr kel::s32 kLabelRoomWidth = kLabelWidth + 2;
    static constexpr kel::s32 kPitch = 60;
    static constexpr kel::s32 kLeftMargin = 5;
    // A row wraps when a further cell would end closer than this to the edge.
    static constexpr kel::s32 kRowEndAllowance = 110;
    static constexpr kel::s32 kRowGap = 20;
    static constexpr kel::s32 kHeadingGap = 20;
    static constexpr kel::s32 kFirstLabelLineHeight = 10;

    // Adds an entry; returns its index.
    int addEntry(const kel::core::stringw& label, kel::s32 group);
    // A heading for a group number; the first one of a number counts.
    void addGroup(kel::s32 number, const kel::core::stringw& name);
    // The name of a group's heading, or null when it has none.
    const kel::core::stringw* findGroup(kel::s32 number) const;

    int getEntryCount() const { return static_cast<int>(entries.size()); }
    kel::s32 getGroupOf(int index) const { return entries[index].group; }
    const SPaletteLabel& getLabel(int index) const { return entries[index].label; }
    const kel::core::stringw& getText(int index) const { return entries[index].text; }

    // One pass at the client size. iconHeight is the icon area above the label.
    void layOut(bool measuring, kel::s32 clientWidth, kel::s32 clientHeight, kel::s32 iconHeight,
                const SMeasures& measures);

    // Of the latest pass: whether the entry was reached, and its cell.
    bool isPlaced(int index) const { return entries[index].placed; }
    const SPaletteRect& getCell(int index) const { return entries[index].cell; }
    // Entries reached, in order: 0 .. count - 1.
    int getPlacedCount() const { return placedCount; }
    const std::vector<SPaletteHeading>& getHeadings() const { return headings; }
    // The first entry whose cell holds the point, or -1.
    int hitTest(kel::s32 x, kel::s32 y) const;

    // Measured by the latest measuring pass.
    kel::s32 getContentHeight() const { return contentHeight; }
    kel::s32 getScrollRange() const { return scrollRange; }
    kel::s32 getClientHeight() const { return clientHeight; }
    kel::s32 getLabelLineHeight() const { return labelLineHeight; }

    // The cells are drawn this many pixels higher; not clamped here.
    kel::s32 getScrollPosition() const { return scrollPosition; }
    void setScrollPosition(kel::s32 position) { scrollPosition = position; }

    // Splits label into at most two lines no wider than maxWidth, in the
    // largest font they fit: in each font from the cells' own down through
    // the smaller ones, the whole label on one line when it fits, else two
    // lines broken at the last space, line feed or hyphen that lets both fit
    // (a hyphen stays on line 1, a space or line feed is dropped). When no
    // font fits, the smallest is taken with the break that leaves the widest
    // line narrowest, and each line still too wide ends in an ellipsis.
    static SPaletteLabel splitLabel(const kel::core::stringw& label, kel::s32 maxWidth, const MeasureText& measure,
                                    const std::vector<MeasureText>& smaller = {});
    // The longest start of text that fits maxWidth with an ellipsis after it
    // (at least one character), or text itself when it fits.
    static kel::core::stringw shortenToWidth(const kel::core::stringw& text, kel::s32 maxWidth,
                                             const MeasureText& measure);

private:
    struct SEntry {
        kel::core::stringw text;
        kel::s32 group = 0;
        SPaletteLabel label;
        SPaletteRect cell;
        bool placed = false;
    };
    struct SGroup {
        kel::s32 number;
        kel::core::stringw name;
    };

    std::vector<SEntry> entries;
    std::vector<SGroup> groups;
    std::vector<SPaletteHeading> headings;
    int placedCount = 0;
    kel::s32 labelLineHeight = kFirstLabelLineHeight;
    kel::s32 contentHeight = 0;
    kel::s32 scrollRange = 0;
    kel::s32 clientHeight = 0;
    kel::s32 scrollPosition = 0;
};
