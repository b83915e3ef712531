/*
 * Drives the explorer tree of a real main frame with hand-made tree events and menu commands, then
 * checks the tree's labels, the document model, the selection and the undo steps. The fixture
 * builds a small document, a page beside a folder that holds another page and an empty folder, and
 * refreshes the frame so that the tree has items for them. Item ids are looked up from their
 * elements close to where they are used, because a refresh rebuilds the tree. Handlers may queue
 * work, so sent events are followed by a pump before results are read.
 */
#include <gtest/gtest.h>
#include <wx/imaglist.h>
#include <wx/aui/framemanager.h>
#include <wx/menu.h>

#include <functional>
#include <string>
#include <vector>

#include "app/panes/wx/DocGraphExplorer.h"
#include "app/panes/wx/ElementBrowser.h"
#include "app/wx/MainView.h"
#include "document/Diagram.h"
#include "document/UndoManager.h"
#include "document/WebDocument.h"
#include "document/WebFolder.h"
#include "editor/CommandIds.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/UndoContract.h"

using kel::core::stringw;

namespace {

// The tree as "label" lines indented by depth, only expanded branches.
void outline(wxTreeCtrl* tree, const wxTreeItemId& item, int depth, std::vector<std::string>& lines)
{
    // Added before the expansion check, so a collapsed item still shows its own line and only its
    // descendants are left out. Two spaces go before the label for each level: "Sketch", at depth
    // 2, gets four.
    lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + tree->GetItemText(item).ToStdString());
    if (!tree->IsExpanded(item))
        return;
    // The cookie keeps the place in the enumeration between GetFirstChild and GetNextChild. Each
    // recursion has its own, so walking a child's branch does not disturb the walk in its parent.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk(); child = tree->GetNextChild(item, cookie))
        outline(tree, child, depth + 1, lines);
}

std::vector<std::string> outline(wxTreeCtrl* tree)
{
    // A tree without a root gives an empty list instead of passing an invalid item on to
    // GetItemText.
    std::vector<std::string> lines;
    if (tree->GetRootItem().IsOk())
        outline(tree, tree->GetRootItem(), 0, lines);
    return lines;
}

// A tree event as the control sends it, handled and followed by what it queued.
wxTreeEvent sendTreeEvent(DocGraphExplorer* tree, wxEventType type, const wxTreeItemId& item,
                          const wxString& label = wxString(), bool vetoFirst = false)
{
    // The event is a local object processed at once, so a handler's Allow or Veto is already in
    // the copy returned, and callers can ask it IsAllowed().
    wxTreeEvent event(type, tree, item);
    event.SetLabel(label);
    // wxWidgets expects a handler to call Allow() before a drag may start. Starting from a veto
    // makes IsAllowed() true only when the handler really allowed it.
    if (vetoFirst)
        event.Veto();
    tree->GetEventHandler()->ProcessEvent(event);
    // ProcessEvent runs the handlers before it returns, but events they post run only while the
    // loop is pumped.
    dialog_test::pump(20);
    return event;
}

// The context menu's items as their labels ("-" for a separator).
std::vector<std::string> menuLabels(const wxMenu* menu)
{
    // A null menu gives no labels, so a comparison fails with a readable message. GetItemLabelText
    // leaves out the accelerator: "Cut\tCtrl+X" is listed as "Cut".
    std::vector<std::string> labels;
    if (!menu)
        return labels;
    for (const wxMenuItem* item : menu->GetMenuItems())
        labels.push_back(item->IsSeparator() ? "-" : item->GetItemLabelText().ToStdString());
    return labels;
}

// Where the explorer put its menu instead of popping it up.
int menusShown = 0;
void countMenu(wxWindow*, wxMenu*)
{
    // Showing nothing keeps a popup from waiting for input. The tests read the menu's contents
    // from GetContextMenu(), so the arguments are not needed here.
    ++menusShown;
}

