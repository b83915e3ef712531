// The panes that reach the main window, each on a frame of its own with the
// editor's host and the pane host stood in for: all they ask of the main
// window goes through the pane host, and they work with no other.
#include <gtest/gtest.h>
#include <wx/propgrid/propgrid.h>
#include <wx/treectrl.h>

#include "app/panes/wx/DocGraphExplorer.h"
#include "app/panes/wx/PropertyWindow.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/WebDocument.h"
#include "document/WebFolder.h"
#include "editor/CommandIds.h"
#include "nodes/WebDocumentShapeNode.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/RecordingPaneHost.h"
#include "tests/support/WindowDriving.h"

namespace {

class PaneHostTest : public ::testing::Test {
protected:
    PaneHostTest()
    {
        UndoManager::destroyInstance();
        document = new WebDocument();
        folder = document->createFolder(nullptr);
        folder->setName(L"Drafts");
        page = document->createPage(nullptr, folder);
        page->setName(L"Sketch");
        host.document = document;
        host.currentPage = page;
    }
    ~PaneHostTest() override
    {
        // The panes go before what they show and the hosts they call.
        frame->DestroyChildren();
        host.selection.Clear();
        document->drop();
        UndoManager::destroyInstance();
    }

    FakeEditorHost host;
    RecordingPaneHost paneHost;
    dialog_test::ShownFrame frame;
    WebDocument* document = nullptr;
    WebFolder* folder = nullptr;
    Diagram* page = nullptr;
};

// The tree's activation of its selected item, sent to its handler; true when
// the tree goes on to toggle the item.
bool activateInExplorer(DocGraphExplorer* explorer, const WebHierarchicalElement* element)
{
    explorer->SelectItem(explorer->GetItemOfElement(element));
    wxTreeEvent event(wxEVT_TREE_ITEM_ACTIVATED, explorer, explorer->GetItemOfElement(element));
    explorer->OnItemActivated(event);
    return event.GetSkipped();
}

} // namespace

TEST_F(PaneHostTest, TheDiagramsTreeBringsAPagesTabToTheFrontThroughItsHost)
{
    DocGraphExplorer* explorer = new DocGraphExplorer(frame.get(), paneHost, false, false, true);
    frame->SendSizeEvent();
    ASSERT_TRUE(dialog_test::pumpUntil([&] { return explorer->GetItemOfElement(page).IsOk(); }));

    // A folder opens no tab.
    EXPECT_FALSE(activateInExplorer(explorer, folder));
    EXPECT_TRUE(paneHost.pagesBroughtToFront.empty());

    // A page's tab comes to the front; the tree toggles the item only when
    // the tab in front stayed.
    paneHost.frontTabStays = false;
    EXPECT_FALSE(activateInExplorer(explorer, page));
    paneHost.frontTabStays = true;
    EXPECT_TRUE(activateInExplorer(explorer, page));
    wxCommandEvent openPage(wxEVT_MENU, ID_EXPLORER_OPEN_PAGE);
    explorer->OnOpenPage(openPage);
    EXPECT_EQ(paneHost.pagesBroughtToFront, (std::vector<WebHierarchicalElement*>{page, page, page}));
    EXPECT_TRUE(paneHost.outcomes.empty());
    EXPECT_EQ(paneHost.allEditorsRefreshed, 0);
}

TEST_F(PaneHostTest, PropertiesHandsAnEditsOutcomeToItsHost)
{
    WebDocumentShapeNode* shape = new WebDocumentShapeNode(page, nullptr, ETI_SHAPE);
    shape->drop();
    host.selection.SetSelectedElement(page, true);
    PropertyWindow* window = new PropertyWindow(frame.get(), paneHost, wxSize(220, 400));
    window->RefreshProperties();
    wxPGProperty* name = window->FindRow("Name");
    ASSERT_NE(name, nullptr);

    window->GetGrid()->ChangePropertyValue(name, wxString("Plan"));
    EXPECT_EQ(std::wstring(page->getName()), L"Plan");
    // The host brings the views up to date: the new name must reach the
    // trees and the page's tab caption, which show it.
    ASSERT_EQ(paneHost.outcomes.size(), 1u);
    EXPECT_TRUE(hasFlag(paneHost.outcomes[0].refresh, RefreshFlags::Structure));
    EXPECT_EQ(paneHost.allEditorsRefreshed, 0);

    // A colour picked in the popup redraws the pages alone.
    host.selection.SetSelectedElement(shape, true);
    window->RefreshProperties();
    wxPGProperty* colour = window->FindRow("BackgroundColor");
    ASSERT_NE(colour, nullptr);
    window->GetGrid()->SelectProperty(colour, false);
    window->OnTransientColorChanged(kel::video::SColorf(1, 0, 0, 1), kel::video::SColorf(0, 0, 1, 1));
    EXPECT_EQ(shape->getBackgroundColor().color, 0xFFFF0000u);
    EXPECT_EQ(paneHost.allEditorsRefreshed, 1);
    EXPECT_EQ(paneHost.outcomes.size(), 1u);
    EXPECT_TRUE(paneHost.pagesBroughtToFront.empty());
}
