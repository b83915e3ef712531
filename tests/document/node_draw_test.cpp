// Drawing of visual nodes through a recording renderer: background modes,
// tiled images, borders and the placeholder outline.
#include <gtest/gtest.h>

#include "core/CMemoryWriteFile.h"
#include "document/Diagram.h"
#include "document/WebSerializer.h"
#include "document/WebDocumentNode.h"
#include "node_test_support.h"

namespace {

using kel::core::position2di;
using kel::core::recti;
using kel::video::SColor;

// Puts one node on a page and compares what the recording renderer logged. Drawing works from the
// layout rectangle, not from the stored position, so a test lays the page out before it draws.
class NodeDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        renderer.setView(800, 600);
        page = new Diagram(nullptr, nullptr);
        node = new WebDocumentNode(page, nullptr);
        // The page holds its own reference to the child, so the creating reference can go. The
        // plain pointer stays usable until the page is dropped or the node is removed from it.
        node->drop();
    }
    void TearDown() override { page->drop(); }

    // Layout runs after the geometry is stored, since it turns position and size into the
    // rectangle that drawing uses. The log is emptied last, so a test counts its calls from zero.
    void place(kel::s32 x, kel::s32 y, kel::s32 w, kel::s32 h)
    {
        node->setPosition(x, y);
        node->setSize(w, h);
        page->layoutPage(&renderer);
        renderer.calls.clear();
    }

    // Mode 3 selects the image background. The border width is set to zero to keep the border
    // lines out of the log, so the tests can compare complete call sequences.
    void useImage(kel::s32 w, kel::s32 h, kel::s32 repeat, kel::s32 hAlign, kel::s32 vAlign)
    {
        TestImage* image = new TestImage(L"tile.png", w, h);
        node->setBackgroundImage(image);
        // The node took a reference of its own when the image was set, which leaves it as the sole
        // owner here.
        image->drop();
        node->setBackgroundMode(3);
        node->setBackgroundRepeat(repeat);
        node->setBackgroundAlignment(hAlign, vAlign);
        node->setBorderWidth(0);
    }

    RecordingRenderer renderer;
    Diagram* page = nullptr;
    WebDocumentNode* node = nullptr;
};

TEST_F(NodeDrawTest, NewNodeDrawsItsBorderOnly)
{
    place(10, 20, 30, 40);
    node->draw(&renderer);
    ASSERT_EQ(renderer.calls.size(), 4u);
    // The node covers x 10 to 40 and y 20 to 60, with the right and lower edges exclusive. The
    // right line therefore runs at x 39 and the bottom line at y 59, inside the node: 10 + 30 - 1
    // and 20 + 40 - 1.
    const position2di expected[4][2] = {
        {{10, 20}, {40, 20}}, {{10, 59}, {10, 20}}, {{39, 20}, {39, 60}}, {{39, 59}, {10, 59}}};
    for (int i = 0; i < 4; ++i) {
        const RecordedCall& c = renderer.calls[i];
        EXPECT_EQ(c.op, "drawLine");
        EXPECT_EQ(c.from, expected[i][0]) << i;
        EXPECT_EQ(c.to, expected[i][1]) << i;
        EXPECT_EQ(c.color, SColor(255, 64, 64, 64));
        EXPECT_EQ(c.width, 1);
        EXPECT_FALSE(c.dotted);
    }
}

TEST_F(NodeDrawTest, BorderlessNodeShowsADottedOutlineOnlyWithRenderFlagOne)
{
    place(0, 0, 50, 50);
    node->setBorderWidth(0);
    node->draw(&renderer);
    EXPECT_TRUE(renderer.calls.empty());

    // Nothing on the node changes between the two draws, so the extra outline comes from the
    // renderer flag alone.
    renderer.setFlags(1);
    node->draw(&renderer);
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_EQ(renderer.calls[0].op, "drawRectangleOutline");
    EXPECT_EQ(renderer.calls[0].rect, recti(0, 0, 50, 50));
    EXPECT_EQ(renderer.calls[0].color, SColor(255, 127, 127, 127));
    EXPECT_TRUE(renderer.calls[0].dotted);

    // The page has no placeholder outline.
    renderer.calls.clear();
    page->drawBorder(&renderer, nullptr);
    EXPECT_TRUE(renderer.calls.empty());
}

