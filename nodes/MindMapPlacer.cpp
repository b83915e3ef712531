// Placement of new top-level topics and pushing neighbours of a grown branch.
#include "nodes/MindMapPlacer.h"

#include <algorithm>

#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentMindMapRoot.h"

using namespace kel;
using core::position2d;
using core::rect;

namespace {

// Page coordinates are bounded by layout; sums here use 64 bits and are held
// to the same range before they become positions.
rect<s32> moved(const rect<s32>& r, s64 dx, s64 dy)
{
    return rect<s32>(WebDocumentNode::saturatingOffset(r.upperLeftCorner, dx, dy),
                     WebDocumentNode::saturatingOffset(r.lowerRightCorner, dx, dy));
}

bool isRightQuadrant(s32 q) { return q == 1 || q == 3; }
bool isUpperQuadrant(s32 q) { return q == 0 || q == 1; }

} // namespace

s32 MindMapPlacer::getQuadrant(const position2d<s32>& point, const rect<s32>& area) const
{
    const position2d<s32> c = area.getCenter();
    const bool right = c.x >= point.x;
    const bool lower = c.y >= point.y;
    // Bit 0 holds the side and bit 1 the half, which isRightQuadrant and isUpperQuadrant rely on.
    // A centre straight above the point gives 0 + 1 = 1, upper right.
    return (lower ? 2 : 0) + (right ? 1 : 0);
}

void MindMapPlacer::collectTopics(WebDocumentMindMapRoot* root, core::dynarray<SNodePosition>& out,
                                  s32 quadrant) const
{
    if (!root)
        return;
    const position2d<s32> centre = root->getLayoutRect().getCenter();
    for (WebHierarchicalElement* child : root->getChildren()) {
        if (!child->isType(ETI_MIND_MAP_NODE))
            continue;
        SNodePosition entry;
        entry.node = static_cast<WebDocumentMindMapNode*>(child);
        // The quadrant follows the centre of the whole branch, not of the topic's own box, so a
        // topic can change quadrant as its children spread.
        entry.bounds = entry.node->getSubtreeBounds();
        entry.quadrant = getQuadrant(centre, entry.bounds);
        if (quadrant == -1 || entry.quadrant == quadrant)
            out.pushBack(entry);
    }
}

