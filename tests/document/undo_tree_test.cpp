// Undo and redo of tree changes and attribute snapshots.
#include "core/EAttributes.h"
#include "undo_test_support.h"

using namespace treetest;
using namespace undotest;

namespace {

// Both nodes sit at index 1 when they go: B leaves ABCD, then C leaves ACD. Putting them back at
// that index in the order they were removed would give ACBD, so the expected ABCD needs the last
// removal to be undone first.
TEST_F(UndoTest, UndoOfTwoRemovalsRestoresTheirPlaces)
{
    named(ETI_TEXT, page, L"A");
    auto* b = named(ETI_TEXT, page, L"B");
    auto* c = named(ETI_TEXT, page, L"C");
    named(ETI_TEXT, page, L"D");
    {
        // The scope ends with this block, before undo() is called. A single undo() has to bring
        // both nodes back, so the two removals must land in one step.
        UndoScope scope;
        page->removeChild(b, undo);
        page->removeChild(c, undo);
    }
    EXPECT_EQ(childNames(page), L"AD");
    EXPECT_EQ(b->getReferenceCount(), 1); // held by the undo part alone
    undo->undo();
    EXPECT_EQ(childNames(page), L"ABCD");
    EXPECT_EQ(b->getParent(), page);
    undo->redo();
    EXPECT_EQ(childNames(page), L"AD");
}

// The same object has to come back, not an equal one: the last check compares pointers. The name
// is set without passing a manager, so AN after the redo also relies on the node being kept alive
// while it is out of the page.
TEST_F(UndoTest, CreationWithParentIsUndoneAndRedone)
{
    named(ETI_TEXT, page, L"A");
    TestElement* created = nullptr;
    {
        UndoScope scope;
        created = new TestElement(ETI_TEXT, page, scope.getUndoManager());
        created->setName(L"N");
        // Gives up the reference from new. From here the page keeps the node alive, and after the
        // undo the recorded step must, because the test goes on using the pointer.
        created->drop();
    }
    const kel::s32 id = created->getId();
    undo->undo();
    EXPECT_EQ(childNames(page), L"A");
    EXPECT_EQ(page->findById(id, false), nullptr);
    undo->redo();
    EXPECT_EQ(childNames(page), L"AN");
    EXPECT_EQ(page->findById(id, false), created);
}

TEST_F(UndoTest, MovesAndInsertionsReplayAtTheSamePlaces)
{
    // It has no parent to own it, so the test keeps the reference and drops it at the end.
    auto* other = named(ETI_PAGE, nullptr, L"O");
    named(ETI_TEXT, page, L"A");
    auto* b = named(ETI_TEXT, page, L"B");
    named(ETI_TEXT, page, L"C");
    named(ETI_TEXT, other, L"X");
    {
        UndoScope scope;
        other->insertChild(b, -1, undo); // recorded: removal from page, insertion with -1
        // With B gone the page holds only A and C, so 4 lies past its last child, and A is already
        // one of them. The order is AC before and after, and the undo must still arrive at ABC.
        page->insertChild(*page->getChildren().begin(), 4, undo); // A goes to the front
    }
    EXPECT_EQ(childNames(page), L"AC");
    EXPECT_EQ(childNames(other), L"XB");
    undo->undo();
    EXPECT_EQ(childNames(page), L"ABC");
    EXPECT_EQ(childNames(other), L"X");
    undo->redo();
    EXPECT_EQ(childNames(page), L"AC");
    EXPECT_EQ(childNames(other), L"XB");
    other->drop();
}

// The two attribute calls bracket the edits: the first fills before with the old state, the second
// takes it back together with the manager. Changes made outside the pair would not be in the
// snapshot. As the id is part of it, lookup by id has to follow the node both ways, with 9999
// finding nothing after the undo.
TEST_F(UndoTest, SnapshotRestoresAttributesIdIncluded)
{
    auto* node = named(ETI_TEXT, page, L"N");
    node->value = 1;
    const kel::s32 oldId = node->getId();
    {
        UndoScope scope;
        kel::io::IAttributes* before = nullptr;
        node->beginAttributeChange(before, scope.getUndoManager());
        node->value = 2;
        node->setId(9999);
        node->endAttributeChange(before, scope.getUndoManager());
    }
    undo->undo();
    EXPECT_EQ(node->value, 1);
    EXPECT_EQ(node->getId(), oldId);
    EXPECT_EQ(page->findById(oldId, false), node);
    EXPECT_EQ(page->findById(9999, false), nullptr);
    undo->redo();
    EXPECT_EQ(node->value, 2);
    EXPECT_EQ(page->findById(9999, false), node);
}

TEST_F(UndoTest, SnapshotOfKindsThatCannotBePackedKeepsTheSets)
{
    struct Blob : TestElement {
        explicit Blob(WebHierarchicalElement* parent) : TestElement(ETI_IMAGE, parent) {}
        void serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options) override
        {
            TestElement::serializeAttributes(out, options);
            // Added after the base attributes, which is why the test looks for the binary entry at
            // index 2.
            out->addBinary("Data", &value, sizeof value);
        }
    };
    auto* node = new Blob(page);
    node->value = 1;
    {
        UndoScope scope;
        kel::io::IAttributes* before = nullptr;
        node->beginAttributeChange(before, undo);
        node->value = 2;
        node->endAttributeChange(before, undo);
    }
    // Read after the scope has ended, as the step must be closed to be found here. A set that is
    // not null shows that the part holds the attributes themselves.
    UndoManager::SUndoPartData& part = undo->getLastClosedStep()->getPart(0);
    ASSERT_NE(part.getBeforeAttributes(), nullptr);
    EXPECT_EQ(part.getBeforeAttributes()->getAttributeTypeAt(2), kel::io::EAT_BINARY);
    undo->undo();
    EXPECT_EQ(node->value, 1);
    undo->redo();
    EXPECT_EQ(node->value, 2);
    node->drop();
}

// A null manager switches recording off: the first call leaves before null, and the second must
// accept that null and add no step.
TEST_F(UndoTest, SnapshotWithoutManagerTouchesNothing)
{
    auto* node = named(ETI_TEXT, page, L"N");
    kel::io::IAttributes* before = nullptr;
    node->beginAttributeChange(before, nullptr);
    EXPECT_EQ(before, nullptr);
    node->endAttributeChange(before, nullptr);
    EXPECT_FALSE(undo->canUndo());
}

// The copied shape brings a child of its own. One undo has to remove the whole subtree, and the
// redo has to return the shape with its text span still inside.
TEST_F(UndoTest, CopyIsUndoneAsOneStep)
{
    auto* source = named(ETI_PAGE, nullptr, L"S");
    auto* shape = named(ETI_SHAPE, source, L"X");
    named(ETI_TEXT_SPAN, shape, L"a");
    {
        UndoScope scope;
        source->copyChildrenTo(page, scope.getUndoManager(), true);
    }
    EXPECT_EQ(childNames(page), L"X");
    undo->undo();
    EXPECT_EQ(childNames(page), L"");
    undo->redo();
    ASSERT_EQ(childNames(page), L"X");
    EXPECT_EQ(childNames(*page->getChildren().begin()), L"a");
    source->drop();
}

} // namespace
