// The element browser's flat rows: which items a tree with closed branches
// shows, in which rows, and which rows opening or closing adds or removes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/panes/ExplorerTreeModel.h"
#include "app/panes/VisibleTreeRows.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "nodes/WebDocumentTextNode.h"

namespace {

class VisibleTreeRowsTest : public ::testing::Test {
protected:
    // Plan: A (a1, B (b1, b2), a2), C, D (d1)
    VisibleTreeRowsTest() : document(new WebDocument()), page(document->createPage(nullptr))
    {
        a = node(page, L"A");
        node(a, L"a1");
        b = node(a, L"B");
        node(b, L"b1");
        b2 = node(b, L"b2");
        node(a, L"a2");
        node(page, L"C");
        d = node(page, L"D");
        node(d, L"d1");
        tree.setMode(ExplorerTreeModel::MODE_PAGE_NODES);
    }
    ~VisibleTreeRowsTest() override { document->drop(); }

    static WebDocumentTextNode* node(WebHierarchicalElement* parent, const wchar_t* text)
    {
        auto* made = new WebDocumentTextNode(parent, nullptr);
        made->setAcceptsDraggedLayoutChildren(true);
        made->insertText(text, 0, nullptr);
        made->drop();
        return made;
    }
    void list()
    {
        tree.rebuild(document, page);
        rows.reset(tree);
    }
    int item(const WebHierarchicalElement* element) const { return tree.findItem(element); }
    // The rows by the node's own text, each checked to find its way back.
    std::vector<std::string> shown() const
    {
        std::vector<std::string> texts;
        for (std::size_t row = 0; row < rows.getRowCount(); ++row) {
            const int at = rows.itemAt(row);
            EXPECT_EQ(rows.rowOf(at), static_cast<int>(row));
            const std::wstring label = tree.getItems()[static_cast<std::size_t>(at)].label.c_str();
            const std::size_t quote = label.find(L'"');
            texts.push_back(quote == std::wstring::npos ? "page"
                                                        : std::string(label.begin() + quote + 1, label.end() - 1));
        }
        return texts;
    }
    static std::pair<std::size_t, std::size_t> span(VisibleTreeRows::SRowRange range)
    {
        return {range.first, range.count};
    }

    WebDocument* document;
    Diagram* page;
    WebDocumentTextNode* a = nullptr;
    WebDocumentTextNode* b = nullptr;
    WebDocumentTextNode* b2 = nullptr;
    WebDocumentTextNode* d = nullptr;
    ExplorerTreeModel tree;
    VisibleTreeRows rows;
};

using Rows = std::vector<std::string>;
using Span = std::pair<std::size_t, std::size_t>;

} // namespace

TEST_F(VisibleTreeRowsTest, EveryBranchOpenExceptThoseRecordedClosed)
{
    list();
    EXPECT_EQ(shown(), (Rows{"page", "A", "a1", "B", "b1", "b2", "a2", "C", "D", "d1"}));
    EXPECT_EQ(rows.depthOf(item(b2)), 3);
    EXPECT_TRUE(rows.isOpen(0));
    EXPECT_FALSE(rows.hasChildren(item(b2)));

    tree.markCollapsed(b);
    tree.markCollapsed(page); // the page's row is open whatever is recorded
    list();
    EXPECT_EQ(shown(), (Rows{"page", "A", "a1", "B", "a2", "C", "D", "d1"}));
    EXPECT_EQ(rows.rowOf(item(b2)), -1);
    EXPECT_EQ(rows.itemAt(rows.getRowCount()), -1);
}

TEST_F(VisibleTreeRowsTest, OpeningAndClosingMoveOnlyTheBranchsShownRows)
{
    tree.markCollapsed(b);
    list();
    // A's shown rows go (b1 and b2 were not shown), and come back with B still closed.
    EXPECT_EQ(span(rows.closeItem(item(a))), Span(2, 3));
    EXPECT_EQ(shown(), (Rows{"page", "A", "C", "D", "d1"}));
    EXPECT_EQ(span(rows.openItem(item(a))), Span(2, 3));
    EXPECT_EQ(shown(), (Rows{"page", "A", "a1", "B", "a2", "C", "D", "d1"}));
    EXPECT_EQ(span(rows.openItem(item(b))), Span(4, 2));
    EXPECT_EQ(shown(), (Rows{"page", "A", "a1", "B", "b1", "b2", "a2", "C", "D", "d1"}));

    // Nothing to do: the page, a single node, a row already open.
    EXPECT_EQ(span(rows.closeItem(0)), Span(0, 0));
    EXPECT_EQ(span(rows.closeItem(item(b2))), Span(0, 0));
    EXPECT_EQ(span(rows.openItem(item(d))), Span(0, 0));

    // Closed while hidden, B keeps its state and shows it when A opens.
    rows.closeItem(item(a));
    EXPECT_EQ(span(rows.closeItem(item(b))), Span(0, 0));
    rows.openItem(item(a));
    EXPECT_EQ(shown(), (Rows{"page", "A", "a1", "B", "a2", "C", "D", "d1"}));
}

TEST_F(VisibleTreeRowsTest, AnElementInClosedBranchesIsShownByOpeningThemOutermostFirst)
{
    tree.markCollapsed(a);
    tree.markCollapsed(b);
    list();
    const std::vector<VisibleTreeRows::SRowRange> added = rows.openAncestors(item(b2));
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(span(added[0]), Span(2, 3)) << "A's children, B closed among them";
    EXPECT_EQ(span(added[1]), Span(4, 2)) << "then B's";
    EXPECT_EQ(rows.rowOf(item(b2)), 5);
    EXPECT_EQ(shown(), (Rows{"page", "A", "a1", "B", "b1", "b2", "a2", "C", "D", "d1"}));
    EXPECT_TRUE(rows.openAncestors(item(b2)).empty());
}
