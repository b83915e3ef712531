// The floating element browser of the real main window: shown from the View
// menu it opens beside the main window, inside the screen and below the
// window's menus and toolbar, wherever the window stands; closed by its own
// close button, the Properties pane shows the selection.
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/propgrid/propgrid.h>

#include "app/wx/DocGraphExplorer.h"
#include "app/wx/ElementBrowser.h"
#include "app/wx/MainView.h"
#include "app/wx/PropertyWindow.h"
#include "document/WebDocument.h"
#include "editor/CommandIds.h"
#include "nodes/WebDocumentShapeNode.h"
#include "tests/app/wx/main_frame_fixture.h"

namespace {

using ElementBrowserPaneTest = MainFrameFixture;

TEST_F(ElementBrowserPaneTest, OpensBesideTheWindowBelowItsToolbarAndClosingShowsTheSelection)
{
    WebHierarchicalElement* page = *frame->GetDocument()->getChildren().begin();
    auto* shape = new WebDocumentShapeNode(page, nullptr, ETI_SHAPE);
    shape->drop();
    frame->RefreshViews(RefreshFlags::Structure | RefreshFlags::Content);
    frame->SetSelectedElement(shape, true, true);
    pump(50);

    ElementBrowser* browser = frame->GetElementBrowser();
    wxAuiPaneInfo& pane = frame->GetDockingManager().GetPane(browser);
    const wxRect workArea = wxDisplay(0u).GetClientArea();
    struct Stand {
        const char* where;
        wxRect window;
        bool beside;
    };
    const Stand stands[] = {
        {"in the middle", wxRect(wxPoint(400, 100), wxSize(1100, 687)), true},
        {"at the right edge", wxRect(wxPoint(workArea.GetRight() - 1100, 0), wxSize(1100, 687)), true},
        {"as wide as the screen", wxRect(wxPoint(0, 0), wxSize(workArea.width - 40, 800)), false},
    };
    for (const Stand& stand : stands) {
        SCOPED_TRACE(stand.where);
        frame->SetSize(stand.window);
        pump(100);
        ASSERT_TRUE(sendCommand(ID_VIEW_ELEMENT_BROWSER));
        pump(100);
        ASSERT_FALSE(frame->IsPaneHidden(browser));
        ASSERT_NE(pane.frame, nullptr);
        const wxRect opened = pane.frame->GetScreenRect();
        const wxRect window = frame->GetScreenRect();
        EXPECT_TRUE(workArea.Contains(opened)) << "inside the screen";
        EXPECT_GE(opened.y, frame->GetMainView()->GetScreenPosition().y) << "below the menus and the toolbar";
        if (stand.beside)
            EXPECT_FALSE(opened.Intersects(window)) << "beside the window";
        else
            EXPECT_EQ(opened.GetRight(), workArea.GetRight()) << "at the screen's edge, over the window's panes";

        // Its close button closes the floating frame.
        const int refreshes = frame->GetPropertyWindow()->GetRefreshCount();
        pane.frame->Close();
        pump(100);
        EXPECT_TRUE(frame->IsPaneHidden(browser));
        EXPECT_GT(frame->GetPropertyWindow()->GetRefreshCount(), refreshes);
        const wxPGProperty* type = frame->GetPropertyWindow()->FindRow("Type");
        ASSERT_NE(type, nullptr) << "the Properties pane shows the selection";
        EXPECT_EQ(type->GetValueAsString(), "Shape");
    }
}

} // namespace