position2d<s32> MindMapPlacer::getNewTopicPosition(WebDocumentMindMapRoot* root, s32 w, s32 h) const
{
    if (!root)
        return position2d<s32>(0, 0);
    const rect<s32> layout = root->getLayoutRect();
    const s32 rw = layout.getWidth(), rh = layout.getHeight();
    const rect<s32> rel(-(rw / 2), -(rh / 2), rw / 2, rh / 2);

    core::dynarray<SNodePosition> all;
    collectTopics(root, all, -1);
    s32 counts[4] = {0, 0, 0, 0};
    for (u32 i = 0; i < all.size(); ++i)
        if (all[i].quadrant >= 0 && all[i].quadrant < 4)
            ++counts[all[i].quadrant];
    // The strict comparison lets the lowest index win a tie: an empty map gives 0, and counts of
    // 1, 0, 0, 0 give 1.
    s32 q = 0, fewest = 999999;
    for (s32 k = 0; k < 4; ++k)
        if (counts[k] < fewest) {
            fewest = counts[k];
            q = k;
        }

    s64 x = isRightQuadrant(q) ? static_cast<s64>(rel.lowerRightCorner.x) + w / 2 + kMargin
                               : static_cast<s64>(rel.upperLeftCorner.x) - w / 2 - kMargin;
    s64 y = isUpperQuadrant(q) ? static_cast<s64>(rel.upperLeftCorner.y) - h - kMargin
                               : static_cast<s64>(rel.lowerRightCorner.y) + h + kMargin;

    core::dynarray<SNodePosition> mine;
    collectTopics(root, mine, q);
    const position2d<s32> origin = layout.upperLeftCorner;
    // Each topic of the quadrant can only push y further out, so one pass in any order ends beyond
    // the outermost. With h = 30 and y = -90, an upper topic whose top is at -95 reaches into the
    // new box (-95 < -60), so y becomes -95 - 10 - 30 = -135.
    for (u32 i = 0; i < mine.size(); ++i) {
        const rect<s32> t = moved(mine[i].bounds, -static_cast<s64>(origin.x), -static_cast<s64>(origin.y));
        const s64 cy1 = y, cy2 = y + h;
        if (!isUpperQuadrant(q)) {
            if (t.lowerRightCorner.y > cy1)
                y = static_cast<s64>(t.lowerRightCorner.y) + kMargin;
        } else if (t.upperLeftCorner.y < cy2) {
            y = static_cast<s64>(t.upperLeftCorner.y) - kMargin - h;
        }
    }
    // The quadrant's own topics are not all there is: a tall branch of the
    // other quadrant on this side may reach across the root's middle. The
    // new topic moves on, away from the root, until it meets none of them.
    core::dynarray<SNodePosition> side;
    for (u32 i = 0; i < all.size(); ++i)
        if (isRightQuadrant(all[i].quadrant) == isRightQuadrant(q))
            side.pushBack(all[i]);
    // A move changes the gap to branches already checked, so the scan repeats until a whole pass
    // moves nothing. It ends because y travels in one direction only, and a branch once passed
    // stays passed: each branch causes at most one move.
    for (bool moving = true; moving;) {
        moving = false;
        for (u32 i = 0; i < side.size(); ++i) {
            const rect<s32> t = moved(side[i].bounds, -static_cast<s64>(origin.x), -static_cast<s64>(origin.y));
            // A branch is clear when at least kMargin lies between it and the new box, above or
            // below. A move leaves exactly that margin, so the same branch does not trigger
            // another one.
            if (t.lowerRightCorner.y + static_cast<s64>(kMargin) <= y ||
                t.upperLeftCorner.y - static_cast<s64>(kMargin) >= y + h)
                continue;
            y = isUpperQuadrant(q) ? static_cast<s64>(t.upperLeftCorner.y) - kMargin - h
                                   : static_cast<s64>(t.lowerRightCorner.y) + kMargin;
            moving = true;
        }
    }
    // The sums ran in 64 bits; they are brought back into the layout range only here, once the
    // place is final.
    return position2d<s32>(WebDocumentNode::saturateLayout(x), WebDocumentNode::saturateLayout(y));
}

