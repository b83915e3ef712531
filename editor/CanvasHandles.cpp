/*
 * Decides where the editing handles of a selection stand, which handle lies under a point and
 * which cursor to show there. place hides the handles and then shows those that fit the selected
 * node, storing their areas in CanvasState. hitTest reads these areas back, and chooseCursor asks
 * it before it looks at the nodes below, so place has to run again after the selection, layout or
 * zoom changes. Marker bitmaps are sized in page units from the zoom, while the square handles
 * have a fixed size in page units.
 */
#include "editor/CanvasHandles.h"

#include <cstdint>

#include "document/Diagram.h"
#include "document/ElementTypeId.h"
#include "document/WebHyperlinkData.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentTextNode.h"

using kel::s32;
using kel::s64;

namespace {

using point = CanvasHandles::point;
using area = CanvasHandles::area;

area square(s32 x, s32 y)
{
    return area(x, y, x + CanvasHandles::kHandleSize, y + CanvasHandles::kHandleSize);
}

// A marker's size in page units: its bitmap is drawn at its pixel size.
kel::core::dimension2d<s32> markerSize(const kel::core::dimension2d<s32>& pixels, kel::f32 zoom)
{
    // Written as a negated test so that NaN is caught along with zero and negative zoom.
    if (!(zoom > 0.f))
        return pixels;
    // Dividing by the zoom cancels the scaling of the page: a 16 pixel marker at zoom 0.5 takes 32
    // page units and still covers 16 pixels.
    return kel::core::dimension2d<s32>(kel::core::saturatingToS32(static_cast<kel::f32>(pixels.width) / zoom),
                                       kel::core::saturatingToS32(static_cast<kel::f32>(pixels.height) / zoom));
}

kel::core::dimension2d<s32> markerSize(const SEditorHandle& h, kel::f32 zoom)
{
    return markerSize(h.bitmapSize, zoom);
}

void show(CanvasState& state, EditorHandle which, const area& a, const Diagram* page)
{
    SEditorHandle& h = state.handle(which);
    h.area = a;
    // The area is shifted before anything reads it, so hit tests and collision checks see the
    // final place.
    CanvasHandles::keepRectInsidePage(page, h.area);
    h.visible = true;
}

void placeMoveMarker(CanvasState& state, const area& r, const Diagram* page, kel::f32 zoom)
{
    SEditorHandle& marker = state.handle(EditorHandle::Move);
    // The small bitmap is used only when it has a real size; otherwise the normal one serves at
    // low zoom too.
    marker.small =
        zoom < CanvasHandles::kSmallMarkerZoom && marker.smallBitmapSize.width > 0 && marker.smallBitmapSize.height > 0;
    const auto size = markerSize(marker.small ? marker.smallBitmapSize : marker.bitmapSize, zoom);
    const s32 x = r.upperLeftCorner.x;
    const s32 y = r.upperLeftCorner.y - size.height - 2;
    show(state, EditorHandle::Move, area(x, y, x + size.width, y + size.height), page);
    SEditorHandle& top = state.handle(EditorHandle::Top);
    // The marker sits just above the top left corner and can cover the Top handle of a narrow
    // node. The marker wins, which works only if the resize handles were placed before it.
    if (top.visible && top.area.isRectCollided(state.handle(EditorHandle::Move).area))
        top.visible = false;
}

void placeLineHandles(CanvasState& state, const Diagram* page, WebDocumentLineNode* line,
                      const SelectionModel::NodeList& multi, kel::f32 zoom)
{
    const point& a = line->getLayoutStart();
    const point& b = line->getLayoutEnd();
    show(state, EditorHandle::LineStart, square(a.x - 3, a.y - 3), page);
    show(state, EditorHandle::LineEnd, square(b.x - 3, b.y - 3), page);
    for (kel::u32 i = 0; i < multi.size(); ++i)
        if (multi[i] && !multi[i]->isType(ETI_LINE)) {
            // The rest of the selection can still be moved from here.
            placeMoveMarker(state, multi[i]->getLayoutRect(), page, zoom);
            return;
        }
}

// Rings the rect with eight handles that sit outside it. For a left edge at 100 and a width of 50,
// the left column starts at x 91, the middle one at 121 and the right one at 152.
void placeResizeHandles(CanvasState& state, const area& r, const Diagram* page)
{
    const s32 x1 = r.upperLeftCorner.x, y1 = r.upperLeftCorner.y;
    const s32 w = r.getWidth(), h = r.getHeight();
    show(state, EditorHandle::TopLeft, square(x1 - 9, y1 - 9), page);
    show(state, EditorHandle::TopRight, square(x1 - 9 + w + 11, y1 - 9), page);
    show(state, EditorHandle::BottomLeft, square(x1 - 9, y1 - 9 + h + 11), page);
    show(state, EditorHandle::BottomRight, square(x1 - 9 + w + 11, y1 - 9 + h + 11), page);
    show(state, EditorHandle::Top, square(x1 + (w - 7) / 2, y1 - 9), page);
    show(state, EditorHandle::Bottom, square(x1 + (w - 7) / 2, y1 + h + 2), page);
    show(state, EditorHandle::Left, square(x1 - 9, y1 + (h - 7) / 2), page);
    show(state, EditorHandle::Right, square(x1 + w + 2, y1 + (h - 7) / 2), page);
}

void placeMindMapMarkers(CanvasState& state, WebDocumentNode* sel, const area& r, const Diagram* page,
                         kel::f32 zoom)
{
    const bool isTopic = sel->isType(ETI_MIND_MAP_NODE);
    if (!isTopic && !sel->isType(ETI_MIND_MAP_ROOT))
        return;
    // Stays null for the root, which therefore gets the add marker at its left edge and no expand
    // or collapse marker.
    auto* topic = isTopic ? static_cast<WebDocumentMindMapNode*>(sel) : nullptr;
    const bool right = topic && topic->isOnRightSide();
    const auto add = markerSize(state.handle(EditorHandle::AddTopic), zoom);
    // The marker hangs below the node, 2 units in from the side. With edges at 100 and 200 and a
    // marker width of 16, x is 182 for a topic on the right side and 102 otherwise.
    const s32 x = right ? r.lowerRightCorner.x - 2 - add.width : r.upperLeftCorner.x + 2;
    const s32 y = r.lowerRightCorner.y + 2;
    show(state, EditorHandle::AddTopic, area(x, y, x + add.width, y + add.height), page);
    if (!topic || !topic->hasChildTopics())
        return;
    // Shows the action that is possible, not the current state: an expanded topic offers Collapse.
    const EditorHandle which = topic->isExpanded() ? EditorHandle::Collapse : EditorHandle::Expand;
    const auto size = markerSize(state.handle(which), zoom);
    const point& b = topic->getBranchPoint();
    const s32 mx = b.x - size.width / 2, my = b.y - size.width / 2;
    show(state, which, area(mx, my, mx + size.width, my + size.height), page);
}

s32 clampToInt(s64 v)
{
    return static_cast<s32>(v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : v));
}

} // namespace

