// The Select tool's press, moves and release, its other clicks, its pointer
// shapes and the selection rules. The drags themselves and what their
// release writes are in SelectToolDrag.cpp.
#include "editor/SelectTool.h"

#include <cmath>
#include <unordered_set>
#include <vector>

#include "dialogs/UserPrompt.h"
#include "document/Diagram.h"
#include "document/ElementTypeId.h"
#include "document/UndoScope.h"
#include "document/WebDocument.h"
#include "document/WebHyperlinkData.h"
#include "editor/CanvasHandles.h"
#include "editor/CanvasState.h"
#include "editor/EditorHost.h"
#include "editor/InsertTool.h"
#include "editor/SelectionModel.h"
#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentTextNode.h"

using kel::s32;
using kel::s64;

SelectTool::SelectTool(const SCanvasToolContext& context) : CanvasTool(context) {}

// ---- Press

void SelectTool::addDraggingRect(WebDocumentNode* node)
{
    if (!node)
        return;
    SDraggingRect d;
    d.current = d.start = node->getLayoutRect();
    d.node = node;
    d.isLine = node->isType(ETI_LINE);
    state.draggingRects.pushBack(d);
}

void SelectTool::addSelectionOnPage()
{
    std::unordered_set<const WebDocumentNode*> added;
    for (kel::u32 i = 0; i < state.draggingRects.size(); ++i)
        added.insert(state.draggingRects[i].node);
    const SelectionModel::NodeList& nodes = host.GetSelection().GetSelectedNodes();
    for (kel::u32 i = 0; i < nodes.size(); ++i) {
        WebDocumentNode* n = nodes[i];
        if (n && n != static_cast<WebDocumentNode*>(page) && n->getPage(true) == page && added.insert(n).second)
            addDraggingRect(n);
    }
}

bool SelectTool::pressHandle(const point& p)
{
    const EditorHandle h = CanvasHandles::hitTest(state, p);
    if (h == EditorHandle::None)
        return false;
    site.SetEditedTextNode(nullptr);
    state.resetDrag();
    state.activeHandle = h;
    WebDocumentNode* sel = host.GetSelection().GetSelectedNodeOnPage(page, false, true);
    if (handleIndex(h) <= handleIndex(EditorHandle::Right)) {
        addDraggingRect(sel);
    } else if (h == EditorHandle::Move) {
        addDraggingRect(sel);
        addSelectionOnPage();
    } else {
        site.ActivateMarker(h);
    }
    return true;
}

bool SelectTool::pressTableBorder(const point& p)
{
    WebDocumentNode* node = host.GetSelection().GetSelectedNodeOnPage(page, false, true);
    if (!node)
        return false;
    s32 kind = 0, index = -1;
    bool column = false, row = false;
    area limits;
    if (!node->hitTestResizeBorder(p.x, p.y, &kind, &column, &row, &limits, &index))
        return false;
    site.SetEditedTextNode(nullptr);
    host.SetSelectedElement(node, true, true);
    state.resetDrag();
    state.draggingTableColumnBorder = column;
    state.draggingTableRowBorder = row;
    state.tableGuideMin = limits.upperLeftCorner;
    state.tableGuideMax = limits.lowerRightCorner;
    state.tableBorderIndex = index;
    return true;
}