void MindMapPlacer::pushSiblingsAfterResize(WebDocumentMindMapNode* topic, const rect<s32>& oldBounds,
                                            UndoManager* undo) const
{
    if (!topic)
        return;
    WebHierarchicalElement* above = topic->getAncestorOfType(ETI_MIND_MAP_ROOT);
    if (!above)
        return;
    WebDocumentMindMapRoot* root = static_cast<WebDocumentMindMapRoot*>(above);
    core::dynarray<SNodePosition> all;
    collectTopics(root, all, -1);
    // Stays -1 when the topic is nested deeper in a branch, as collectTopics looks only at direct
    // children of the root.
    s32 ownQuadrant = -1;
    for (u32 i = 0; i < all.size(); ++i)
        if (all[i].node == topic)
            ownQuadrant = all[i].quadrant;
    if (ownQuadrant < 0)
        return; // not one of the root's top-level topics
    const bool right = isRightQuadrant(ownQuadrant);
    core::dynarray<SNodePosition> side;
    for (u32 i = 0; i < all.size(); ++i)
        if (all[i].node != topic && isRightQuadrant(all[i].quadrant) == right)
            side.pushBack(all[i]);

    const rect<s32> newBounds = topic->getSubtreeBounds();
    const s32 oy = oldBounds.getCenter().y;
    // Growth at each edge, positive when the edge moved outwards. A top going from 100 to 70 gives
    // up = 30; a branch that shrank gives negative values and skips both pushes, though
    // separateFrom still runs.
    const s64 up = static_cast<s64>(oldBounds.upperLeftCorner.y) - newBounds.upperLeftCorner.y;
    const s64 down = static_cast<s64>(newBounds.lowerRightCorner.y) - oldBounds.lowerRightCorner.y;

    // Runs parallel to side by index. Moves are gathered here and applied at the end, so every
    // decision below uses the bounds from before any neighbour moved.
    std::vector<s64> shift(side.size(), 0);
    // One close neighbour is enough to move all those above, which keeps the gaps between them.
    // With the old top at 100 and up = 30, a neighbour ending at 65 is 35 away, less than
    // kPushReach, so each branch above gets -30. A neighbour whose centre is level with the old
    // centre is pushed neither here nor below.
    if (up > 0) {
        bool near = false;
        for (u32 i = 0; i < side.size(); ++i) {
            const rect<s32>& e = side[i].bounds;
            if (e.getCenter().y < oy && (static_cast<s64>(oldBounds.upperLeftCorner.y) - e.lowerRightCorner.y <
                                             kPushReach ||
                                         newBounds.upperLeftCorner.y < e.lowerRightCorner.y))
                near = true;
        }
        if (near)
            for (u32 i = 0; i < side.size(); ++i)
                if (side[i].bounds.getCenter().y < oy)
                    shift[i] = -up;
    }
    if (down > 0) {
        bool near = false;
        for (u32 i = 0; i < side.size(); ++i) {
            const rect<s32>& e = side[i].bounds;
            if (e.getCenter().y > oy && (static_cast<s64>(e.upperLeftCorner.y) - oldBounds.lowerRightCorner.y <
                                             kPushReach ||
                                         newBounds.lowerRightCorner.y > e.upperLeftCorner.y))
                near = true;
        }
        if (near)
            for (u32 i = 0; i < side.size(); ++i)
                if (side[i].bounds.getCenter().y > oy)
                    shift[i] = down;
    }
    separateFrom(newBounds, oy, side, shift);
    // A shift is a difference, so it can be added to the stored position although the bounds are
    // page coordinates. Branches with no shift are left alone and put nothing into the undo
    // history.
    for (u32 i = 0; i < side.size(); ++i)
        if (shift[i] != 0) {
            const position2d<s32> p = side[i].node->getPosition();
            side[i].node->setPosition(p.x, WebDocumentNode::saturatingSum(p.y, shift[i]), undo);
        }
}

void MindMapPlacer::separateFrom(const rect<s32>& grown, s32 middle, const core::dynarray<SNodePosition>& side,
                                 std::vector<s64>& shift) const
{
    // The push by the growth may leave a neighbour overlapping (it was
    // within the grown branch's new reach, or out of the reach but not of
    // the growth): each branch above moves up until it clears the one below
    // it, nearest first, and the same downwards.
    std::vector<u32> above, below;
    // A centre level with middle goes to the lower group, so every branch is in exactly one group
    // even if the growth pushed it in neither direction.
    for (u32 i = 0; i < side.size(); ++i)
        (side[i].bounds.getCenter().y < middle ? above : below).push_back(i);
    // These read shift at the moment of the call, so after an entry is changed they give its new
    // edges; the limit updates below depend on that. The sorting must be done before the loops
    // start changing shift.
    auto top = [&](u32 i) { return static_cast<s64>(side[i].bounds.upperLeftCorner.y) + shift[i]; };
    auto bottom = [&](u32 i) { return static_cast<s64>(side[i].bounds.lowerRightCorner.y) + shift[i]; };
    std::sort(above.begin(), above.end(), [&](u32 a, u32 b) { return bottom(a) > bottom(b); });
    std::sort(below.begin(), below.end(), [&](u32 a, u32 b) { return top(a) < top(b); });
    // With the grown top at 70, a branch at 40 to 80 moves up 10 to 30 to 70 and the limit becomes
    // 30; the next one, at 0 to 35, then moves up 5. Touching edges count as clear, and no margin
    // is added here.
    s64 limit = grown.upperLeftCorner.y;
    for (u32 i : above) {
        if (bottom(i) > limit)
            shift[i] -= bottom(i) - limit;
        limit = std::min(limit, top(i));
    }
    limit = grown.lowerRightCorner.y;
    for (u32 i : below) {
        if (top(i) < limit)
            shift[i] += limit - top(i);
        limit = std::max(limit, bottom(i));
    }
}
