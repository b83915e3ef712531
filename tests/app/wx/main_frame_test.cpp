/*
 * Drives a real main window through the inherited fixture and checks what it registers, how its
 * panes are docked, which views a refresh reaches, and how selection, undo, tools, the colour
 * dialog and document links behave. A test begins with `frame` built and one untitled page open;
 * destroyFrame() and buildFrame() replace it where start-up or teardown is the subject. Many
 * checks read call counters of the panes or the notebook before and after an action and compare
 * the difference, so earlier activity does not matter. Elements are reference counted, and the
 * tests that create them give back their own references with drop().
 */
#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/aui/dockart.h>
#include <wx/settings.h>

#include <string>
#include <vector>

#include "app/panes/wx/DocGraphExplorer.h"
#include "app/panes/wx/ElementBrowser.h"
#include "app/panes/wx/PropertyWindow.h"
#include "app/update/wx/UpdateCheckWindow.h"
#include "app/wx/MainView.h"
#include "app/wx/urlOpening.h"
#include "dialogs/FloatColorSelectionDialog.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "document/WebDocument.h"
#include "document/WebDocumentNode.h"
#include "editor/ComponentCatalogue.h"
#include "editor/wx/ToolSetPaletteManagerWindow.h"
#include "render/WebRendererWxWidgets.h"
#include "tests/app/wx/main_frame_fixture.h"

namespace {

using kel::core::stringw;

// Null both for a document without children and for a first child that is no Diagram. The tests
// use the result unchecked, relying on the untitled page that a new frame starts with.
Diagram* firstPage(WebDocument* document)
{
    return document->getChildren().empty() ? nullptr : dynamic_cast<Diagram*>(*document->getChildren().begin());
}

// One recorded change of the page's name, as a command makes it.
void renamePage(WebHierarchicalElement* page, const wchar_t* name)
{
    // The scope ends with this function, so the caller finds a finished step that it can undo at
    // once.
    UndoScope scope;
    page->rename(name, scope.getUndoManager(), false);
}

} // namespace

using MainFrameTest = MainFrameFixture;

TEST_F(MainFrameTest, StartsWithOneUntitledPageAndRegistersItself)
{
    // The frame enters itself in several global places while it is built. All of them are read
    // here and again after destroyFrame(), as an entry left behind would point to a deleted
    // window.
    EXPECT_EQ(getMainFrame(), frame);
    EXPECT_EQ(getEditorHost(), frame);
    EXPECT_EQ(UndoManager::getHost(), frame);
    EXPECT_EQ(WebRendererWxWidgets::getMainWindow(), frame);
    EXPECT_NE(getCurrentRenderer(), nullptr);
    EXPECT_EQ(frame->GetName(), "frame");
    // The minimum is given in device-independent pixels, so the expected size is scaled for the
    // display too.
    EXPECT_EQ(frame->GetMinSize(), frame->FromDIP(wxSize(400, 300)));
    EXPECT_EQ(title(), L"Skemio - Unsaved Document");

    WebDocument* document = frame->GetDocument();
    ASSERT_NE(document, nullptr);
    // An assertion rather than an expectation, because the next line dereferences the first page.
    ASSERT_EQ(document->getChildren().size(), 1u);
    EXPECT_STREQ(firstPage(document)->getName(), L"New Diagram");
    EXPECT_TRUE(document->getFilePath().empty());
    EXPECT_FALSE(frame->IsModified());
    EXPECT_EQ(frame->GetCurrentToolType(), ETI_UNKNOWN);
    EXPECT_FALSE(frame->GetViewFlags().showObjectOutlines);
    EXPECT_TRUE(frame->GetViewFlags().showGrid);
    EXPECT_FALSE(frame->GetViewFlags().snapToGrid);
    EXPECT_EQ(frame->GetDocumentSession().GetTemplatesFolder(), widePath(folders.templatesFolder()));
    EXPECT_TRUE(std::filesystem::is_directory(folders.templatesFolder()));
    // The new page is open in the one tab, and selected.
    EXPECT_EQ(frame->GetMainView()->GetPageCount(), 1u);
    EXPECT_EQ(frame->GetCurrentPage(), firstPage(document));
    EXPECT_EQ(frame->GetSelectedElement(), firstPage(document));

    // Keeps the address for the last check. After destroyFrame() it is only compared, never
    // dereferenced.
    wxWindow* const window = frame;
    destroyFrame();
    EXPECT_EQ(getMainFrame(), nullptr);
    EXPECT_EQ(getEditorHost(), nullptr);
    EXPECT_EQ(UndoManager::getHost(), nullptr);
    EXPECT_EQ(UndoManager::getInstance(false), nullptr);
    EXPECT_EQ(getCurrentRenderer(), nullptr);
    // Asks only that the old window is gone from the renderer; null or another window would both
    // pass.
    EXPECT_NE(WebRendererWxWidgets::getMainWindow(), window);
}

