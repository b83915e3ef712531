// Mind maps drawn by the graphics-context renderer into real bitmaps: the
// connector's ink runs between the root's outline and the topic's edge, the
// stub and the sub-topics' curves take the branch's line colour, and a
// collapsed branch leaves its sub-topics undrawn.
#include <gtest/gtest.h>

#include "document/Diagram.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentMindMapRoot.h"
#include "tests/support/PagePixels.h"

using namespace gcfixture;
using kel::s32;
using kel::video::SColor;

namespace {

class MindMapPixels : public PagePixels {
protected:
    // Root (20,40)-(140,90); topic (220,40)-(340,90); both centred on y 65.
    void SetUp() override
    {
        PagePixels::SetUp();
        root = new WebDocumentMindMapRoot(page, nullptr);
        root->setPosition(20, 40);
        root->drop();
        topic = new WebDocumentMindMapNode(root, nullptr);
        topic->setPosition(200, 0);
        topic->drop();
        topic->setUseOverrideLineStyle(true, nullptr);
        topic->setOverriddenLineColor(kRed, nullptr);
        topic->setOverriddenLineWidth(3, nullptr);
    }
    WebDocumentMindMapNode* addSub(WebDocumentMindMapNode* parent)
    {
        WebDocumentMindMapNode* sub = new WebDocumentMindMapNode(parent, nullptr);
        sub->insertText(L"sub", 0, nullptr);
        sub->drop();
        return sub;
    }
    wxImage drawPage() { return PagePixels::drawPage(520, 200); }
    bool isRed(const wxImage& image, int x, int y) { return isNear(image, x, y, {255, 0, 0}, 60); }
    bool anyRedInColumn(const wxImage& image, int x, int y1, int y2)
    {
        for (int y = y1; y <= y2; ++y)
            if (isRed(image, x, y))
                return true;
        return false;
    }

    WebDocumentMindMapRoot* root = nullptr;
    WebDocumentMindMapNode* topic = nullptr;
};

TEST_F(MindMapPixels, TheConnectorRunsFromTheRootOutlineToTheTopicEdge)
{
    const wxImage image = drawPage();
    ASSERT_TRUE(image.IsOk());
    // Ink along the gap between the two, level with their centres ...
    for (int x : {146, 180, 214})
        EXPECT_TRUE(isRed(image, x, 65)) << x;
    // ... and none above or below it.
    for (int x : {146, 180, 214}) {
        EXPECT_TRUE(isWhite(image, x, 58)) << x;
        EXPECT_TRUE(isWhite(image, x, 72)) << x;
    }
    // The root's and the topic's fills are not red.
    EXPECT_FALSE(isRed(image, 80, 65));
    EXPECT_FALSE(isRed(image, 280, 65));
}

TEST_F(MindMapPixels, SubTopicsHangOnCurvesFromTheStubAndVanishWhenCollapsed)
{
    WebDocumentMindMapNode* up = addSub(topic);
    WebDocumentMindMapNode* down = addSub(topic);
    wxImage image = drawPage();
    ASSERT_TRUE(image.IsOk());
    // The stub from the topic's right edge to the branch point at x 360.
    EXPECT_TRUE(isRed(image, 350, 65));
    // Curves from the branch point to the sub-topics' left edges at x 400,
    // one rising and one falling; the sub-topics inherit the red line.
    const s32 upY = up->getLayoutRect().getCenter().y, downY = down->getLayoutRect().getCenter().y;
    ASSERT_LT(upY, 65);
    ASSERT_GT(downY, 65);
    EXPECT_EQ(up->getLayoutRect().upperLeftCorner.x, 400);
    EXPECT_TRUE(anyRedInColumn(image, 380, upY - 2, 64));
    EXPECT_TRUE(anyRedInColumn(image, 380, 66, downY + 2));
    EXPECT_TRUE(isRed(image, 397, upY));
    EXPECT_TRUE(isRed(image, 397, downY));

    topic->setExpanded(false, nullptr);
    image = drawPage();
    EXPECT_TRUE(isRed(image, 350, 65)); // the stub stays
    int ink = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 370; x < image.GetWidth(); ++x)
            ink += isWhite(image, x, y) ? 0 : 1;
    EXPECT_EQ(ink, 0);
}

} // namespace
