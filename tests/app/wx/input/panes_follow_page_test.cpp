// The "Properties" pane and the "Diagrams" pane follow the page in front,
// however it came there: a click on its tab, the Diagrams pane, a closed
// tab, an undo that removed a page. Properties then shows that page's
// selection or the page itself, never a node of a page behind, and a value
// typed there changes the page in front only. Whenever nothing is selected
// (after Delete on the canvas or in the Element Browser, after Options)
// Properties shows the page, as at start. An undone page deletion brings the
// page's tab back to the front.
//
// Delete looks at the keyboard focus, so this runs with the display to itself.
#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/propgrid/propgrid.h>

#include <functional>
#include <string>
#include <vector>

#include "app/panes/wx/DocGraphExplorer.h"
#include "app/panes/wx/ElementBrowser.h"
#include "app/panes/wx/PropertyWindow.h"
#include "app/wx/MainView.h"
#include "dialogs/OptionsDialog.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "document/WebDocument.h"
#include "editor/CommandIds.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/WebDocumentMindMapNode.h"
#include "nodes/WebDocumentMindMapRoot.h"
#include "nodes/WebDocumentShapeNode.h"
#include "tests/app/wx/main_frame_fixture.h"

namespace {

class PanesFollowPageTest : public MainFrameFixture {
protected:
    PanesFollowPageTest()
    {
        first = static_cast<Diagram*>(*frame->GetDocument()->getChildren().begin());
        box = new WebDocumentShapeNode(first, nullptr, ETI_SHAPE);
        box->setPosition(40, 40);
        box->setSize(120, 60);
        box->drop();
        second = frame->GetDocument()->createPage(nullptr);
        second->setName(L"Second");
        auto* root = new WebDocumentMindMapRoot(second, nullptr);
        root->setPosition(200, 200);
        root->drop();
        build = new WebDocumentMindMapNode(root, nullptr);
        build->insertText(L"Build", 0, nullptr);
        build->drop();
        frame->RefreshViews(RefreshFlags::Structure | RefreshFlags::Content);
        pump();
    }

    // The second page in front with its topic "Build" selected, as the user
    // leaves it before switching.
    void selectBuild()
    {
        frame->OpenPage(second, true);
        frame->SetSelectedElement(build, true, true);
        settle();
        ASSERT_EQ(text("Text"), "Build");
    }

    // Events handled and the property window's deferred rebuild done.
    void settle()
    {
        pump(50);
        dialog_test::pumpUntil([this] { return !frame->GetPropertyWindow()->IsRebuildPending(); });
    }

    std::string text(const char* label) const
    {
        wxPGProperty* row = frame->GetPropertyWindow()->FindRow(label);
        return row ? row->GetValueAsString().utf8_string() : "<no row>";
    }
    DocGraphExplorer* diagrams() const { return frame->GetDocumentExplorer(); }
    MainView* notebook() const { return frame->GetMainView(); }
    WebDocumentEditor* canvas() const { return frame->GetCurrentCanvas(); }

    // A press and release on the page's tab in the tab strip.
    void clickTab(WebHierarchicalElement* page)
    {
        wxAuiTabCtrl* tabs = nullptr;
        int index = -1;
        ASSERT_TRUE(notebook()->FindTab(notebook()->FindOrOpenPage(page, false, false), &tabs, &index));
        const wxPoint at = tabs->GetPage(static_cast<size_t>(index)).rect.GetPosition() + wxPoint(12, 8);
        sendMouse(tabs, wxEVT_LEFT_DOWN, at);
        sendMouse(tabs, wxEVT_LEFT_UP, at);
    }

    // What the Diagrams pane does on a double click: the item selected, then activated.
    void openInDiagrams(WebHierarchicalElement* page)
    {
        const wxTreeItemId item = diagrams()->GetItemOfElement(page);
        ASSERT_TRUE(item.IsOk());
        diagrams()->SelectItem(item);
        pump();
        wxTreeEvent activated(wxEVT_TREE_ITEM_ACTIVATED, diagrams(), item);
        diagrams()->GetEventHandler()->ProcessEvent(activated);
        pump();
    }

