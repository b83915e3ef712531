// The element browser's branches under real input: a click on a group's
// expander and the keys Right, Left, + and - open and close it, at the top of
// the list and scrolled to its end, as the screen shows; a node the canvas
// selects inside a closed group opens it and comes into view.
#include <wx/settings.h>

#include <string>
#include <vector>

#include "tests/app/wx/input/element_browser_window_fixture.h"

namespace {

// Dark enough to count as drawn: text, and an expander's lighter triangle.
constexpr int kInk = 450;

bool samePixels(const wxImage& a, const wxImage& b, const wxRect& rect)
{
    for (int y = rect.y; y < rect.GetBottom(); ++y)
        for (int x = rect.x; x < rect.GetRight(); ++x) {
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                a.GetBlue(x, y) != b.GetBlue(x, y))
                return false;
        }
    return true;
}

class ElementBrowserBranchesTest : public ElementBrowserWindowFixture {
protected:
    ElementBrowserBranchesTest()
    {
        // A group of ten nodes and a group inside it, then enough rows to
        // scroll, then a last group of ten.
        first = addGroup(page, L"First group");
        inner = addGroup(first, L"Inner group");
        for (int n = 0; n < 10; ++n)
            firstNodes.push_back(addText(first, L"Node " + std::to_wstring(n)));
        for (int n = 0; n < 3; ++n)
            addText(inner, L"Inner " + std::to_wstring(n));
        for (int n = 0; n < 60; ++n)
            addText(page, L"Row " + std::to_wstring(n));
        last = addGroup(page, L"Last group");
        for (int n = 0; n < 10; ++n)
            lastNodes.push_back(addText(last, L"Tail " + std::to_wstring(n)));
        showBrowser();
    }

    // The expander's place at the start of a row of the given depth.
    wxRect expanderOf(const WebHierarchicalElement* element) const
    {
        const wxRect row = rowOf(element);
        const int indent = browser->FromDIP(18);
        return wxRect(row.x + browser->GetItemDepth(browser->GetItemOfElement(element)) * indent, row.y, indent,
                      row.height);
    }
    // Selects element's row by a click on its label, long enough after any
    // earlier click not to make a double click with it.
    void clickLabelOf(const WebHierarchicalElement* element)
    {
        dialog_test::pump(wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC) + 100);
        const wxRect row = rowOf(element);
        input.clickAt(browser, wxPoint(row.x + row.width / 2, row.y + row.height / 2));
    }

    dialog_test::Input input;
    WebDocumentTextNode* first = nullptr;
    WebDocumentTextNode* inner = nullptr;
    WebDocumentTextNode* last = nullptr;
    std::vector<WebDocumentTextNode*> firstNodes;
    std::vector<WebDocumentTextNode*> lastNodes;
};

} // namespace

TEST_F(ElementBrowserBranchesTest, AClickOnTheExpanderClosesAndOpensAGroupWhereTheListStands)
{
    const std::size_t all = browser->GetRowCount();
    ASSERT_EQ(all, 1u + 1 + 1 + 3 + 10 + 60 + 1 + 10) << "every group opens at first";
    const wxRect group = rowOf(first);
    const wxRect below = wxRect(group.x, group.GetBottom() + 1, group.width, group.height);
    const wxImage open = pixelsOf(browser);
    EXPECT_GT(darkPixels(open, expanderOf(first), kInk), 0) << "a group shows its expander";
    EXPECT_EQ(darkPixels(open, expanderOf(firstNodes.front()), kInk), 0) << "a single node shows none";

    // Closed by its expander: its rows go, the next top-level row moves up below it.
    input.clickAt(browser, expanderOf(first).GetPosition() + wxPoint(expanderOf(first).width / 2, group.height / 2));
    settle();
    EXPECT_FALSE(browser->IsExpanded(browser->GetItemOfElement(first)));
    EXPECT_TRUE(browser->IsCollapsedElement(first));
    EXPECT_FALSE(browser->GetItemOfElement(firstNodes.front()).IsOk());
    EXPECT_EQ(browser->GetRowCount(), all - 14);
    EXPECT_EQ(browser->GetSelectedElement(), first) << "the press selects the row, as one on its label does";
    const wxImage closed = pixelsOf(browser);
    EXPECT_FALSE(samePixels(open, closed, expanderOf(first))) << "the expander shows the group closed";
    EXPECT_FALSE(samePixels(open, closed, below)) << "another row below the group";
    EXPECT_GT(darkPixels(closed, below, kInk), 20) << "the row below carries its label";

    // Opened again: the same rows as at first, the inner group still open.
    input.clickAt(browser, expanderOf(first).GetPosition() + wxPoint(expanderOf(first).width / 2, group.height / 2));
    settle();
    EXPECT_EQ(browser->GetRowCount(), all);
    EXPECT_TRUE(browser->IsExpanded(browser->GetItemOfElement(inner)));
    const int pitch = rowOf(inner).y - group.y;
    EXPECT_EQ(rowOf(firstNodes.front()).y, rowOf(inner).y + 4 * pitch) << "below the inner group's three";

    // Scrolled to the end, the last group closes and opens the same way.
    browser->EnsureVisible(browser->GetItemOfElement(lastNodes.back()));
    settle();
    ASSERT_TRUE(rowOf(firstNodes.front()).IsEmpty()) << "scrolled";
    const wxRect tail = rowOf(last);
    ASSERT_FALSE(tail.IsEmpty());
    input.clickAt(browser, expanderOf(last).GetPosition() + wxPoint(expanderOf(last).width / 2, tail.height / 2));
    settle();
    EXPECT_FALSE(browser->IsExpanded(browser->GetItemOfElement(last)));
    EXPECT_EQ(browser->GetRowCount(), all - 10);
    ASSERT_FALSE(rowOf(last).IsEmpty()) << "the closed group stays in view";
    input.clickAt(browser, expanderOf(last).GetPosition() + wxPoint(expanderOf(last).width / 2, tail.height / 2));
    settle();
    EXPECT_EQ(browser->GetRowCount(), all);
    EXPECT_FALSE(rowOf(lastNodes.front()).IsEmpty());
}

