// The mind-map topic's two-pass layout: extents bottom-up in pass 0, then the
// placement of each branch top-down (called by the root), then connectors and
// line styles in pass 1; and the reordering of sub-topics by dragging.
#include "nodes/WebDocumentMindMapNode.h"

#include "nodes/WebDocumentMindMapRoot.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

using namespace kel;
using core::position2d;
using core::rect;

namespace {

WebDocumentMindMapNode* asTopic(WebHierarchicalElement* element)
{
    return element && element->isType(ETI_MIND_MAP_NODE) ? static_cast<WebDocumentMindMapNode*>(element) : nullptr;
}

} // namespace

u64 WebDocumentMindMapNode::mapLayoutStamp = 0;

void WebDocumentMindMapNode::beginMapLayout() { ++mapLayoutStamp; }

s32 WebDocumentMindMapNode::spacing() const
{
    return BorderWidth + 2 > 2 ? saturatingSum(BorderWidth, 2) : 2;
}

void WebDocumentMindMapNode::layoutSelf(WebRenderer*, WebDocumentNode* parent)
{
    MinimumSize = getMinimumSize();
    LayoutSize = Size;
    const position2d<s32> origin = parent ? parent->getLayoutPosition() : position2d<s32>(0, 0);
    LayoutPosition = saturatingOffset(origin, Position.x, Position.y);
}

void WebDocumentMindMapNode::onTextLaidOut()
{
    if (!isSubNode())
        return;
    const rect<s32> text = getTextBounds();
    LayoutSize.width = saturateLayout(static_cast<s64>(text.getWidth()) + 24);
    LayoutSize.height = saturateLayout(static_cast<s64>(text.getHeight()) + 10);
}

void WebDocumentMindMapNode::layout(WebRenderer* renderer, s32* pass, WebDocumentNode* parent)
{
    // A hidden topic keeps everything from its last visible layout; its parent
    // still counts the room it kept.
    if (!isVisible()) {
        if (pass && *pass == 0)
            reportExtents(parent);
        return;
    }
    if (pass && *pass == 1 && connectedRun == getLayoutRun()) {
        // The root's placement already joined this topic to its parent. A
        // branch of topics and text alone needs nothing more, so a large map
        // is not walked once more; other children still take their pass.
        if (boundsRun != connectedRun)
            WebDocumentShapeNode::layout(renderer, pass, parent);
        return;
    }
    if (pass && *pass == 1)
        takeLineStyle(parent);
    if (pass && *pass == 0) {
        textDiscarded = false;
        deferOutline = parent && (parent->isType(ETI_MIND_MAP_NODE) || parent->isType(ETI_MIND_MAP_ROOT));
        beginExtents();
    }
    WebDocumentShapeNode::layout(renderer, pass, parent);
    deferOutline = false;
    if (!pass)
        return;
    if (*pass == 0) {
        computeExtents();
        reportExtents(parent);
    } else if (*pass == 1) {
        // A branch that hangs under no root was never placed.
        if (outlinePending)
            buildOutline(renderer, 0, parent);
        computeConnector(parent);
    }
}

void WebDocumentMindMapNode::takeLineStyle(WebDocumentNode* parent)
{
    // The line style depends on attributes only; deciding it before the
    // children lets each child take its parent's in one step.
    WebDocumentMindMapNode* up = asTopic(getParent());
    if (up && up == parent && !useOverrideLineStyle) {
        effectiveLineWidth = up->effectiveLineWidth;
        effectiveLineColor = up->effectiveLineColor;
    } else {
        getEffectiveLineStyle(effectiveLineWidth, effectiveLineColor);
    }
}

void WebDocumentMindMapNode::buildOutline(WebRenderer* renderer, s32 pass, WebDocumentNode* parent)
{
    if (pass != 0)
        return;
    if (deferOutline) {
        outlinePending = true;
        return;
    }
    WebDocumentShapeNode::buildOutline(renderer, pass, parent);
    outlinePending = false;
}

void WebDocumentMindMapNode::beginExtents()
{
    childTopicList.clear();
    gatheredColumn = 0;
    gatheredBoundsValid = false;
    gatheringExtents = true;
    gatheredInOrder = true;
}

void WebDocumentMindMapNode::reportExtents(WebDocumentNode* parent)
{
    if (parent && parent == getParent() && parent->getType() == ETI_MIND_MAP_NODE)
        static_cast<WebDocumentMindMapNode*>(parent)->addChildExtents(this);
}

void WebDocumentMindMapNode::addChildExtents(WebDocumentMindMapNode* child)
{
    if (!gatheringExtents)
        return;
    // Docked and filling children are laid out before the others, out of order.
    if (child->PositionType == POSITION_FILL || child->PositionType >= POSITION_DOCK_LEFT)
        gatheredInOrder = false;
    childTopicList.push_back(child);
    addChildRoom(child);
}