// Shifts r back from the right and bottom limits without changing its size, unless a coordinate
// has to be clamped. With the limit at 800, a rect from 795 to 811 moves by 11 to 784 to 800. The
// left and top limits are not checked, and without a page r stays as it is.
void CanvasHandles::keepRectInsidePage(const Diagram* page, area& r)
{
    if (!page)
        return;
    area bound = page->getPageExtent();
    // Nodes may reach past the page extent, so the limit grows to include them and their handles
    // can stay beside them.
    bound.addInternalRect(page->getNodesBounds(0, 0, 0));
    if (r.lowerRightCorner.x >= bound.lowerRightCorner.x) {
        // The difference of two s32 values may not fit in s32, so it is taken in 64 bits and
        // clamped afterwards.
        const s64 dx = static_cast<s64>(r.lowerRightCorner.x) - bound.lowerRightCorner.x;
        r.upperLeftCorner.x = clampToInt(r.upperLeftCorner.x - dx);
        r.lowerRightCorner.x = bound.lowerRightCorner.x;
    }
    if (r.lowerRightCorner.y >= bound.lowerRightCorner.y) {
        const s64 dy = static_cast<s64>(r.lowerRightCorner.y) - bound.lowerRightCorner.y;
        r.upperLeftCorner.y = clampToInt(r.upperLeftCorner.y - dy);
        r.lowerRightCorner.y = bound.lowerRightCorner.y;
    }
}

void CanvasHandles::place(CanvasState& state, const Diagram* page, WebDocumentNode* sel,
                          const SelectionModel::NodeList& multi, kel::f32 zoom)
{
    // Runs even when nothing is selected, so no handle of the previous selection stays visible or
    // clickable.
    state.hideAllHandles();
    if (!sel)
        return;
    if (sel->isType(ETI_LINE)) {
        // Lines get end point handles instead of resize handles, so the rest of this method does
        // not apply to them.
        placeLineHandles(state, page, static_cast<WebDocumentLineNode*>(sel), multi, zoom);
        return;
    }
    const area r = sel->getLayoutRect();
    if (sel->isResizable())
        placeResizeHandles(state, r, page);
    const s32 type = sel->getPositionType();
    // Nodes of other position types get no move marker.
    if (type == WebDocumentNode::POSITION_FREE || type == WebDocumentNode::POSITION_CENTER_H ||
        type == WebDocumentNode::POSITION_CENTER_V)
        placeMoveMarker(state, r, page, zoom);
    placeMindMapMarkers(state, sel, r, page, zoom);
}

EditorHandle CanvasHandles::hitTest(const CanvasState& state, const point& p)
{
    // Where handles overlap, the one with the lowest EditorHandle value wins, so the order of that
    // enum matters.
    for (s32 i = 0; i < kEditorHandleCount; ++i) {
        const SEditorHandle& h = state.handles[i];
        if (h.visible && h.area.isPointInside(p))
            return static_cast<EditorHandle>(i);
    }
    return EditorHandle::None;
}

