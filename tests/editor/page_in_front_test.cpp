// The selection kept on the page in front, without a window: what each kind
// of selection does when the page in front stays, changes or goes, which
// page a tab shows counts as in front, and a host that keeps the rule.
#include <gtest/gtest.h>

#include <string>

#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "document/WebDocumentNode.h"
#include "document/WebFolder.h"
#include "editor/PageInFront.h"
#include "editor/SelectionModel.h"
#include "editor_test_support.h"

namespace {

// Pages A and B at the top, page C in folder F; node a (with a child a2) on
// A, node b on B. Elements are named by one letter in the cases.
class PageInFrontTest : public ::testing::Test {
protected:
    PageInFrontTest()
        : document(new WebDocument),
          pageA(document->createPage(nullptr)),
          pageB(document->createPage(nullptr)),
          folder(document->createFolder(nullptr)),
          pageC(document->createPage(nullptr, folder))
    {
        a = new WebDocumentNode(pageA, nullptr);
        a->drop();
        a2 = new WebDocumentNode(a, nullptr);
        a2->drop();
        b = new WebDocumentNode(pageB, nullptr);
        b->drop();
    }
    ~PageInFrontTest() override
    {
        selection.Clear();
        document->drop();
    }

    WebHierarchicalElement* element(char name) const
    {
        switch (name) {
        case 'A':
            return pageA;
        case 'B':
            return pageB;
        case 'C':
            return pageC;
        case 'F':
            return folder;
        case 'D':
            return document;
        case 'a':
            return a;
        case '2':
            return a2;
        case 'b':
            return b;
        default:
            return nullptr;
        }
    }
    char name(const WebHierarchicalElement* e) const
    {
        for (char n : std::string("ABCFDa2b"))
            if (element(n) == e)
                return n;
        return e ? '?' : '-';
    }

