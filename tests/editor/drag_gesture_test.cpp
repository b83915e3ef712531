#include <gtest/gtest.h>

#include "gesture_test_support.h"

namespace gesturetest {
namespace {

using DragGestureTest = GestureFixture;

// The centre of a handle, where a user presses it.
point centreOf(const CanvasState& state, EditorHandle h)
{
    const area& a = state.handle(h).area;
    return point((a.upperLeftCorner.x + a.lowerRightCorner.x) / 2, (a.upperLeftCorner.y + a.lowerRightCorner.y) / 2);
}

struct ResizeCase {
    const char* name;
    EditorHandle handle;
    point pointer; // where the handle is released (absolute)
    bool shift;
    area expected;
};

// A 100 x 50 node at (100, 100), each handle dragged and released.
TEST_F(DragGestureTest, ResizeHandlesFollowThePointerWithMinimumAndAspect)
{
    const ResizeCase cases[] = {
        {"top-left by (10, 5)", EditorHandle::TopLeft, {104, 99}, false, {110, 105, 200, 150}},
        {"top-left past the opposite corner", EditorHandle::TopLeft, {294, 294}, false, {190, 140, 200, 150}},
        {"top-right", EditorHandle::TopRight, {225, 84}, false, {100, 90, 220, 150}},
        {"bottom-left", EditorHandle::BottomLeft, {84, 170}, false, {90, 100, 200, 165}},
        {"bottom-right shrunk below the minimum", EditorHandle::BottomRight, {0, 0}, false, {100, 100, 110, 110}},
        {"top edge ignores x", EditorHandle::Top, {300, 74}, false, {100, 80, 200, 150}},
        {"bottom edge", EditorHandle::Bottom, {0, 175}, false, {100, 100, 200, 170}},
        {"left edge", EditorHandle::Left, {64, 0}, false, {70, 100, 200, 150}},
        {"right edge 50 units left of the left edge", EditorHandle::Right, {55, 124}, false, {100, 100, 110, 150}},
        // With Shift the dragged x is the pointer's and the height follows the width.
        {"shift bottom-right to width 40", EditorHandle::BottomRight, {140, 999}, true, {100, 100, 140, 120}},
        {"shift top-left to width 50", EditorHandle::TopLeft, {150, 0}, true, {150, 125, 200, 150}},
        {"shift top-left past the right edge", EditorHandle::TopLeft, {250, 0}, true, {250, 145, 260, 150}},
        {"shift bottom-left", EditorHandle::BottomLeft, {80, 0}, true, {80, 100, 200, 160}},
        {"shift top-right", EditorHandle::TopRight, {300, 0}, true, {100, 50, 300, 150}},
        {"shift on an edge changes nothing of the rule", EditorHandle::Right, {250, 0}, true, {100, 100, 245, 150}},
    };
    for (const ResizeCase& c : cases) {
        WebDocumentNode* n = node(100, 100, 100, 50);
        select(n);
        layout();
        const point press = centreOf(state, c.handle);
        // Edges move by the pointer's travel, corners with Shift to the pointer.
        drag(press, {point((press.x + c.pointer.x) / 2, press.y), c.pointer}, c.shift);
        EXPECT_EQ(n->getLayoutRect(), c.expected) << c.name;
        n->removeFromParent(nullptr);
        host.selection.Clear();
    }
}

} // namespace
} // namespace gesturetest
