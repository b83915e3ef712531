#include "editor/CanvasSelection.h"

#include <cmath>

#include "document/Diagram.h"
#include "document/ElementTypeId.h"
#include "document/WebDocument.h"
#include "document/WebHyperlinkData.h"
#include "editor/EditorHost.h"
#include "editor/SelectionModel.h"
#include "nodes/WebDocumentTextNode.h"

using kel::s32;
using kel::s64;

WebDocumentNode* findCanvasNodeAt(Diagram* page, s32 x, s32 y, bool containersOnly, bool visibleOnly,
                                  bool hitTestable)
{
    if (!page)
        return nullptr;
    if (WebDocumentNode* hit = page->findNodeAt(x, y, nullptr, containersOnly, visibleOnly, hitTestable))
        return hit;
    return page;
}

void CanvasSelection::toggle(WebDocumentNode* p)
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

bool CanvasSelection::followLink(WebDocumentNode* p, s32 x, s32 y)
{
    if (!p->isType(ETI_TEXT))
        return false;
    auto* link = p->getHyperlink<WebHyperlinkData>();
    if (!link || !static_cast<WebDocumentTextNode*>(p)->getTextBounds().isPointInside(x, y))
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

CanvasSelection::SSelectResult CanvasSelection::selectAt(s32 x, s32 y, bool caretOnly, bool toggleNode)
{
    SSelectResult result;
    WebDocumentNode* p = findCanvasNodeAt(page, x, y, false, true, false);
    if (!p)
        return result;
    result.hit = true;
    SelectionModel& selection = host.GetSelection();
    WebHierarchicalElement* primary = selection.GetSelectedElement();
    if (toggleNode && primary) {
        toggle(p);
        return result;
    }
    if (!caretOnly && p != primary && followLink(p, x, y)) {
        result.openedLink = true;
        return result;
    }
    host.SetSelectedElement(p, true, true);
    if (setEdited) {
        // A second click on the selected node, or any click on a table cell,
        // edits it; any other click ends editing.
        if (p == primary || p->isDirectlyClickable())
            setEdited(selection.GetSelectedNodeOnPage(page, true, false));
        else
            setEdited(nullptr);
    }
    result.textToolbarRefresh = caretOnly ? p->placeCaretAt(x, y) : p->beginTextEditing(x, y);
    return result;
}

bool CanvasSelection::updateRubberBand(const kel::core::position2d<s32>& press,
                                       const kel::core::position2d<s32>& current)
{
    if (!page)
        return false;
    kel::core::rect<s32> band(current, press);
    band.normalizeCorners();
    kel::core::linkedlist<WebDocumentNode*> found;
    page->collectVisibleNodesInRect(band, found, page);
    if (found.empty())
        return false;
    WebDocumentNode* nearest = nullptr;
    s64 best = 100000000;
    for (auto it = found.begin(); it != found.end(); ++it) {
        const kel::core::rect<s32> r = (*it)->getLayoutRect();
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