namespace {

SCursorChoice cursor(CanvasCursor kind)
{
    SCursorChoice c;
    c.kind = kind;
    return c;
}

bool isSelected(const SelectionModel& selection, const WebDocumentNode* p)
{
    return selection.GetSelectedElement() == p || selection.IsNodeSelected(p);
}

// A table or one of its cells under the pointer, with the table selected:
// the border under the pointer decides. False when no border is there.
bool tableBorderCursor(const CanvasHandles::SCursorInput& in, WebDocumentNode* p, const point& pt,
                       SCursorChoice& out)
{
    WebDocumentNode* table = p->isType(ETI_TABLE)
                                 ? p
                                 : static_cast<WebDocumentNode*>(p->getAncestorOfType(ETI_TABLE));
    WebDocumentNode* s = in.selection->GetSelectedNodeOnPage(in.page, true, true);
    // The border reacts only while the table itself, or the cell under the pointer, is the
    // selected node.
    if (!table || (s != p && s != table))
        return false;
    s32 kind = 0;
    if (!table->hitTestResizeBorder(pt.x, pt.y, &kind, nullptr, nullptr, nullptr, nullptr))
        return false;
    out = cursor(kind == 1 ? CanvasCursor::SizeNS : kind == 2 ? CanvasCursor::SizeWE : CanvasCursor::Arrow);
    return true;
}

SCursorChoice textCursor(const CanvasHandles::SCursorInput& in, WebDocumentTextNode* p, const point& pt)
{
    if (p->redirectsSelection())
        return cursor(CanvasCursor::Text);
    WebDocumentNode* s = in.selection->GetSelectedNodeOnPage(in.page, false, false);
    const bool selected = isSelected(*in.selection, p);
    // The selected text node is tested against its press bounds, any other against its text
    // bounds.
    if ((s == p ? p->getTextPressBounds() : p->getTextBounds()).isPointInside(pt)) {
        // A link shows the hand only until its node is the selected one; after that the text rules
        // below apply.
        if (p->getHyperlink() && s != p)
            return cursor(CanvasCursor::Hand);
        if (!selected)
            return cursor(CanvasCursor::Arrow);
        // Over text in a selected node, the pointer means editing if it is the one selected node
        // or directly clickable, and moving otherwise.
        return cursor(s == p || p->isDirectlyClickable() ? CanvasCursor::Text : CanvasCursor::Move);
    }
    return cursor(selected ? CanvasCursor::Move : CanvasCursor::Arrow);
}

} // namespace

// Tests run from strongest to weakest claim: insert tool, running drag, handle, table border, then
// the kind of node. The first match decides. in.state must be set unless the insert tool is
// active, and in.selection is needed for tables and text.
SCursorChoice CanvasHandles::chooseCursor(const SCursorInput& in, const point& pt)
{
    if (in.insertToolActive)
        return cursor(CanvasCursor::Hand);
    const CanvasState& state = *in.state;
    if (state.isResizingByHandle() || state.isMovingSelection() || in.rubberBandActive || in.mouseSelectingText ||
        state.isDraggingTableBorder())
        return cursor(CanvasCursor::Arrow);
    const EditorHandle h = hitTest(state, pt);
    if (h != EditorHandle::None) {
        SCursorChoice c = cursor(CanvasCursor::Handle);
        c.handle = h;
        return c;
    }
    WebDocumentNode* p = findCanvasNodeAt(in.page, pt, NodeAtPoint::Any);
    // Happens only without a page, since a miss on an existing page returns the page itself.
    if (!p)
        return cursor(CanvasCursor::Arrow);
    SCursorChoice border;
    // Away from a border this falls through, so a table or cell ends up with the Move cursor
    // below.
    if ((p->isType(ETI_TABLE) || p->isType(ETI_TABLE_CELL)) && tableBorderCursor(in, p, pt, border))
        return border;
    if (p->isType(ETI_TEXT))
        return textCursor(in, static_cast<WebDocumentTextNode*>(p), pt);
    if (p->isType(ETI_LINE))
        return cursor(CanvasCursor::Hand);
    return cursor(p == in.page ? CanvasCursor::Arrow : CanvasCursor::Move);
}

WebDocumentNode* findCanvasNodeAt(Diagram* page, const point& p, NodeAtPoint kind)
{
    if (!page)
        return nullptr;
    const bool containers = kind == NodeAtPoint::Container;
    const bool hitTestable = kind == NodeAtPoint::Attachable;
    if (WebDocumentNode* hit = page->findNodeAt(p.x, p.y, nullptr, containers, true, hitTestable))
        return hit;
    // Empty space counts as the page, so callers compare the result with page to tell a miss from
    // a hit.
    return page;
}