void WebDocumentMindMapNode::addChildRoom(const WebDocumentMindMapNode* child)
{
    gatheredColumn += static_cast<s64>(child->subtreeHeight) + spacing();
    if (gatheredColumn > kMaxLayoutCoordinate)
        gatheredColumn = kMaxLayoutCoordinate;
    if (gatheredBoundsValid)
        gatheredBounds.addInternalRect(child->subtreeBounds);
    else
        gatheredBounds = child->subtreeBounds;
    gatheredBoundsValid = true;
}

void WebDocumentMindMapNode::computeExtents()
{
    gatheringExtents = false;
    // Each child topic reported its extents as it finished its own pass; the
    // children are walked again only when that cannot be trusted.
    const ChildList& children = getChildren();
    const WebHierarchicalElement* first = children.empty() ? nullptr : *children.begin();
    const bool plainText = first && first->isType(ETI_TEXT_SPAN) && first->getChildren().empty();
    if (!gatheredInOrder || children.size() != childTopicList.size() + (plainText ? 1 : 0)) {
        listChildTopics();
        gatheredColumn = 0;
        gatheredBoundsValid = false;
        for (const WebDocumentMindMapNode* topic : childTopicList)
            addChildRoom(topic);
    } else {
        onlyTopicsAndText = true;
    }
    // Bounds now too, for topics that no root places; the root's placement
    // gathers them again after moving the branch.
    subtreeBounds = getLayoutRect();
    if (gatheredBoundsValid)
        subtreeBounds.addInternalRect(gatheredBounds);
    childTopicCount = static_cast<s32>(childTopicList.size());
    columnHeight = saturateLayout(gatheredColumn);
    const s32 own = saturateLayout(static_cast<s64>(LayoutSize.height) + spacing());
    subtreeHeight = columnHeight > own ? columnHeight : own;
    extentsStamp = mapLayoutStamp;
}

void WebDocumentMindMapNode::listChildTopics()
{
    childTopicList.clear();
    onlyTopicsAndText = true;
    for (WebHierarchicalElement* child : getChildren()) {
        if (WebDocumentMindMapNode* topic = asTopic(child))
            childTopicList.push_back(topic);
        else if (!child->isType(ETI_TEXT_SPAN) || !child->getChildren().empty())
            onlyTopicsAndText = false;
    }
    extentsStamp = mapLayoutStamp;
}

const std::vector<WebDocumentMindMapNode*>& WebDocumentMindMapNode::currentChildTopics()
{
    // A topic hidden during the first pass kept the list of an earlier layout,
    // and its children may have changed since.
    if (extentsStamp != mapLayoutStamp)
        listChildTopics();
    return childTopicList;
}

void WebDocumentMindMapNode::hide(WebRenderer* renderer, WebDocumentNode* parent)
{
    const bool moved = isVisible() && placed && LayoutPosition != placedPosition;
    if (moved)
        LayoutPosition = placedPosition;
    if (moved || outlinePending) {
        buildOutline(renderer, 0, parent);
        if (image)
            computeImageBox();
    }
    setVisible(false);
    // The blocks point into the runs, which may change or go while hidden.
    if (!textDiscarded) {
        discardTextBlocks();
        textDiscarded = true;
    }
}

void WebDocumentMindMapNode::layoutSubtree(s32 y, bool onRightSide, WebRenderer* renderer, s32 pass,
                                           WebDocumentNode* parent, bool hidden)
{
    if (!parent || !renderer)
        return;
    s64 cur = y;
    bool side = onRightSide;
    if (hidden) {
        hide(renderer, parent);
    } else {
        setVisible(true);
        if (textDiscarded) {
            layoutTextFlow(renderer);
            updateCaretGeometry();
            textDiscarded = false;
        }
        if (isSubNode()) {
            LayoutPosition.y = y;
        } else {
            side = parent->getLayoutRect().getCenter().x < getLayoutRect().getCenter().x;
        }
        placeSelf(side, parent);
        cur = columnStart(y);
        // A sub-topic is centred on its children's column, which stays where
        // it starts; knowing the column from the first pass, the topic takes
        // its final place before its children are placed.
        if (isSubNode() && columnHeight > LayoutSize.height) {
            const s32 d = static_cast<s32>((static_cast<s64>(columnHeight) - LayoutSize.height) / 2);
            LayoutPosition.y = saturatingSum(LayoutPosition.y, d);
            stubStart.y = saturatingSum(stubStart.y, d);
            branchPoint.y = saturatingSum(branchPoint.y, d);
        }
        buildOutline(renderer, 0, parent);
        if (image)
            computeImageBox();
        placedPosition = LayoutPosition;
        placed = true;
        // The parent is final too, so the connector is drawn from here on
        // without waiting for the second pass.
        takeLineStyle(parent);
        computeConnector(parent);
        connectedRun = getLayoutRun();
    }
    const bool childrenHidden = hidden || !expanded;
    // The subtree bounds gather the children's as they are placed; the
    // topic's own rectangle joins once it is final.
    bool anyChild = false;
    rect<s32> bounds;
    const u64 run = getLayoutRun();
    // Walking the list the first pass made spares a large map a second walk
    // over every child element.
    const std::vector<WebDocumentMindMapNode*>& topics = currentChildTopics();
    // Whether the bounds take in every node of the branch: other children than
    // topics and plain runs of text (which hold no nodes) are left out.
    bool whole = onlyTopicsAndText;
    for (WebDocumentMindMapNode* topic : topics) {
        topic->layoutSubtree(saturateLayout(cur), side, renderer, pass, this, childrenHidden);
        if (topic->boundsRun != run)
            whole = false;
        cur += topic->subtreeHeight;
        if (anyChild)
            bounds.addInternalRect(topic->subtreeBounds);
        else
            bounds = topic->subtreeBounds;
        anyChild = true;
    }
    subtreeBounds = getLayoutRect();
    // A turned rectangle's corners would not bound the branch's.
    if (subtreeBounds.getWidth() < 0 || subtreeBounds.getHeight() < 0)
        whole = false;
    if (anyChild)
        subtreeBounds.addInternalRect(bounds);
    boundsRun = whole ? run : 0;
}

