// The page notebook in the real main window: finding and opening tabs,
// captions, closing the tabs of removed pages, the page references the tabs
// hold, undo showing the step's page, tabs behind others laid out when shown,
// and the flat tab art drawn into a bitmap.
#include <gtest/gtest.h>
#include <memory>
#include <wx/aui/auibook.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "app/wx/MainView.h"
#include "app/wx/OwnFlatTabArt.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "document/WebDocument.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "tests/app/wx/main_frame_fixture.h"

namespace {

class MainViewTest : public MainFrameFixture {
protected:
    MainViewTest() : notebook(frame->GetMainView()), document(frame->GetDocument())
    {
        first = static_cast<Diagram*>(frame->GetCurrentPage());
    }

    Diagram* newPage(const wchar_t* name)
    {
        Diagram* page = document->createPage(nullptr);
        page->setName(name);
        return page;
    }
    std::vector<wxString> captions() const
    {
        std::vector<wxString> out;
        for (size_t i = 0; i < notebook->GetPageCount(); ++i)
            out.push_back(notebook->GetPageText(i));
        return out;
    }

    MainView* notebook;
    WebDocument* document;
    Diagram* first = nullptr;
};

TEST_F(MainViewTest, FindsAnOpenTabOrOpensOneWhenAsked)
{
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(notebook->GetPageCount(), 1u);
    // The notebook's own style bits (the window's border and the like lie above them).
    const long tabStyle = wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS |
                          wxAUI_NB_WINDOWLIST_BUTTON | wxAUI_NB_CLOSE_ON_ACTIVE_TAB | wxAUI_NB_MIDDLE_CLICK_CLOSE;
    const long everyTabStyle = (wxAUI_NB_MIDDLE_CLICK_CLOSE << 1) - 1;
    EXPECT_EQ(notebook->GetWindowStyleFlag() & everyTabStyle, tabStyle);
    Diagram* plan = newPage(L"Plan");

    EXPECT_EQ(notebook->FindOrOpenPage(plan, false, true), nullptr);
    EXPECT_EQ(notebook->GetPageCount(), 1u);

    WebDocumentView* opened = notebook->FindOrOpenPage(plan, true, false);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetDocumentElement(), plan);
    EXPECT_EQ(captions(), (std::vector<wxString>{"New Diagram", "Plan"}));
    EXPECT_EQ(notebook->GetSelection(), 0); // added behind the current tab
    EXPECT_EQ(frame->GetCurrentPage(), first);

    EXPECT_EQ(notebook->FindOrOpenPage(plan, true, true), opened);
    EXPECT_EQ(notebook->GetPageCount(), 2u);
    EXPECT_EQ(notebook->GetCurrentPageView(), opened);
    EXPECT_EQ(frame->GetCurrentPage(), plan);
    EXPECT_EQ(notebook->FindOrOpenPage(first, false, true), notebook->GetPageView(0));
    EXPECT_EQ(notebook->GetSelection(), 0);

    // With no tab there is no current view or page.
    notebook->CloseAllPages();
    EXPECT_EQ(notebook->GetCurrentPageView(), nullptr);
    EXPECT_EQ(frame->GetCurrentPage(), nullptr);
    // Files dropped on the notebook itself are taken and ignored.
    EXPECT_TRUE(notebook->OnDropFiles(0, 0, wxArrayString()));
}

TEST_F(MainViewTest, CaptionsFollowPageNamesInTheirDocumentOnly)
{
    Diagram* plan = newPage(L"Plan");
    notebook->FindOrOpenPage(plan, true, false);
    WebDocument* other = new WebDocument;
    Diagram* foreign = other->createPage(nullptr);
    foreign->setName(L"Elsewhere");
    notebook->FindOrOpenPage(foreign, true, false);

    plan->setName(L"Plan B");
    foreign->setName(L"Moved");
    notebook->RefreshPageTitles(nullptr);
    EXPECT_EQ(captions(), (std::vector<wxString>{"New Diagram", "Plan", "Elsewhere"}));
    notebook->RefreshPageTitles(document);
    EXPECT_EQ(captions(), (std::vector<wxString>{"New Diagram", "Plan B", "Elsewhere"}));

    // Through the main window's refresh, a rename with the structure flag.
    first->setName(L"Overview");
    frame->RefreshViews(RefreshFlags::Structure);
    EXPECT_EQ(captions(), (std::vector<wxString>{"Overview", "Plan B", "Elsewhere"}));
    notebook->DeletePage(2);
    other->drop();
}

