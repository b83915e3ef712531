// Folding quick successive changes (colour picks) into one step.
#include "undo_test_support.h"

using namespace treetest;
using namespace undotest;

namespace {

// Gives the merge tests two sibling nodes, so that a pick normally makes a step of two parts, one
// per node. The helpers return what the merge call answered: true when the pick was folded into
// the step before.
class UndoMergeTest : public UndoTest {
protected:
    struct Node : TestElement {
        explicit Node(WebHierarchicalElement* parent) : TestElement(ETI_SHAPE, parent) {}
        kel::s32 colour = 10;
        kel::s32 mode = 1;
    };

    void SetUp() override
    {
        // The base set-up comes first because the nodes are made as children of its page; the
        // tear-down runs in the opposite order.
        UndoTest::SetUp();
        a = new Node(page);
        b = new Node(page);
    }
    void TearDown() override
    {
        a->drop();
        b->drop();
        UndoTest::TearDown();
    }

    // One background-colour pick on both nodes; with switchMode the first
    // node's mode also changes (one more part).
    bool pick(kel::s32 colour, bool switchMode = false)
    {
        // The scope stays open until after the merge call in the return statement, which compares
        // this open step with the last closed one.
        UndoScope scope;
        UndoManager* u = scope.getUndoManager();
        if (switchMode) {
            u->recordIntChange(a, a->mode, 2, &a->mode);
            a->mode = 2;
        }
        // The order a, then b is the same in every pick. Parts are matched by position, so a
        // changing order would prevent the merge.
        for (Node* n : {a, b}) {
            u->recordIntChange(n, n->colour, colour, &n->colour);
            n->colour = colour;
        }
        return u->mergeLastIntSteps(1000);
    }

    // One property-window edit of "Color" written as a snapshot per node.
    bool pickAttribute(kel::s32 colour, kel::s32 otherValue)
    {
        UndoScope scope;
        UndoManager* u = scope.getUndoManager();
        for (Node* n : {a, b}) {
            // The before set starts as null for each node; the begin and end calls pass the
            // earlier state between them through it. The fields must change between the two calls.
            kel::io::IAttributes* before = nullptr;
            n->beginAttributeChange(before, u);
            n->colour = colour;
            n->value = otherValue;
            n->endAttributeChange(before, u);
        }
        return u->mergeLastAttributeSteps("Color", 1000);
    }

