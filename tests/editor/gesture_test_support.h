#pragma once
// A page of plain nodes with the fake host installed and a canvas state, for
// the window-free selection, handle and gesture tests. Plain nodes stand in
// for shapes: their outline is their layout rectangle. Nothing opens a window.
#include <ostream>
#include <tuple>
#include <vector>

#include "document/WebDocumentNode.h"
#include "editor/CanvasHandles.h"
#include "editor/CanvasState.h"
#include "editor/SelectTool.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebLinePoint.h"
#include "document/WebElementFactory.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/PageFixture.h"
#include "tests/support/UndoContract.h"

namespace gesturetest {

using point = kel::core::position2d<kel::s32>;
using area = kel::core::rect<kel::s32>;

// Where a node is stored and drawn: what a user sees change.
struct Placement {
    const WebHierarchicalElement* parent;
    int x, y, width, height;
    bool operator==(const Placement& o) const
    {
        return std::tie(parent, x, y, width, height) == std::tie(o.parent, o.x, o.y, o.width, o.height);
    }
    friend std::ostream& operator<<(std::ostream& os, const Placement& p)
    {
        return os << "{parent " << p.parent << " at (" << p.x << ", " << p.y << ") " << p.width << " x "
                  << p.height << "}";
    }
};

inline Placement placement(const WebDocumentNode* n)
{
    return {n->getParent(), n->getPosition().x, n->getPosition().y, n->getSize().width, n->getSize().height};
}

class GestureFixture : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        registerNodeTypes();
        host.currentPage = page;
        // The markers' pictures, as the canvas loads them.
        state.handle(EditorHandle::Move).bitmapSize = {16, 16};
        state.handle(EditorHandle::AddTopic).bitmapSize = {16, 16};
        state.handle(EditorHandle::Expand).bitmapSize = {12, 12};
        state.handle(EditorHandle::Collapse).bitmapSize = {12, 12};
    }
    void TearDown() override
    {
        host.selection.Clear();
        PageFixture::TearDown();
    }

    // A plain node at (x, y) of w x h on parent (the page by default); the
    // parent holds it.
    WebDocumentNode* node(int x, int y, int w, int h, WebHierarchicalElement* parent = nullptr)
    {
        WebDocumentNode* n = new WebDocumentNode(parent ? parent : page, nullptr);
        n->setPosition(x, y);
        n->setSize(w, h);
        n->drop();
        return n;
    }
    WebDocumentNode* container(int x, int y, int w, int h)
    {
        WebDocumentNode* n = node(x, y, w, h);
        n->setAcceptsDraggedLayoutChildren(true);
        return n;
    }
    WebDocumentLineNode* line(point from, WebDocumentNode* fromNode, point to, WebDocumentNode* toNode)
    {
        auto* l = new WebDocumentLineNode(page, nullptr, ETI_LINE);
        l->setFrom(from.x, from.y, fromNode, nullptr);
        l->setTo(to.x, to.y, toNode, nullptr);
        l->drop();
        return l;
    }
    static void addWaypoint(WebDocumentLineNode* l, point p)
    {
        auto* w = new WebLinePoint(nullptr, nullptr);
        w->setPos(p, nullptr);
        l->insertWaypoint(w, l->countWaypoints(), nullptr);
        w->drop();
    }
    static std::vector<point> waypointsOf(WebDocumentLineNode* l)
    {
        std::vector<point> out;
        for (kel::s32 i = 0; i < l->countWaypoints(); ++i)
            out.push_back(l->getWaypointChild(i)->getPos());
        return out;
    }

    void select(WebDocumentNode* primary, std::vector<WebDocumentNode*> more = {})
    {
        host.selection.SetSelectedElement(primary, true);
        for (WebDocumentNode* n : more)
            host.selection.AddSelectedNode(n);
    }
    // Lays the page out and places the handles, as the canvas does after a layout.
    void layout(kel::f32 zoom = 1.f)
    {
        layoutPage();
        CanvasHandles::place(state, page, host.selection.GetSelectedNodeOnPage(page, false, true),
                             host.selection.GetSelectedNodes(), zoom);
    }

    // One Select-tool gesture: press at from, move with the button held
    // through each point, release.
    void drag(point from, std::vector<point> path, bool shift = false, bool control = false)
    {
        layout();
        SelectTool gesture(context());
        gesture.press(SPointer{from, shift, control});
        point last = from;
        for (const point& p : path) {
            gesture.move(SPointer{p, shift, control});
            last = p;
        }
        gesture.release(SPointer{last, shift, control});
        layoutPage();
    }

    // What the tools of a canvas on page (this fixture's by default) work on.
    SCanvasToolContext context() { return contextOn(page); }
    SCanvasToolContext contextOn(Diagram* on) { return SCanvasToolContext{state, on, host, site}; }

    FakeEditorHost host;
    CanvasState state;
    FakeToolSite site;
};

} // namespace gesturetest