bool WebDocumentMindMapNode::getLaidOutSubtreeBounds(rect<s32>& out) const
{
    if (boundsRun == 0 || boundsRun != getLayoutRun())
        return false;
    out = subtreeBounds;
    return true;
}

void WebDocumentMindMapNode::placeSelf(bool onRightSide, WebDocumentNode* parent)
{
    if (isSubNode()) {
        WebDocumentMindMapNode* up = asTopic(parent);
        const position2d<s32> p = up ? up->branchPoint : position2d<s32>(0, 0);
        LayoutPosition.x = onRightSide ? saturatingSum(p.x, kColumnGap)
                                       : saturateLayout(static_cast<s64>(p.x) - kColumnGap - LayoutSize.width);
    }
    computeBranchPoint(parent);
    rightSide = onRightSide;
}

s32 WebDocumentMindMapNode::columnStart(s32 y) const
{
    const s32 s = spacing();
    if (isSubNode())
        return saturatingSum(y, s);
    s64 cur = static_cast<s64>(branchPoint.y) - columnHeight / 2 + s;
    if (childTopicCount > 0) {
        for (WebHierarchicalElement* child : getChildren()) {
            if (child->getType() != ETI_MIND_MAP_NODE)
                continue;
            const WebDocumentMindMapNode* first = static_cast<const WebDocumentMindMapNode*>(child);
            if (first->hasNoBackground())
                cur -= first->LayoutSize.height / 2;
            break;
        }
    }
    return saturateLayout(cur);
}

void WebDocumentMindMapNode::computeBranchPoint(WebDocumentNode* parent)
{
    if (!parent)
        return;
    childTopics = !currentChildTopics().empty();
    if (!childTopics)
        return;
    const rect<s32> r = getLayoutRect();
    const s32 y = hasNoBackground() ? r.lowerRightCorner.y : r.getCenter().y;
    if (parent->getLayoutRect().getCenter().x < r.getCenter().x) {
        stubStart = position2d<s32>(r.lowerRightCorner.x, y);
        branchPoint = position2d<s32>(saturatingSum(r.lowerRightCorner.x, kStubLength), y);
    } else {
        stubStart = position2d<s32>(r.upperLeftCorner.x, y);
        branchPoint = position2d<s32>(saturateLayout(static_cast<s64>(r.upperLeftCorner.x) - kStubLength), y);
    }
}

void WebDocumentMindMapNode::computeConnector(WebDocumentNode* parent)
{
    if (!parent || !isVisible())
        return;
    const rect<s32> r = getLayoutRect();
    const position2d<s32> centre = r.getCenter();
    const position2d<s32> parentCentre = parent->getLayoutRect().getCenter();
    position2d<s32> start(parentCentre.x < centre.x ? r.upperLeftCorner.x : r.lowerRightCorner.x,
                          hasNoBackground() ? r.lowerRightCorner.y : centre.y);
    position2d<s32> end = parentCentre;
    WebDocumentMindMapNode* up = asTopic(parent);
    if (isSubNode() && up) {
        end = up->branchPoint;
    } else {
        position2d<s32> crossing(0, 0);
        if (parent->intersectOutline(start, parentCentre, crossing))
            end = crossing;
    }
    connectorStart = position2d<f32>(static_cast<f32>(start.x), static_cast<f32>(start.y));
    connectorEnd = position2d<f32>(static_cast<f32>(end.x), static_cast<f32>(end.y));
    connectorControl = position2d<f32>((static_cast<f32>(start.x) + static_cast<f32>(end.x)) / 2.f,
                                       static_cast<f32>(start.y));
}

