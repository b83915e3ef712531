// Adding a mind-map topic from the keyboard or a marker, as model steps on a
// real map: where a new topic goes, its look, its branch colour, what it does
// to a collapsed parent and the neighbouring branches, and that it is one
// undo step or none at all.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "editor/MindMapTopicAdder.h"
#include "nodes/MindMapPlacer.h"
#include "nodes/stylePalette.h"
#include "tests/nodes/mindmap_test_support.h"

namespace {

using namespace mindmaptest;

// One topic's appearance copied out as plain values, so that it can still be compared after the
// map has changed. Colours are held as their raw numbers.
struct TopicLook {
    kel::u32 fill, gradient, border;
    bool overridesLine;
    kel::u32 lineColour;
    s32 lineWidth;
    bool operator==(const TopicLook& o) const
    {
        // Compares all six fields through tuples of references. A field added to the struct has to
        // be named in both ties, or a difference in it goes unnoticed.
        return std::tie(fill, gradient, border, overridesLine, lineColour, lineWidth) ==
               std::tie(o.fill, o.gradient, o.border, o.overridesLine, o.lineColour, o.lineWidth);
    }
};

TopicLook lookOf(const WebDocumentMindMapNode* t)
{
    return {t->getBackgroundColor().color, t->getGradientBeginColor().color, t->getBorderColor().color,
            t->getUseOverrideLineStyle(), t->getOverriddenLineColor().color, t->getOverriddenLineWidth()};
}

class MindMapTopicAdderTest : public MindMapFixture {
protected:
    void SetUp() override
    {
        MindMapFixture::SetUp();
        buildStylePalette(true, palette);
        root = addRoot(600, 400);
        layout();
    }

    MindMapTopicAdder adder()
    {
        // Each call builds a new adder, so nothing is carried in it from one topic to the next.
        // Both callbacks capture the fixture, which outlives the adder.
        return MindMapTopicAdder(page, &palette, [this] { layout(); },
                                 [this](WebDocumentMindMapNode* t) { selected.push_back(t); });
    }
    WebDocumentMindMapNode* add(WebDocumentNode* anchor, bool asChild, UndoManager* u)
    {
        return adder().add(anchor, asChild, u);
    }
    // Every topic of the map with its parent, place and size: what a user sees.
    std::vector<std::tuple<const void*, const void*, s32, s32, s32, s32, bool>> mapState()
    {
        // Topics and parents go in as addresses, so two states are equal only if the same objects
        // sit under the same parents, not merely look-alikes.
        std::vector<std::tuple<const void*, const void*, s32, s32, s32, s32, bool>> out;
        WebHierarchicalElement::ChildList topics;
        page->collectAllOfType(ETI_MIND_MAP_NODE, topics, false);
        for (WebHierarchicalElement* e : topics) {
            auto* t = static_cast<WebDocumentMindMapNode*>(e);
            out.emplace_back(t, t->getParent(), t->getPosition().x, t->getPosition().y, t->getSize().width,
                             t->getSize().height, t->isExpanded());
        }
        return out;
    }

    kel::core::dynarray<SStyleEntry> palette;
    WebDocumentMindMapRoot* root = nullptr;
    std::vector<WebDocumentMindMapNode*> selected;
};

TEST_F(MindMapTopicAdderTest, TabOnTheRootAddsATopLevelTopicAtThePlacersPoint)
{
    // Asked before the add: afterwards the map already holds the new topic, and the placer would
    // be answering for the next one. The size passed is the one the new topic is expected to have.
    const position2di expected = MindMapPlacer().getNewTopicPosition(root, 132, 38);
    WebDocumentMindMapNode* topic = nullptr;
    EXPECT_TRUE(keepsUndoContract(undo, [&] { return mapState(); },
                                  [&](UndoManager* u) { topic = add(root, true, u); }));
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->getParent(), root);
    EXPECT_EQ(topic->getSize().width, 132);
    EXPECT_EQ(topic->getSize().height, 38);
    EXPECT_EQ(topic->getPosition(), expected);
    EXPECT_EQ(selected, std::vector<WebDocumentMindMapNode*>{topic});
    // Without an anchor the page's root is taken.
    WebDocumentMindMapNode* second = add(nullptr, true, undo);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getParent(), root);
}