TEST_F(ElementBrowserBranchesTest, RightLeftPlusAndMinusOpenCloseAndMove)
{
    const std::size_t all = browser->GetRowCount();
    clickLabelOf(first);
    ASSERT_EQ(host.selection.GetSelectedElement(), first);

    input.key(WXK_LEFT);
    EXPECT_EQ(browser->GetRowCount(), all - 14) << "Left closes an open group";
    EXPECT_EQ(host.selection.GetSelectedElement(), first);
    input.key(WXK_LEFT);
    EXPECT_EQ(host.selection.GetSelectedElement(), page) << "Left on a closed row goes to its parent";
    clickLabelOf(first);
    input.key(WXK_RIGHT);
    EXPECT_EQ(browser->GetRowCount(), all) << "Right opens a closed group";
    EXPECT_EQ(host.selection.GetSelectedElement(), first);
    input.key(WXK_RIGHT);
    EXPECT_EQ(host.selection.GetSelectedElement(), inner) << "Right on an open row goes to its first child";
    input.key(WXK_DOWN);
    ASSERT_NE(host.selection.GetSelectedElement(), nullptr);
    EXPECT_EQ(host.selection.GetSelectedElement()->getParent(), inner) << "Down goes on from the row keys moved to";
    input.key(WXK_UP);
    EXPECT_EQ(host.selection.GetSelectedElement(), inner);
    input.key('-');
    EXPECT_EQ(browser->GetRowCount(), all - 3);
    input.key('+', wxMOD_SHIFT);
    EXPECT_EQ(browser->GetRowCount(), all);

    // At the end of the list, as the screen shows it.
    browser->EnsureVisible(browser->GetItemOfElement(lastNodes.back()));
    settle();
    clickLabelOf(last);
    ASSERT_EQ(host.selection.GetSelectedElement(), last);
    const wxImage open = pixelsOf(browser);
    input.key('-');
    settle();
    EXPECT_EQ(browser->GetRowCount(), all - 10);
    ASSERT_FALSE(rowOf(last).IsEmpty()) << "the closed group stays in view";
    const wxImage closed = pixelsOf(browser);
    EXPECT_FALSE(samePixels(open, closed, expanderOf(last))) << "the expander shows the group closed";
    input.key('+', wxMOD_SHIFT);
    EXPECT_EQ(browser->GetRowCount(), all);
    EXPECT_EQ(host.selection.GetSelectedElement(), last) << "keys that open and close keep the selection";
}

// The canvas selects a node inside a closed group: the group opens and the
// node's row comes into view, selected.
TEST_F(ElementBrowserBranchesTest, ACanvasSelectionInsideAClosedGroupOpensItAndShowsTheRow)
{
    browser->Collapse(browser->GetItemOfElement(last));
    browser->Collapse(browser->GetItemOfElement(first));
    settle();
    ASSERT_FALSE(browser->GetItemOfElement(lastNodes.back()).IsOk());
    ASSERT_TRUE(rowOf(last).IsEmpty()) << "out of view at first";

    host.SetSelectedElement(lastNodes.back(), true, true);
    settle();
    const wxDataViewItem row = browser->GetItemOfElement(lastNodes.back());
    ASSERT_TRUE(row.IsOk());
    EXPECT_TRUE(browser->IsExpanded(browser->GetItemOfElement(last)));
    EXPECT_FALSE(browser->IsCollapsedElement(last));
    EXPECT_FALSE(browser->IsExpanded(browser->GetItemOfElement(first))) << "other groups stay as they were";
    EXPECT_EQ(browser->GetSelection(), row);
    const wxRect shown = rowOf(lastNodes.back());
    ASSERT_FALSE(shown.IsEmpty());
    EXPECT_LE(shown.GetBottom(), browser->GetClientSize().y);
    EXPECT_GT(darkPixels(pixelsOf(browser), shown, kInk), 20) << "its label on screen";
}

// A selected row already in view scrolls nothing, also on a list just made anew.
TEST_F(ElementBrowserBranchesTest, ASelectionAlreadyInViewLeavesTheListWhereItIs)
{
    host.currentPage = nullptr;
    browser->RefreshTree();
    settle();
    host.currentPage = page;
    host.SetSelectedElement(first, true, true);
    settle();
    EXPECT_EQ(browser->GetSelectedElement(), first);
    EXPECT_EQ(browser->GetTopItem(), browser->GetRootItem());
    EXPECT_GT(darkPixels(pixelsOf(browser), rowOf(page), kInk), 20) << "the page's row on screen";
}