TEST_F(NodeDrawTest, ColourAndGradientBackgrounds)
{
    place(5, 5, 20, 10);
    node->setBorderWidth(0);
    node->setBackgroundMode(1);
    node->setBackgroundColor(SColor(255, 1, 2, 3));
    node->draw(&renderer);
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_EQ(renderer.calls[0].op, "drawRectangle");
    EXPECT_EQ(renderer.calls[0].rect, recti(5, 5, 25, 15));
    EXPECT_EQ(renderer.calls[0].color, SColor(255, 1, 2, 3));
    EXPECT_EQ(renderer.calls[0].width, 0);

    renderer.calls.clear();
    // The colour set for mode 1 becomes the second gradient colour. The first one is not set by
    // the test, so the grey expected below is the node's initial value.
    node->setBackgroundMode(2);
    // Direction 1 gives a gradient that is not vertical; the page in the next test keeps the
    // initial direction and draws a vertical one.
    node->setGradientDirection(1);
    node->draw(&renderer);
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_EQ(renderer.calls[0].op, "drawGradientRect");
    EXPECT_EQ(renderer.calls[0].rect, recti(5, 5, 25, 15));
    EXPECT_EQ(renderer.calls[0].color, SColor(255, 127, 127, 127));
    EXPECT_EQ(renderer.calls[0].color2, SColor(255, 1, 2, 3));
    EXPECT_FALSE(renderer.calls[0].vertical);

    renderer.calls.clear();
    // A mode without a drawing case falls through quietly: neither a colour nor an error comes
    // out.
    node->setBackgroundMode(7);
    node->draw(&renderer);
    EXPECT_TRUE(renderer.calls.empty());
}

TEST_F(NodeDrawTest, GradientPageCoversItsExtent)
{
    WebDocumentNode* far = new WebDocumentNode(page, nullptr);
    // The node keeps its initial size of 20 by 20, so it ends at 920, 720, beyond the 800 by 600
    // view. The page gradient has to stretch to that corner instead of stopping at the view.
    far->setPosition(900, 700);
    far->drop();
    page->setBackgroundMode(2);
    page->layoutPage(&renderer);
    renderer.calls.clear();
    page->drawBackground(&renderer, nullptr, false);
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_EQ(renderer.calls[0].rect, recti(0, 0, 920, 720));
    EXPECT_TRUE(renderer.calls[0].vertical);
}

TEST_F(NodeDrawTest, CentredImageWithoutRepeatIsDrawnOnce)
{
    place(10, 10, 100, 100);
    useImage(30, 20, 3, 1, 1);
    node->draw(&renderer);
    // The colour is filled before the image so that it shows wherever no tile lands, and the clip
    // is reset at the end so that later drawing is not cut to this node.
    ASSERT_EQ(renderer.ops(), (std::vector<std::string>{"drawRectangle", "setClipRect", "drawImage", "resetClip"}));
    EXPECT_EQ(renderer.calls[0].rect, recti(10, 10, 110, 110));
    EXPECT_EQ(renderer.calls[1].rect, recti(10, 10, 110, 110));
    // The spare room is halved on both axes: 10 + (100 - 30) / 2 = 45 and 10 + (100 - 20) / 2 =
    // 50.
    EXPECT_EQ(renderer.calls[2].from, position2di(45, 50));
}