bool SelectTool::pressMove(const SPointer& pointer)
{
    if (pointer.modified())
        return false;
    const point& pt = pointer.at;
    WebDocumentNode* p = findCanvasNodeAt(page, pt, NodeAtPoint::Any);
    if (!p || p->redirectsSelection() || p->isType(ETI_LINE) || p->isType(ETI_PAGE))
        return false;
    // A text node's own text is for selecting and editing: only its margin
    // moves it. A selected empty text is edited from its middle, as there is
    // no text to aim at; one not selected yet still moves from anywhere.
    if (p->isType(ETI_TEXT)) {
        const auto* text = static_cast<WebDocumentTextNode*>(p);
        const bool primary = host.GetSelection().GetSelectedNodeOnPage(page, false, true) == p;
        if ((primary ? text->getTextPressBounds() : text->getTextBounds()).isPointInside(pt))
            return false;
    }
    site.SetEditedTextNode(nullptr);
    SelectionModel& model = host.GetSelection();
    // Pressing a selected node drags the whole selection; pressing another
    // drags that node alone.
    std::vector<WebDocumentNode*> kept;
    for (kel::u32 i = 0; i < model.GetSelectedNodes().size(); ++i)
        kept.push_back(model.GetSelectedNodes()[i]);
    WebDocumentNode* prim = model.GetSelectedNodeOnPage(page, false, true);
    if (p != prim && !model.IsNodeSelected(p)) {
        kept.clear();
        prim = nullptr;
    }
    if (prim && !model.IsNodeSelected(prim))
        kept.push_back(prim);
    host.SetSelectedElement(p, true, true);
    model.ClearSelectedNodes();
    for (WebDocumentNode* n : kept)
        if (n != p && !model.IsNodeSelected(n))
            model.AddSelectedNode(n);
    state.resetDrag();
    state.movingSelection = true;
    addDraggingRect(p);
    addSelectionOnPage();
    if (state.draggingRects.size() == 1 && p->isReorderedByDragging())
        state.draggingRects[0].showsDropMarker = true;
    return true;
}

void SelectTool::pressLinePart(const point& p)
{
    SelectionModel& model = host.GetSelection();
    WebDocumentNode* primary = model.GetSelectedNodeOnPage(page, false, false);
    if (model.GetSelectedNodes().size() == 0 && primary && primary->isType(ETI_LINE)) {
        state.waypointPart = static_cast<WebDocumentLineNode*>(primary)->hitTestPart(p.x, p.y);
        state.draggingWaypoint = state.waypointPart != -1;
    }
}

SEditOutcome SelectTool::press(const SPointer& p)
{
    site.HoldPointer();
    state.leftButtonDown = true;
    state.pressPoint = p.at;
    state.currentPoint = p.at;
    SEditOutcome outcome;
    outcome.handles = true;
    outcome.redraw = true;
    if (pressHandle(p.at) || pressTableBorder(p.at) || pressMove(p))
        return outcome;
    const SSelectResult r = selectAt(p, ClickText::Edit);
    outcome.textToolbar = r.textToolbarRefresh;
    if (r.hit && !p.modified())
        pressLinePart(p.at);
    return outcome;
}

// ---- Moves and release

SEditOutcome SelectTool::move(const SPointer& p)
{
    state.currentPoint = p.at;
    SEditOutcome outcome;
    WebDocumentTextNode* edited = site.GetEditedTextNode();
    if (edited && edited->isMouseSelecting() && edited->dragSelectionTo(p.at.x, p.at.y, state.leftButtonDown)) {
        outcome.textToolbar = true;
        outcome.redraw = true;
        return outcome;
    }
    if (!state.leftButtonDown)
        return outcome;
    if (state.isMovingOrResizing()) {
        updateDrag(p.shift);
        outcome.scrollRange = true;
        outcome.redraw = true;
    } else if (state.isDraggingTableBorder() || state.isDraggingWaypoint()) {
        outcome.redraw = true; // only their previews follow the pointer
    } else if (rubberBandActive()) {
        updateRubberBandSelection(state.pressPoint, state.currentPoint);
        // The other views wait for the release.
        outcome.handles = true;
        outcome.redraw = true;
    }
    return outcome;
}