TEST_F(MainViewTest, RemovedPagesCloseTheirTabsAndTheOthersKeepTheirOrder)
{
    Diagram* pages[] = {newPage(L"A"), newPage(L"B"), newPage(L"C"), newPage(L"D")};
    for (Diagram* page : pages)
        notebook->FindOrOpenPage(page, true, false);
    // B and C, side by side, leave the document.
    for (Diagram* page : {pages[1], pages[2]})
        page->removeFromParent(nullptr);
    notebook->ClosePagesOfRemovedElements(nullptr);
    EXPECT_EQ(notebook->GetPageCount(), 5u);
    frame->RefreshViews(RefreshFlags::PagesRemoved);
    EXPECT_EQ(captions(), (std::vector<wxString>{"New Diagram", "A", "D"}));
}

TEST_F(MainViewTest, ATabHoldsItsPageUntilItCloses)
{
    Diagram* plan = newPage(L"Plan");
    const kel::s32 held = plan->getReferenceCount();
    WebDocumentView* view = notebook->FindOrOpenPage(plan, true, true);
    ASSERT_NE(view, nullptr);
    EXPECT_GT(plan->getReferenceCount(), held);
    // The user closes it: the notebook deletes the tab.
    notebook->DeletePage(notebook->GetPageIndex(view));
    pump();
    EXPECT_EQ(plan->getReferenceCount(), held);

    // A page whose tab outlives its document stays valid until the tab goes.
    // In front, it is also the selection, which then moves to the page in front.
    notebook->FindOrOpenPage(plan, true, true);
    plan->removeFromParent(nullptr);
    EXPECT_EQ(plan->getReferenceCount(), held - 1 + 2 + 1);
    frame->RefreshViews(RefreshFlags::PagesRemoved);
    EXPECT_EQ(notebook->GetPageCount(), 1u);
}

TEST_F(MainViewTest, UndoAndRedoShowTheStepsPage)
{
    Diagram* plan = newPage(L"Plan");
    frame->OpenPage(plan, true);
    {
        UndoScope scope;
        plan->rename(L"Plan B", scope.getUndoManager(), false);
    }
    frame->OpenPage(first, true);
    ASSERT_EQ(frame->GetCurrentPage(), first);
    UndoManager::getInstance()->undo();
    EXPECT_STREQ(plan->getName(), L"Plan");
    EXPECT_EQ(frame->GetCurrentPage(), plan);
    frame->OpenPage(first, true);
    UndoManager::getInstance()->redo();
    EXPECT_EQ(frame->GetCurrentPage(), plan);
    EXPECT_EQ(frame->GetSelectedElement(), plan);
}

TEST_F(MainViewTest, ATabBehindAnotherIsLaidOutWhenItShows)
{
    Diagram* plan = newPage(L"Plan");
    WebDocumentView* behind = notebook->FindOrOpenPage(plan, true, false);
    WebDocumentEditor* hidden = behind->GetEditor();
    WebDocumentEditor* shown = notebook->GetPageView(0)->GetEditor();
    pump();
    const int hiddenBefore = hidden->GetLayoutCount();
    const int shownBefore = shown->GetLayoutCount();
    frame->RefreshViews(RefreshFlags::Content);
    EXPECT_EQ(shown->GetLayoutCount(), shownBefore + 1);
    EXPECT_EQ(hidden->GetLayoutCount(), hiddenBefore);
    notebook->SetSelection(1);
    dialog_test::pumpUntil([&] { return hidden->GetLayoutCount() > hiddenBefore; });
    EXPECT_EQ(hidden->GetLayoutCount(), hiddenBefore + 1);
}

// The art with its protected state in view.
class ProbedArt : public OwnFlatTabArt {
public:
    wxColour baseColour() const { return m_baseColour; }
    wxColour borderColour() const { return m_borderPen.GetColour(); }
};

