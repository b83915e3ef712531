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
    // Half transparent on purpose, to show that the fill does not take over the alpha.
    box->setBackgroundColor(SColor(128, 200, 10, 10));
    box->setBorderWidth(3);
    layout();
    drawOnly(box);
    // The order matters: the shadow comes first so that the body covers it.
    ASSERT_EQ(figureOps(), (Ops{"drawPolygon", "drawPolygon"}));
    const RecordedCall& shadow = figures[0];
    EXPECT_TRUE(shadow.filled);
    EXPECT_EQ(shadow.color, SColor(20, 0, 0, 0));
    EXPECT_EQ(shadow.width, 0);
    // The shadow's move is given to the renderer as an offset, apart from the points.
    EXPECT_EQ(shadow.offsetX, 5);
    EXPECT_EQ(shadow.offsetY, 5);
    const RecordedCall& body = figures[1];
    EXPECT_EQ(body.color, SColor(255, 200, 10, 10)) << "alpha 128 is drawn opaque";
    EXPECT_EQ(body.width, 3);
    // Fill and border go out in one call, with the border's colour as the second colour.
    EXPECT_EQ(body.color2, box->getBorderColor());
    EXPECT_EQ(body.offsetX, 0);
    EXPECT_FALSE(body.hasGradient);
    ASSERT_EQ(body.points.size(), 5u);
    // The third corner is the bottom right: 10 + 120 and 20 + 50.
    EXPECT_EQ(body.points[2], position2df(130, 70));

    // The ellipse is drawn as an ellipse, its shadow moved by the offset.
    WebDocumentShapeNode* ellipse = addShape(makeElementTypeId("sha1"), 200, 20);
    layout();
    drawOnly(ellipse);
    ASSERT_EQ(figureOps(), (Ops{"drawEllipse", "drawEllipse"}));
    // The ellipse goes out as a rectangle, so here the shadow's offset is in the coordinates: 200
    // + 5 and 20 + 5, with the same 130 x 130 size.
    EXPECT_EQ(figures[0].rect, kel::core::recti(205, 25, 335, 155));
    EXPECT_EQ(figures[1].rect, kel::core::recti(200, 20, 330, 150));
    EXPECT_EQ(figures[1].color, SColor(255, 255, 229, 184));
}

TEST_F(ShapeDrawCalls, ShadowNeedsAShadowABackgroundAndTransparency)
{
    struct Case {
        bool useShadow;
        s32 mode;
        bool transparency;
        bool shadow;
    };
    // The first row has all three conditions, and each of the next three takes one away. Mode 0 is
    // no background; the gradient of mode 2 throws a shadow as a plain colour does.
    const Case cases[] = {
        {true, 1, true, true}, {false, 1, true, false}, {true, 0, true, false},
        {true, 1, false, false}, {true, 2, true, true},
    };
    WebDocumentShapeNode* star = addShape(makeElementTypeId("sha9"), 0, 0);
    // One layout is enough, as the cases change how the star is drawn and not its outline.
    layout();
    for (const Case& c : cases) {
        star->setUseShadow(c.useShadow);
        star->setBackgroundMode(c.mode);
        renderer.transparency = c.transparency;
        drawOnly(star);
        ASSERT_FALSE(figures.empty());
        // The first call is the body when there is no shadow, so the shadow is recognised by its
        // colour together with its offset.
        const bool drewShadow = figures[0].color == SColor(20, 0, 0, 0) && figures[0].offsetX == 5;
        EXPECT_EQ(drewShadow, c.shadow) << c.useShadow << " " << c.mode << " " << c.transparency;
    }
}

TEST_F(ShapeDrawCalls, GradientGoesThroughTheClipOrTheRenderersOwnFill)
{
    WebDocumentShapeNode* hexagon = addShape(makeElementTypeId("sha7"), 0, 0);
    hexagon->setBackgroundMode(2);
    hexagon->setGradientDirection(0);
    // Both gradient colours have a low alpha, so that the opaque colours expected further down can
    // only come from the drawing.
    hexagon->setBackgroundColor(SColor(100, 0, 0, 200));
    hexagon->setGradientBeginColor(SColor(50, 200, 0, 0));
    // Without a shadow the lists of calls below hold the body alone.
    hexagon->setUseShadow(false);
    layout();

    // Without a gradient fill of its own, the renderer clips to the outline and
    // the node's gradient rectangle shows through, then the outline is drawn.
    renderer.gradients = false;
    drawOnly(hexagon);
    // The clip is lifted before the outline is drawn, so that the border is not cut off by it.
    ASSERT_EQ(figureOps(), (Ops{"setClipPolygon", "drawGradientRect", "resetClip", "drawPolygon"}));
    // Six corners and the closing point.
    EXPECT_EQ(figures[0].points.size(), 7u);
    EXPECT_EQ(figures[1].rect, hexagon->getLayoutRect());
    // Direction 0 runs vertically; direction 1 is checked below as the other way.
    EXPECT_TRUE(figures[1].vertical);
    EXPECT_FALSE(figures[3].filled);
    EXPECT_EQ(figures[3].width, 1);

    // No border, no outline.
    hexagon->setBorderWidth(0);
    drawOnly(hexagon);
    EXPECT_EQ(figureOps(), (Ops{"setClipPolygon", "drawGradientRect", "resetClip"}));

    // With its own gradient fill: one polygon from GradientBegin to the background colour, opaque.
    renderer.gradients = true;
    hexagon->setBorderWidth(2);
    drawOnly(hexagon);
    // This path needs no clip and no separate outline: the border's width of 2 travels with the
    // fill.
    ASSERT_EQ(figureOps(), (Ops{"drawPolygon"}));
    const RecordedCall& fill = figures[0];
    EXPECT_TRUE(fill.filled);
    // The main colour is the background's and the gradient colour is the begin colour. Their
    // alphas of 100 and 50 both become 255.
    EXPECT_EQ(fill.color, SColor(255, 0, 0, 200));
    ASSERT_TRUE(fill.hasGradient);
    EXPECT_EQ(fill.gradient, SColor(255, 200, 0, 0));
    EXPECT_TRUE(fill.vertical);
    EXPECT_EQ(fill.width, 2);
    hexagon->setGradientDirection(1);
    drawOnly(hexagon);
    EXPECT_FALSE(figures[0].vertical);

    // Mode 0 on that path: an unfilled outline only.
    hexagon->setBackgroundMode(0);
    drawOnly(hexagon);
    ASSERT_EQ(figureOps(), (Ops{"drawPolygon"}));
    // With no background the same call is made unfilled, so the border stays.
    EXPECT_FALSE(figures[0].filled);
}

