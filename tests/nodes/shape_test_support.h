#pragma once
// What the shape and multi-polygon tests share: a page with the recording
// renderer, the figure calls of one drawing, and small helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/dynarray.h"
#include "core/position2d.h"
#include "nodes/WebDocumentMultiPolyNode.h"
#include "nodes/WebDocumentShapeNode.h"
#include "tests/support/PageFixture.h"

namespace shapetest {

using kel::f32;
using kel::s32;
using kel::core::position2df;
using kel::core::position2di;
using Points = kel::core::dynarray<position2df>;

inline bool near(const position2df& a, const position2df& b, f32 tolerance = 0.01f)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

inline std::vector<position2df> outlineOf(WebDocumentNode* node)
{
    Points points;
    node->getOutline(points);
    std::vector<position2df> out;
    for (kel::u32 i = 0; i < points.size(); ++i)
        out.push_back(points[i]);
    return out;
}

// A page with the recording renderer, and the figure calls of one drawing of a
// node's body: polygons, ellipses, gradient rectangles, rectangles and the
// polygon clips around them, in order.
class ShapeFixture : public PageFixture {
protected:
    // A shape of that preset tag on the page at (x, y); the page holds it.
    WebDocumentShapeNode* addShape(ElementTypeId tag, s32 x, s32 y)
    {
        WebDocumentShapeNode* shape = new WebDocumentShapeNode(page, nullptr, tag);
        shape->setPosition(x, y);
        shape->drop();
        return shape;
    }
    void layout() { layoutPage(); }
    // Draws the node's background and border alone and keeps its figure calls.
    void drawOnly(WebDocumentNode* node)
    {
        renderer.calls.clear();
        node->drawBackgroundAndBorder(&renderer);
        keepFigures();
    }
    // The figure calls among those recorded so far.
    void keepFigures()
    {
        figures.clear();
        for (const RecordedCall& c : renderer.calls)
            if (c.op == "drawPolygon" || c.op == "drawEllipse" || c.op == "setClipPolygon" || c.op == "resetClip" ||
                c.op == "drawGradientRect" || c.op == "drawRectangle")
                figures.push_back(c);
    }
    std::vector<std::string> figureOps() const
    {
        std::vector<std::string> ops;
        for (const RecordedCall& c : figures)
            ops.push_back(c.op);
        return ops;
    }

    std::vector<RecordedCall> figures;
};

} // namespace shapetest