wxColour pixelAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

TEST_F(MainViewTest, TabsAreDrawnFlatInTheSystemsButtonColours)
{
    ProbedArt art;
    art.SetSizingInfo(wxSize(600, 30), 1, notebook);
    const wxColour paper(1, 2, 3);
    for (bool active : {true, false}) {
        SCOPED_TRACE(active);
        wxAuiNotebookPage page;
        page.caption = "Plan";
        page.active = active;
        wxBitmap bitmap(300, 40, 24);
        wxRect tab, button;
        int extent = 0;
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(paper));
            dc.Clear();
            art.DrawTab(dc, notebook, page, wxRect(10, 0, 280, 30), wxAUI_BUTTON_STATE_HIDDEN, &tab, &button,
                        &extent);
        }
        const wxImage image = bitmap.ConvertToImage();
        // Its rectangle: 3 pixels into the area from below, the control's height.
        EXPECT_EQ(tab.y, 3);
        EXPECT_EQ(tab.height, 30);
        EXPECT_EQ(tab.x, 10);
        const wxColour fill =
            wxSystemSettings::GetColour(active ? wxSYS_COLOUR_BTNHIGHLIGHT : wxSYS_COLOUR_BTNFACE);
        const int right = tab.x + tab.width - 3;
        EXPECT_EQ(pixelAt(image, right, 15), fill);
        EXPECT_EQ(pixelAt(image, right, 28), fill); // the last row both fills reach
        // The base: the active tab is open in the base colour, the others closed by the border.
        EXPECT_EQ(pixelAt(image, right, 29), active ? art.baseColour() : art.borderColour());
        EXPECT_EQ(pixelAt(image, tab.x, 15), art.borderColour());
        EXPECT_EQ(pixelAt(image, right, 1), paper); // above the tab
        // The caption in the button text colour.
        const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
        int inked = 0;
        for (int y = 4; y < 28; ++y)
            for (int x = tab.x + 8; x < tab.x + 40; ++x)
                inked += pixelAt(image, x, y) == text ? 1 : 0;
        EXPECT_GT(inked, 5);
    }
}

// A tab row draws its active tab twice in its first paint: once measured before any tab
// was drawn, then again on top. Both must be as wide, or a wider ghost of the tab shows
// beside it until the row repaints.
TEST_F(MainViewTest, AFreshArtDrawsATabAsWideTheFirstTimeAsAfter)
{
    std::unique_ptr<wxAuiTabArt> art(OwnFlatTabArt().Clone());
    art->SetSizingInfo(wxSize(600, 30), 1, notebook);
    wxAuiNotebookPage page;
    page.caption = "A page with a longer caption";
    page.active = true;
    wxBitmap bitmap(400, 40, 24);
    wxMemoryDC dc(bitmap);
    int widths[2] = {};
    for (int& width : widths) {
        wxRect tab, button;
        art->DrawTab(dc, notebook, page, wxRect(0, 0, 400, 30), wxAUI_BUTTON_STATE_NORMAL, &tab, &button, &width);
    }
    EXPECT_EQ(widths[0], widths[1]);
}

TEST_F(MainViewTest, LongCaptionsAreCutWithAnEllipsis)
{
    wxBitmap bitmap(10, 10, 24);
    wxMemoryDC dc(bitmap);
    dc.SetFont(*wxNORMAL_FONT);
    const wxString caption = "A page with a long name";
    EXPECT_EQ(OwnFlatTabArt::ChopCaption(dc, caption, 1000), caption);
    const wxString cut = OwnFlatTabArt::ChopCaption(dc, caption, dc.GetTextExtent("A page").x + 5);
    EXPECT_TRUE(cut.EndsWith("..."));
    EXPECT_TRUE(caption.StartsWith(cut.Left(cut.length() - 3)));
    EXPECT_LE(dc.GetTextExtent(cut).x, dc.GetTextExtent("A page").x + 5);
    EXPECT_EQ(OwnFlatTabArt::ChopCaption(dc, caption, 0), "...");
}

} // namespace
