// A table cell: its attributes, its answers to the editor and its background.
#include "nodes/WebDocumentNodeTableCell.h"

#include <cmath>
#include "core/IAttributes.h"
#include "core/kelMath.h"
#include "document/UndoManager.h"
#include "nodes/WebDocumentNodeTable.h"
#include "texts/labelLists.h"

using kel::f32;
using kel::s32;
using kel::s64;

namespace {

// A fraction is a share of the table: not-a-number and anything outside 0..1 from
// outside is taken to its nearest share.
f32 boundedFraction(f32 f)
{
    // The negated test also catches not-a-number, for which every ordered comparison is false; a
    // plain f < 0 would let it through to the layout sums. So -0.2 and not-a-number give 0, and
    // 1.5 gives 1.
    if (!(f >= 0.f))
        return 0.f;
    return f > 1.f ? 1.f : f;
}

} // namespace

WebDocumentNodeTableCell::WebDocumentNodeTableCell(WebHierarchicalElement* parent, UndoManager* undo)
    : WebDocumentTextNode(parent, undo)
{
    BorderWidth = 0;
    BorderColor = kel::video::SColor(255, 160, 160, 160);
}

WebDocumentNodeTableCell::~WebDocumentNodeTableCell() = default;

ElementTypeId WebDocumentNodeTableCell::getType() const { return ETI_TABLE_CELL; }

bool WebDocumentNodeTableCell::isType(ElementTypeId type) const
{
    // Answers for the text node's types too, so code that handles text nodes also takes cells.
    // fromElement relies on the first test before its static_cast.
    return type == ETI_TABLE_CELL || WebDocumentTextNode::isType(type);
}

void WebDocumentNodeTableCell::serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options)
{
    if (!out)
        return;
    // The property window gets the alignment as a label to choose from; the other forms get the
    // raw number together with the cell's place, shares and spans.
    if (isPropertyWindowForm(options)) {
        out->addEnum("TextVAlignment", textVAlignment, getVerticalAlignmentLabels());
    } else {
        out->addInt("TextVAlignment", textVAlignment);
        out->addInt("RowNumber", rowNumber);
        out->addFloat("SizePercentX", sizePercent.width);
        out->addFloat("SizePercentY", sizePercent.height);
        // A missing span key leaves the reader's member as it is, which is 1 in a newly built
        // cell. A span of 0 or below is left out too and so comes back as 1 there.
        if (colSpan > 1)
            out->addInt("ColSpan", colSpan);
        if (rowSpan > 1)
            out->addInt("RowSpan", rowSpan);
    }
    WebDocumentTextNode::serializeAttributes(out, options);
}

void WebDocumentNodeTableCell::deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options)
{
    if (!in)
        return;
    if (isPropertyWindowForm(options)) {
        if (in->existsAttribute("TextVAlignment")) {
            // A label that is not in the list gives a negative index and leaves the alignment
            // unchanged. This is the one value read here that goes through a setter, so an edit in
            // the property window can be undone.
            const s32 index = in->getEnumIndex("TextVAlignment", getVerticalAlignmentLabels());
            if (index >= 0)
                setTextVAlignment(index, undoManagerOf(options));
        }
    } else {
        if (in->existsAttribute("TextVAlignment"))
            textVAlignment = in->getInt("TextVAlignment");
        if (in->existsAttribute("RowNumber"))
            rowNumber = in->getInt("RowNumber");
        // Only the fractions are bounded on reading. The row number and the spans are stored as
        // read, and the table checks them when it uses them.
        if (in->existsAttribute("SizePercentX"))
            sizePercent.width = boundedFraction(in->getFloat("SizePercentX"));
        if (in->existsAttribute("SizePercentY"))
            sizePercent.height = boundedFraction(in->getFloat("SizePercentY"));
        if (in->existsAttribute("ColSpan"))
            colSpan = in->getInt("ColSpan");
        if (in->existsAttribute("RowSpan"))
            rowSpan = in->getInt("RowSpan");
    }
    WebDocumentTextNode::deserializeAttributes(in, options);
}

WebHierarchicalElement* WebDocumentNodeTableCell::clone()
{
    // The copy starts without a parent; putting it into a table is up to the caller.
    WebDocumentNodeTableCell* copy = new WebDocumentNodeTableCell(nullptr, nullptr);
    copyAttributesTo(copy);
    copyInternalStateTo(copy);
    return copy;
}

WebDocumentNodeTable* WebDocumentNodeTableCell::getTable() const
{
    // Starts at the parent and stops at the first table, so with nested tables the innermost one
    // answers. A cell outside any table gives null, which the callers here have to handle.
    for (WebHierarchicalElement* up = getParent(); up; up = up->getParent())
        if (up->isType(ETI_TABLE))
            return dynamic_cast<WebDocumentNodeTable*>(up);
    return nullptr;
}