SEditOutcome SelectTool::release(const SPointer& p)
{
    // A drag ends where the button goes up, whatever moves came before: the
    // toolkit may hand over only the first of the moves that arrive together
    // while it holds the pointer for the canvas, so the release's own point
    // is the drag's last move (a move, a resize, a line end, a table border, a
    // waypoint, the rubber band, a text selection alike).
    SEditOutcome outcome;
    if (state.leftButtonDown && p.at != state.currentPoint)
        outcome |= move(p);
    WebDocumentTextNode* edited = site.GetEditedTextNode();
    const bool textSelecting = edited && edited->isMouseSelecting();
    if (state.isDraggingLineEnd())
        finishLineEndDrag();
    if (state.isMovingOrResizing()) {
        finishDrag();
        outcome.refresh = RefreshFlags::Content;
    } else if (rubberBandActive()) {
        outcome.refresh = RefreshFlags::Selection;
    } else if (textSelecting) {
        outcome.relayout = edited->endTextEditing();
    } else if (state.isDraggingTableBorder()) {
        finishTableBorderDrag();
        // The table's rows in the property window follow its new borders.
        outcome.relayout = true;
        outcome.refresh = RefreshFlags::Properties;
    } else if (state.isDraggingWaypoint()) {
        finishWaypointDrag();
        outcome.refresh = RefreshFlags::Content | RefreshFlags::Selection;
    }
    state.leftButtonDown = false;
    return outcome;
}

SCursorChoice SelectTool::cursor(const point& p) const
{
    CanvasHandles::SCursorInput in;
    in.page = page;
    in.selection = &host.GetSelection();
    in.state = &state;
    in.rubberBandActive = rubberBandActive();
    const WebDocumentTextNode* edited = site.GetEditedTextNode();
    in.mouseSelectingText = edited && edited->isMouseSelecting();
    return CanvasHandles::chooseCursor(in, p);
}

// ---- Other clicks

SEditOutcome SelectTool::contextClick(const SPointer& p)
{
    WebDocumentNode* under = findCanvasNodeAt(page, p.at, NodeAtPoint::Any);
    const SelectionModel& selection = host.GetSelection();
    if (under && (selection.IsNodeSelected(under) || under == selection.GetSelectedNodeOnPage(page, false, false)))
        return SEditOutcome();
    selectAt(p, ClickText::Caret);
    SEditOutcome outcome;
    outcome.handles = true;
    outcome.redraw = true;
    return outcome;
}

SEditOutcome SelectTool::doubleClick(const SPointer& p)
{
    selectAt(SPointer{p.at}, ClickText::Caret);
    SEditOutcome outcome;
    WebDocumentTextNode* edited = site.GetEditedTextNode();
    if (!edited)
        return replaceImageOfSelection();
    if (edited->selectWordAt(p.at.x, p.at.y)) {
        outcome.textToolbar = true;
        outcome.relayout = true;
    }
    return outcome;
}

SEditOutcome SelectTool::replaceImageOfSelection()
{
    WebDocumentNode* selected = host.GetSelection().GetSelectedNodeOnPage(page, false, false);
    if (!selected || !selected->isType(ETI_IMAGE))
        return SEditOutcome();
    auto* picture = static_cast<WebDocumentImageNode*>(selected);
    const kel::core::stringw path =
        getUserPrompt().chooseFileToOpen(InsertTool::pictureChoice(picture->getImageName()));
    if (path.size() == 0)
        return SEditOutcome();
    {
        UndoScope scope;
        // The node keeps its size; a file that cannot be read keeps the new
        // name and shows as missing, as a document naming it would.
        picture->setImageName(path, scope.getUndoManager());
    }
    SEditOutcome outcome;
    outcome.refresh = RefreshFlags::Content;
    return outcome;
}

// ---- The selection rules

void SelectTool::toggle(WebDocumentNode* p)
{
    SelectionModel& selection = host.GetSelection();
    WebHierarchicalElement* primary = selection.GetSelectedElement();
    if (selection.IsNodeSelected(p) || primary == p) {
        selection.RemoveSelectedNode(p);
        // The next node becomes primary and leaves the list, so that it is
        // not selected twice. The previous primary goes with the toggle.
        WebDocumentNode* next = selection.GetFirstSelectedNode();
        selection.RemoveSelectedNode(next);
        host.SetSelectedElement(next, false, true);
        return;
    }
    WebDocumentNode* current = selection.GetSelectedNodeOnPage(page, false, false);
    if (current && !selection.IsNodeSelected(current))
        selection.AddSelectedNode(current);
    host.SetSelectedElement(p, false, true);
}