    // Properties shows the page in front, the Diagrams pane highlights it,
    // and a name typed into Properties renames that page alone.
    void expectPanesShowThePageInFront(Diagram* front)
    {
        settle();
        ASSERT_EQ(frame->GetCurrentPage(), front);
        EXPECT_EQ(text("Type"), "Diagram");
        EXPECT_EQ(text("Name"), wxString(front->getName()).utf8_string());
        EXPECT_EQ(diagrams()->GetSelectedElement(), front) << "the Diagrams pane's highlight";
        wxPGProperty* name = frame->GetPropertyWindow()->FindRow("Name");
        ASSERT_NE(name, nullptr);
        const std::wstring before = front->getName();
        frame->GetPropertyWindow()->GetGrid()->ChangePropertyValue(name, wxString("Changed"));
        settle();
        EXPECT_EQ(std::wstring(front->getName()), L"Changed");
        EXPECT_EQ(std::wstring(build->getText().c_str()), L"Build") << "the topic behind is untouched";
        UndoManager::getInstance(true)->undo();
        frame->RefreshViews(RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Content);
        settle();
        EXPECT_EQ(std::wstring(front->getName()), before);
    }

    Diagram* first = nullptr;
    Diagram* second = nullptr;
    WebDocumentShapeNode* box = nullptr;
    WebDocumentMindMapNode* build = nullptr;
};

TEST_F(PanesFollowPageTest, PropertiesAndDiagramsFollowThePageInFront)
{
    const struct {
        const char* how;
        std::function<void()> switchPage;
    } switches[] = {
        {"a click on its tab", [this] { clickTab(first); }},
        {"the Diagrams pane", [this] { openInDiagrams(first); }},
        {"the tab in front closed",
         [this] {
             notebook()->DeletePage(notebook()->GetPageIndex(notebook()->FindOrOpenPage(second, false, false)));
             pump();
         }},
        {"an undo that removes the page in front",
         [this] {
             // A page added and opened in one step, then a node of its own selected.
             frame->OpenPage(first, true);
             Diagram* added = nullptr;
             {
                 UndoScope scope;
                 added = frame->GetDocument()->createPage(scope.getUndoManager());
                 frame->OpenPage(added, true);
             }
             auto* node = new WebDocumentShapeNode(added, nullptr, ETI_SHAPE);
             node->drop();
             frame->SetSelectedElement(node, true, true);
             settle();
             ASSERT_EQ(text("Type"), "Shape");
             ASSERT_TRUE(sendCommand(ID_EDIT_UNDO));
         }},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.how);
        selectBuild();
        s.switchPage();
        expectPanesShowThePageInFront(first);
    }
}

TEST_F(PanesFollowPageTest, TheDiagramsPaneScrollsThePageInFrontIntoView)
{
    // More pages than the pane has rows for; the first one opened, the last
    // two out of view below.
    std::vector<Diagram*> pages{first, second};
    for (int i = 0; i < 40; ++i) {
        Diagram* page = frame->GetDocument()->createPage(nullptr);
        page->setName(wxString::Format("Page %d", i + 3).wc_str());
        pages.push_back(page);
    }
    Diagram* last = pages.back();
    Diagram* beforeLast = pages[pages.size() - 2];
    frame->RefreshViews(RefreshFlags::Structure);
    settle();
    ASSERT_FALSE(diagrams()->IsVisible(diagrams()->GetItemOfElement(last))) << "the pane shows only some rows";

    // A page opened from elsewhere comes to the front with its row in view;
    // so does each page a tab click brings back, and the pane only moves its
    // highlight: no rebuild.
    frame->OpenPage(beforeLast, true);
    frame->OpenPage(last, true);
    settle();
    EXPECT_TRUE(diagrams()->IsVisible(diagrams()->GetItemOfElement(last))) << "opened";
    const int rebuilds = diagrams()->GetRefreshCount();
    for (Diagram* front : {first, last, beforeLast, first}) {
        SCOPED_TRACE(wxString(front->getName()).utf8_string());
        clickTab(front);
        settle();
        const wxTreeItemId item = diagrams()->GetItemOfElement(front);
        EXPECT_EQ(diagrams()->GetSelection(), item) << "highlighted";
        EXPECT_TRUE(diagrams()->IsVisible(item)) << "in view";
    }
    EXPECT_EQ(diagrams()->GetRefreshCount(), rebuilds);

    // A page added at the end and opened at once: the pane rebuilds for it
    // and shows its row, though the rows above are in view.
    Diagram* added = frame->GetDocument()->createPage(nullptr);
    frame->OpenPage(added, true);
    settle();
    const wxTreeItemId item = diagrams()->GetItemOfElement(added);
    ASSERT_TRUE(item.IsOk());
    EXPECT_EQ(diagrams()->GetSelection(), item) << "highlighted";
    EXPECT_TRUE(diagrams()->IsVisible(item)) << "in view";
}

