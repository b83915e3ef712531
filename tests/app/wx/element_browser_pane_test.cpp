// The floating element browser of the real main window: shown from the View
// menu it opens beside the main window, inside the screen and below the
// window's menus and toolbar, wherever the window stands; closed by its own
// close button, the Properties pane shows the selection. Shown while a
// document opens, it names that document's nodes as any refresh later does.
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/propgrid/propgrid.h>

#include "app/panes/wx/DocGraphExplorer.h"
#include "app/panes/wx/ElementBrowser.h"
#include "app/panes/wx/PropertyWindow.h"
#include "app/wx/MainView.h"
#include "document/Diagram.h"
#include "document/WebDocument.h"
#include "editor/CommandIds.h"
#include "nodes/WebDocumentLineNode.h"
#include "nodes/WebDocumentMultiPolyNode.h"
#include "nodes/WebDocumentShapeNode.h"
#include "nodes/WebDocumentTextNode.h"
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

TEST_F(ElementBrowserPaneTest, NamesTheNodesOfADocumentByTheirTextRightAfterItOpens)
{
    // A document read from a file has no layout yet when the browser lists it.
    const std::string path = folders.document("labels.skmd");
    kel::s32 textId = 0;
    kel::s32 polyId = 0;
    kel::s32 lineId = 0;
    std::string lineLabel;
    {
        WebDocument* document = new WebDocument;
        Diagram* page = document->createPage(nullptr);
        document->setActivePageId(page->getId());
        auto* text = new WebDocumentTextNode(page, nullptr);
        text->insertText(L"Start", 0, nullptr);
        textId = text->getId();
        text->drop();
        auto* poly = new WebDocumentMultiPolyNode(page, nullptr);
        poly->insertText(L"Stop", 0, nullptr);
        polyId = poly->getId();
        poly->drop();
        auto* line = new WebDocumentLineNode(page, nullptr, ETI_LINE);
        lineId = line->getId();
        lineLabel = "Line " + wxString(line->getHtmlElementId().c_str()).utf8_string();
        line->drop();
        ASSERT_TRUE(document->saveToFile(widePath(path), DOCUMENT_WRITE_EMBEDDED_FILES));
        document->drop();
    }
    ASSERT_TRUE(sendCommand(ID_VIEW_ELEMENT_BROWSER));
    pump(100);
    ElementBrowser* browser = frame->GetElementBrowser();
    ASSERT_FALSE(frame->IsPaneHidden(browser));

    ASSERT_TRUE(frame->LoadDocument(widePath(path), false, false));
    auto label = [this, browser](kel::s32 id) {
        WebHierarchicalElement* element = frame->GetDocument()->findById(id, true);
        return element ? browser->GetItemText(browser->GetItemOfElement(element)).utf8_string() : "<gone>";
    };
    // At once, and once the page has been drawn (which lays it out, and
    // refreshes no pane).
    for (const char* when : {"as it opens", "once drawn"}) {
        SCOPED_TRACE(when);
        EXPECT_EQ(label(textId), "Text \"Start\"");
        EXPECT_EQ(label(polyId), "MultiPoly \"Stop\"");
        EXPECT_EQ(label(lineId), lineLabel) << "a line keeps its id";
        pump(200);
    }
}

} // namespace
