// The main window's menu bar, its main toolbar, the update-UI handler that enables and
// checks both, and commands travelling up to the main window.
#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/menu.h>

#include <memory>
#include <string>
#include <vector>

#include "app/export/exportResolution.h"
#include "app/panes/wx/DocGraphExplorer.h"
#include "app/panes/wx/PropertyWindow.h"
#include "app/wx/MainView.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/UndoScope.h"
#include "document/WebDocument.h"
#include "editor/CommandIds.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentNodeTableCell.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "tests/support/MenuWalk.h"

namespace {

using Lines = std::vector<std::string>;
using MainFrameMenusTest = MainFrameFixture;

// One recorded change, as any command makes it.
void renameFirstPage(MainFrame* frame, const wchar_t* name)
{
    // The scope hands out the undo manager that rename records into and ends with this function,
    // so two calls leave two separate undo steps.
    UndoScope scope;
    (*frame->GetDocument()->getChildren().begin())->rename(name, scope.getUndoManager(), false);
}

TEST_F(MainFrameMenusTest, TheMenuBarHoldsTheFiveMenusInOrder)
{
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 5u);
    const Lines titles = {"&File", "Edit", "&View", "Insert", "&Help"};
    for (size_t i = 0; i < titles.size(); ++i)
        EXPECT_EQ(bar->GetMenuLabel(i).utf8_string(), titles[i]);

    // Each entry is one line of text: id and label for an item, "> " before a submenu's title, two
    // spaces of indent for what is inside it, "[check]" for a checkable item and "---" for a
    // separator. A moved, renamed or missing item therefore shows up as a differing line.
    const Lines file = {
        "6000 New", "6001 Open...", "> Open Recent File", "---", "6003 Save", "6004 Save As...", "---",
        "6006 Export as Image...", "6008 Export as PDF...", "> Export Resolution", "  6016 [check] Normal",
        "  6017 [check] Improved", "  6018 [check] High", "  6019 [check] Very High", "---", "6011 Print...",
        "6012 Print Preview...", "6013 Print Setup...", "---", "6015 Quit",
    };
    const Lines edit = {
        "6033 Undo", "6034 Redo", "---", "> Move", "  6062 Move to Front", "  6063 Move to Back",
        "  6064 Move Forward", "  6065 Move Back", "> Align", "  6066 Align to Top", "  6067 Align to Bottom",
        "  6068 Align to Left", "  6069 Align to Right", "  ---", "  6070 Make same size", "> Table",
        "  6071 Insert Row Above", "  6072 Insert Row Below", "  6073 Insert Column Left",
        "  6074 Insert Column Right", "  ---", "  6075 Delete this Column", "  6076 Delete this Row",
        "  6077 Delete whole Table", "  ---", "  6078 Split cell vertically", "  6079 Split cell horizontally",
        "  6080 Merge cells", "6007 Copy as Image", "---", "6036 Cut", "6037 Copy", "6038 Paste", "6039 Delete",
        "---", "6041 Select All",
    };
    const Lines view = {
        "6051 [check] Show Document Explorer", "6052 [check] Show Properties", "6053 [check] Show Toolset",
        "6059 [check] Show Element Browser", "---", "6096 Options", "---", "6054 [check] Show Object Outlines",
        "6060 [check] Show Grid", "6061 [check] Snap to Grid",
    };
    Lines insert = {"6089 Add Diagram", "6091 Add Folder", "---"};
    // The nineteen tool labels are read from the menu itself, so this part fixes the ids, their
    // order and their presence but not their wording. An absent id becomes a "missing" line, which
    // cannot match the menu's description, instead of a null dereference.
    for (int id = ID_TOOL_FIRST + 1; id <= ID_TOOL_FIRST + 19; ++id)
        insert.push_back(bar->GetMenu(3)->FindItem(id) ? std::to_string(id) + " " +
                                                             bar->GetMenu(3)->FindItem(id)->GetItemLabelText().utf8_string()
                                                       : "missing " + std::to_string(id));
    insert.insert(insert.end(), {"---", "> Insert Text Symbol", "  6045 \u20AC  Euro", "  6046 \u00A5  Yen",
                                 "  6047 \u00A9  Copyright", "  6048 \u2122  Trademark", "  6049 \u00AE  Registered",
                                 "  6050 \u25CF  Bullet"});
    const Lines help = {"6083 Open documentation...", "---", "6086 Online support", "6084 Product website...", "---",
                        "6082 About..."};
    EXPECT_EQ(describeMenu(*bar->GetMenu(0), true), file);
    EXPECT_EQ(describeMenu(*bar->GetMenu(1), true), edit);
    EXPECT_EQ(describeMenu(*bar->GetMenu(2), true), view);
    EXPECT_EQ(describeMenu(*bar->GetMenu(3), true), insert);
    EXPECT_EQ(describeMenu(*bar->GetMenu(4), true), help);

