// Which renderer calls a shape's body makes, by background mode and renderer
// capability: shadow, opaque colour fill, clipped or native gradient, image.
#include <gtest/gtest.h>

#include "shape_test_support.h"

using namespace shapetest;
using kel::video::SColor;

namespace {

class ShapeDrawCalls : public ShapeFixture {};

using Ops = std::vector<std::string>;

TEST_F(ShapeDrawCalls, ColourFillIsOpaqueAfterATranslucentShadow)
{
    WebDocumentShapeNode* box = addShape(makeElementTypeId("sha3"), 10, 20);
    box->setBackgroundColor(SColor(128, 200, 10, 10));
    box->setBorderWidth(3);
    layout();
    drawOnly(box);
    ASSERT_EQ(figures.figureOps(), (Ops{"polygon", "polygon"}));
    const FigureCall& shadow = figures.figures[0];
    EXPECT_TRUE(shadow.filled);
    EXPECT_EQ(shadow.fill, SColor(20, 0, 0, 0));
    EXPECT_EQ(shadow.borderWidth, 0);
    EXPECT_EQ(shadow.offsetX, 5);
    EXPECT_EQ(shadow.offsetY, 5);
    const FigureCall& body = figures.figures[1];
    EXPECT_EQ(body.fill, SColor(255, 200, 10, 10)) << "alpha 128 is drawn opaque";
    EXPECT_EQ(body.borderWidth, 3);
    EXPECT_EQ(body.border, box->getBorderColor());
    EXPECT_EQ(body.offsetX, 0);
    EXPECT_FALSE(body.hasGradient);
    ASSERT_EQ(body.points.size(), 5u);
    EXPECT_EQ(body.points[2], position2df(130, 70));

    // The ellipse is drawn as an ellipse, its shadow moved by the offset.
    WebDocumentShapeNode* ellipse = addShape(makeElementTypeId("sha1"), 200, 20);
    layout();
    drawOnly(ellipse);
    ASSERT_EQ(figures.figureOps(), (Ops{"ellipse", "ellipse"}));
    EXPECT_EQ(figures.figures[0].rect, kel::core::recti(205, 25, 335, 155));
    EXPECT_EQ(figures.figures[1].rect, kel::core::recti(200, 20, 330, 150));
    EXPECT_EQ(figures.figures[1].fill, SColor(255, 255, 229, 184));
}

TEST_F(ShapeDrawCalls, ShadowNeedsAShadowABackgroundAndTransparency)
{
    struct Case {
        bool useShadow;
        s32 mode;
        bool transparency;
        bool shadow;
    };
    const Case cases[] = {
        {true, 1, true, true}, {false, 1, true, false}, {true, 0, true, false},
        {true, 1, false, false}, {true, 2, true, true},
    };
    WebDocumentShapeNode* star = addShape(makeElementTypeId("sha9"), 0, 0);
    layout();
    for (const Case& c : cases) {
        star->setUseShadow(c.useShadow);
        star->setBackgroundMode(c.mode);
        figures.transparency = c.transparency;
        drawOnly(star);
        ASSERT_FALSE(figures.figures.empty());
        const bool drewShadow = figures.figures[0].fill == SColor(20, 0, 0, 0) && figures.figures[0].offsetX == 5;
        EXPECT_EQ(drewShadow, c.shadow) << c.useShadow << " " << c.mode << " " << c.transparency;
    }
}

TEST_F(ShapeDrawCalls, GradientGoesThroughTheClipOrTheRenderersOwnFill)
{
    WebDocumentShapeNode* hexagon = addShape(makeElementTypeId("sha7"), 0, 0);
    hexagon->setBackgroundMode(2);
    hexagon->setGradientDirection(0);
    hexagon->setBackgroundColor(SColor(100, 0, 0, 200));
    hexagon->setGradientBeginColor(SColor(50, 200, 0, 0));
    hexagon->setUseShadow(false);
    layout();

    // Without a gradient fill of its own, the renderer clips to the outline and
    // the node's gradient rectangle shows through, then the outline is drawn.
    figures.gradients = false;
    drawOnly(hexagon);
    ASSERT_EQ(figures.figureOps(), (Ops{"clip", "gradientRect", "reset", "polygon"}));
    EXPECT_EQ(figures.figures[0].points.size(), 7u);
    EXPECT_EQ(figures.figures[1].rect, hexagon->getLayoutRect());
    EXPECT_TRUE(figures.figures[1].vertical);
    EXPECT_FALSE(figures.figures[3].filled);
    EXPECT_EQ(figures.figures[3].borderWidth, 1);

    // No border, no outline.
    hexagon->setBorderWidth(0);
    drawOnly(hexagon);
    EXPECT_EQ(figures.figureOps(), (Ops{"clip", "gradientRect", "reset"}));

    // With its own gradient fill: one polygon from GradientBegin to the background colour, opaque.
    figures.gradients = true;
    hexagon->setBorderWidth(2);
    drawOnly(hexagon);
    ASSERT_EQ(figures.figureOps(), (Ops{"polygon"}));
    const FigureCall& fill = figures.figures[0];
    EXPECT_TRUE(fill.filled);
    EXPECT_EQ(fill.fill, SColor(255, 0, 0, 200));
    ASSERT_TRUE(fill.hasGradient);
    EXPECT_EQ(fill.gradient, SColor(255, 200, 0, 0));
    EXPECT_TRUE(fill.vertical);
    EXPECT_EQ(fill.borderWidth, 2);
    hexagon->setGradientDirection(1);
    drawOnly(hexagon);
    EXPECT_FALSE(figures.figures[0].vertical);

    // Mode 0 on that path: an unfilled outline only.
    hexagon->setBackgroundMode(0);
    drawOnly(hexagon);
    ASSERT_EQ(figures.figureOps(), (Ops{"polygon"}));
    EXPECT_FALSE(figures.figures[0].filled);
}

TEST_F(ShapeDrawCalls, AnImageBackgroundAlwaysTakesTheClip)
{
    WebDocumentShapeNode* ellipse = addShape(makeElementTypeId("sha1"), 0, 0);
    ellipse->setBackgroundMode(3);
    ellipse->setUseShadow(false);
    layout();
    // Even where the renderer fills gradients itself, the image is not replaced by one.
    figures.gradients = true;
    drawOnly(ellipse);
    const Ops ops = figures.figureOps();
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(ops.front(), "clip");
    EXPECT_EQ(ops[1], "rectangle") << "the image background's base colour";
    EXPECT_EQ(ops[ops.size() - 2], "reset");
    EXPECT_EQ(ops.back(), "polygon") << "the ellipse's border as its outline";
    for (const FigureCall& c : figures.figures)
        EXPECT_FALSE(c.hasGradient);

    // Whatever the renderer says of its clipping: a gradient cannot show an image.
    figures.clipping = false;
    drawOnly(ellipse);
    EXPECT_EQ(figures.figureOps().front(), "clip");
    for (const FigureCall& c : figures.figures)
        EXPECT_FALSE(c.hasGradient);
}

TEST_F(ShapeDrawCalls, UnknownTypeDrawsOnlyItsText)
{
    WebDocumentShapeNode* shape = addShape(ETI_SHAPE, 0, 0);
    shape->setShapeType(7);
    shape->insertText(kel::core::stringw(L"note"), 0, nullptr);
    renderer.setTextMetrics(7, 12);
    figures.setTextMetrics(7, 12);
    layout();
    figures.calls.clear();
    figures.figures.clear();
    shape->draw(&figures);
    for (const FigureCall& c : figures.figures)
        EXPECT_TRUE(c.op == "reset") << c.op << ": only the text's own clip is expected";
    EXPECT_EQ(figures.only("drawText").size(), 1u);
}

TEST_F(ShapeDrawCalls, NothingIsDrawnOutsideTheView)
{
    WebDocumentShapeNode* shape = addShape(ETI_SHAPE, 50000, 50000);
    layout();
    drawOnly(shape);
    EXPECT_TRUE(figures.figures.empty());
}

} // namespace