TEST_F(MainFrameTest, PanesStartInTheirPlaces)
{
    wxAuiManager& manager = frame->GetDockingManager();
    // One row holds the expected state of one pane. `caption` is the text, while `caption_` says
    // whether a caption bar is drawn. An empty `name` turns the name check off, since wxWidgets
    // makes up a name for such a pane.
    struct Case {
        const char* what;
        wxWindow* window;
        const char* name; // empty: a generated one
        const char* caption;
        int direction;
        bool shown, floating, caption_, closeButton, movable, floatable, dockable, toolbar;
    };
    const Case cases[] = {
        {"notebook", frame->GetMainView(), "", "Main View", wxAUI_DOCK_CENTER, true, false, false, false, false, false,
         false, false},
        {"updates", frame->GetUpdatePanel(), "", "Updates", wxAUI_DOCK_TOP, false, false, true, true, true, true, true,
         false},
        {"element browser", frame->GetElementBrowser(), "", "Element Browser", wxAUI_DOCK_TOP, false, true, true, true,
         true, true, false, false},
        {"explorer", frame->GetDocumentExplorer(), "docGraphExplorer", "Diagrams", wxAUI_DOCK_RIGHT, true, false, true,
         true, true, true, true, false},
        {"properties", frame->GetPropertyWindow(), "docPropertyWindow", "Properties", wxAUI_DOCK_RIGHT, true, false,
         true, true, true, true, true, false},
        // The close button flag of the default pane stays; without a caption it never shows.
        {"toolbar", frame->GetMainToolbar(), "mtb", "", wxAUI_DOCK_TOP, true, false, false, true, false, false, false,
         true},
        {"toolset", frame->GetToolsetHost(), "toolsetpalette", "Toolset", wxAUI_DOCK_LEFT, true, false, true, true, true,
         true, true, false},
    };
    // Seven panes in this order.
    const wxAuiPaneInfoArray& all = manager.GetAllPanes();
    // Must hold before the loop below, which indexes both the pane array and the table up to 6.
    ASSERT_EQ(all.size(), 7u);
    const int order[] = {0, 1, 2, 3, 4, 5, 6};
    for (int i : order)
        EXPECT_EQ(all[i].window, cases[i].window) << cases[i].what;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.window, nullptr);
        wxAuiPaneInfo& pane = manager.GetPane(c.window);
        // For a window it does not manage, GetPane() returns a shared invalid pane instead of
        // failing, so this check has to come before the pane's fields are read.
        ASSERT_TRUE(pane.IsOk());
        if (*c.name) {
            EXPECT_EQ(pane.name, c.name);
        }
        EXPECT_EQ(pane.caption, c.caption);
        EXPECT_EQ(pane.IsFloating(), c.floating);
        // A floating pane is not attached to an edge, so the direction in the element browser's
        // row is not compared.
        if (!c.floating) {
            EXPECT_EQ(pane.dock_direction, c.direction);
        }
        EXPECT_EQ(pane.IsShown(), c.shown);
        EXPECT_EQ(frame->IsPaneHidden(c.window), !c.shown);
        EXPECT_EQ(pane.HasCaption(), c.caption_);
        EXPECT_EQ(pane.HasCloseButton(), c.closeButton);
        EXPECT_EQ(pane.IsMovable(), c.movable);
        EXPECT_EQ(pane.IsFloatable(), c.floatable);
        EXPECT_EQ(pane.IsDockable(), c.dockable);
        EXPECT_EQ(pane.IsToolbar(), c.toolbar);
    }
    const wxAuiPaneInfo& toolbar = manager.GetPane(frame->GetMainToolbar());
    // In wxAUI a higher layer lies further from the centre pane, so layer 10 keeps the toolbar
    // outside panes of lower layers.
    EXPECT_EQ(toolbar.dock_layer, 10);
    EXPECT_EQ(toolbar.dock_row, 1);
    EXPECT_FALSE(toolbar.HasGripper());
    EXPECT_FALSE(toolbar.HasBorder());
    EXPECT_TRUE(toolbar.IsResizable());
    EXPECT_TRUE(manager.GetPane(frame->GetMainView()).IsResizable());
    EXPECT_TRUE(manager.GetPane(frame->GetMainView()).HasBorder());

    // The windows behind the panes.
    EXPECT_EQ(frame->GetMainView()->GetId(), 6134);
    EXPECT_FALSE(frame->GetDocumentExplorer()->IsBrowserOnly());
    EXPECT_FALSE(frame->GetDocumentExplorer()->IsDeleteKeyOn());
    EXPECT_TRUE(frame->GetDocumentExplorer()->IsEditable());
    ElementBrowser* browser = frame->GetElementBrowser();
    EXPECT_TRUE(browser->IsBrowserOnly());
    EXPECT_TRUE(browser->IsDeleteKeyOn());
    EXPECT_FALSE(browser->IsEditable());
    EXPECT_EQ(browser->GetMode(), 3);
    EXPECT_TRUE(browser->GetSyncSelection());
    EXPECT_TRUE(frame->IsPropertyWindowShown());

    // The look of the captions.
    EXPECT_EQ(manager.GetFlags(), 15u);
    wxAuiDockArt* art = manager.GetArtProvider();
    EXPECT_EQ(art->GetMetric(wxAUI_DOCKART_GRADIENT_TYPE), wxAUI_GRADIENT_VERTICAL);
    // The expected colours are read from the system at run time, so the checks hold under whatever
    // theme the desktop uses.
    EXPECT_EQ(art->GetColour(wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    EXPECT_EQ(art->GetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT));
    EXPECT_EQ(art->GetColour(wxAUI_DOCKART_INACTIVE_CAPTION_GRADIENT_COLOUR),
              wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    EXPECT_EQ(art->GetColour(wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    EXPECT_EQ(art->GetColour(wxAUI_DOCKART_ACTIVE_CAPTION_GRADIENT_COLOUR),
              wxSystemSettings::GetColour(wxSYS_COLOUR_MENUBAR));
}

// Hiding a pane lasts only as long as the frame: a new frame sets up its panes afresh and does not
// take over the hidden state.
TEST_F(MainFrameTest, AClosedPaneComesBackAtTheNextStartAndUpdatesShowsOnRequest)
{
    wxAuiManager& manager = frame->GetDockingManager();
    manager.GetPane(frame->GetDocumentExplorer()).Hide();
    // Hide() changes only the pane's record; the manager applies it to the windows in Update().
    manager.Update();
    EXPECT_TRUE(frame->IsPaneHidden(frame->GetDocumentExplorer()));
    EXPECT_FALSE(frame->IsPaneActive(frame->GetDocumentExplorer()));
    frame->ShowUpdatesPane();
    EXPECT_FALSE(frame->IsPaneHidden(frame->GetUpdatePanel()));
    frame->HideUpdatesPane();
    EXPECT_TRUE(frame->IsPaneHidden(frame->GetUpdatePanel()));

    // The old frame goes first because the main window is registered globally, with room for one.
    destroyFrame();
    buildFrame();
    EXPECT_FALSE(frame->IsPaneHidden(frame->GetDocumentExplorer()));
}

// Each row sends one combination of flags through RefreshViews() and states how often each pane
// and each notebook call may be reached, so a needless refresh fails just like a missing one.
TEST_F(MainFrameTest, RefreshViewsReachesThePanesTheFlagsName)
{
    using F = RefreshFlags;
    // The numbers are increases of the counters caused by a single RefreshViews() call, not
    // totals.
    struct Case {
        RefreshFlags flags;
        bool browserShown;
        int explorer, browser, properties, closeRemoved, titles, update, selectionOnly, textControl;
    };
    // The rows are best read in pairs. Selection alone gives update 1 and selectionOnly 1; with
    // Content added, update stays 1 and selectionOnly falls to 0, since a full update covers the
    // selection. TextControl likewise counts only together with Content. Title with Structure
    // still rebuilds each tree once, not twice.
    const Case cases[] = {
        {F::Nothing, false, 0, 0, 0, 0, 0, 0, 0, 0}, // nothing named, nothing refreshed
        {F::Nothing, true, 0, 0, 0, 0, 0, 0, 0, 0},
        {F::Properties, true, 0, 0, 1, 0, 0, 0, 0, 0}, // the property window alone
        {F::Structure, false, 1, 0, 1, 0, 1, 0, 0, 0}, // a hidden browser is not rebuilt
        {F::Structure, true, 1, 1, 1, 0, 1, 0, 0, 0},
        {F::Content, true, 0, 1, 1, 0, 0, 1, 0, 0},
        {F::PagesRemoved, true, 0, 1, 1, 1, 0, 0, 0, 0},
        {F::Selection, true, 0, 1, 1, 0, 0, 1, 1, 0},
        {F::Selection, false, 0, 0, 1, 0, 0, 1, 1, 0},
        {F::Selection | F::Content, true, 0, 1, 1, 0, 0, 1, 0, 0},
        {F::TextControl, true, 0, 0, 0, 0, 0, 0, 0, 0}, // alone it reaches no tab
        {F::Structure | F::Content | F::TextControl, false, 1, 0, 1, 0, 1, 1, 0, 1},
        {F::PagesRemoved | F::Structure | F::Content, true, 1, 1, 1, 1, 1, 1, 0, 0},
        {F::Title, false, 1, 1, 1, 0, 0, 0, 0, 0},               // the title rebuilds even a hidden browser
        {F::Title | F::Structure, true, 1, 1, 1, 0, 1, 0, 0, 0}, // every open: each tree once
        {F::Title | F::Structure | F::PagesRemoved, false, 1, 1, 1, 1, 1, 0, 0, 0},
    };
    wxAuiManager& manager = frame->GetDockingManager();
    for (const Case& c : cases) {
        // The pointer difference is the row's index, which a failure message then shows.
        SCOPED_TRACE(&c - cases);
        // Sets the flag in the pane's record without manager.Update(). That is enough here, as the
        // rows depend on the recorded state and not on a window being drawn.
        manager.GetPane(frame->GetElementBrowser()).Show(c.browserShown);
        const int explorer = frame->GetDocumentExplorer()->GetRefreshCount();
        const int browser = frame->GetElementBrowser()->GetRefreshCount();
        const int properties = frame->GetPropertyWindow()->GetRefreshCount();
        // A copy, so that the counts of this moment survive the refresh. With a reference to live
        // counters, `before` and `after` would be the same object and every difference 0.
        const MainView::SCalls before = frame->GetMainView()->GetCalls();
        frame->RefreshViews(c.flags);
        const MainView::SCalls& after = frame->GetMainView()->GetCalls();
        EXPECT_EQ(frame->GetDocumentExplorer()->GetRefreshCount() - explorer, c.explorer);
        EXPECT_EQ(frame->GetElementBrowser()->GetRefreshCount() - browser, c.browser);
        EXPECT_EQ(frame->GetPropertyWindow()->GetRefreshCount() - properties, c.properties);
        EXPECT_EQ(after.closeRemoved - before.closeRemoved, c.closeRemoved);
        EXPECT_EQ(after.refreshTitles - before.refreshTitles, c.titles);
        EXPECT_EQ(after.updateAll - before.updateAll, c.update);
        EXPECT_EQ(after.updateSelectionOnly - before.updateSelectionOnly, c.selectionOnly);
        EXPECT_EQ(after.updateTextControl - before.updateTextControl, c.textControl);
    }
}

// Calls UpdateTitle() directly: with true it leaves the explorer alone, with false it rebuilds
// both trees, whether or not the browser can be seen.
TEST_F(MainFrameTest, TheTitleUpdateRebuildsTheTreesEvenAHiddenBrowser)
{
    // Without a hidden browser the last check would prove nothing about hidden ones.
    ASSERT_TRUE(frame->IsPaneHidden(frame->GetElementBrowser()));
    const int explorer = frame->GetDocumentExplorer()->GetRefreshCount();
    const int browser = frame->GetElementBrowser()->GetRefreshCount();
    frame->UpdateTitle(true);
    // Checked between the two calls, so that the later increase of one can be put down to the
    // second call.
    EXPECT_EQ(frame->GetDocumentExplorer()->GetRefreshCount(), explorer);
    frame->UpdateTitle(false);
    EXPECT_EQ(frame->GetDocumentExplorer()->GetRefreshCount(), explorer + 1);
    EXPECT_EQ(frame->GetElementBrowser()->GetRefreshCount(), browser + 1);
}

// SetSelectedElement() returns whether the selected element changed, and the notebook's counter
// tells whether a refresh followed. The steps build on each other, so their order matters.
TEST_F(MainFrameTest, SelectionChangesRefreshOnlyWhenTheyChangeSomething)
{
    WebDocument* document = frame->GetDocument();
    Diagram* page = firstPage(document);
    WebDocumentNode* node = new WebDocumentNode(page, nullptr);
    // The page holds its own reference to its child, so the node stays valid after the test gives
    // up the one from new.
    node->drop();
    auto selectionUpdates = [this] { return frame->GetMainView()->GetCalls().updateSelectionOnly; };

    // The new page's tab selected the page.
    ASSERT_EQ(frame->GetSelectedElement(), page);
    // The running expectation: it is raised with ++ where a refresh is due and compared unchanged
    // where none is.
    int updates = selectionUpdates();
    // Nothing selected is the page in front selected: no change from the page.
    EXPECT_FALSE(frame->SetSelectedElement(nullptr, true, true));
    EXPECT_EQ(selectionUpdates(), updates);
    EXPECT_TRUE(frame->SetSelectedElement(node, true, true));
    EXPECT_EQ(selectionUpdates(), ++updates);
    // Null stands for the page in front. The node was selected before, so this time the same call
    // is a change.
    EXPECT_TRUE(frame->SetSelectedElement(nullptr, true, true));
    EXPECT_EQ(frame->GetSelectedElement(), page);
    EXPECT_EQ(selectionUpdates(), ++updates);
    frame->AddSelectedNode(node);
    EXPECT_TRUE(frame->IsNodeSelected(node));
    // The same element again empties the multi-selection but changes and refreshes nothing.
    EXPECT_FALSE(frame->SetSelectedElement(page, true, true));
    EXPECT_EQ(selectionUpdates(), updates);
    EXPECT_FALSE(frame->IsNodeSelected(node));
    // The result is true although nothing is refreshed: it reports the change of selection, not
    // the refresh.
    EXPECT_TRUE(frame->SetSelectedElement(node, false, false));
    EXPECT_EQ(selectionUpdates(), updates);
    EXPECT_EQ(frame->GetSelectedElement(), node);

    // Opening a page without activating it leaves the selection alone.
    EXPECT_EQ(frame->OpenPage(page, false), frame->GetMainView()->GetCurrentPageView());
    EXPECT_EQ(frame->GetSelectedElement(), node);
    // No page gives no view, even when activation is asked for.
    EXPECT_EQ(frame->OpenPage(nullptr, true), nullptr);
}

// Undo hands elements back to the frame that may no longer belong to the open document. These
// calls have to check membership first, then bring a page to the front only if it is not there
// already.
TEST_F(MainFrameTest, UndoCallsBackWithStalePointersCheckedFirst)
{
    WebDocument* document = frame->GetDocument();
    Diagram* page = firstPage(document);
    frame->SetSelectedElement(page, true, false);

    // An element of another document is never shown or selected.
    WebDocument* other = new WebDocument;
    Diagram* foreign = other->createPage(nullptr);
    // This counter shows whether the notebook was asked for a tab at all, which the selection
    // alone would not reveal.
    const int opened = frame->GetMainView()->GetCalls().findOrOpen;
    frame->ShowPageIfInDocument(foreign);
    frame->ShowPageIfInDocument(nullptr);
    EXPECT_EQ(frame->GetMainView()->GetCalls().findOrOpen, opened);
    // The page in front stays as it is; another page of the document comes to the front.
    frame->ShowPageIfInDocument(page);
    EXPECT_EQ(frame->GetMainView()->GetCalls().findOrOpen, opened);
    EXPECT_EQ(frame->GetSelectedElement(), page);
    // Creating a page opens no tab, so showing it takes exactly one request to the notebook.
    Diagram* second = document->createPage(nullptr);
    frame->ShowPageIfInDocument(second);
    EXPECT_EQ(frame->GetMainView()->GetCalls().findOrOpen, opened + 1);
    EXPECT_EQ(frame->GetCurrentPage(), second);
    // A stale element selects nothing, which is the page in front.
    frame->RestoreSelectedElement(foreign);
    EXPECT_EQ(frame->GetSelectedElement(), second);
    // A page the step selected comes to the front.
    frame->RestoreSelectedElement(page);
    EXPECT_EQ(frame->GetSelectedElement(), page);
    EXPECT_EQ(frame->GetCurrentPage(), page);
    // Released only now, because `foreign` belongs to this document and was still being passed to
    // the frame above.
    other->drop();

    // A change and its undo: the title follows through the undo host.
    renamePage(page, L"Plan");
    EXPECT_TRUE(frame->IsModified());
    EXPECT_EQ(title(), L"Skemio - Unsaved Document*");
    // Undoing the only step leads back to the unmodified state, so the asterisk has to disappear
    // together with the new name.
    UndoManager::getInstance()->undo();
    EXPECT_FALSE(frame->IsModified());
    EXPECT_EQ(title(), L"Skemio - Unsaved Document");
    EXPECT_STREQ(page->getName(), L"New Diagram");
}

TEST_F(MainFrameTest, ToolCommandsAndTheSelectTool)
{
    // Command 6150 lies 11 above 6139, the command that gives ETI_UNKNOWN, and selects the tag in
    // catalogue row 11.
    frame->OnToolSelected(6150);
    EXPECT_EQ(frame->GetCurrentToolType(), getComponentCatalogue()[11].typeTag);
    frame->OnToolSelected(6139);
    EXPECT_EQ(frame->GetCurrentToolType(), ETI_UNKNOWN);
    frame->OnToolSelected(6200);
    EXPECT_EQ(frame->GetCurrentToolType(), ETI_MULTI_POLY);
    // The palette highlights the Select tool again; a tag without a catalogue
    // row changes nothing.
    ASSERT_NE(frame->GetToolSetPalette(), nullptr);
    frame->SelectTool(ETI_UNKNOWN);
    EXPECT_EQ(frame->GetCurrentToolType(), ETI_UNKNOWN);
    // The tool was ETI_UNKNOWN just before, so an unchanged value shows that the tag was ignored.
    frame->SelectTool(ETI_MULTI_POLY);
    EXPECT_EQ(frame->GetCurrentToolType(), ETI_UNKNOWN);
}

// Tears the frame down while it still holds a selected element, a multi-selection and an undo
// step, then counts references to see that the frame released what it held.
TEST_F(MainFrameTest, DestroyedWithAnOpenDocumentAndASelection)
{
    WebDocument* document = frame->GetDocument();
    Diagram* page = firstPage(document);
    WebDocumentNode* kept = new WebDocumentNode(page, nullptr);
    WebDocumentNode* removed = new WebDocumentNode(page, nullptr);
    frame->SetSelectedElement(kept, true, true);
    frame->AddSelectedNode(removed);
    frame->AddSelectedNode(kept);
    {
        // The block ends the scope, so the removal is a complete undo step before the frame is
        // destroyed.
        UndoScope scope;
        removed->removeFromParent(scope.getUndoManager());
    }
    // Gives up the test's own reference; from here on `removed` must not be used.
    removed->drop();
    kept->grab();
    // Two references are the test's, from new and grab(). With the page's, the selected element's
    // and the multi-selection's that makes 5, which should fall to 2.
    const int before = kept->getReferenceCount();
    destroyFrame();
    // The selection's two references and the page's are gone; ours stay.
    EXPECT_EQ(kept->getReferenceCount(), before - 3);
    // One drop answers grab() and the other answers new; the count must not be read after the
    // second.
    kept->drop();
    kept->drop();
}

// Checks the colour dialog twice: once cancelled, for position and start colour, and once accepted
// through the frame's own method, for the converted result.
TEST_F(MainFrameTest, TheColourDialogOpensUnderItsAnchorAndReturnsOpaqueColours)
{
    dialog_test::ShownFrame owner(wxSize(300, 200));
    // The owner window deletes its child, so the anchor is not freed here.
    wxWindow* anchor = new wxPanel(owner.get(), wxID_ANY, wxPoint(40, 30), wxSize(38, 24));
    // Lets pending window events run first, since the screen position read next may not be settled
    // before them.
    pump(50);
    const wxRect a = anchor->GetScreenRect();

    wxPoint openedAt;
    // The answer has to be registered before the picker is called, because the picker blocks in
    // its modal loop and the handler runs inside it.
    prompt.answerModal([&](wxDialog& dialog) {
        openedAt = dialog.GetPosition();
        auto& colour = dynamic_cast<FloatColorSelectionDialog&>(dialog);
        // The dialog starts from the initial colour, opaque.
        const kel::video::SColor start = colour.GetColour().toSColor();
        // Alpha, red, green and blue from the top byte down: the given alpha 0x80 has become 0xFF,
        // while 20, 40 and 60 are kept.
        EXPECT_EQ(start.color, 0xFF204060u);
        return static_cast<int>(wxID_CANCEL);
    });
    bool changed = false;
    const wxColour cancelled = pickColorNearWindow(owner.get(), wxColour(0x20, 0x40, 0x60, 0x80), anchor, &changed);
    EXPECT_FALSE(changed);
    // Cancelling returns the caller's colour untouched, including the alpha of 0x80 that the
    // dialog had replaced.
    EXPECT_EQ(cancelled, wxColour(0x20, 0x40, 0x60, 0x80));
    wxSize dialogSize;
    {
        // Built only to learn the dialog's size, which depends on the platform; it is never shown.
        FloatColorSelectionDialog probe(owner.get(), 19, kel::video::SColorf(0, 0, 0, 1));
        dialogSize = probe.GetSize();
    }
    const int screenWidth = wxSystemSettings::GetMetric(wxSYS_SCREEN_X);
    int x = a.x - (dialogSize.x + a.width) / 2;
    // Keeps the dialog on the screen. With an anchor at x 100, width 38, and a dialog 300 wide, x
    // is 100 - 169 = -69 and becomes 0. The outer max lets the left edge win if the dialog is
    // wider than the screen.
    x = std::max(0, std::min(x, screenWidth - dialogSize.x));
    EXPECT_EQ(openedAt, wxPoint(x, a.y + a.height));

    prompt.answerModal([](wxDialog& dialog) {
        auto& colour = dynamic_cast<FloatColorSelectionDialog&>(dialog);
        colour.GetPane()->OnFieldPicked(kel::video::SColorf(1.0f, 0.5f, 0.0f, 0.2f));
        return static_cast<int>(wxID_OK);
    });
    bool viaHost = false;
    const kel::video::SColor picked =
        frame->PickColorNearWindow(owner.get(), kel::video::SColor(0x10, 1, 2, 3), anchor, &viaHost);
    EXPECT_TRUE(viaHost);
    EXPECT_EQ(picked.getAlpha(), 255u);
    EXPECT_EQ(picked.getRed(), 255u);
    // 0.5 * 255 is 127.5, and the conversion cuts off the fraction. The picked alpha of 0.2 is
    // likewise replaced by 255.
    EXPECT_EQ(picked.getGreen(), 127u);
    EXPECT_EQ(picked.getBlue(), 0u);
}

TEST_F(MainFrameTest, DocumentLinksOpenOnlyWebAndMailAddresses)
{
    std::vector<std::wstring> launched;
    // Records addresses instead of starting a browser. Returning true reports a successful launch
    // to the caller.
    setUrlLauncherForTesting([&](const stringw& url) {
        launched.push_back(url.c_str());
        return true;
    });
    for (const wchar_t* link : {L"https://example.org/", L"file:///etc/passwd", L"mailto:a@example.org",
                                L"javascript:alert(1)", L"www.example.org", L"HTTP://EXAMPLE.ORG"})
        frame->OpenDocumentLink(link);
    // This route takes a local path, which OpenDocumentLink() does not launch: the path becomes a
    // file URL with its space written as %20.
    EXPECT_TRUE(openTrustedUrl(frame, L"/opt/skemio doc/index.html"));
    EXPECT_FALSE(openUrlInBrowser(frame, L"smb://host/share"));
    // The launcher holds a reference to `launched`, so it must be removed before that vector goes
    // out of scope.
    setUrlLauncherForTesting(nullptr);
    const std::vector<std::wstring> expected = {L"https://example.org/", L"mailto:a@example.org",
                                                L"HTTP://EXAMPLE.ORG", L"file:///opt/skemio%20doc/index.html"};
    // Comparing the whole list proves the order and also that the file, script, scheme-less and
    // smb addresses never reached the launcher.
    EXPECT_EQ(launched, expected);
}
