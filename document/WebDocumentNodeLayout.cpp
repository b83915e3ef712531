// Layout: stored position and size become an absolute rectangle in page units.
#include "document/WebDocumentNode.h"

#include "render/WebRenderer.h"

using namespace kel;

namespace {

// Sums are formed in 64 bits and saturated to the layout limit.
s32 nonNegative(s64 v)
{
    return v < 0 ? 0 : WebDocumentNode::saturateLayout(v);
}

// The test is a range check, so it relies on the dock constants being numbered in one run from
// left to bottom; a value placed between them would count as docked.
bool isDocked(s32 type)
{
    return type >= WebDocumentNode::POSITION_DOCK_LEFT && type <= WebDocumentNode::POSITION_DOCK_BOTTOM;
}

} // namespace

// Reads the parent's LayoutPosition, LayoutSize and FreeArea, so the parent has to be laid out
// first. Docking also shrinks the parent's FreeArea, which makes the result depend on the order in
// which siblings are handled.
void WebDocumentNode::layoutSelf(WebRenderer* renderer, WebDocumentNode* parent)
{
    MinimumSize = getMinimumSize();

    core::position2d<s32> origin(0, 0);
    core::dimension2d<s32> area(0, 0);
    bool onPage = false;
    // A parent takes precedence over the renderer's view; with neither, the area stays 0 by 0 at
    // the origin.
    if (parent) {
        origin = parent->LayoutPosition;
        area = parent->LayoutSize;
        onPage = parent->isType(ETI_PAGE);
    } else if (renderer) {
        area = renderer->getViewSize();
    }

    // Starting from the stored Size each time keeps cuts made by an earlier layout from adding up.
    LayoutSize = Size;
    const s64 ox = origin.x, oy = origin.y;
    const s64 right = ox + area.width, bottom = oy + area.height;

    switch (PositionType) {
    case POSITION_FREE: {
        s64 x = ox + Position.x, y = oy + Position.y;
        // Nodes directly on a page are never cut or moved; others stay inside
        // their parent (the view, for a node laid out on its own).
        if (!onPage) {
            // The position is limited before the size, so the remaining width cannot be negative.
            // With a right edge of 300, a node at 250 that is 80 wide is cut to 50, and one at 350
            // moves to 300 with width 0.
            if (x > right)
                x = right;
            if (y > bottom)
                y = bottom;
            if (x + LayoutSize.width > right)
                LayoutSize.width = nonNegative(right - x);
            if (y + LayoutSize.height > bottom)
                LayoutSize.height = nonNegative(bottom - y);
        }
        LayoutPosition = core::position2d<s32>(saturateLayout(x), saturateLayout(y));
        break;
    }
    case POSITION_CENTER_H:
    case POSITION_CENTER_V:
    case POSITION_CENTER: {
        // An axis that is not centred keeps its stored offset. A node 50 wide in an area 200 wide
        // starting at 100 lands at 175; one wider than the area sticks out on both sides, as
        // nothing is cut here.
        s64 x = ox + Position.x, y = oy + Position.y;
        if (PositionType != POSITION_CENTER_V)
            x = ox + (static_cast<s64>(area.width) - LayoutSize.width) / 2;
        if (PositionType != POSITION_CENTER_H)
            y = oy + (static_cast<s64>(area.height) - LayoutSize.height) / 2;
        LayoutPosition = core::position2d<s32>(saturateLayout(x), saturateLayout(y));
        break;
    }
    case POSITION_FILL:
        if (!parent) {
            LayoutPosition = core::position2d<s32>(0, 0);
            LayoutSize = area;
        } else {
            // The free area is only read, so several filling siblings get the same rectangle.
            const core::rect<s32>& f = parent->FreeArea;
            LayoutPosition = f.upperLeftCorner;
            LayoutSize = core::dimension2d<s32>(nonNegative(static_cast<s64>(f.lowerRightCorner.x) - f.upperLeftCorner.x),
                                                nonNegative(static_cast<s64>(f.lowerRightCorner.y) - f.upperLeftCorner.y));
        }
        break;
    case POSITION_DOCK_LEFT:
    case POSITION_DOCK_RIGHT:
    case POSITION_DOCK_TOP:
    case POSITION_DOCK_BOTTOM: {
        // Without a parent the view is the area to dock in.
        core::rect<s32> local(0, 0, area.width, area.height);
        // This is a reference: the edge moved below is what the next docked sibling finds. Without
        // a parent the change goes to the local rectangle and is dropped.
        core::rect<s32>& f = parent ? parent->FreeArea : local;
        const s64 fw = nonNegative(static_cast<s64>(f.lowerRightCorner.x) - f.upperLeftCorner.x);
        const s64 fh = nonNegative(static_cast<s64>(f.lowerRightCorner.y) - f.upperLeftCorner.y);
        if (PositionType == POSITION_DOCK_LEFT || PositionType == POSITION_DOCK_RIGHT) {
            // Limiting the strip to what is left keeps the edges of the free area from crossing.
            // With 100 to 300 free, a left-docked node 80 wide takes 100 to 180, and a following
            // one 150 wide gets only 120.
            const s32 w = nonNegative(LayoutSize.width < fw ? LayoutSize.width : fw);
            LayoutSize = core::dimension2d<s32>(w, static_cast<s32>(fh));
            if (PositionType == POSITION_DOCK_LEFT) {
                LayoutPosition = f.upperLeftCorner;
                f.upperLeftCorner.x += w;
            } else {
                // The edge moves first because its new place is the node's left side: 300 less 80
                // puts the node at 220.
                f.lowerRightCorner.x -= w;
                LayoutPosition = core::position2d<s32>(f.lowerRightCorner.x, f.upperLeftCorner.y);
            }
        } else {
            const s32 h = nonNegative(LayoutSize.height < fh ? LayoutSize.height : fh);
            LayoutSize = core::dimension2d<s32>(static_cast<s32>(fw), h);
            if (PositionType == POSITION_DOCK_TOP) {
                LayoutPosition = f.upperLeftCorner;
                f.upperLeftCorner.y += h;
            } else {
                f.lowerRightCorner.y -= h;
                LayoutPosition = core::position2d<s32>(f.upperLeftCorner.x, f.lowerRightCorner.y);
            }
        }
        break;
    }
    default:
        // Flow-positioned nodes keep the position their text flow gave them.
        break;
    }
}