    // The recent-files submenu is the one the document commands refill.
    EXPECT_EQ(bar->GetMenu(0)->FindItem(ID_FILE_OPEN_RECENT)->GetSubMenu(), frame->GetRecentFilesMenu());

    // Shortcuts parse from the text after the TAB; icons where the menus name one.
    struct Shortcut {
        int id;
        int flags;
        int key;
    };
    // Delete is listed with flags 0 because its shortcut is the bare key, without Ctrl.
    for (const Shortcut& s : {Shortcut{ID_FILE_NEW, wxACCEL_CTRL, 'N'}, Shortcut{ID_FILE_QUIT, wxACCEL_CTRL, 'Q'},
                              Shortcut{ID_EDIT_REDO, wxACCEL_CTRL, 'Y'}, Shortcut{ID_EDIT_DELETE, 0, WXK_DELETE},
                              Shortcut{ID_EDIT_SELECT_ALL, wxACCEL_CTRL, 'A'}}) {
        // GetAccel returns a new entry that the caller owns, or null when the label holds no
        // shortcut; hence the unique_ptr, and the ASSERT before it is read.
        std::unique_ptr<wxAcceleratorEntry> accel(bar->FindItem(s.id)->GetAccel());
        ASSERT_TRUE(accel) << s.id;
        EXPECT_EQ(accel->GetFlags(), s.flags) << s.id;
        EXPECT_EQ(accel->GetKeyCode(), s.key) << s.id;
    }
    for (int id : {ID_FILE_NEW, ID_FILE_SAVE_AS, ID_EDIT_UNDO, ID_MOVE_BACK, ID_ALIGN_SAME_SIZE, ID_OPTIONS,
                   ID_ADD_FOLDER, ID_TABLE_DELETE_ROW})
        EXPECT_EQ(bar->FindItem(id)->GetBitmap().GetSize(), wxSize(16, 16)) << id;
    // These items name no icon, so their bitmap must be invalid rather than an empty 16 by 16 one.
    for (int id : {ID_FILE_QUIT, ID_EDIT_SELECT_ALL, ID_FILE_PRINT_SETUP, ID_HELP_ABOUT, ID_TABLE_MERGE_CELLS})
        EXPECT_FALSE(bar->FindItem(id)->GetBitmap().IsOk()) << id;
}

TEST_F(MainFrameMenusTest, TheMainToolbarShowsTenLabelledTools)
{
    wxAuiToolBar* toolbar = frame->GetMainToolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(frame->GetDockingManager().GetPane("mtb").window, toolbar);
    EXPECT_TRUE(toolbar->HasFlag(wxAUI_TB_TEXT));
    EXPECT_EQ(toolbar->GetFont().GetPointSize(), 11);
    EXPECT_EQ(toolbar->GetFont().GetWeight(), wxFONTWEIGHT_NORMAL);

    // The toolbar is flattened to text, "id label" for a tool and "|" for a separator, so that one
    // comparison covers order, ids and labels.
    Lines tools;
    for (size_t i = 0; i < toolbar->GetToolCount(); ++i) {
        const wxAuiToolBarItem* item = toolbar->FindToolByIndex(i);
        // Separators leave the loop early, as the icon and tooltip checks below apply to tools
        // alone.
        if (item->GetKind() == wxITEM_SEPARATOR) {
            tools.push_back("|");
            continue;
        }
        tools.push_back(std::to_string(item->GetId()) + " " + item->GetLabel().utf8_string());
        // The default size is the bundle's size at 100% scaling, so the check does not depend on
        // the display's scale.
        EXPECT_EQ(item->GetBitmapBundle().GetDefaultSize(), wxSize(32, 32)) << item->GetId();
        EXPECT_TRUE(item->GetShortHelp().empty());
    }
    // Thirteen entries: ten tools and three separators.
    const Lines expected = {"6000 New",   "6001 Open...", "6003 Save",
                            "|",          "6033 Undo",    "6034 Redo",
                            "|",          "6096 Options", "|",
                            "6006 Export as Image...",    "6007 Copy as Image",
                            "6008 Export as PDF...",      "6011 Print..."};
    EXPECT_EQ(tools, expected);
}