bool WebDocumentNodeTableCell::redirectsSelection() const { return getTable() != nullptr; }
bool WebDocumentNodeTableCell::redirectsPropertyEditing() const { return false; }
WebDocumentNode* WebDocumentNodeTableCell::getSelectionProxy() { return getTable(); }
bool WebDocumentNodeTableCell::hasOwnContentArea() const { return false; }
bool WebDocumentNodeTableCell::hasPositionAndSize() const { return false; }
bool WebDocumentNodeTableCell::isDirectlyClickable() const { return true; }
bool WebDocumentNodeTableCell::showsEditorFrame(bool selected) const { return !selected; }
bool WebDocumentNodeTableCell::supportsBorder() const { return false; }
s32 WebDocumentNodeTableCell::getTextVerticalAlignment() const { return textVAlignment; }

void WebDocumentNodeTableCell::layoutSelf(WebRenderer*, WebDocumentNode*)
{
    // The table has already set the layout rectangle. It is only read here, and the whole of it is
    // offered as the area for content.
    MinimumSize = getMinimumSize();
    FreeArea = getLayoutRect();
}

void WebDocumentNodeTableCell::drawBackgroundAndBorder(WebRenderer* renderer)
{
    s32 grow = 0;
    // The padding minus half the border line. With padding 3 and a border of 2 it is 3 - 1 = 2, so
    // a cell at (10, 10) of 100 x 30 is painted at (8, 8) with 104 x 34. A border wider than twice
    // the padding makes it negative and shrinks the painted area. The sums run in 64 bits and are
    // saturated, so extreme stored values cannot wrap.
    if (WebDocumentNodeTable* table = getTable())
        grow = saturateLayout(static_cast<s64>(keepInStoredRange(table->getCellPadding(), -kMaxStoredCoordinate)) -
                              kel::core::roundToInt(static_cast<f32>(table->getBorderWidth()) / 2.f));
    const kel::core::position2d<s32> position = LayoutPosition;
    const kel::core::dimension2d<s32> size = LayoutSize;
    LayoutPosition = kel::core::position2d<s32>(saturateLayout(static_cast<s64>(position.x) - grow),
                                                saturateLayout(static_cast<s64>(position.y) - grow));
    LayoutSize =
        kel::core::dimension2d<s32>(saturateLayout(static_cast<s64>(size.width) + 2 * static_cast<s64>(grow)),
                                    saturateLayout(static_cast<s64>(size.height) + 2 * static_cast<s64>(grow)));
    drawBackground(renderer, nullptr, false);
    drawBorder(renderer, nullptr);
    // The larger rectangle is meant for the two draw calls alone. Without putting the old one
    // back, the cell would grow with every redraw.
    LayoutPosition = position;
    LayoutSize = size;
}

void WebDocumentNodeTableCell::setRowNumber(s32 row, UndoManager* undo)
{
    // Recorded before the assignment, because the old value is read from the member itself. The
    // record also gets the member's address. Without an undo manager the value changes unrecorded.
    // The other setters keep the same order.
    if (undo)
        undo->recordIntChange(this, rowNumber, row, &rowNumber);
    rowNumber = row;
}

void WebDocumentNodeTableCell::setColSpan(s32 span, UndoManager* undo)
{
    if (undo)
        undo->recordIntChange(this, colSpan, span, &colSpan);
    colSpan = span;
}

void WebDocumentNodeTableCell::setRowSpan(s32 span, UndoManager* undo)
{
    if (undo)
        undo->recordIntChange(this, rowSpan, span, &rowSpan);
    rowSpan = span;
}

void WebDocumentNodeTableCell::setTextVAlignment(s32 alignment, UndoManager* undo)
{
    if (undo)
        undo->recordIntChange(this, textVAlignment, alignment, &textVAlignment);
    textVAlignment = alignment;
}

void WebDocumentNodeTableCell::setSizePercentX(UndoManager* undo, f32 fraction)
{
    // Here the address comes before the old and the new value, unlike in recordIntChange. The
    // fraction is stored as given, without the bounding done on reading.
    if (undo)
        undo->recordFloatChange(this, &sizePercent.width, sizePercent.width, fraction);
    sizePercent.width = fraction;
}

void WebDocumentNodeTableCell::setSizePercentY(UndoManager* undo, f32 fraction)
{
    if (undo)
        undo->recordFloatChange(this, &sizePercent.height, sizePercent.height, fraction);
    sizePercent.height = fraction;
}
