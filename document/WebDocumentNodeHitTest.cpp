// Hit tests for the editor: topmost node under a point, nodes inside a rectangle.
#include "document/WebDocumentNode.h"


using namespace kel;

namespace {

// Children that are visual nodes, from the last to the first.
template <typename F>
void forEachChildNodeBackwards(core::linkedlist<WebHierarchicalElement*>& children, F&& visit)
{
    for (auto it = children.getLast(); it != children.end(); --it) {
        WebHierarchicalElement* child = *it;
        if (child->isType(ETI_NODE) && visit(static_cast<WebDocumentNode*>(child)))
            return;
    }
}

} // namespace

WebDocumentNode* WebDocumentNode::findNodeAt(s32 x, s32 y, WebDocumentNode* exclude,
                                             bool needsAcceptsDraggedChildren, bool needsVisible,
                                             bool needsHitTestable)
{
    // Children first, even outside this node: the last drawn match wins.
    WebDocumentNode* found = nullptr;
    forEachChildNodeBackwards(getChildren(), [&](WebDocumentNode* child) {
        WebDocumentNode* hit = child->findNodeAt(x, y, exclude, needsAcceptsDraggedChildren,
                                                 needsVisible, needsHitTestable);
        if (hit && hit != exclude) {
            found = hit;
            return true;
        }
        return false;
    });
    if (found)
        return found;

    if (this == exclude || !containsPoint(x, y))
        return nullptr;
    if (needsAcceptsDraggedChildren && !AcceptsDraggedLayoutChildren)
        return nullptr;
    if (needsVisible && !isVisible())
        return nullptr;
    if (needsHitTestable && !isHitTestable())
        return nullptr;
    return this;
}

namespace {

bool listContains(const core::linkedlist<WebDocumentNode*>& list, const WebDocumentNode* node)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (*it == node)
            return true;
    return false;
}

// proxied tells whether a selection proxy went into the list: only then can
// a node meet itself there, so only then is the list searched.
void collectInto(WebDocumentNode* node, const core::rect<s32>& area, core::linkedlist<WebDocumentNode*>& out,
                 WebDocumentNode* exclude, bool& proxied)
{
    forEachChildNodeBackwards(node->getChildren(), [&](WebDocumentNode* child) {
        collectInto(child, area, out, exclude, proxied);
        return false;
    });

    if (node == exclude || !node->isVisible())
        return;
    if (!node->getLayoutRect().isRectCollided(area))
        return;
    if (!node->redirectsSelection()) {
        // A node already added as the proxy of one of its children is not added twice.
        if (!proxied || !listContains(out, node))
            out.push_back(node);
        return;
    }
    WebDocumentNode* proxy = node->getSelectionProxy();
    if (proxy && !listContains(out, proxy)) {
        out.push_back(proxy);
        proxied = true;
    }
}

} // namespace

void WebDocumentNode::collectVisibleNodesInRect(const core::rect<s32>& area,
                                                core::linkedlist<WebDocumentNode*>& out,
                                                WebDocumentNode* exclude)
{
    bool proxied = false;
    collectInto(this, area, out, exclude, proxied);
}