TEST_F(MainFrameMenusTest, UndoAndRedoFollowTheHistoryInMenuAndToolbar)
{
    wxMenu* edit = frame->GetMenuBar()->GetMenu(1);
    wxAuiToolBar* toolbar = frame->GetMainToolbar();
    // Yields undo and redo as the menu shows them, then the same pair from the toolbar. The menu
    // is refreshed by the explicit UpdateUI call, while the toolbar catches up as the event loop
    // runs, so the pump must come before the reads.
    auto state = [&] {
        edit->UpdateUI(frame);
        pump(50);
        return std::vector<bool>{edit->IsEnabled(ID_EDIT_UNDO), edit->IsEnabled(ID_EDIT_REDO),
                                 toolbar->GetToolEnabled(ID_EDIT_UNDO), toolbar->GetToolEnabled(ID_EDIT_REDO)};
    };
    EXPECT_EQ(state(), (std::vector<bool>{false, false, false, false})) << "empty history";
    renameFirstPage(frame, L"Renamed");
    EXPECT_EQ(state(), (std::vector<bool>{true, false, true, false})) << "after an edit";
    // A second step is needed for the last case: with two edits and one undo, one step remains on
    // either side and both commands are enabled.
    renameFirstPage(frame, L"Renamed again");
    UndoManager::getInstance(false)->undo();
    EXPECT_EQ(state(), (std::vector<bool>{true, true, true, true})) << "after an undo";

    // Cut, Copy, Paste, Delete, Select All, Export and Print stay enabled.
    for (int id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_DELETE, ID_EDIT_SELECT_ALL, ID_FILE_EXPORT_IMAGE,
                   ID_FILE_PRINT, ID_FILE_NEW, ID_HELP_ABOUT}) {
        // Asks the handler directly instead of reading a menu item. Requiring setsEnabled as well
        // shows that the handler really gave an answer and that the value is not just the event's
        // default.
        const SUpdateState ui = updateUI(id);
        EXPECT_TRUE(ui.handled && ui.setsEnabled && ui.enabled) << id;
    }
    // Without a page tab, the editor's commands are off.
    frame->GetMainView()->CloseAllPages();
    for (int id : {ID_MOVE_TO_FRONT, ID_ALIGN_LEFT, ID_TABLE_MERGE_CELLS, ID_INSERT_EURO}) {
        const SUpdateState ui = updateUI(id);
        EXPECT_TRUE(ui.setsEnabled && !ui.enabled) << id;
    }
}