class ExplorerTest : public MainFrameFixture {
protected:
    ExplorerTest()
    {
        DocGraphExplorer::SetMenuPresenterForTesting(&countMenu);
        // The counter is shared by all tests in the process, so each one starts it again from
        // zero.
        menusShown = 0;
        document = frame->GetDocument();
        page = static_cast<Diagram*>(*document->getChildren().begin());
        drafts = document->createFolder(nullptr);
        drafts->setName(L"Drafts");
        // Sketch goes into Drafts before Archive, which gives them child indexes 0 and 1. The drag
        // test relies on this when it expects a third child at index 2.
        sketch = document->createPage(nullptr, drafts);
        sketch->setName(L"Sketch");
        archive = document->createFolder(nullptr, drafts);
        archive->setName(L"Archive");
        refresh();
    }
    // The presenter is set on the class and outlives this explorer, so it is put back for whatever
    // test comes next.
    ~ExplorerTest() override { DocGraphExplorer::SetMenuPresenterForTesting(nullptr); }

    void refresh()
    {
        frame->RefreshViews(RefreshFlags::Structure);
        pump();
    }
    DocGraphExplorer* explorer() const { return frame->GetDocumentExplorer(); }
    // Gives an invalid id for an element without an item, so tests can check IsOk() to see that a
    // row is gone.
    wxTreeItemId item(const WebHierarchicalElement* element) const { return explorer()->GetItemOfElement(element); }
    UndoManager* undo() const { return UndoManager::getInstance(true); }

    WebDocument* document = nullptr;
    Diagram* page = nullptr;
    WebFolder* drafts = nullptr;
    Diagram* sketch = nullptr;
    WebFolder* archive = nullptr;
};

} // namespace

TEST_F(ExplorerTest, ShowsFoldersAndPagesWithTheirIcons)
{
    EXPECT_EQ(outline(explorer()), (std::vector<std::string>{"Unsaved Document", "  New Diagram", "  Drafts",
                                                             "    Sketch", "    Archive"}));
    EXPECT_EQ(explorer()->GetName(), "DocGraphExplorer");
    EXPECT_TRUE(explorer()->HasFlag(wxTR_EDIT_LABELS));
    EXPECT_NE(frame->GetElementBrowser()->GetColumn(0)->GetRenderer()->GetMode(), wxDATAVIEW_CELL_EDITABLE);
    // The document, a page and a folder use images 0, 1 and 2 of the tree's list.
    EXPECT_EQ(explorer()->GetItemImage(explorer()->GetRootItem()), 0);
    EXPECT_EQ(explorer()->GetItemImage(item(page)), 1);
    EXPECT_EQ(explorer()->GetItemImage(item(drafts)), 2);
    // Every icon is one 16-pixel image: four of the tree's own, twenty of the catalogue.
    wxImageList* images = explorer()->GetImageList();
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->GetImageCount(), 24);
    for (int i = 0; i < images->GetImageCount(); ++i) {
        EXPECT_EQ(images->GetBitmap(i).GetWidth(), 16) << i;
        EXPECT_EQ(images->GetBitmap(i).GetHeight(), 16) << i;
    }
}

TEST_F(ExplorerTest, SelectingAnItemSelectsItsElementAndAStaleItemRebuilds)
{
    // SelectItem makes the control send its own selection event; the explorer passes the selection
    // on to the frame.
    explorer()->SelectItem(item(sketch));
    pump();
    EXPECT_EQ(frame->GetSelectedElement(), sketch);

    // The folder leaves the document behind the tree's back.
    const wxTreeItemId stale = item(archive);
    // No refresh follows, so the tree still has a row for Archive while its element is no longer
    // in the document. The item then resolves to null.
    archive->removeFromParent(nullptr);
    EXPECT_EQ(explorer()->GetElementOfItem(stale), nullptr);
    // Read before the stale item is selected, so that exactly one rebuild can be expected. The
    // frame keeps Sketch selected throughout.
    const int rebuilds = explorer()->GetRefreshCount();
    explorer()->SelectItem(stale);
    pump();
    EXPECT_EQ(frame->GetSelectedElement(), sketch);
    EXPECT_EQ(explorer()->GetRefreshCount(), rebuilds + 1);
    EXPECT_FALSE(item(archive).IsOk());
}