void WebDocumentNode::layoutChildren(WebRenderer* renderer, s32* pass)
{
    core::linkedlist<WebHierarchicalElement*>& children = getChildren();
    if (children.empty())
        return;
    // The free area restarts from the whole rectangle only on pass 0; otherwise docked children
    // cut from what it currently holds.
    if (pass && *pass == 0)
        FreeArea = getLayoutRect();

    // Docked children first: they carve the free area the filling ones take.
    bool hasFill = false, hasOther = false;
    for (auto it = children.begin(); it != children.end(); ++it) {
        WebHierarchicalElement* child = *it;
        if (!child->isType(ETI_NODE))
            continue;
        WebDocumentNode* node = static_cast<WebDocumentNode*>(child);
        // List order decides the corners: a top-docked child before a left-docked one takes the
        // full width, and the left one gets the height below it.
        if (isDocked(node->PositionType))
            node->layout(renderer, pass, this);
        else if (node->PositionType == POSITION_FILL)
            hasFill = true;
        else
            hasOther = true;
    }
    if (hasFill) {
        for (auto it = children.begin(); it != children.end(); ++it) {
            WebHierarchicalElement* child = *it;
            if (child->isType(ETI_NODE) &&
                static_cast<WebDocumentNode*>(child)->PositionType == POSITION_FILL)
                static_cast<WebDocumentNode*>(child)->layout(renderer, pass, this);
        }
    }
    // These children are placed against the full layout rectangle, not the free area, so they may
    // overlap docked ones.
    if (hasOther) {
        for (auto it = children.begin(); it != children.end(); ++it) {
            WebHierarchicalElement* child = *it;
            if (!child->isType(ETI_NODE))
                continue;
            WebDocumentNode* node = static_cast<WebDocumentNode*>(child);
            if (!isDocked(node->PositionType) && node->PositionType != POSITION_FILL)
                node->layout(renderer, pass, this);
        }
    }
}
