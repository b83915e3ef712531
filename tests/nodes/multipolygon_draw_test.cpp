// Drawing a multi-polygon node: shadows before bodies, its own or the user's
// colours, gradients through the clip or the renderer's own fill with the
// node's fields restored afterwards, and real bitmaps of stored and loaded
// shapes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/osFolders.h"
#include "document/Diagram.h"
#include "nodes/SvgLoader.h"
#include "shape_test_support.h"
#include "tests/support/PagePixels.h"

using namespace shapetest;
using kel::video::SColor;
using Ops = std::vector<std::string>;

namespace {

// Builds a rectangle in the node's relative coordinates, where 0..1 spans the box: full height,
// from left to right across the width. The gradient colour (green) and the 1 wide black border are
// fixed, so a test can tell the polygon's own look from the node's.
SPolyData square(f32 left, f32 right, SColor fill)
{
    SPolyData p;
    p.fillColor = fill;
    p.gradientColor = SColor(255, 0, 200, 0);
    p.borderColor = SColor(255, 0, 0, 0);
    p.borderWidth = 1;
    // The corners go round the rectangle in order, and the first is not repeated at the end.
    const position2df corners[] = {{left, 0}, {right, 0}, {right, 1}, {left, 1}};
    for (const position2df& c : corners)
        p.points.pushBack(c);
    return p;
}

kel::core::dynarray<SPolyData> two(const SPolyData& a, const SPolyData& b)
{
    kel::core::dynarray<SPolyData> out;
    out.pushBack(a);
    out.pushBack(b);
    return out;
}

class MultiPolyDraw : public ShapeFixture {
protected:
    // The page given to the constructor keeps the node, so drop() only gives up the test's own
    // reference and the returned pointer stays usable as long as the page holds it.
    WebDocumentMultiPolyNode* addNode()
    {
        WebDocumentMultiPolyNode* node = new WebDocumentMultiPolyNode(page, nullptr);
        node->setPosition(10, 10);
        node->setSize(100, 50);
        node->drop();
        return node;
    }
};

TEST_F(MultiPolyDraw, ShadowsComeFirstAndFillsAreOpaque)
{
    WebDocumentMultiPolyNode* node = addNode();
    // The first fill has alpha 90, so the opaque colour expected below can only come from the
    // drawing code, not from the input.
    node->setPolygons(two(square(0, 0.5f, SColor(90, 250, 0, 0)), square(0.5f, 1, SColor(255, 0, 0, 250))));
    layout();
    drawOnly(node);
    // Two polygons make four calls: indices 0 and 1 are the shadows, 2 and 3 the bodies. This has
    // to be an ASSERT because the lines after it index into figures.
    ASSERT_EQ(figureOps(), (Ops{"drawPolygon", "drawPolygon", "drawPolygon", "drawPolygon"}));
    for (int i = 0; i < 2; ++i) {
        // A shadow takes nothing from its polygon's look: a faint black with alpha 20, moved by 5,
        // without border or gradient.
        EXPECT_EQ(figures[i].color, SColor(20, 0, 0, 0));
        EXPECT_EQ(figures[i].offsetX, 5);
        EXPECT_EQ(figures[i].width, 0);
        EXPECT_FALSE(figures[i].hasGradient);
    }
    // Alpha 90 went in and 255 comes out, while red, green and blue are unchanged.
    EXPECT_EQ(figures[2].color, SColor(255, 250, 0, 0));
    EXPECT_EQ(figures[3].color, SColor(255, 0, 0, 250));
    EXPECT_EQ(figures[3].offsetX, 0);

    // No background, no shadow; the polygons still fill with their own colours.
    node->setBackgroundMode(0);
    drawOnly(node);
    EXPECT_EQ(figureOps(), (Ops{"drawPolygon", "drawPolygon"}));
}

TEST_F(MultiPolyDraw, UserColoursPaintEveryPolygonInTheNodesLook)
{
    WebDocumentMultiPolyNode* node = addNode();
    SPolyData graded = square(0.5f, 1, SColor(255, 0, 0, 250));
    // The second polygon asks for a gradient of its own, so the hasGradient check below shows that
    // user colours override the polygon's flag too.
    graded.useGradient = true;
    node->setPolygons(two(square(0, 0.5f, SColor(255, 0, 250, 0)), graded));
    node->setUseUserColors(1, nullptr);
    node->setBackgroundMode(1);
    node->setBackgroundColor(SColor(255, 255, 0, 0));
    // Border colour and width differ from the black, 1 wide border that square() sets, so a border
    // taken from the polygon would be noticed.
    node->setBorderColor(SColor(255, 1, 2, 3));
    node->setBorderWidth(4);
    // Without shadows each recorded figure is a body, and the loop below can hold all of them to
    // the same values.
    node->setUseShadow(false);
    layout();
    struct Case {
        s32 mode;
        Ops ops;
    };
    // The user's mode decides the gradient; an image or no background still fills red.
    const Case cases[] = {{1, {"drawPolygon", "drawPolygon"}}, {0, {"drawPolygon", "drawPolygon"}}, {3, {"drawPolygon", "drawPolygon"}}};
    for (const Case& c : cases) {
        node->setBackgroundMode(c.mode);
        drawOnly(node);
        ASSERT_EQ(figureOps(), c.ops) << c.mode;
        // Both polygons must look alike although their stored fills are green and blue. For
        // drawPolygon, color is the fill and color2 the border.
        for (const RecordedCall& call : figures) {
            EXPECT_TRUE(call.filled);
            EXPECT_EQ(call.color, SColor(255, 255, 0, 0)) << c.mode;
            EXPECT_EQ(call.color2, SColor(255, 1, 2, 3));
            EXPECT_EQ(call.width, 4);
            EXPECT_FALSE(call.hasGradient);
        }
    }
}

TEST_F(MultiPolyDraw, GradientPolygonsBorrowTheNodesBackgroundForAMoment)
{
    WebDocumentMultiPolyNode* node = addNode();
    SPolyData graded = square(0, 1, SColor(255, 0, 0, 250));
    graded.useGradient = true;
    graded.verticalGradient = true;
    // A width of 3 marks the border call, which is recorded separately from the gradient when the
    // clip is used.
    graded.borderWidth = 3;
    kel::core::dynarray<SPolyData> one;
    one.pushBack(graded);
    node->setPolygons(one);
    node->setUseShadow(false);
    node->setBackgroundMode(1);
    layout();
    // Taken before drawing, to compare with the fields after the polygon's colours have passed
    // through the node.
    const SColor background = node->getBackgroundColor();
    const SColor begin = node->getGradientBeginColor();

    // With gradients off, the recording renderer does not fill polygons with gradients itself, so
    // the node has to go through the clip.
    renderer.gradients = false;
    drawOnly(node);
    // The order matters: clip to the polygon, paint the gradient rectangle through it, lift the
    // clip, and only then draw the border, which would otherwise be cut at the polygon's edge.
    ASSERT_EQ(figureOps(), (Ops{"setClipPolygon", "drawGradientRect", "resetClip", "drawPolygon"}));
    EXPECT_EQ(figures[1].color, SColor(255, 0, 200, 0)) << "from the polygon's gradient colour";
    EXPECT_EQ(figures[1].color2, SColor(255, 0, 0, 250)) << "to its fill colour";
    EXPECT_TRUE(figures[1].vertical);
    // The closing drawPolygon draws only the border; a fill here would cover the gradient just
    // painted.
    EXPECT_FALSE(figures[3].filled);
    EXPECT_EQ(figures[3].width, 3);
    // The node's own fields are back.
    EXPECT_EQ(node->getBackgroundColor(), background);
    EXPECT_EQ(node->getGradientBeginColor(), begin);
    EXPECT_EQ(node->getBackgroundMode(), 1);
    // The gradient was drawn vertically for the polygon, yet the node's own direction reads 0
    // afterwards, so the polygon's setting did not stick.
    EXPECT_EQ(node->getGradientDirection(), 0);

    // A renderer that can fill with gradients gets a single call carrying fill, gradient and
    // border, with no clip around it.
    renderer.gradients = true;
    drawOnly(node);
    ASSERT_EQ(figureOps(), (Ops{"drawPolygon"}));
    EXPECT_TRUE(figures[0].hasGradient);
    EXPECT_EQ(figures[0].gradient, SColor(255, 0, 200, 0));
    EXPECT_TRUE(figures[0].vertical);
}

TEST_F(MultiPolyDraw, APolygonWithoutAreaNeverClipsToNothing)
{
    WebDocumentMultiPolyNode* node = addNode();
    // Two points enclose no area, yet the polygon asks for a gradient, which would normally lead
    // to the clip when the renderer has no gradient fill.
    SPolyData line;
    line.useGradient = true;
    line.borderWidth = 1;
    line.points.pushBack(position2df(0, 0));
    line.points.pushBack(position2df(1, 1));
    kel::core::dynarray<SPolyData> one;
    one.pushBack(line);
    node->setPolygons(one);
    node->setUseShadow(false);
    layout();
    renderer.gradients = false;
    drawOnly(node);
    // Without a clip the gradient would cover the whole box.
    EXPECT_EQ(figureOps(), (Ops{"drawPolygon"}));
}

// --- real bitmaps ---

class MultiPolyPixels : public PagePixels {
protected:
    WebDocumentMultiPolyNode* addNode(s32 x, s32 y, s32 w, s32 h)
    {
        WebDocumentMultiPolyNode* node = new WebDocumentMultiPolyNode(page, nullptr);
        node->setPosition(x, y);
        node->setSize(w, h);
        // A shadow would tint pixels next to and beneath the polygons, and the tests compare
        // sampled colours closely.
        node->setUseShadow(false);
        node->drop();
        return node;
    }
};

TEST_F(MultiPolyPixels, PolygonsFillTheirPartOfTheBoxWithTheirColoursAndGradients)
{
    using gcfixture::Rgb;
    // The box covers x 10..210 and y 10..110, so the plain half ends and the graded half begins at
    // x = 110.
    WebDocumentMultiPolyNode* node = addNode(10, 10, 200, 100);
    SPolyData graded = square(0.5f, 1, SColor(255, 0, 0, 255));
    graded.gradientColor = SColor(255, 255, 0, 0);
    graded.useGradient = true;
    graded.verticalGradient = true;
    graded.borderWidth = 0;
    SPolyData plain = square(0, 0.5f, SColor(255, 0, 160, 0));
    plain.borderWidth = 0;
    node->setPolygons(two(plain, graded));
    wxImage image = drawPage(240, 140);
    ASSERT_TRUE(image.IsOk());
    EXPECT_TRUE(gcfixture::isNear(image, 50, 60, Rgb{0, 160, 0}, 2));
    // Both samples lie in the graded half, 4 pixels inside the top and bottom edges. That is about
    // 4% and 96% along the gradient, so the main channel is near 245 and the other near 10, which
    // the limits 220 and 35 allow for.
    const Rgb top = gcfixture::at(image, 160, 14);
    const Rgb bottom = gcfixture::at(image, 160, 106);
    EXPECT_GT(top.r, 220);
    EXPECT_LT(top.b, 35);
    EXPECT_GT(bottom.b, 220);
    EXPECT_LT(bottom.r, 35);

    // With the user's colours both halves are the node's red.
    node->setUseUserColors(1, nullptr);
    node->setBackgroundColor(SColor(255, 255, 0, 0));
    node->setBackgroundMode(1);
    image = drawPage(240, 140);
    EXPECT_TRUE(gcfixture::isNear(image, 50, 60, Rgb{255, 0, 0}, 2));
    // At y = 100 the polygon's own gradient would be almost blue, so red here shows that the
    // node's colour replaced it.
    EXPECT_TRUE(gcfixture::isNear(image, 160, 100, Rgb{255, 0, 0}, 2));
}

// Gives the bytes of a shape resource, or an empty string when its path is not found or the file
// cannot be read. Callers must check for the empty result.
std::string readShapeFile(const char* name)
{
    char path[kel::os::MAX_PATH_BUFFER];
    if (!getBundleResourcePath(path, "shapes", name))
        return {};
    // Binary mode keeps line ends as they are in the file, so the length passed to the loader
    // matches the bytes.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(MultiPolyPixels, AShippedShapeFileDrawsAsItsPolygons)
{
    using gcfixture::Rgb;
    const std::string text = readShapeFile("decision.svg");
    ASSERT_FALSE(text.empty()) << "shapes/decision.svg among the resources";
    // The loader gets a writable copy with a zero after the text; the length passed to load() does
    // not count that zero.
    char* block = new char[text.size() + 1];
    std::copy(text.begin(), text.end(), block);
    block[text.size()] = 0;
    SvgLoader loader;
    ASSERT_TRUE(loader.load(block, static_cast<kel::u32>(text.size())));

    // Inserted as the palette does: the file's size, and the file's colours.
    WebDocumentMultiPolyNode* node = addNode(10, 10, static_cast<s32>(loader.getWidth()),
                                             static_cast<s32>(loader.getHeight()));
    node->setPolygons(loader.getPolygons());
    const wxImage image = drawPage(160, 120);
    ASSERT_TRUE(image.IsOk());
    // With a single polygon the node's outline is that polygon's scaled points, not the box.
    ASSERT_EQ(node->getOutlinePolygon().size(), node->getPolygons()[0].scaledPoints.size());
    // The diamond's fill at its centre, the page in the box's corners.
    EXPECT_TRUE(gcfixture::isNear(image, 70, 50, Rgb{0xfd, 0xf0, 0xc4}, 2));
    EXPECT_TRUE(gcfixture::isWhite(image, 14, 14));
    EXPECT_TRUE(gcfixture::isWhite(image, 126, 86));
    // A line from the right meets the diamond's edge, not the box.
    position2di hit;
    // The diamond is centred at (70, 50) in a 120 x 80 box. At y = 30, halfway up to the tip, its
    // half width is 30 instead of 60, so the edge is at x = 100, while the box's edge would be at
    // 130.
    ASSERT_TRUE(node->intersectOutline(position2di(70, 30), position2di(300, 30), hit));
    EXPECT_NEAR(hit.x, 100, 1);
}

} // namespace