TEST_F(PanesFollowPageTest, NothingSelectedShowsThePage)
{
    const struct {
        const char* what;
        std::function<void()> clear;
    } clearings[] = {
        {"Delete on the canvas",
         [this] {
             canvas()->SetFocus();
             pump();
             sendKey(canvas(), wxEVT_CHAR, WXK_DELETE);
         }},
        {"Delete in the Element Browser",
         [this] {
             ASSERT_TRUE(sendCommand(ID_VIEW_ELEMENT_BROWSER));
             pump(100);
             ElementBrowser* browser = frame->GetElementBrowser();
             ASSERT_EQ(browser->GetSelectedElement(), box) << "it shows the canvas's selection";
             browser->SetFocus();
             pump();
             sendKey(browser, wxEVT_CHAR, WXK_DELETE);
             ASSERT_TRUE(sendCommand(ID_VIEW_ELEMENT_BROWSER));
             pump(100);
         }},
        {"the Options dialog",
         [this] {
             prompt.answerModal([](wxDialog& dialog) {
                 EXPECT_NE(dynamic_cast<OptionsDialog*>(&dialog), nullptr);
                 return wxID_CANCEL;
             });
             ASSERT_TRUE(sendCommand(ID_OPTIONS));
         }},
    };
    for (const auto& c : clearings) {
        SCOPED_TRACE(c.what);
        frame->OpenPage(first, true);
        if (!box->getParent()) {
            UndoManager::getInstance(true)->undo();
            frame->RefreshViews(RefreshFlags::PagesRemoved | RefreshFlags::Structure | RefreshFlags::Content);
        }
        ASSERT_EQ(box->getParent(), first);
        frame->SetSelectedElement(box, true, true);
        settle();
        ASSERT_EQ(text("Type"), "Shape");
        c.clear();
        expectPanesShowThePageInFront(first);
    }
}

TEST_F(PanesFollowPageTest, UndoingAPageDeletionBringsItsTabToTheFront)
{
    frame->OpenPage(second, true);
    frame->OpenPage(first, true);
    settle();
    // The second page chosen in the Diagrams pane and deleted there.
    diagrams()->SetFocus();
    pump();
    ASSERT_TRUE(frame->IsExplorerActive());
    diagrams()->SelectItem(diagrams()->GetItemOfElement(second));
    pump();
    ASSERT_EQ(frame->GetSelectedElement(), second);
    ASSERT_TRUE(sendCommand(ID_EDIT_DELETE));
    ASSERT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(notebook()->FindOrOpenPage(second, false, false), nullptr) << "its tab closed";
    expectPanesShowThePageInFront(first);

    ASSERT_TRUE(sendCommand(ID_EDIT_UNDO));
    settle();
    EXPECT_EQ(second->getParent(), frame->GetDocument());
    EXPECT_EQ(frame->GetCurrentPage(), second) << "its tab back in front";
    EXPECT_EQ(frame->GetSelectedElement(), second);
    EXPECT_EQ(text("Name"), "Second");
    EXPECT_EQ(diagrams()->GetSelectedElement(), second);

    // Redo deletes it again; the page left in front shows.
    ASSERT_TRUE(sendCommand(ID_EDIT_REDO));
    EXPECT_EQ(second->getParent(), nullptr);
    expectPanesShowThePageInFront(first);
}

} // namespace