    WebDocument* document;
    Diagram* pageA;
    Diagram* pageB;
    WebFolder* folder;
    Diagram* pageC;
    WebDocumentNode* a = nullptr;
    WebDocumentNode* a2 = nullptr;
    WebDocumentNode* b = nullptr;
    SelectionModel selection;
};

TEST_F(PageInFrontTest, FollowKeepsOrGivesWayAsThePageInFrontStaysChangesOrGoes)
{
    const struct {
        char followedBefore; // '-' none followed yet
        char selected;       // '-' nothing
        char inFront;        // '-' no page in front
        char selectedAfter;
        bool pageChanged;
        bool selectionChanged;
        char pageLeft;
    } cases[] = {
        // The same page stays in front: whatever was chosen stays; nothing is the page.
        {'A', '-', 'A', 'A', false, true, '-'},
        {'A', 'a', 'A', 'a', false, false, '-'},
        {'A', 'b', 'A', 'b', false, false, '-'},
        {'A', 'B', 'A', 'B', false, false, '-'},
        {'A', 'F', 'A', 'F', false, false, '-'},
        {'A', 'D', 'A', 'D', false, false, '-'},
        // Another page comes to the front: only it or a node on it stays.
        {'A', 'b', 'B', 'b', true, false, '-'},
        {'A', 'B', 'B', 'B', true, false, '-'},
        {'A', 'a', 'B', 'B', true, true, 'A'},
        {'A', '2', 'B', 'B', true, true, 'A'},
        {'A', 'A', 'B', 'B', true, true, '-'},
        {'A', 'F', 'B', 'B', true, true, '-'},
        {'A', 'C', 'B', 'B', true, true, '-'},
        {'A', 'D', 'B', 'B', true, true, '-'},
        {'A', '-', 'B', 'B', true, true, '-'},
        {'-', 'a', 'C', 'C', true, true, 'A'},
        // The last tab goes: nothing stays selected.
        {'A', 'a', '-', '-', true, true, 'A'},
        {'A', 'F', '-', '-', true, true, '-'},
        {'A', '-', '-', '-', true, false, '-'},
        {'-', '-', '-', '-', false, false, '-'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("followed ") + c.followedBefore + ", selected " + c.selected + ", in front " +
                     c.inFront);
        PageInFront rule;
        if (element(c.followedBefore)) {
            SelectionModel scratch;
            rule.follow(scratch, element(c.followedBefore));
        }
        selection.SetSelectedElement(element(c.selected), true);
        const PageInFront::SFollowed done = rule.follow(selection, element(c.inFront));
        EXPECT_EQ(name(selection.GetSelectedElement()), c.selectedAfter);
        EXPECT_EQ(done.pageChanged, c.pageChanged);
        EXPECT_EQ(done.selectionChanged, c.selectionChanged);
        EXPECT_EQ(name(done.pageLeft), c.pageLeft);
        EXPECT_EQ(rule.getFollowed(), element(c.inFront));
        selection.Clear();
    }
}

TEST_F(PageInFrontTest, GivingWayEmptiesTheMultiSelection)
{
    PageInFront rule;
    rule.follow(selection, pageA);
    selection.SetSelectedElement(a, true);
    selection.AddSelectedNode(a2);
    rule.follow(selection, pageB);
    EXPECT_EQ(selection.GetSelectedElement(), pageB);
    EXPECT_TRUE(selection.GetSelectedNodes().empty());
}

TEST_F(PageInFrontTest, AForgottenPageComesToTheFrontAnew)
{
    // A document let go: the page at the same address is followed as new,
    // so a folder chosen before gives way to it.
    PageInFront rule;
    rule.follow(selection, pageA);
    selection.SetSelectedElement(folder, true);
    rule.forget();
    EXPECT_EQ(rule.getFollowed(), nullptr);
    const PageInFront::SFollowed done = rule.follow(selection, pageA);
    EXPECT_TRUE(done.pageChanged);
    EXPECT_EQ(selection.GetSelectedElement(), pageA);
}

TEST_F(PageInFrontTest, OnlyAPageOfTheDocumentIsInFront)
{
    WebDocument* other = new WebDocument;
    Diagram* strange = other->createPage(nullptr);
    Diagram* removed = document->createPage(nullptr);
    removed->grab();
    removed->removeFromParent(nullptr);
    EXPECT_EQ(PageInFront::ofDocument(document, pageA), pageA);
    EXPECT_EQ(PageInFront::ofDocument(document, pageC), pageC) << "a page in a folder";
    EXPECT_EQ(PageInFront::ofDocument(document, strange), nullptr);
    EXPECT_EQ(PageInFront::ofDocument(document, removed), nullptr);
    EXPECT_EQ(PageInFront::ofDocument(nullptr, pageA), nullptr);
    EXPECT_EQ(PageInFront::ofDocument(document, nullptr), nullptr);
    EXPECT_EQ(PageInFront::toSelect(nullptr, pageA), pageA);
    EXPECT_EQ(PageInFront::toSelect(b, pageA), b);
    EXPECT_EQ(PageInFront::toSelect(nullptr, nullptr), nullptr);
    removed->drop();
    other->drop();
}

// The tests' host keeps the rule as the main window does, so a command run
// through it sees the selection the program has.
TEST_F(PageInFrontTest, TheFakeHostKeepsTheRule)
{
    FakeEditorHost host;
    host.document = document;
    host.currentPage = pageA;
    host.SetSelectedElement(a, true, true);
    EXPECT_TRUE(host.SetSelectedElement(nullptr, true, true));
    EXPECT_EQ(host.GetSelection().GetSelectedElement(), pageA) << "nothing selected is the page in front";
    host.SetSelectedElement(a, true, false);
    host.currentPage = pageB;
    host.RefreshViews(RefreshFlags::Nothing);
    EXPECT_EQ(host.GetSelection().GetSelectedElement(), pageB) << "a node of the page behind gives way";
    ASSERT_FALSE(host.refreshes.empty());
    EXPECT_EQ(host.refreshes.back(), RefreshFlags::Nothing) << "the flags asked for are recorded as asked";
    host.currentPage = nullptr;
    host.SetSelectedElement(nullptr, true, false);
    EXPECT_EQ(host.GetSelection().GetSelectedElement(), nullptr) << "no page in front, nothing to select";
}

} // namespace