bool SelectTool::followLink(WebDocumentNode* p, const point& at)
{
    if (!p->isType(ETI_TEXT))
        return false;
    auto* link = p->getHyperlink<WebHyperlinkData>();
    if (!link || !static_cast<WebDocumentTextNode*>(p)->getTextBounds().isPointInside(at))
        return false;
    if (link->getHyperlinkType() == WebHyperlinkData::LINK_PAGE) {
        // A page of this document is shown, never handed to the browser.
        WebDocument* document = host.GetDocument();
        WebHierarchicalElement* target = document ? document->findById(link->getLinkedPage(), true) : nullptr;
        if (target && target->isType(ETI_PAGE))
            host.OpenPage(target, true);
        return true;
    }
    host.OpenDocumentLink(link->getURL());
    return true;
}

SelectTool::SSelectResult SelectTool::selectAt(const SPointer& pointer, ClickText text)
{
    SSelectResult result;
    const point& at = pointer.at;
    WebDocumentNode* p = findCanvasNodeAt(page, at, NodeAtPoint::Any);
    if (!p)
        return result;
    result.hit = true;
    SelectionModel& selection = host.GetSelection();
    WebHierarchicalElement* primary = selection.GetSelectedElement();
    if (pointer.modified() && primary) {
        toggle(p);
        return result;
    }
    if (text == ClickText::Edit && p != primary && followLink(p, at)) {
        result.openedLink = true;
        return result;
    }
    host.SetSelectedElement(p, true, true);
    // A second click on the selected node, or any click on a table cell,
    // edits it; any other click ends editing. Edit mode starts before the
    // node is told where the click was.
    if (p == primary || p->isDirectlyClickable())
        site.SetEditedTextNode(selection.GetSelectedNodeOnPage(page, true, false));
    else
        site.SetEditedTextNode(nullptr);
    result.textToolbarRefresh =
        text == ClickText::Caret ? p->placeCaretAt(at.x, at.y) : p->beginTextEditing(at.x, at.y);
    return result;
}

bool SelectTool::updateRubberBandSelection(const point& press, const point& current)
{
    if (!page)
        return false;
    area band(current, press);
    band.normalizeCorners();
    kel::core::linkedlist<WebDocumentNode*> found;
    page->collectVisibleNodesInRect(band, found, page);
    if (found.empty())
        return false;
    WebDocumentNode* nearest = nullptr;
    s64 best = 100000000;
    for (auto it = found.begin(); it != found.end(); ++it) {
        const area r = (*it)->getLayoutRect();
        const double cx = (static_cast<double>(r.upperLeftCorner.x) + r.lowerRightCorner.x) / 2 - current.x;
        const double cy = (static_cast<double>(r.upperLeftCorner.y) + r.lowerRightCorner.y) / 2 - current.y;
        // Truncated, so that near-equal centres keep their collection order.
        const s64 distance = static_cast<s64>(std::sqrt(cx * cx + cy * cy));
        if (distance < best) {
            best = distance;
            nearest = *it;
        }
    }
    if (!nearest)
        return false;
    SelectionModel& selection = host.GetSelection();
    bool changed = false;
    // The other views (properties, element browser) are not refreshed on
    // every change of the nearest node: on a large page that costs frames
    // while the band follows the pointer. The release refreshes them once.
    if (nearest != selection.GetSelectedNodeOnPage(page, false, false))
        changed = host.SetSelectedElement(nearest, true, false);
    selection.ClearSelectedNodes();
    for (auto it = found.begin(); it != found.end(); ++it)
        if (*it != nearest)
            selection.AddSelectedNode(*it);
    return changed;
}

bool SelectTool::isRubberBandActive(const CanvasState& state, const WebDocumentTextNode* edited)
{
    if (!state.isRubberBandGesture())
        return false;
    // A drag inside the edited node's text selection moves text, not a band.
    if (edited && edited->isMouseSelecting())
        return !edited->isPointInSelection(state.currentPoint.x, state.currentPoint.y) &&
               !edited->isPointInSelection(state.pressPoint.x, state.pressPoint.y);
    return true;
}
