#pragma once
// What the shape and multi-polygon tests share: a page with the recording
// renderer, a renderer that also keeps the polygon, ellipse and clip arguments
// and whose capabilities the test chooses, and small helpers.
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

// One polygon or ellipse call with every argument that decides its look.
struct FigureCall {
    std::string op; // "polygon", "ellipse", "clip", "reset", "gradientRect", "rectangle"
    std::vector<position2df> points;
    kel::core::recti rect;
    bool filled = false;
    kel::video::SColor fill{0u};
    s32 borderWidth = 0;
    kel::video::SColor border{0u};
    s32 offsetX = 0, offsetY = 0;
    bool hasGradient = false;
    kel::video::SColor gradient{0u};
    bool vertical = false;
};

class FigureRenderer : public RecordingRenderer {
public:
    bool transparency = true;
    bool clipping = true;
    bool gradients = false;
    std::vector<FigureCall> figures;

    bool supportsTransparency() const override { return transparency; }
    bool supportsClipping() const override { return clipping; }
    bool supportsGradientFill() const override { return gradients; }

    void drawPolygon(const Points& points, bool filled, kel::video::SColor fill, s32 borderWidth,
                     kel::video::SColor border, bool dotted, bool dashed, s32 offsetX, s32 offsetY,
                     const kel::video::SColor* gradient, bool vertical, WebImage* target) override
    {
        RecordingRenderer::drawPolygon(points, filled, fill, borderWidth, border, dotted, dashed, offsetX, offsetY,
                                       gradient, vertical, target);
        FigureCall& c = add("polygon");
        for (kel::u32 i = 0; i < points.size(); ++i)
            c.points.push_back(points[i]);
        c.filled = filled;
        c.fill = fill;
        c.borderWidth = borderWidth;
        c.border = border;
        c.offsetX = offsetX;
        c.offsetY = offsetY;
        c.hasGradient = gradient != nullptr;
        if (gradient)
            c.gradient = *gradient;
        c.vertical = vertical;
    }
    void drawEllipse(const kel::core::recti& r, bool filled, kel::video::SColor fill, s32 borderWidth,
                     kel::video::SColor border, bool dotted, bool dashed, const kel::video::SColor* gradient,
                     bool vertical) override
    {
        RecordingRenderer::drawEllipse(r, filled, fill, borderWidth, border, dotted, dashed, gradient, vertical);
        FigureCall& c = add("ellipse");
        c.rect = r;
        c.filled = filled;
        c.fill = fill;
        c.borderWidth = borderWidth;
        c.border = border;
        c.hasGradient = gradient != nullptr;
        if (gradient)
            c.gradient = *gradient;
        c.vertical = vertical;
    }
    void setClipPolygon(const Points& points) override
    {
        RecordingRenderer::setClipPolygon(points);
        FigureCall& c = add("clip");
        for (kel::u32 i = 0; i < points.size(); ++i)
            c.points.push_back(points[i]);
    }
    void resetClip() override
    {
        RecordingRenderer::resetClip();
        add("reset");
    }
    void drawGradientRect(const kel::core::recti& r, kel::video::SColor first, kel::video::SColor second,
                          bool vertical) override
    {
        RecordingRenderer::drawGradientRect(r, first, second, vertical);
        FigureCall& c = add("gradientRect");
        c.rect = r;
        c.gradient = first;
        c.fill = second;
        c.vertical = vertical;
    }
    void drawRectangle(const kel::core::recti& r, kel::video::SColor fill, s32 borderWidth, kel::video::SColor border,
                       bool dotted, bool dashed, bool smooth, WebImage* target) override
    {
        RecordingRenderer::drawRectangle(r, fill, borderWidth, border, dotted, dashed, smooth, target);
        FigureCall& c = add("rectangle");
        c.rect = r;
        c.fill = fill;
    }

    std::vector<std::string> figureOps() const
    {
        std::vector<std::string> ops;
        for (const FigureCall& c : figures)
            ops.push_back(c.op);
        return ops;
    }

private:
    FigureCall& add(const char* op)
    {
        figures.emplace_back();
        figures.back().op = op;
        return figures.back();
    }
};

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

// A page with the figure renderer as the current renderer.
class ShapeFixture : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        setCurrentRenderer(&figures);
    }
    void TearDown() override
    {
        setCurrentRenderer(&renderer);
        PageFixture::TearDown();
    }

    // A shape of that preset tag on the page at (x, y); the page holds it.
    WebDocumentShapeNode* addShape(ElementTypeId tag, s32 x, s32 y)
    {
        WebDocumentShapeNode* shape = new WebDocumentShapeNode(page, nullptr, tag);
        shape->setPosition(x, y);
        shape->drop();
        return shape;
    }
    void layout() { page->layoutPage(&figures); }
    void drawOnly(WebDocumentNode* node)
    {
        figures.figures.clear();
        node->drawBackgroundAndBorder(&figures);
    }

    FigureRenderer figures;
};

} // namespace shapetest