TEST_F(NodeDrawTest, TilingCoversTheAreaIncludingTouchingTiles)
{
    place(0, 0, 100, 100);
    useImage(30, 20, 0, 0, 0);
    node->draw(&renderer);
    const std::vector<RecordedCall> tiles = renderer.only("drawImage");
    // x from -30 to 90 (5 columns), y from -20 to 100 (7 rows).
    EXPECT_EQ(tiles.size(), 35u);
    ASSERT_FALSE(tiles.empty());
    // A row starts at the aligned tile, goes left until the area is left behind, then goes right.
    // With five tiles in a row, index 5 opens the next row, which is the one above.
    EXPECT_EQ(tiles[0].from, position2di(0, 0));
    EXPECT_EQ(tiles[1].from, position2di(-30, 0));
    EXPECT_EQ(tiles[2].from, position2di(30, 0));
    EXPECT_EQ(tiles[5].from, position2di(0, -20));

    struct Case {
        kel::s32 repeat;
        size_t count;
    };
    // Repeat 1 keeps the single row of 5, repeat 2 the single column of 7 and repeat 3 the aligned
    // tile alone. The value 4 matches no case and draws no tile.
    for (const Case c : {Case{1, 5}, Case{2, 7}, Case{3, 1}, Case{4, 0}}) {
        renderer.calls.clear();
        node->setBackgroundRepeat(c.repeat);
        node->draw(&renderer);
        EXPECT_EQ(renderer.only("drawImage").size(), c.count) << "repeat " << c.repeat;
    }
}

TEST_F(NodeDrawTest, TilesOutsideTheViewAreSkipped)
{
    place(0, 0, 5000, 5000);
    useImage(1, 1, 0, 0, 0);
    // The visible part is now x 1000 to 1100 and y 2000 to 2080. Without skipping, one-pixel tiles
    // over the whole node would mean about 25 million calls.
    renderer.setView(100, 80);
    renderer.setScroll(1000, 2000);
    node->draw(&renderer);
    const std::vector<RecordedCall> tiles = renderer.only("drawImage");
    // Tiles that merely touch the view count too, so up to 102 columns and 82 rows are expected,
    // 8364 tiles. The bounds leave a little slack around that.
    EXPECT_GT(tiles.size(), 100u * 80u - 1);
    EXPECT_LT(tiles.size(), 103u * 83u);
    // The check starts at index 1, so the position of the first tile drawn is not tied to the
    // view.
    for (size_t i = 1; i < tiles.size(); ++i) {
        EXPECT_GE(tiles[i].from.x, 999);
        EXPECT_LE(tiles[i].from.x, 1100);
        EXPECT_GE(tiles[i].from.y, 1999);
        EXPECT_LE(tiles[i].from.y, 2080);
        // One bad tile is enough; stopping here avoids thousands of repeated messages.
        if (HasFailure())
            break;
    }
}

TEST_F(NodeDrawTest, ImageModeWithoutAUsableImageFillsTheColourOnly)
{
    place(0, 0, 40, 40);
    // A width of zero would give a tiling step of zero, so such an image counts as absent: no clip
    // is set and no tile is drawn.
    useImage(0, 10, 0, 0, 0);
    node->draw(&renderer);
    EXPECT_EQ(renderer.ops(), std::vector<std::string>{"drawRectangle"});

    renderer.calls.clear();
    node->setBackgroundImage(nullptr);
    EXPECT_EQ(node->getBackgroundImageName(), kel::core::string<wchar_t>(L""));
    node->drawBackground(&renderer, nullptr, true);
    EXPECT_EQ(renderer.ops(), std::vector<std::string>{"drawRectangle"});
}

TEST_F(NodeDrawTest, NoClipLeavesTheClipAlone)
{
    place(0, 0, 40, 40);
    useImage(10, 10, 3, 0, 0);
    // The last argument suppresses both clip calls, so a clip the caller has set stays in force.
    node->drawBackground(&renderer, nullptr, true);
    EXPECT_EQ(renderer.ops(), (std::vector<std::string>{"drawRectangle", "drawImage"}));
}