void WebDocumentMindMapNode::getEffectiveLineStyle(s32& outWidth, video::SColor& outColor) const
{
    outWidth = 1;
    outColor = kDefaultLineColor;
    const WebHierarchicalElement* element = this;
    while (element) {
        if (element->isType(ETI_MIND_MAP_NODE)) {
            const WebDocumentMindMapNode* topic = static_cast<const WebDocumentMindMapNode*>(element);
            if (topic->useOverrideLineStyle) {
                outWidth = topic->overriddenLineWidth;
                outColor = topic->overriddenLineColor;
                return;
            }
            element = element->getParent();
            continue;
        }
        if (element->isType(ETI_MIND_MAP_ROOT)) {
            const WebDocumentMindMapRoot* root = static_cast<const WebDocumentMindMapRoot*>(element);
            outWidth = root->getDefaultLineWidth();
            outColor = root->getDefaultLineColor();
        }
        return;
    }
}

void WebDocumentMindMapNode::computeImageBox()
{
    s64 w = LayoutSize.width;
    if (ShapeType == SHAPE_ROUND_RECTANGLE)
        w -= 2 * static_cast<s64>(BorderRadius);
    const s64 iw = image->getWidth() > 1 ? image->getWidth() : 1;
    const s64 ih = image->getHeight() > 1 ? image->getHeight() : 1;
    if (w > iw)
        w = iw;
    if (w <= 0)
        w = 1;
    const s32 h = core::saturatingToS32(static_cast<f32>(w) * (static_cast<f32>(ih) / static_cast<f32>(iw)));
    const s32 x = saturateLayout(static_cast<s64>(LayoutPosition.x) + (LayoutSize.width - w) / 2);
    const s32 top = saturatingSum(LayoutPosition.y, 1 + BorderWidth);
    imageBox = rect<s32>(x, top, saturatingSum(x, w), saturatingSum(top, h));
}

bool WebDocumentMindMapNode::intersectsRect(WebRenderer* renderer)
{
    if (!renderer)
        return false;
    rect<s32> area = subtreeBounds;
    return renderer->isRectVisible(area);
}

// --- reordering ---

s32 WebDocumentMindMapNode::findDropIndex(s32, s32 y, position2d<s32>* markerStart, position2d<s32>* markerEnd)
{
    WebHierarchicalElement* up = getParent();
    if (!up || !up->isType(ETI_MIND_MAP_NODE))
        return -1;
    const s32 w = LayoutSize.width;
    const bool marker = markerStart && markerEnd;
    s32 n = 0;
    bool seen = false;
    rect<s32> last;
    for (WebHierarchicalElement* child : up->getChildren()) {
        if (WebDocumentMindMapNode* topic = asTopic(child)) {
            const rect<s32> r = topic->getLayoutRect();
            last = r;
            seen = true;
            if (r.lowerRightCorner.y > y) {
                if (marker) {
                    *markerStart = position2d<s32>(saturateLayout(static_cast<s64>(r.upperLeftCorner.x) - 20),
                                                   saturateLayout(static_cast<s64>(r.upperLeftCorner.y) - 2));
                    *markerEnd = position2d<s32>(saturateLayout(static_cast<s64>(r.upperLeftCorner.x) - 20 + w + 40),
                                                 markerStart->y);
                }
                return n;
            }
        }
        ++n;
    }
    if (!seen || y < last.lowerRightCorner.y)
        return -1;
    if (marker) {
        *markerStart = position2d<s32>(saturateLayout(static_cast<s64>(last.upperLeftCorner.x) - 20),
                                       saturatingSum(last.lowerRightCorner.y, 2));
        *markerEnd =
            position2d<s32>(saturateLayout(static_cast<s64>(last.upperLeftCorner.x) - 20 + w + 40), markerStart->y);
    }
    return n;
}

void WebDocumentMindMapNode::findDropSlot(s32 x, s32 y, position2d<s32>* markerStart, position2d<s32>* markerEnd)
{
    findDropIndex(x, y, markerStart, markerEnd);
}

void WebDocumentMindMapNode::dropAt(s32 x, s32 y, UndoManager* undo)
{
    WebHierarchicalElement* up = getParent();
    if (!up || !up->isType(ETI_MIND_MAP_NODE))
        return;
    const s32 e = findDropIndex(x, y, nullptr, nullptr);
    const s32 k = up->getChildIndex(this);
    if (e < 0 || e == k)
        return;
    // Removing the topic from its parent would give up the parent's reference.
    grab();
    up->removeChild(this, undo);
    up->insertChild(this, e < k ? e : e - 1, undo);
    drop();
}
