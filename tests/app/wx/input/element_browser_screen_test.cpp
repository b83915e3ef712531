// The element browser as the screen shows it: its rows are drawn when they
// come into view, scrolled to the end as at the start, a changed label is
// drawn anew, and another page leaves nothing of the last one behind.
#include <string>
#include <vector>

#include "tests/app/wx/input/element_browser_window_fixture.h"

namespace {

class ElementBrowserScreenTest : public ElementBrowserWindowFixture {
protected:
    ElementBrowserScreenTest()
    {
        other = document->createPage(nullptr);
        for (int n = 0; n < 200; ++n)
            nodes.push_back(addText(page, L"Row " + std::to_wstring(n)));
        addText(other, L"Alone");
        showBrowser();
    }

    Diagram* other = nullptr;
    std::vector<WebDocumentTextNode*> nodes;
};

} // namespace

// What the rows show after scrolling is checked through where the control
// puts them.
TEST_F(ElementBrowserScreenTest, RowsComeIntoViewAsTheListScrollsAndNothingStaysOfTheLastPage)
{
    // At the start: the first rows carry their labels, the last is out of view.
    const wxRect first = rowOf(nodes.front());
    ASSERT_FALSE(first.IsEmpty());
    EXPECT_TRUE(rowOf(nodes.back()).IsEmpty());
    const wxImage shot = pixelsOf(browser);
    EXPECT_GT(darkPixels(shot, first, 300), 20) << "the first node's label";
    EXPECT_EQ(darkPixels(shot, wxRect(first.x, first.y, 20, first.height), 300), 0) << "indented under the page";

    // Scrolled to the end: the last row takes a place in view, the first leaves it.
    browser->EnsureVisible(browser->GetItemOfElement(nodes.back()));
    settle();
    const wxRect last = rowOf(nodes.back());
    ASSERT_FALSE(last.IsEmpty());
    EXPECT_LE(last.GetBottom(), browser->GetClientSize().y);
    EXPECT_TRUE(rowOf(nodes.front()).IsEmpty());

    // A changed label keeps its row and the scroll position.
    nodes.back()->insertText(L"New ", 0, nullptr);
    browser->RefreshTree();
    settle();
    EXPECT_EQ(rowOf(nodes.back()), last);
    EXPECT_EQ(browser->GetItemText(browser->GetItemOfElement(nodes.back())), "Text \"New Row 199\"");

    // Another page: its two rows at the top, none of the last page's left.
    host.currentPage = other;
    browser->RefreshTree();
    settle();
    ASSERT_EQ(browser->GetItemCount(), 2u);
    EXPECT_EQ(browser->GetTopItem(), browser->GetRootItem());
}
