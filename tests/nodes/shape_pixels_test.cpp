// Shapes drawn by the graphics-context renderer into real bitmaps: each figure
// fills its inside and leaves its box's corners alone, the shadow darkens the
// page beside it, gradients run from GradientBegin to the background colour,
// and an image background shows inside the figure.
#include <gtest/gtest.h>

#include "document/Diagram.h"
#include "nodes/WebDocumentShapeNode.h"
#include "render/WebImageWxWidgets.h"
#include "tests/support/PagePixels.h"

using namespace gcfixture;
using kel::s32;
using kel::video::SColor;

namespace {

class ShapePixels : public PagePixels {
protected:
    WebDocumentShapeNode* add(const char (&tag)[5], s32 x, s32 y)
    {
        WebDocumentShapeNode* shape = new WebDocumentShapeNode(page, nullptr, makeElementTypeId(tag));
        shape->setPosition(x, y);
        shape->drop();
        return shape;
    }
};

TEST_F(ShapePixels, EachFigureFillsItsInsideAndNotItsBoxCorners)
{
    struct Case {
        const char* name;
        char tag[5];
        bool cornerFilled; // whether a point 3 units inside the box's top-left corner is inside the figure
    };
    const Case cases[] = {
        {"rectangle", "sha3", true}, {"round rectangle", "shap", false}, {"ellipse", "sha1", false},
        {"pentagon", "sha6", false}, {"star", "sha9", false},
    };
    const Rgb fill{255, 229, 184};
    for (const Case& c : cases) {
        page->drop();
        page = new Diagram(nullptr, nullptr);
        WebDocumentShapeNode* shape = new WebDocumentShapeNode(page, nullptr, makeElementTypeId(c.tag));
        shape->setPosition(20, 20);
        shape->setUseShadow(false);
        shape->drop();
        const wxImage image = drawPage(200, 200);
        ASSERT_TRUE(image.IsOk());
        const s32 cx = 20 + shape->getSize().width / 2, cy = 20 + shape->getSize().height / 2;
        EXPECT_TRUE(isNear(image, cx, cy, fill, 2)) << c.name;
        EXPECT_EQ(!isWhite(image, 23, 23), c.cornerFilled) << c.name;
        // The border (grey 133) runs along the top edge of the box-wide figures.
        if (c.cornerFilled) {
            EXPECT_TRUE(isNear(image, cx, 20, Rgb{133, 133, 133}, 40)) << c.name;
        }
    }
}

TEST_F(ShapePixels, ShadowDarkensThePageBesideTheFigure)
{
    WebDocumentShapeNode* box = add("sha3", 10, 10); // 120 x 50
    const wxImage image = drawPage(200, 100);
    ASSERT_TRUE(image.IsOk());
    // Just beyond the right and lower edges, inside the shadow's offset.
    const Rgb right = at(image, 10 + 120 + 3, 40);
    const Rgb below = at(image, 60, 10 + 50 + 3);
    EXPECT_LT(right.r, 250);
    EXPECT_GT(right.r, 200) << "a soft shadow, not black";
    EXPECT_LT(below.g, 250);
    // Beyond the offset the page is untouched.
    EXPECT_TRUE(isWhite(image, 10 + 120 + 8, 40));
    // The shadow does not show through the opaque fill.
    EXPECT_TRUE(isNear(image, 70, 35, Rgb{255, 229, 184}, 2));
    (void)box;
}

TEST_F(ShapePixels, VerticalGradientRunsFromBeginToBackground)
{
    struct Case {
        const char* name;
        char tag[5];
    };
    const Case cases[] = {{"rectangle", "sha3"}, {"ellipse", "sha1"}, {"heptagon", "sha5"}};
    for (const Case& c : cases) {
        page->drop();
        page = new Diagram(nullptr, nullptr);
        WebDocumentShapeNode* shape = new WebDocumentShapeNode(page, nullptr, makeElementTypeId(c.tag));
        shape->setPosition(10, 10);
        shape->setSize(100, 100);
        shape->setBorderWidth(0);
        shape->setUseShadow(false);
        shape->setBackgroundMode(2);
        shape->setGradientDirection(0);
        shape->setGradientBeginColor(SColor(255, 255, 0, 0));
        shape->setBackgroundColor(SColor(255, 0, 0, 255));
        shape->drop();
        const wxImage image = drawPage(140, 140);
        ASSERT_TRUE(image.IsOk());
        const Rgb top = at(image, 60, 20);
        const Rgb bottom = at(image, 60, 100);
        EXPECT_GT(top.r, 200) << c.name;
        EXPECT_LT(top.b, 55) << c.name;
        EXPECT_GT(bottom.b, 200) << c.name;
        EXPECT_LT(bottom.r, 55) << c.name;
        const Rgb middle = at(image, 60, 60);
        EXPECT_NEAR(middle.r, 128, 30) << c.name;
    }
}

TEST_F(ShapePixels, ImageBackgroundShowsInsideTheFigure)
{
    WebDocumentShapeNode* ellipse = add("sha1", 10, 10); // 130 x 130
    ellipse->setUseShadow(false);
    ellipse->setBorderWidth(0);
    ellipse->setBackgroundMode(3);
    wxImage green(130, 130);
    green.SetRGB(wxRect(0, 0, 130, 130), 0, 160, 0);
    WebImage* image = new WebImageWxWidgets(green, L"green", false, false);
    ellipse->setBackgroundImage(image);
    image->drop();
    const wxImage drawn = drawPage(160, 160);
    ASSERT_TRUE(drawn.IsOk());
    EXPECT_TRUE(isNear(drawn, 75, 75, Rgb{0, 160, 0}, 2)) << "the image, not a gradient";
    EXPECT_TRUE(isNear(drawn, 75, 20, Rgb{0, 160, 0}, 2));
    // Outside the ellipse but inside its box the page shows.
    EXPECT_TRUE(isWhite(drawn, 14, 14));
    EXPECT_TRUE(isWhite(drawn, 136, 136));
}

} // namespace