TEST_F(MainFrameMenusTest, UndoAndRedoCommandsStepThroughTheHistory)
{
    // Returns a copy of the name, so the original text stays comparable after the page has been
    // renamed.
    auto firstName = [&] { return std::wstring((*frame->GetDocument()->getChildren().begin())->getName()); };
    const std::wstring original = firstName();
    // True means only that a handler took the command; the name check that follows shows that
    // nothing changed.
    EXPECT_TRUE(sendCommand(ID_EDIT_UNDO)) << "an empty history is no fault";
    EXPECT_EQ(firstName(), original);

    renameFirstPage(frame, L"Renamed");
    EXPECT_TRUE(sendCommand(ID_EDIT_UNDO));
    EXPECT_EQ(firstName(), original);
    EXPECT_TRUE(sendCommand(ID_EDIT_REDO));
    EXPECT_EQ(firstName(), L"Renamed");
    // The command is still taken at the end of the history, and the name stays at the last redone
    // value.
    EXPECT_TRUE(sendCommand(ID_EDIT_REDO)) << "nothing left to redo";
    EXPECT_EQ(firstName(), L"Renamed");
    // From inside the notebook, as the shortcut arrives with the canvas focused.
    EXPECT_TRUE(sendCommand(ID_EDIT_UNDO, frame->GetMainView()));
    EXPECT_EQ(firstName(), original);

    // The views follow the step: the explorer names the page as it is again.
    DocGraphExplorer* tree = frame->GetDocumentExplorer();
    // Reads the first item below the tree's root, which stands for the same first page that
    // firstName reads from the document.
    auto shownName = [&] {
        wxTreeItemIdValue cookie;
        return tree->GetItemText(tree->GetFirstChild(tree->GetRootItem(), cookie)).ToStdWstring();
    };
    renameFirstPage(frame, L"Shown");
    // The rename goes straight to the document and not through a menu command, so the views are
    // refreshed by hand here. The undo and redo below get no such help: the explorer must follow
    // them on its own.
    frame->RefreshViews(RefreshFlags::Structure | RefreshFlags::Content);
    pump();
    ASSERT_EQ(shownName(), L"Shown");
    EXPECT_TRUE(sendCommand(ID_EDIT_UNDO));
    EXPECT_EQ(shownName(), original);
    EXPECT_TRUE(sendCommand(ID_EDIT_REDO));
    EXPECT_EQ(shownName(), L"Shown");
}

TEST_F(MainFrameMenusTest, ChecksFollowPanesViewSwitchesAndExportResolution)
{
    wxMenuBar* bar = frame->GetMenuBar();
    // Check marks change only when a menu is updated, so File (export resolution) and View (panes
    // and switches) are both refreshed before each read.
    auto checked = [&](int id) {
        bar->GetMenu(0)->UpdateUI(frame);
        bar->GetMenu(2)->UpdateUI(frame);
        return bar->IsChecked(id);
    };
    EXPECT_TRUE(checked(ID_VIEW_PROPERTIES));
    EXPECT_TRUE(checked(ID_VIEW_DOCUMENT_EXPLORER));
    EXPECT_TRUE(checked(ID_VIEW_TOOLSET));
    EXPECT_FALSE(checked(ID_VIEW_ELEMENT_BROWSER));
    EXPECT_FALSE(checked(ID_VIEW_OBJECT_OUTLINES));
    EXPECT_TRUE(checked(ID_VIEW_GRID));
    EXPECT_FALSE(checked(ID_VIEW_SNAP_TO_GRID));

    // Closing the Properties pane (as its close button does) unchecks its item.
    frame->GetDockingManager().GetPane(frame->GetPropertyWindow()).Hide();
    // Hide only marks the pane's record; Update applies it to the layout.
    frame->GetDockingManager().Update();
    EXPECT_FALSE(checked(ID_VIEW_PROPERTIES));
    EXPECT_TRUE(updateUI(ID_VIEW_PROPERTIES).setsChecked);
    // For a pane item the handler sets the check mark and leaves the enabled state alone.
    EXPECT_FALSE(updateUI(ID_VIEW_PROPERTIES).setsEnabled);

    // The flags are set as a whole, so the current ones are fetched and a single field changed,
    // which keeps the other switches as they were.
    SViewFlags flags = frame->GetViewFlags();
    flags.snapToGrid = true;
    frame->SetViewFlags(flags);
    EXPECT_TRUE(checked(ID_VIEW_SNAP_TO_GRID));

    // "High" alone is checked; the next start checks "Normal" again.
    EXPECT_TRUE(checked(ID_EXPORT_RESOLUTION_NORMAL));
    // The four ids run from Normal to Very High in step with the values 1 to 4, so 3 must check
    // ID_EXPORT_RESOLUTION_HIGH and leave the other three unchecked.
    setExportResolution(3);
    for (int id = ID_EXPORT_RESOLUTION_FIRST; id <= ID_EXPORT_RESOLUTION_LAST; ++id)
        EXPECT_EQ(checked(id), id == ID_EXPORT_RESOLUTION_HIGH) << id;
    // The resolution was set through a free function and not on this frame, so it is put back for
    // tests that expect to start at the lowest value.
    setExportResolution(kExportResolutionLowest);
}

