#pragma once
// Small pages of plain nodes and connector lines for the line tests. Plain
// nodes stand in for shapes: their outline is their layout rectangle.
#include <ostream>
#include <vector>

#include "document/WebDocumentNode.h"
#include "document/WebElementFactory.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebLinePoint.h"
#include "tests/support/PageFixture.h"

namespace kel {
namespace core {
inline void PrintTo(const position2d<s32>& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const position2d<f32>& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
} // namespace core
} // namespace kel

namespace linetest {

using kel::core::position2di;

// A plain node at (x, y) of w x h on parent; the parent holds it.
inline WebDocumentNode* node(WebHierarchicalElement* parent, int x, int y, int w, int h)
{
    WebDocumentNode* n = new WebDocumentNode(parent, nullptr);
    n->setPosition(x, y);
    n->setSize(w, h);
    n->drop();
    return n;
}

// A line of that creation tag on parent, between two free points; the parent holds it.
inline WebDocumentLineNode* line(WebHierarchicalElement* parent, position2di from, position2di to,
                                 ElementTypeId tag = ETI_LINE)
{
    WebDocumentLineNode* l = new WebDocumentLineNode(parent, nullptr, tag);
    l->setFrom(from.x, from.y, nullptr, nullptr);
    l->setTo(to.x, to.y, nullptr, nullptr);
    l->drop();
    return l;
}

// Appends waypoints in order.
inline void waypoints(WebDocumentLineNode* l, std::vector<position2di> points)
{
    for (const position2di& p : points) {
        WebLinePoint* w = new WebLinePoint(nullptr, nullptr);
        w->setPos(p, nullptr);
        l->insertWaypoint(w, l->countWaypoints(), nullptr);
        w->drop();
    }
}

// The stored waypoints' positions, in order.
inline std::vector<position2di> waypointPositions(WebDocumentLineNode* l)
{
    std::vector<position2di> out;
    for (kel::s32 i = 0; i < l->countWaypoints(); ++i)
        out.push_back(l->getWaypointChild(i)->getPos());
    return out;
}

// The routed corners, in order.
inline std::vector<position2di> corners(const WebDocumentLineNode* l)
{
    std::vector<position2di> out;
    for (kel::u32 i = 0; i < l->getLayoutedWaypoints().size(); ++i)
        out.push_back(l->getLayoutedWaypoints()[i].pos);
    return out;
}

class LinePage : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        registerNodeTypes();
    }
};

} // namespace linetest
