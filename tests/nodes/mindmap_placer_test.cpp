// Placement of new top-level topics around the root and pushing the
// neighbours of a grown branch. The root's rectangle is (300,200)-(420,250);
// new topics are 132 x 38 as the editor makes them.
#include "mindmap_test_support.h"

#include "nodes/MindMapPlacer.h"

using namespace mindmaptest;

namespace {

constexpr s32 kW = 132, kH = 38;

class MindMapPlacement : public MindMapFixture {
protected:
    void SetUp() override
    {
        MindMapFixture::SetUp();
        root = addRoot(300, 200);
    }
    // Adds a topic where the placer says, as the editor does, and lays out.
    WebDocumentMindMapNode* addPlaced()
    {
        const position2di at = placer.getNewTopicPosition(root, kW, kH);
        WebDocumentMindMapNode* topic = addTopic(root, L"t", at.x, at.y);
        topic->setSize(kW, kH);
        layout();
        return topic;
    }
    s32 quadrantOf(WebDocumentMindMapNode* topic)
    {
        return placer.getQuadrant(root->getLayoutRect().getCenter(), topic->getSubtreeBounds());
    }

    WebDocumentMindMapRoot* root = nullptr;
    MindMapPlacer placer;
};

TEST_F(MindMapPlacement, QuadrantsSplitOnTheCentreLinesTowardRightAndLower)
{
    const position2di p(100, 100);
    struct Case {
        recti area;
        s32 quadrant;
    };
    const Case cases[] = {
        {recti(0, 0, 10, 10), 0},     {recti(100, 0, 110, 10), 1}, {recti(0, 100, 10, 110), 2},
        {recti(95, 95, 105, 105), 3}, {recti(90, 95, 110, 99), 1},  {recti(0, 95, 10, 105), 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placer.getQuadrant(p, c.area), c.quadrant) << c.area.upperLeftCorner.x << "," << c.area.upperLeftCorner.y;
    EXPECT_EQ(placer.getNewTopicPosition(nullptr, kW, kH), position2di(0, 0));
}

TEST_F(MindMapPlacement, NewTopicsFillTheQuadrantsInTurnAndStackAwayFromTheRoot)
{
    layout();
    // Beside the root's corners, measured from its upper-left corner.
    const position2di expected[] = {{-136, -73}, {136, -73}, {-136, 73}, {136, 73},
                                    {-136, -121}, {136, -121}, {-136, 121}, {136, 121},
                                    {-136, -169}};
    for (int i = 0; i < 9; ++i) {
        WebDocumentMindMapNode* topic = addPlaced();
        EXPECT_EQ(topic->getPosition(), expected[i]) << i;
        EXPECT_EQ(quadrantOf(topic), i % 4) << i;
    }
    kel::core::dynarray<MindMapPlacer::SNodePosition> upperLeft;
    placer.collectTopics(root, upperLeft, 0);
    EXPECT_EQ(upperLeft.size(), 3u);
}

TEST_F(MindMapPlacement, OnlyVerticalRoomCountsAndEachTopicPushesFromThePreviousResult)
{
    // Three topics in each quadrant but the lower left, far from the root.
    const position2di others[] = {{-600, -400}, {-600, -500}, {-600, -600}, {600, -400}, {600, -500},
                                  {600, -600},  {600, 400},   {600, 500},   {600, 600}};
    for (const position2di& at : others)
        addTopic(root, L"o", at.x, at.y)->setSize(kW, kH);
    // Two in the lower left, well away to the left of where the new one goes:
    // they push it all the same, the second from where the first left it.
    addTopic(root, L"c", -900, 60)->setSize(kW, 100); // relative y 60..160
    addTopic(root, L"d", -900, 200)->setSize(kW, kH); // relative y 200..238
    layout();
    EXPECT_EQ(placer.getNewTopicPosition(root, kW, kH), position2di(-136, 248));
}

class MindMapPush : public MindMapPlacement {
protected:
    // Right side: r0 above, grown in the middle, r1 near below, r2 far below;
    // left side: l near below. All 132 x 38.
    void SetUp() override
    {
        MindMapPlacement::SetUp();
        r0 = sized(136, -120); // layout y 80..118
        grown = sized(136, -73); // layout (436,127)-(568,165)
        r1 = sized(136, -20);    // layout y 180: 35 below y2 145 of the old bounds
        r2 = sized(136, 200);
        l = sized(-136, -20);
        layout();
    }
    WebDocumentMindMapNode* sized(s32 x, s32 y)
    {
        WebDocumentMindMapNode* topic = addTopic(root, L"t", x, y);
        topic->setSize(kW, kH);
        return topic;
    }
    std::vector<s32> storedYs() { return {r0->getPosition().y, r1->getPosition().y, r2->getPosition().y, l->getPosition().y}; }

    WebDocumentMindMapNode *r0 = nullptr, *grown = nullptr, *r1 = nullptr, *r2 = nullptr, *l = nullptr;
};

TEST_F(MindMapPush, GrowthMovesTheSameSideTopicsOnThatSideTogetherByExactlyTheGrowth)
{
    struct Case {
        const char* name;
        recti oldBounds; // the grown branch is now (436,127)-(568,165)
        std::vector<s32> ys;
    };
    const std::vector<s32> unchanged = {-120, -20, 200, -20};
    const Case cases[] = {
        // Down by 20: r1 is within reach, so r1 and the far r2 move; r0 above stays.
        {"down near", recti(436, 127, 568, 145), {-120, 0, 220, -20}},
        {"down small", recti(436, 127, 568, 155), {-120, -10, 210, -20}},
        // Up by 30: r0's bottom (118) lies 39 above the old top, within reach.
        {"up near", recti(436, 157, 568, 165), {-150, -20, 200, -20}},
        // 40 above is out of reach.
        {"up far", recti(436, 158, 568, 165), unchanged},
        // Both ways at once: up 13, down 15.
        {"both", recti(436, 140, 568, 150), {-133, -5, 215, -20}},
        {"shrunk", recti(400, 100, 600, 200), unchanged},
    };
    for (const Case& c : cases) {
        // Each case starts from the same places.
        r0->setPosition(136, -120);
        r1->setPosition(136, -20);
        r2->setPosition(136, 200);
        l->setPosition(-136, -20);
        layout();
        placer.pushSiblingsAfterResize(grown, c.oldBounds, nullptr);
        EXPECT_EQ(storedYs(), c.ys) << c.name;
    }
}

TEST_F(MindMapPush, APushIsOneUndoableStepAndNeedsATopLevelTopicUnderARoot)
{
    EXPECT_EQ(storedYs(), (std::vector<s32>{-120, -20, 200, -20}));
    EXPECT_TRUE(keepsUndoContract(undo, [&] { return storedYs(); }, [&](UndoManager* u) {
        placer.pushSiblingsAfterResize(grown, recti(436, 127, 568, 145), u);
    }));
    EXPECT_EQ(storedYs(), (std::vector<s32>{-120, 0, 220, -20}));
    undo->undo();
    EXPECT_EQ(storedYs(), (std::vector<s32>{-120, -20, 200, -20}));

    // Nothing for null, for a topic outside any map, or for a sub-topic.
    WebDocumentMindMapNode* alone = addTopic(page, L"x");
    WebDocumentMindMapNode* sub = addTopic(grown, L"s");
    layout();
    placer.pushSiblingsAfterResize(nullptr, recti(436, 127, 568, 145), nullptr);
    placer.pushSiblingsAfterResize(alone, recti(0, 0, 1, 1), nullptr);
    placer.pushSiblingsAfterResize(sub, recti(0, 0, 1, 1), nullptr);
    EXPECT_EQ(storedYs(), (std::vector<s32>{-120, -20, 200, -20}));
    EXPECT_EQ(sub->getTopLevelTopic(), grown);
    EXPECT_EQ(grown->getTopLevelTopic(), grown);
}

} // namespace