TEST_F(ExplorerTest, DragAndDropMovesPagesAndFoldersIntoFolders)
{
    // The root never drags; anything else may.
    EXPECT_FALSE(sendTreeEvent(explorer(), wxEVT_TREE_BEGIN_DRAG, explorer()->GetRootItem(), "", true).IsAllowed());

    struct Case {
        const char* what;
        WebHierarchicalElement* dragged;
        WebHierarchicalElement* target;
    };
    // The first two would put a folder inside itself, a page holds no children in this tree, and
    // the last would leave the page where it already is.
    const Case refused[] = {
        {"a folder onto its own sub-folder", drafts, archive},
        {"a folder onto itself", drafts, drafts},
        {"a folder onto a page", archive, page},
        {"a page onto the folder that holds it", sketch, drafts},
    };
    auto drag = [this](WebHierarchicalElement* dragged, WebHierarchicalElement* target) {
        return [this, dragged, target](UndoManager*) {
            // Refused moves also start as allowed drags: the decision falls at the drop, when the
            // target is known. The end event carries the target as its item, so the explorer must
            // remember the dragged one from the begin event.
            ASSERT_TRUE(sendTreeEvent(explorer(), wxEVT_TREE_BEGIN_DRAG, item(dragged), "", true).IsAllowed());
            sendTreeEvent(explorer(), wxEVT_TREE_END_DRAG, item(target));
        };
    };
    // Where every page and folder is.
    auto places = [this] {
        // The index is recorded with the parent, so a change of order inside one folder shows up
        // as well as a move to another.
        std::vector<std::pair<const void*, int>> where;
        for (WebHierarchicalElement* e : {static_cast<WebHierarchicalElement*>(page), static_cast<WebHierarchicalElement*>(sketch),
                                          static_cast<WebHierarchicalElement*>(drafts), static_cast<WebHierarchicalElement*>(archive)})
            where.emplace_back(e->getParent(), e->getParent()->getChildIndex(e));
        return where;
    };
    for (const Case& c : refused)
        EXPECT_TRUE(keepsUndoContract(undo(), places, drag(c.dragged, c.target), UndoStep::None)) << c.what;

    // A page onto another folder becomes its last child, in one step.
    EXPECT_TRUE(keepsUndoContract(undo(), places, drag(page, drafts))) << "a page onto another folder";
    EXPECT_EQ(page->getParent(), drafts);
    // Sketch is at 0 and Archive at 1, so appending puts the page at 2.
    EXPECT_EQ(drafts->getChildIndex(page), 2);
    frame->RefreshViews(RefreshFlags::Structure);
    EXPECT_EQ(outline(explorer()),
              (std::vector<std::string>{"Unsaved Document", "  Drafts", "    Sketch", "    Archive", "    New Diagram"}));
}

TEST_F(ExplorerTest, RenamingInPlaceKeepsTheModelsName)
{
    // The root's label is never edited; pages and folders are.
    EXPECT_FALSE(sendTreeEvent(explorer(), wxEVT_TREE_BEGIN_LABEL_EDIT, explorer()->GetRootItem()).IsAllowed());
    // The root is refused again once it is selected, so the rule does not hang on the selection.
    explorer()->SelectItem(explorer()->GetRootItem());
    EXPECT_FALSE(sendTreeEvent(explorer(), wxEVT_TREE_BEGIN_LABEL_EDIT, explorer()->GetRootItem()).IsAllowed());
    explorer()->SelectItem(item(page));
    EXPECT_TRUE(sendTreeEvent(explorer(), wxEVT_TREE_BEGIN_LABEL_EDIT, item(page)).IsAllowed());

    struct Case {
        WebHierarchicalElement* element;
        const char* typed;
        const wchar_t* name;
        UndoStep step;
    };
    // "drafts" clashes with the folder "Drafts": neither letter case nor being a page instead of a
    // folder makes a name distinct.
    const Case cases[] = {
        {sketch, "Plan", L"Plan", UndoStep::One},
        {page, "drafts", L"New Diagram", UndoStep::None},           // the folder beside it has that name
        {archive, "Old and done", L"Old_and_done", UndoStep::One}, // folders take safe file names
    };
    for (const Case& c : cases) {
        explorer()->SelectItem(item(c.element));
        wxString shown;
        EXPECT_TRUE(keepsUndoContract(undo(), [&c] { return std::wstring(c.element->getName()); }, [&](UndoManager*) {
            // The edit is vetoed even when the rename succeeds, so the control does not write the
            // typed text itself. Otherwise the row could read "Old and done" while the model holds
            // "Old_and_done".
            EXPECT_FALSE(sendTreeEvent(explorer(), wxEVT_TREE_END_LABEL_EDIT, item(c.element), c.typed).IsAllowed());
            // Read inside the action, right after the event, so that nothing the undo check does
            // afterwards can affect it.
            shown = explorer()->GetItemText(item(c.element));
        }, c.step)) << c.typed;
        EXPECT_STREQ(c.element->getName(), c.name);
        EXPECT_EQ(shown, wxString(c.name));
    }
}