    Node* a = nullptr;
    Node* b = nullptr;
};

TEST_F(UndoMergeTest, PicksInQuickSuccessionFoldIntoOneStep)
{
    EXPECT_FALSE(pick(20)); // nothing to merge with yet
    // The two pauses add up to 1200, more than the merge time of 1000. The third pick still merges
    // because the time is measured from the pick before it, not from the first.
    fakeNow() += 600;
    EXPECT_TRUE(pick(30));
    fakeNow() += 600;
    EXPECT_TRUE(pick(40)); // the chain goes on: the step took the time of the last pick
    EXPECT_EQ(undo->getUndoStepCount(), 1u);
    undo->undo();
    // The merged step keeps the old value of the first pick and the new value of the last, so undo
    // goes from 40 straight to 10.
    EXPECT_EQ(a->colour, 10);
    EXPECT_EQ(b->colour, 10);
    undo->redo();
    EXPECT_EQ(a->colour, 40);
    EXPECT_EQ(b->colour, 40);
}

TEST_F(UndoMergeTest, APickAfterMoreThanASecondStartsANewStep)
{
    pick(20);
    // The limit itself still merges: a gap of 1000 is accepted, one of 1001 is not.
    fakeNow() += 1000;
    EXPECT_TRUE(pick(30));
    fakeNow() += 1001;
    EXPECT_FALSE(pick(40));
    EXPECT_EQ(undo->getUndoStepCount(), 2u);
    undo->undo();
    // The first step covers 10 to 30 and the second 30 to 40, so one undo gives 30.
    EXPECT_EQ(a->colour, 30);
}

TEST_F(UndoMergeTest, DifferentPartCountsDoNotMerge)
{
    // The mode change makes this a step of three parts, while the next pick has two, so they
    // cannot be matched part by part.
    pick(20, true);
    fakeNow() += 100;
    EXPECT_FALSE(pick(30));
    EXPECT_EQ(undo->getUndoStepCount(), 2u);
}

TEST_F(UndoMergeTest, IntMergeNeedsSameElementsAndFields)
{
    pick(20);
    fakeNow() += 100;
    {
        UndoScope scope;
        undo->recordIntChange(a, a->colour, 30, &a->colour);
        undo->recordIntChange(b, b->mode, 5, &b->mode); // another field
        EXPECT_FALSE(undo->mergeLastIntSteps(1000));
    }
    {
        UndoScope scope;
        // The refused step above is by now the last closed one, with a's colour first. This one
        // starts with b, so the first parts already belong to different elements.
        undo->recordIntChange(b, b->colour, 31, &b->colour); // elements swapped
        undo->recordIntChange(a, a->colour, 31, &a->colour);
        EXPECT_FALSE(undo->mergeLastIntSteps(1000));
    }
    // Both refused steps stay in the log as they are, next to the first pick.
    EXPECT_EQ(undo->getUndoStepCount(), 3u);
    EXPECT_EQ(undo->getInstance()->getLastClosedStep()->getPartCount(), 2);
}

TEST_F(UndoMergeTest, AttributePicksMergeWhenOnlyThePickedAttributeDiffers)
{
    // The test element writes "Id" and "Value"; "Value" plays the picked colour.
    EXPECT_FALSE(pickAttribute(20, 1));
    fakeNow() += 500;
    EXPECT_FALSE(undo->mergeLastAttributeSteps("Value", 1000)); // outside a scope: one step only
    {
        UndoScope scope;
        for (Node* n : {a, b}) {
            kel::io::IAttributes* before = nullptr;
            n->beginAttributeChange(before, undo);
            n->value = 2;
            n->endAttributeChange(before, undo);
        }
        EXPECT_TRUE(undo->mergeLastAttributeSteps("Value", 1000));
    }
    EXPECT_EQ(undo->getUndoStepCount(), 1u);
    undo->undo();
    // The values went 0, 1, 2. Undo gives 0, since the merged step keeps the snapshots taken
    // before the first pick.
    EXPECT_EQ(a->value, 0);
    undo->redo();
    EXPECT_EQ(b->value, 2);
}

TEST_F(UndoMergeTest, AttributePicksDoNotMergeWhenAnotherAttributeDiffers)
{
    pickAttribute(20, 1);
    fakeNow() += 100;
    {
        UndoScope scope;
        kel::io::IAttributes* before = nullptr;
        a->beginAttributeChange(before, undo);
        a->value = 3;
        // Between this step's snapshots and the earlier ones, a differs in "Id" besides "Value".
        // That one node is enough to keep the whole step apart, although b differs in "Value"
        // alone.
        a->setId(a->getId() + 1); // "Id" differs as well
        a->endAttributeChange(before, undo);
        b->beginAttributeChange(before, undo);
        b->value = 3;
        b->endAttributeChange(before, undo);
        EXPECT_FALSE(undo->mergeLastAttributeSteps("Value", 1000));
    }
    EXPECT_EQ(undo->getUndoStepCount(), 2u);
}

TEST_F(UndoMergeTest, MergingRenewsTheSerial)
{
    pick(20);
    const kel::u64 saved = undo->getLastClosedStepSerial();
    fakeNow() += 100;
    EXPECT_TRUE(pick(30));
    EXPECT_EQ(undo->getUndoStepCount(), 1u);
    // A document saved at colour 20 now stands at 30 with the same number of steps, so the serial
    // is what shows that the saved state was left.
    EXPECT_NE(undo->getLastClosedStepSerial(), saved);
}

} // namespace
