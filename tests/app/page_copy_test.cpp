// Add Diagram's page copy without a window: what is refused creates nothing and
// records nothing; what is made has fresh ids and lines on the copied nodes.
#include <gtest/gtest.h>

#include "app/export/PageCopy.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "document/WebFolder.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentShapeNode.h"
#include "tests/support/FreshUndo.h"

namespace {

// Runs copyPageInto against a small in-memory document and checks both its result and the undo
// steps it leaves. SetUp builds a page named Plan with two shapes and a line joining them, and
// both tests start from that page. They copy through one helper, which hands back the new element
// by pointer and returns the number of steps recorded, so a refusal shows as zero steps and a null
// pointer.
class PageCopyTest : public FreshUndo {
protected:
    void SetUp() override
    {
        FreshUndo::SetUp();
        document = new WebDocument;
        page = document->createPage(nullptr);
        page->rename(L"Plan", nullptr, false);
        auto* shape = new WebDocumentShapeNode(page, nullptr);
        auto* other = new WebDocumentShapeNode(page, nullptr);
        auto* line = new WebDocumentLineNode(page, nullptr, ETI_LINE);
        line->setFrom(0, 0, shape, nullptr);
        line->setTo(0, 0, other, nullptr);
        // The page keeps its nodes as children, so the references from new are given up here; the
        // pointers must not be used as owners afterwards.
        for (WebHierarchicalElement* e : {static_cast<WebHierarchicalElement*>(shape), static_cast<WebHierarchicalElement*>(other),
                                          static_cast<WebHierarchicalElement*>(line)})
            e->drop();
    }
    void TearDown() override
    {
        document->drop();
        FreshUndo::TearDown();
    }

    kel::u32 copy(WebHierarchicalElement* source, WebHierarchicalElement* parent, WebHierarchicalElement** made)
    {
        // The count is read before the scope opens and again after the inner block has closed it,
        // so a step completed only as the scope ends is still counted.
        const kel::u32 steps = undo->getUndoStepCount();
        {
            UndoScope scope;
            *made = copyPageInto(*document, source, parent, scope.getUndoManager());
        }
        return undo->getUndoStepCount() - steps;
    }

    WebDocument* document = nullptr;
    Diagram* page = nullptr;
};

TEST_F(PageCopyTest, TheCopyHasFreshIdsAUniqueNameAndItsOwnLineEnds)
{
    WebHierarchicalElement* made = nullptr;
    EXPECT_EQ(copy(page, nullptr, &made), 1u);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getParent(), document);
    EXPECT_STREQ(made->getName(), L"Plan1");
    std::vector<WebHierarchicalElement*> nodes;
    for (WebHierarchicalElement* child : made->getChildren())
        nodes.push_back(child);
    ASSERT_EQ(nodes.size(), 3u);
    kel::s32 from = 0, to = 0;
    // Children come in creation order, so index 2 is the copied line and 0 and 1 are the shapes at
    // its ends.
    ASSERT_TRUE(nodes[2]->getReferencedNodeIds(from, to));
    EXPECT_EQ(from, nodes[0]->getId());
    EXPECT_EQ(to, nodes[1]->getId());
    for (WebHierarchicalElement* child : page->getChildren())
        for (WebHierarchicalElement* copied : nodes)
            EXPECT_NE(child->getId(), copied->getId());
}

TEST_F(PageCopyTest, APageOutsideTheDocumentOrTooDeepAFolderCreatesNothing)
{
    // The deepest folder the tree takes, and the one above it: there the
    // page fits but its nodes would not.
    WebHierarchicalElement* deepest = nullptr;
    WebHierarchicalElement* aboveDeepest = nullptr;
    // Nests one folder per turn until createFolder returns null; aboveDeepest trails by one, so
    // with folders 1 to n it ends at n - 1.
    for (WebHierarchicalElement* next = document->createFolder(nullptr); next;
         next = document->createFolder(nullptr, next)) {
        aboveDeepest = deepest;
        deepest = next;
    }
    ASSERT_NE(aboveDeepest, nullptr);
    const kel::s32 elements = document->countOfType(ETI_UNKNOWN, true);

    // A non-null marker, never dereferenced, so that the first null check proves the call's result
    // was stored.
    WebHierarchicalElement* made = reinterpret_cast<WebHierarchicalElement*>(1);
    EXPECT_EQ(copy(page, deepest, &made), 0u);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(copy(page, aboveDeepest, &made), 0u);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(aboveDeepest->getChildren().size(), 1u) << "only the deepest folder";

    // Removal gives up the parent's reference; this one keeps the detached page alive as a copy
    // source until the drop below.
    page->grab();
    page->removeFromParent(nullptr);
    EXPECT_EQ(copy(page, nullptr, &made), 0u);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(copy(nullptr, nullptr, &made), 0u);
    page->drop();
    // Four is the page, its two shapes and its line; a leftover from a refused copy would make the
    // count higher.
    EXPECT_EQ(document->countOfType(ETI_UNKNOWN, true), elements - 4) << "only the removed page and its nodes left";
}

} // namespace