TEST_F(MindMapTopicAdderTest, ASubTopicOpensACollapsedParentAndPushesTheNeighbourInOneStep)
{
    WebDocumentMindMapNode* branch = addTopic(root, L"branch", 136, -20);
    addTopic(branch, L"one");
    addTopic(branch, L"two");
    WebDocumentMindMapNode* below = addTopic(root, L"below", 136, 40);
    // Collapsed without an undo manager, as set-up, and only after the sub-topics exist, so that
    // there is something to hide.
    branch->setExpanded(false, nullptr);
    layout();
    // Taken while the branch is laid out collapsed. A value from before the collapse would already
    // include the room for "one" and "two" and hide part of the growth.
    const s32 belowBefore = below->getPosition().y;
    WebDocumentMindMapNode* topic = nullptr;
    EXPECT_TRUE(keepsUndoContract(undo, [&] { return mapState(); },
                                  [&](UndoManager* u) { topic = add(branch, true, u); }));
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->getParent(), branch);
    EXPECT_TRUE(topic->isSubNode());
    EXPECT_TRUE(branch->isExpanded());
    EXPECT_GT(below->getPosition().y, belowBefore) << "the grown branch pushes its neighbour away";
}

TEST_F(MindMapTopicAdderTest, SiblingsGoBesideTheTopicAndNeverBesideTheRoot)
{
    WebDocumentMindMapNode* branch = addTopic(root, L"branch", 136, -20);
    WebDocumentMindMapNode* sub = addTopic(branch, L"sub");
    layout();
    WebDocumentMindMapNode* sibling = add(sub, false, undo);
    ASSERT_NE(sibling, nullptr);
    EXPECT_EQ(sibling->getParent(), branch);

    EXPECT_TRUE(keepsUndoContract(
        undo, [&] { return mapState(); }, [&](UndoManager* u) { EXPECT_EQ(add(root, false, u), nullptr); },
        UndoStep::None))
        << "the root has no siblings";
    EXPECT_EQ(page->getChildren().size(), 1u);
}

TEST_F(MindMapTopicAdderTest, NothingWithoutAnAnchorOrRoot)
{
    // The adder falls back to the page's root when it gets no anchor; with the root gone that way
    // is closed too, and add() has to return null without calling the selection callback.
    root->removeFromParent(nullptr);
    layout();
    EXPECT_TRUE(keepsUndoContract(
        undo, [&] { return page->getChildren().size(); },
        [&](UndoManager* u) { EXPECT_EQ(add(nullptr, true, u), nullptr); }, UndoStep::None));
    EXPECT_TRUE(selected.empty());
}

TEST_F(MindMapTopicAdderTest, ATopicTheTreeRefusesIsNotAddedAndNothingIsRecorded)
{
    // A chain of topics down to the deepest depth an element may have.
    WebDocumentMindMapNode* deepest = addTopic(root, L"0");
    // Stops once the newest topic sits at the limit itself, so that one more child would be a
    // level too deep.
    while (deepest->getDepth() < WebHierarchicalElement::MAX_DEPTH)
        deepest = addTopic(deepest, L"");
    const MindMapTopicAdder noLayout(page, &palette, {});
    // The expanded flag is watched as well, since adding a sub-topic opens a collapsed parent and
    // a refusal must leave the parent as it was.
    EXPECT_TRUE(keepsUndoContract(
        undo, [&] { return std::make_tuple(deepest->getChildren().size(), deepest->isExpanded()); },
        [&](UndoManager* u) { EXPECT_EQ(noLayout.add(deepest, true, u), nullptr); }, UndoStep::None));
}

TEST_F(MindMapTopicAdderTest, ColouredBranchesTakeSuccessiveColoursAndTheRootsWidth)
{
    root->setColoredBranches(true, nullptr);
    root->setDefaultLineWidth(3, nullptr);
    std::vector<kel::u32> colours;
    for (int i = 0; i < 3; ++i) {
        WebDocumentMindMapNode* topic = add(root, true, undo);
        ASSERT_NE(topic, nullptr);
        EXPECT_TRUE(topic->getUseOverrideLineStyle());
        EXPECT_EQ(topic->getOverriddenLineWidth(), 3);
        // Colours are counted from one: the first topic takes colour 1, the second 2, the third 3.
        EXPECT_EQ(topic->getOverriddenLineColor(), getBranchLineColor(nullptr, i + 1));
        colours.push_back(topic->getOverriddenLineColor().color);
    }
    EXPECT_NE(colours[0], colours[1]);
    EXPECT_NE(colours[1], colours[2]);
    // A sub-topic inherits its branch's line.
    WebDocumentMindMapNode* sub = add(static_cast<WebDocumentNode*>(root->getChildren().begin().operator*()),
                                      true, undo);
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->getUseOverrideLineStyle());
}

