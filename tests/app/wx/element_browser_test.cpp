// The element browser on a frame of its own, with a stand-in for the main
// window: what it lists, what selecting, a right click and the Delete key do,
// and when it rebuilds. The control's own events are sent as it sends them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/panes/wx/ElementBrowser.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/WebDocument.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentMindMapRoot.h"
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentTextNode.h"
#include "tests/app/wx/element_browser_test_support.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/UndoContract.h"
#include "tests/support/WindowDriving.h"

namespace {

// The rows as "label" lines indented by depth, only expanded branches.
std::vector<std::string> outline(ElementBrowser* browser)
{
    std::vector<std::string> lines;
    const auto* list = static_cast<const wxDataViewVirtualListModel*>(browser->GetModel());
    for (unsigned int row = 0; row < browser->GetRowCount(); ++row) {
        const wxDataViewItem item = list->GetItem(row);
        lines.push_back(std::string(static_cast<std::size_t>(browser->GetItemDepth(item)) * 2, ' ') +
                        std::string(browser->GetItemText(item).ToUTF8()));
    }
    return lines;
}

// An event of the control's own about item, handled and followed by what it queued.
wxDataViewEvent sendViewEvent(ElementBrowser* browser, wxEventType type, const wxDataViewItem& item,
                              bool vetoFirst = false)
{
    wxDataViewEvent event(type, browser, item);
    if (vetoFirst)
        event.Veto();
    browser->GetEventHandler()->ProcessEvent(event);
    dialog_test::pump(20);
    return event;
}

class ElementBrowserTest : public ::testing::Test {
protected:
    ElementBrowserTest()
    {
        UndoManager::destroyInstance();
        document = new WebDocument();
        page = document->createPage(nullptr);
        page->setName(L"Plan");
        text = new WebDocumentTextNode(page, nullptr);
        text->insertText(L"Hello", 0, nullptr);
        text->drop();
        table = new WebDocumentNodeTable(page, nullptr);
        table->createCells(2, 2);
        table->drop();
        host.document = document;
        host.currentPage = page;
        browser = new ElementBrowser(frame.get());
        host.browser = browser;
        frame->SendSizeEvent();
        dialog_test::pump(20);
    }
    ~ElementBrowserTest() override
    {
        host.browser = nullptr;
        host.selection.Clear();
        browser->Destroy();
        document->drop();
        UndoManager::destroyInstance();
    }

    bool sendChar(int code)
    {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = code;
        event.SetEventObject(browser);
        const bool handled = browser->GetEventHandler()->ProcessEvent(event);
        dialog_test::pump(20);
        return handled;
    }

    // What the control does when the user selects element's row: selects
    // it, then tells.
    void select(const WebHierarchicalElement* element)
    {
        browser->Select(browser->GetItemOfElement(element));
        sendViewEvent(browser, wxEVT_DATAVIEW_SELECTION_CHANGED, browser->GetItemOfElement(element));
    }

    dialog_test::ShownFrame frame;
    RebuildingHost host;
    WebDocument* document = nullptr;
    Diagram* page = nullptr;
    WebDocumentTextNode* text = nullptr;
    WebDocumentNodeTable* table = nullptr;
    ElementBrowser* browser = nullptr;
};

} // namespace

TEST_F(ElementBrowserTest, ListsThePagesNodesAndDeletesWithTheDeleteKey)
{
    EXPECT_EQ(outline(browser), (std::vector<std::string>{
                                    "Plan", "  Text \"Hello\"",
                                    "  Table " + std::string(wxString(table->getHtmlElementId().c_str()).ToUTF8())}));
    EXPECT_EQ(browser->GetItemIcon(browser->GetItemOfElement(text)), 5);
    EXPECT_EQ(browser->GetItemIcon(browser->GetItemOfElement(table)), 8);
    // Activatable for the expanders alone.
    EXPECT_NE(browser->GetColumn(0)->GetRenderer()->GetMode(), wxDATAVIEW_CELL_EDITABLE) << "labels are not edited";

    // Selecting passes the node to the main window; a right click selects and shows no menu.
    select(table);
    EXPECT_EQ(host.selection.GetSelectedElement(), table);
    sendViewEvent(browser, wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, browser->GetItemOfElement(text));
    EXPECT_EQ(host.selection.GetSelectedElement(), text);
    EXPECT_EQ(browser->GetSelectedElement(), text);
    // It neither drags nor opens.
    EXPECT_FALSE(
        sendViewEvent(browser, wxEVT_DATAVIEW_ITEM_BEGIN_DRAG, browser->GetItemOfElement(text), true).IsAllowed());

    // Other keys go to the control's own search; Delete removes the selected node in one step.
    sendChar('a');
    EXPECT_EQ(text->getParent(), page);
    host.refreshes.clear();
    UndoManager* undo = UndoManager::getInstance(true);
    auto parents = [this] { return std::make_pair(text->getParent(), page->getParent()); };
    EXPECT_TRUE(keepsUndoContract(undo, parents, [this](UndoManager*) { EXPECT_TRUE(sendChar(WXK_DELETE)); }))
        << "a node";
    EXPECT_EQ(text->getParent(), nullptr);
    EXPECT_EQ(host.selection.GetSelectedElement(), page) << "nothing selected is the page in front";
    ASSERT_FALSE(host.refreshes.empty());
    EXPECT_EQ(host.refreshes.back(), RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Content);
    undo->undo();

    // The page at the root goes as well.
    browser->RefreshTree();
    browser->Select(browser->GetRootItem());
    dialog_test::pump(20);
    EXPECT_TRUE(keepsUndoContract(undo, parents, [this](UndoManager*) { EXPECT_TRUE(sendChar(WXK_DELETE)); }))
        << "the page";
    EXPECT_EQ(page->getParent(), nullptr);
    undo->undo();
}