TEST_F(ExplorerTest, ContextMenuOfPagesAndFolders)
{
    sendTreeEvent(explorer(), wxEVT_TREE_ITEM_RIGHT_CLICK, item(sketch));
    // The right click selects the item as well, and the menu's commands then act on that element.
    EXPECT_EQ(frame->GetSelectedElement(), sketch);
    EXPECT_EQ(menusShown, 1);
    EXPECT_EQ(menuLabels(explorer()->GetContextMenu()),
              (std::vector<std::string>{"Open Diagram", "-", "Add Diagram", "Add Folder", "-", "Cut", "Copy", "Paste",
                                        "Delete"}));
    const wxMenuItem* del = explorer()->GetContextMenu()->FindItem(6039);
    ASSERT_NE(del, nullptr);
    EXPECT_EQ(del->GetItemLabel(), "Delete");
    // GetItemLabel keeps the accelerator after the tab, unlike the text used by menuLabels.
    EXPECT_EQ(explorer()->GetContextMenu()->FindItem(6036)->GetItemLabel(), "Cut\tCtrl+X");
    EXPECT_TRUE(del->GetBitmap().IsOk());

    sendTreeEvent(explorer(), wxEVT_TREE_ITEM_RIGHT_CLICK, item(drafts));
    EXPECT_EQ(frame->GetSelectedElement(), drafts);
    EXPECT_EQ(menuLabels(explorer()->GetContextMenu()),
              (std::vector<std::string>{"Add Diagram", "Add Folder", "-", "Cut", "Copy", "Paste", "Delete"}));

    // "Open Diagram" reaches the notebook.
    sendTreeEvent(explorer(), wxEVT_TREE_ITEM_RIGHT_CLICK, item(sketch));
    // Earlier work may have opened pages already, so the test compares with the count before the
    // command.
    const int opened = frame->GetMainView()->GetCalls().findOrOpen;
    sendCommand(6088, explorer());
    EXPECT_EQ(frame->GetMainView()->GetCalls().findOrOpen, opened + 1);
}

TEST_F(ExplorerTest, ActivatingOpensPagesAndNeverToggles)
{
    explorer()->SelectItem(item(drafts));
    const int opened = frame->GetMainView()->GetCalls().findOrOpen;
    sendTreeEvent(explorer(), wxEVT_TREE_ITEM_ACTIVATED, item(drafts));
    EXPECT_EQ(frame->GetMainView()->GetCalls().findOrOpen, opened);
    explorer()->SelectItem(item(sketch));
    sendTreeEvent(explorer(), wxEVT_TREE_ITEM_ACTIVATED, item(sketch));
    EXPECT_EQ(frame->GetMainView()->GetCalls().findOrOpen, opened + 1);
    // Drafts was expanded before it was activated and must still be.
    EXPECT_TRUE(explorer()->IsExpanded(item(drafts)));
}

TEST_F(ExplorerTest, ACollapsedFolderStaysCollapsedUntilExpanded)
{
    explorer()->Collapse(item(drafts));
    // The collapsed state is asked for by element, not by item id, which is what lets it survive a
    // rebuild.
    EXPECT_TRUE(explorer()->IsCollapsedElement(drafts));
    // Any refresh, here a rename, rebuilds the tree.
    explorer()->SelectItem(item(page));
    sendTreeEvent(explorer(), wxEVT_TREE_END_LABEL_EDIT, item(page), "Overview");
    EXPECT_EQ(outline(explorer()), (std::vector<std::string>{"Unsaved Document", "  Overview", "  Drafts"}));
    explorer()->Expand(item(drafts));
    EXPECT_FALSE(explorer()->IsCollapsedElement(drafts));
    refresh();
    EXPECT_TRUE(explorer()->IsExpanded(item(drafts)));
    // The root is expanded at every rebuild.
    explorer()->Collapse(explorer()->GetRootItem());
    refresh();
    EXPECT_TRUE(explorer()->IsExpanded(explorer()->GetRootItem()));
}

