// The element browser as the screen shows it: its rows are drawn when they
// come into view, scrolled to the end as at the start, a changed label is
// drawn anew, and another page leaves nothing of the last one behind.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>

#include <string>
#include <vector>

#include "app/wx/ElementBrowser.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/WebDocument.h"
#include "nodes/WebDocumentTextNode.h"
#include "tests/app/wx/element_browser_test_support.h"
#include "tests/support/WindowDriving.h"

namespace {

// The pixels of window's client area as the screen shows them.
wxImage screenOf(wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    wxBitmap shot(size.x, size.y, 24);
    {
        wxMemoryDC memory(shot);
        wxScreenDC screen;
        memory.Blit(0, 0, size.x, size.y, &screen, origin.x, origin.y);
    }
    return shot.ConvertToImage();
}

// Dark pixels, as of text, within rect.
int darkPixels(const wxImage& image, const wxRect& rect)
{
    int dark = 0;
    const wxRect inside = rect.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    for (int y = inside.y; y < inside.GetBottom(); ++y)
        for (int x = inside.x; x < inside.GetRight(); ++x)
            dark += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 300;
    return dark;
}

class ElementBrowserScreenTest : public ::testing::Test {
protected:
    ElementBrowserScreenTest() : frame(wxSize(320, 420))
    {
        UndoManager::destroyInstance();
        document = new WebDocument();
        page = document->createPage(nullptr);
        other = document->createPage(nullptr);
        for (int n = 0; n < 200; ++n)
            nodes.push_back(addText(page, L"Row " + std::to_wstring(n)));
        addText(other, L"Alone");
        host.document = document;
        host.currentPage = page;
        browser = new ElementBrowser(frame.get());
        host.browser = browser;
        frame->SendSizeEvent();
        frame->Raise();
        settle();
    }
    ~ElementBrowserScreenTest() override
    {
        host.browser = nullptr;
        browser->Destroy();
        document->drop();
        UndoManager::destroyInstance();
    }

    static WebDocumentTextNode* addText(Diagram* on, const std::wstring& text)
    {
        auto* node = new WebDocumentTextNode(on, nullptr);
        node->insertText(text.c_str(), 0, nullptr);
        node->drop();
        return node;
    }
    void settle()
    {
        browser->Refresh();
        browser->Update();
        dialog_test::pump(300);
    }
    wxRect rowOf(const WebHierarchicalElement* element) const
    {
        return browser->GetItemRect(browser->GetItemOfElement(element));
    }

    dialog_test::ShownFrame frame;
    RebuildingHost host;
    WebDocument* document = nullptr;
    Diagram* page = nullptr;
    Diagram* other = nullptr;
    std::vector<WebDocumentTextNode*> nodes;
    ElementBrowser* browser = nullptr;
};

} // namespace

// The screen is read once: on this toolkit later reads through the screen
// device context give back the first read's pixels; what the rows show after
// scrolling is checked through where the control puts them.
TEST_F(ElementBrowserScreenTest, RowsComeIntoViewAsTheListScrollsAndNothingStaysOfTheLastPage)
{
    // At the start: the first rows carry their labels, the last is out of view.
    const wxRect first = rowOf(nodes.front());
    ASSERT_FALSE(first.IsEmpty());
    EXPECT_TRUE(rowOf(nodes.back()).IsEmpty());
    const wxImage shot = screenOf(frame.get());
    EXPECT_GT(darkPixels(shot, first), 20) << "the first node's label";
    EXPECT_EQ(darkPixels(shot, wxRect(first.x, first.y, 20, first.height)), 0) << "indented under the page";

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