// Hidden (as the main window's browser starts), a rebuild lists nothing; the
// browser catches up as it shows.
TEST_F(ElementBrowserTest, AHiddenBrowserIsFilledAsItShows)
{
    browser->Hide();
    WebDocumentTextNode* added = new WebDocumentTextNode(page, nullptr);
    added->insertText(L"Later", 0, nullptr);
    added->drop();
    const int rebuilds = browser->GetRefreshCount();
    browser->RefreshTree();
    EXPECT_EQ(browser->GetRefreshCount(), rebuilds + 1);
    EXPECT_FALSE(browser->GetItemOfElement(added).IsOk());

    browser->Show();
    ASSERT_TRUE(browser->GetItemOfElement(added).IsOk());
    EXPECT_EQ(outline(browser).back(), "  Text \"Later\"");
    EXPECT_EQ(browser->GetRefreshCount(), rebuilds + 2);
    browser->RefreshTree();
    EXPECT_EQ(outline(browser).size(), 4u) << "shown, a rebuild fills at once";
}

TEST_F(ElementBrowserTest, WithoutAPageItIsEmptyAndItsLookupsGiveNothing)
{
    host.currentPage = nullptr;
    browser->RefreshTree();
    EXPECT_TRUE(outline(browser).empty());
    EXPECT_EQ(browser->GetSelectedElement(), nullptr);
    EXPECT_FALSE(sendChar(WXK_DELETE));
    EXPECT_EQ(UndoManager::getInstance(true)->getUndoStepCount(), 0u);
}

TEST_F(ElementBrowserTest, ARebuildAskedDuringTheControlsOwnEventWaitsForIt)
{
    // Each event selects a node, which refreshes every view and so rebuilds
    // the browser; the control still uses the row of the event afterwards.
    const int rebuilds = browser->GetRefreshCount();
    sendViewEvent(browser, wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, browser->GetItemOfElement(text));
    EXPECT_EQ(host.selection.GetSelectedElement(), text);
    EXPECT_EQ(browser->GetRefreshCount(), rebuilds + 1);
    select(table);
    EXPECT_EQ(host.selection.GetSelectedElement(), table);
    select(text);
    sendViewEvent(browser, wxEVT_DATAVIEW_ITEM_ACTIVATED, browser->GetItemOfElement(text));
    EXPECT_EQ(host.selection.GetSelectedElement(), text);
    EXPECT_EQ(browser->GetRefreshCount(), rebuilds + 3);
    EXPECT_EQ(browser->GetSelectedElement(), text);
}

TEST_F(ElementBrowserTest, ACollapsedRowStaysCollapsedAndAnOpenOneReopensWithItsParent)
{
    auto* root = new WebDocumentMindMapRoot(page, nullptr);
    auto* topic = new WebDocumentMindMapNode(root, nullptr);
    auto* subtopic = new WebDocumentMindMapNode(topic, nullptr);
    for (WebHierarchicalElement* node : {static_cast<WebHierarchicalElement*>(root), static_cast<WebHierarchicalElement*>(topic),
                                         static_cast<WebHierarchicalElement*>(subtopic)})
        node->drop();
    browser->RefreshTree();
    const std::size_t all = outline(browser).size();
    ASSERT_EQ(all, 6u) << "every branch opens at first";
    auto row = [this](const WebHierarchicalElement* element) { return browser->GetItemOfElement(element); };

    // Collapsed by the user, a row stays collapsed through rebuilds.
    browser->Collapse(row(topic));
    dialog_test::pump(20);
    EXPECT_TRUE(browser->IsCollapsedElement(topic));
    browser->RefreshTree();
    EXPECT_FALSE(browser->IsExpanded(row(topic)));
    EXPECT_EQ(outline(browser).size(), all - 1);

    // Open again, it reopens when its parent is closed and opened.
    browser->Expand(row(topic));
    dialog_test::pump(20);
    EXPECT_FALSE(browser->IsCollapsedElement(topic));
    browser->Collapse(row(root));
    browser->Expand(row(root));
    dialog_test::pump(20);
    EXPECT_TRUE(browser->IsExpanded(row(topic)));
    EXPECT_EQ(outline(browser).size(), all);

    // The page's row is open whatever was done to it.
    browser->Collapse(browser->GetRootItem());
    browser->RefreshTree();
    EXPECT_TRUE(browser->IsExpanded(browser->GetRootItem()));
}