TEST_F(ShapeDrawCalls, AnImageBackgroundAlwaysTakesTheClip)
{
    WebDocumentShapeNode* ellipse = addShape(makeElementTypeId("sha1"), 0, 0);
    // Mode 3 is the image background.
    ellipse->setBackgroundMode(3);
    ellipse->setUseShadow(false);
    layout();
    // Even where the renderer fills gradients itself, the image is not replaced by one.
    renderer.gradients = true;
    drawOnly(ellipse);
    const Ops ops = figureOps();
    // Guards the access to the second and the second to last call.
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(ops.front(), "setClipPolygon");
    EXPECT_EQ(ops[1], "drawRectangle") << "the image background's base colour";
    EXPECT_EQ(ops[ops.size() - 2], "resetClip");
    // With a plain colour an ellipse goes out as drawEllipse, but on the clip path its border
    // follows the generated outline.
    EXPECT_EQ(ops.back(), "drawPolygon") << "the ellipse's border as its outline";
    for (const RecordedCall& c : figures)
        EXPECT_FALSE(c.hasGradient);

    // Whatever the renderer says of its clipping: a gradient cannot show an image.
    renderer.clipping = false;
    drawOnly(ellipse);
    EXPECT_EQ(figureOps().front(), "setClipPolygon");
    for (const RecordedCall& c : figures)
        EXPECT_FALSE(c.hasGradient);
}

TEST_F(ShapeDrawCalls, UnknownTypeDrawsOnlyItsText)
{
    WebDocumentShapeNode* shape = addShape(ETI_SHAPE, 0, 0);
    shape->setShapeType(7);
    shape->insertText(kel::core::stringw(L"note"), 0, nullptr);
    renderer.setTextMetrics(7, 12);
    layout();
    // Drops what the layout recorded, so that only the drawing is looked at.
    renderer.calls.clear();
    shape->draw(&renderer);
    // draw is called directly here, so the figure calls have to be picked out of the recording
    // afterwards.
    keepFigures();
    for (const RecordedCall& c : figures)
        EXPECT_TRUE(c.op == "resetClip") << c.op << ": only the text's own clip is expected";
    // The text stays visible even though the figure has no outline.
    EXPECT_EQ(renderer.only("drawText").size(), 1u);
}

TEST_F(ShapeDrawCalls, NothingIsDrawnOutsideTheView)
{
    // Far beyond the view, so the draw must end before any figure call.
    WebDocumentShapeNode* shape = addShape(ETI_SHAPE, 50000, 50000);
    layout();
    drawOnly(shape);
    EXPECT_TRUE(figures.empty());
}

TEST_F(ShapeDrawCalls, TypedTextSitsInTheMiddleOfTheFigure)
{
    WebDocumentShapeNode* shape = addShape(makeElementTypeId("sha3"), 10, 20); // 120 x 50
    // Fixed metrics of 7 by 12 for a character make the positions countable: four letters are 28
    // wide.
    renderer.setTextMetrics(7, 12);
    ASSERT_TRUE(shape->insertTextAtCaret(kel::core::stringw(L"note")));
    layout();
    ASSERT_EQ(shape->getBlocks().size(), 1u);
    const auto& block = shape->getBlocks()[0];
    // Block positions are relative to the node: (120 - 28) / 2 = 46 across and (50 - 12) / 2 = 19
    // down.
    EXPECT_EQ(block.position.x, (120 - 4 * 7) / 2);
    EXPECT_EQ(block.position.y, (50 - 12) / 2);
    renderer.calls.clear();
    shape->draw(&renderer);
    const auto texts = renderer.only("drawText");
    ASSERT_EQ(texts.size(), 1u);
    // Drawing adds the node's position to the block's, which gives 56 and 39 on the page.
    EXPECT_EQ(texts[0].from, position2di(10 + 46, 20 + 19));
}

} // namespace