TEST_F(NodeDrawTest, ChildrenAreDrawnInOrderWhetherVisibleOrNot)
{
    place(0, 0, 100, 100);
    node->setBorderWidth(0);
    WebDocumentNode* a = new WebDocumentNode(node, nullptr);
    WebDocumentNode* b = new WebDocumentNode(node, nullptr);
    a->setBackgroundMode(1);
    b->setBackgroundMode(1);
    a->setBorderWidth(0);
    b->setBorderWidth(0);
    a->setBackgroundColor(SColor(255, 1, 0, 0));
    b->setBackgroundColor(SColor(255, 2, 0, 0));
    // Visibility does not filter drawing; the hidden child still produces its rectangle, after its
    // earlier sibling.
    b->setVisible(false);
    a->drop();
    b->drop();
    node->draw(&renderer);
    ASSERT_EQ(renderer.calls.size(), 2u);
    EXPECT_EQ(renderer.calls[0].color, SColor(255, 1, 0, 0));
    EXPECT_EQ(renderer.calls[1].color, SColor(255, 2, 0, 0));
}

TEST_F(NodeDrawTest, IntersectsRectAsksTheRendererAboutTheLayoutRectangle)
{
    place(100, 100, 50, 50);
    EXPECT_TRUE(node->intersectsRect(&renderer));
    // The view now begins at x 200, while the node ends at x 150.
    renderer.setScroll(200, 0);
    EXPECT_FALSE(node->intersectsRect(&renderer));
    // The view's corner meets the node's lower right corner at 150, 150, and touching is enough.
    renderer.setScroll(150, 150);
    EXPECT_TRUE(node->intersectsRect(&renderer));
    EXPECT_FALSE(node->intersectsRect(nullptr));
}

TEST_F(NodeDrawTest, HeldBackgroundImageIsRegisteredForEmbedding)
{
    CMemoryWriteFile* file = new CMemoryWriteFile();
    WebSerializer* serializer = new WebSerializer(file);
    node->registerEmbeddedFiles(serializer, 1);
    EXPECT_EQ(serializer->getEmbeddedFiles().size(), 0u);
    useImage(4, 4, 0, 0, 0);
    node->registerEmbeddedFiles(serializer, 1);
    ASSERT_EQ(serializer->getEmbeddedFiles().size(), 1u);
    // The entry refers to the same image object the node holds, not to a copy.
    EXPECT_EQ(serializer->getEmbeddedFiles()[0].image, node->getBackgroundImage());
    EXPECT_EQ(serializer->getEmbeddedFiles()[0].storedName, kel::core::string<wchar_t>(L"tile.png"));
    serializer->drop();
    file->drop();
}

TEST_F(NodeDrawTest, BackgroundImageIsHeldAndReplaced)
{
    TestImage* first = new TestImage(L"a.png", 5, 5);
    TestImage* second = new TestImage(L"b.png", 5, 5);
    node->setBackgroundImage(first);
    EXPECT_EQ(first->getReferenceCount(), 2);
    EXPECT_EQ(node->getBackgroundImageName(), kel::core::string<wchar_t>(L"a.png"));
    // Setting the image already held must leave the count at 2; a further reference would never be
    // released.
    node->setBackgroundImage(first);
    EXPECT_EQ(first->getReferenceCount(), 2);
    node->setBackgroundImage(second);
    EXPECT_EQ(first->getReferenceCount(), 1);
    EXPECT_EQ(node->getBackgroundImageName(), kel::core::string<wchar_t>(L"b.png"));
    // The page held the last reference, so this destroys the node and with it the node's hold on
    // the second image. The node pointer must not be used afterwards.
    node->removeFromParent(nullptr);
    EXPECT_EQ(second->getReferenceCount(), 1);
    first->drop();
    second->drop();
}

} // namespace