TEST_F(MindMapTopicAdderTest, TheRootsStyleIndexAppliesFromZeroAndOnlyInsideThePalette)
{
    const s32 size = static_cast<s32>(palette.size());
    WebDocumentMindMapNode* plain = add(root, true, undo);
    // Recorded before the root gets a style index here, as the look that an index outside the
    // palette must leave.
    const TopicLook defaults = lookOf(plain);
    // With n entries the valid indices are 0 to n - 1, so n is the first that must be ignored,
    // together with the negative ones. Index 3 is expected to apply, which takes a palette of at
    // least four entries.
    const struct {
        s32 index;
        bool applies;
    } cases[] = {{0, true}, {3, true}, {size - 1, true}, {size, false}, {-1, false}, {-7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        root->setStyleTemplateForNewNode(c.index, nullptr);
        WebDocumentMindMapNode* topic = add(root, true, undo);
        ASSERT_NE(topic, nullptr);
        if (c.applies) {
            const SStyleEntry& e = palette[static_cast<kel::u32>(c.index)];
            if (!e.noBackground) {
                EXPECT_EQ(topic->getBackgroundColor(), e.backgroundColor);
            }
            EXPECT_EQ(topic->getBorderColor(), e.borderColor);
        } else {
            EXPECT_EQ(lookOf(topic), defaults);
        }
    }
    // Sub-topics take the other index.
    root->setStyleTemplateForNewNode(-1, nullptr);
    // The index for new topics is put back to -1 first, so the border seen on the sub-topic can
    // only come from the sub-topic index.
    root->setStyleTemplateForSubNode(2, nullptr);
    WebDocumentMindMapNode* sub = add(plain, true, undo);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->getBorderColor(), palette[2].borderColor);
}

} // namespace

namespace {

// Strict overlap: branches may touch, not cover each other.
bool overlaps(const recti& a, const recti& b)
{
    // Strict on both axes: rectangles spanning x = 0 to 10 and 10 to 20 give 10 < 10, which is
    // false, so a shared edge does not count.
    return a.upperLeftCorner.x < b.lowerRightCorner.x && b.upperLeftCorner.x < a.lowerRightCorner.x &&
           a.upperLeftCorner.y < b.lowerRightCorner.y && b.upperLeftCorner.y < a.lowerRightCorner.y;
}

TEST_F(MindMapTopicAdderTest, BranchesNeverOverlapAsTheMapGrows)
{
    // Forty topics in the order a user adds them: a first branch grown tall
    // before the next ones come, then new branches, sub-topics and siblings
    // mixed, one branch collapsed and opened again on the way.
    std::vector<WebDocumentMindMapNode*> all, branches;
    kel::u32 seed = 12345;
    auto next = [&seed](kel::u32 n) {
        // Unsigned arithmetic wraps by definition, and the result is drawn from the upper bits.
        // The fixed start value repeats the same choices from run to run, so a failing step can be
        // found again. n must not be zero.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        WebDocumentMindMapNode* topic = nullptr;
        // Steps 1 to 18 find a single entry in branches, so all eighteen topics go under the first
        // branch before steps 19 to 21 add three more in a row.
        if (step == 0 || step == 19 || step == 20 || step == 21 || step == 28 || step == 34) {
            topic = add(root, true, undo);
            branches.push_back(topic);
        } else if (step > 21 && step % 6 == 5) {
            // Reached at steps 23, 29 and 35: a topic drawn from the whole map gets a child or a
            // sibling.
            topic = add(all[next(static_cast<kel::u32>(all.size()))], next(2) == 0, undo);
        } else {
            topic = add(branches[next(static_cast<kel::u32>(branches.size()))], true, undo);
        }
        ASSERT_NE(topic, nullptr);
        all.push_back(topic);
        // What the user types into it before the next key.
        topic->insertText(L"a topic", 0, undo);
        layout();
        if (step == 24 || step == 30) {
            // A branch with sub-topics is collapsed, later opened again.
            for (WebHierarchicalElement* e : root->getChildren()) {
                auto* branch = static_cast<WebDocumentMindMapNode*>(e);
                if (branch->getChildren().size() > 1) {
                    branch->setExpanded(step == 30, undo);
                    break;
                }
            }
            layout();
        }
        // Read from the root each time rather than from branches, because a sibling of a top-level
        // topic is a branch too but is not listed there.
        std::vector<WebDocumentMindMapNode*> map;
        for (WebHierarchicalElement* e : root->getChildren())
            map.push_back(static_cast<WebDocumentMindMapNode*>(e));
        for (std::size_t i = 0; i < map.size(); ++i)
            for (std::size_t j = i + 1; j < map.size(); ++j)
                EXPECT_FALSE(overlaps(map[i]->getSubtreeBounds(), map[j]->getSubtreeBounds()))
                    << "branches " << i << " and " << j;
    }
}

} // namespace