TEST_F(ExplorerTest, ThePageInFrontStaysInViewWhenAPageIsDeletedOrThePaneFloats)
{
    // More pages than the pane has rows for.
    std::vector<Diagram*> pages;
    // pages[i] is named "Page i+1", so pages[24] is "Page 25".
    for (int i = 0; i < 30; ++i) {
        pages.push_back(document->createPage(nullptr));
        pages.back()->setName(wxString::Format("Page %d", i + 1).wc_str());
    }
    refresh();
    auto firstShown = [this] { return explorer()->GetElementOfItem(explorer()->GetFirstVisibleItem()); };
    // The current page is asked for at each call. After the page in front is deleted, this
    // therefore tests whichever page took its place.
    auto frontInView = [this] {
        const wxTreeItemId front = item(frame->GetCurrentPage());
        return front.IsOk() && explorer()->GetSelection() == front && explorer()->IsVisible(front);
    };
    // Deleted from the context menu, as the main window's Delete.
    auto deleteFromMenu = [this](WebHierarchicalElement* doomed) {
        // Delete goes through the main window, so the explorer has to be its active pane before
        // the command is sent.
        explorer()->SetFocus();
        dialog_test::pumpUntil([this] { return frame->IsExplorerActive(); });
        sendTreeEvent(explorer(), wxEVT_TREE_ITEM_RIGHT_CLICK, item(doomed));
        ASSERT_EQ(frame->GetSelectedElement(), doomed);
        sendCommand(ID_EDIT_DELETE, explorer());
        ASSERT_EQ(doomed->getParent(), nullptr);
    };
    // This refers to the docking manager's own record; Float() and Dock() only change it, and
    // Update() applies the change.
    wxAuiPaneInfo& pane = frame->GetDockingManager().GetPane(explorer());
    // The steps share one document and run in order. Pages 19, 23 and 26 are gone after the first
    // three, so the last two use page 28; the pointers in the vector keep their indexes.
    const struct {
        const char* what;
        Diagram* shownFirst; // opened before the page in front, to scroll the rows
        Diagram* front;
        std::function<void()> act;
        bool sameFirstRow; // else the rows may move, to show the page in front
    } steps[] = {
        {"a page above it deleted", pages[24], pages[20], [&] { deleteFromMenu(pages[19]); }, true},
        {"a page below it deleted", pages[26], pages[22], [&] { deleteFromMenu(pages[23]); }, true},
        {"the page in front deleted", pages[26], pages[26], [&] { deleteFromMenu(pages[26]); }, false},
        {"the pane floated, smaller", pages[28], pages[28],
         [&] {
             const int docked = explorer()->GetClientSize().y;
             pane.Float();
             frame->GetDockingManager().Update();
             ASSERT_TRUE(dialog_test::pumpUntil([&] { return explorer()->GetClientSize().y < docked; }));
         },
         false},
        {"the pane docked again", pages[28], pages[28],
         [&] {
             pane.Dock();
             frame->GetDockingManager().Update();
             ASSERT_TRUE(dialog_test::pumpUntil([this] { return explorer()->GetParent() == frame; }));
         },
         false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Opening a later page first scrolls the rows down, so that the page in front need not end
        // up on the last row.
        frame->OpenPage(step.shownFirst, true);
        frame->OpenPage(step.front, true);
        ASSERT_TRUE(dialog_test::pumpUntil([&] { return frontInView(); }));
        // Kept as an element, because deleting a page rebuilds the tree and an item id might not
        // outlast that.
        WebHierarchicalElement* before = firstShown();
        // The document belongs to the root row. Were that still at the top, an unchanged first row
        // would prove nothing about scrolling.
        ASSERT_NE(before, document) << "the tree is scrolled";
        step.act();
        EXPECT_TRUE(dialog_test::pumpUntil(frontInView)) << "the page in front highlighted and in view";
        if (step.sameFirstRow) {
            EXPECT_EQ(firstShown(), before) << "the first row shown";
        }
    }
}
