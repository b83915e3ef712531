#pragma once
// Keeps a mind map tidy as the editor adds topics: finds a free place for a
// new top-level topic in the quadrant around the root that holds the fewest,
// and, after a branch has grown, moves the top-level topics on the same side
// of the root out of its way. Holds no state; make one where it is needed.
//
// Positions are stored positions, relative to the root's upper-left corner.
// Only vertical room is considered: branches stack above and below each other,
// and no two branches on one side of the root are left overlapping.
#include <vector>

#include "core/dynarray.h"
#include "core/position2d.h"
#include "core/rect.h"

class UndoManager;
class WebDocumentMindMapNode;
class WebDocumentMindMapRoot;

class MindMapPlacer {
public:
    // One top-level topic as the placer sees it.
    struct SNodePosition {
        WebDocumentMindMapNode* node = nullptr;
        kel::core::rect<kel::s32> bounds{0, 0, 0, 0}; // subtree bounds, page coordinates
        kel::s32 quadrant = 0;                         // 0 upper left, 1 upper right, 2 lower left, 3 lower right
    };

    static constexpr kel::s32 kMargin = 10;
    // Neighbours nearer than this to a grown branch move with it.
    static constexpr kel::s32 kPushReach = 40;

    MindMapPlacer() = default;

    // Where a new top-level topic of that size goes: beside the root in the
    // quadrant with the fewest topics, past that quadrant's topics and clear
    // of every branch on that side; (0, 0) without a root.
    kel::core::position2d<kel::s32> getNewTopicPosition(WebDocumentMindMapRoot* root, kel::s32 width,
                                                        kel::s32 height) const;
    // Appends the root's top-level topics in child order (only those of the
    // quadrant, unless it is -1).
    void collectTopics(WebDocumentMindMapRoot* root, kel::core::dynarray<SNodePosition>& out,
                       kel::s32 quadrant) const;
    // The quadrant of rect's centre around point; centres on the lines count
    // as right and lower.
    kel::s32 getQuadrant(const kel::core::position2d<kel::s32>& point, const kel::core::rect<kel::s32>& area) const;
    // After topic's branch grew from oldBounds to its present subtree bounds,
    // moves the same-side top-level topics above (below) it up (down) by the
    // growth, all of them, when any is within reach. Each move is recorded.
    // Then any same-side branch still overlapping the grown one, or one
    // pushed before it, moves on until it clears it: no two branches of a
    // side overlap afterwards.
    void pushSiblingsAfterResize(WebDocumentMindMapNode* topic, const kel::core::rect<kel::s32>& oldBounds,
                                 UndoManager* undo) const;

private:
    // Adds to shift (per entry of side) what still keeps each branch above
    // (below) middle from clearing grown and the branches between.
    void separateFrom(const kel::core::rect<kel::s32>& grown, kel::s32 middle,
                      const kel::core::dynarray<SNodePosition>& side, std::vector<kel::s64>& shift) const;
};