TEST_F(MainFrameMenusTest, TheTabsOwnControlsAreLeftToTheTab)
{
    for (int id : {ID_ZOOM_BOX, ID_TAB_BOLD, ID_TAB_RESERVED_6114, ID_TAB_STYLE, ID_TAB_LINE_COLOR,
                   ID_TAB_LINE_STYLE_CURVED}) {
        // No handler may take the event, and neither the enabled nor the checked state may be set;
        // a plain "disabled" answer would fail here too.
        const SUpdateState ui = updateUI(id);
        EXPECT_FALSE(ui.handled || ui.setsEnabled || ui.setsChecked) << id;
    }
    // The line toolbar's lists and head size box are enabled at every pass.
    for (int id : {ID_TAB_LINE_DASH, ID_TAB_LINE_END_HEAD, ID_TAB_LINE_START_HEAD, ID_TAB_LINE_HEAD_SIZE}) {
        const SUpdateState ui = updateUI(id);
        EXPECT_TRUE(ui.setsEnabled && ui.enabled) << id;
    }
    // Outside the range nobody answers.
    for (int id : {ID_PAGE_NOTEBOOK, ID_TOOL_FIRST, ID_TOOL_LAST, ID_UPDATE_UI_LAST + 1})
        EXPECT_FALSE(updateUI(id).handled) << id;
}

TEST_F(MainFrameMenusTest, TheCurrentCanvasAnswersForItsCommands)
{
    WebDocumentView* view = frame->GetMainView()->GetCurrentPageView();
    ASSERT_NE(view, nullptr);
    WebDocumentEditor* canvas = view->GetEditor();
    // True only when a handler explicitly enabled the command, so an unanswered id counts as not
    // enabled.
    auto enabled = [&](int id) {
        const SUpdateState ui = updateUI(id);
        return ui.setsEnabled && ui.enabled;
    };
    WebDocumentNodeTable* table = new WebDocumentNodeTable(canvas->GetPageElement(), nullptr);
    // The cells must exist before the first child is taken below, since begin() of an empty list
    // could not be dereferenced.
    table->createCells(2, 2);
    table->drop();
    auto* cell = static_cast<WebDocumentNodeTableCell*>(*table->getChildren().begin());
    frame->SetSelectedElement(cell, true, false);
    // One selected cell is enough to enable merging, but not aligning. Inserting a symbol also
    // stays off, because it needs a text node being edited and not just a selection.
    EXPECT_TRUE(enabled(ID_TABLE_MERGE_CELLS));
    EXPECT_FALSE(enabled(ID_ALIGN_LEFT));
    EXPECT_FALSE(enabled(ID_INSERT_EURO));
    canvas->SetEditedTextNode(cell);
    EXPECT_TRUE(enabled(ID_INSERT_EURO));
    // Takes the set-up back in reverse order, so neither the canvas nor the frame is left pointing
    // at the cell.
    canvas->SetEditedTextNode(nullptr);
    frame->SetSelectedElement(nullptr, true, false);
}

TEST_F(MainFrameMenusTest, ACommandTheCanvasDoesNotHandleReachesTheMainWindow)
{
    // The canvas, its tab and the notebook pass New up, as a context menu's
    // Copy or Insert items travel.
    WebDocumentView* view = frame->GetMainView()->GetCurrentPageView();
    ASSERT_NE(view, nullptr);
    // The unsaved change is what makes New ask its question, and the question is the visible proof
    // that the command arrived.
    renameFirstPage(frame, L"Changed");
    prompt.answerSaveQuestion(SaveChangesAnswer::Cancel);
    EXPECT_TRUE(sendCommand(ID_FILE_NEW, view->GetEditor()));
    // Exactly one question: the command was acted on once on its way up, not again at each window
    // it passed.
    EXPECT_EQ(prompt.asked().size(), 1u);
    // Cancel keeps the document, so the first page still bears the changed name; a new document
    // would have replaced it.
    EXPECT_STREQ((*frame->GetDocument()->getChildren().begin())->getName(), L"Changed");
}

} // namespace
