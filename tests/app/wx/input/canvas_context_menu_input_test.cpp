// The canvas's context menu opened with the real right button in the real
// main window, and an item chosen in it with the real keyboard: the click
// selects first, the menu is about the new selection, the canvas runs its own
// items and the main window the others.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/panes/wx/DocGraphExplorer.h"
#include "app/paste/ClipboardTransfer.h"
#include "app/wx/MainFrame.h"
#include "app/wx/MainView.h"
#include "document/UndoManager.h"
#include "editor/CommandIds.h"
#include "editor/wx/WebDocumentEditor.h"
#include "editor/wx/WebDocumentView.h"
#include "nodes/WebDocumentShapeNode.h"
#include "tests/app/wx/main_frame_fixture.h"
#include "tests/support/CanvasPage.h"
#include "tests/support/MenuWalk.h"
#include "tests/support/PopupMenuKeys.h"
#include "tests/support/WindowDriving.h"

namespace {

using Lines = std::vector<std::string>;

class CanvasContextMenuInputTest : public MainFrameFixture {
protected:
    void SetUp() override
    {
        page = frame->GetCurrentPage();
        ASSERT_NE(page, nullptr);
        WebDocumentView* view = frame->GetMainView()->GetCurrentPageView();
        ASSERT_NE(view, nullptr);
        canvas = view->GetEditor();
        ASSERT_NE(canvas, nullptr);
    }

    WebDocumentShapeNode* addBox(int x, int y)
    {
        WebDocumentShapeNode* box = canvastest::addBox(page, x, y);
        frame->RefreshViews(RefreshFlags::Content);
        pump();
        return box;
    }

    wxPoint toWindow(int x, int y) const { return canvastest::pixelOf(*canvas, x, y); }

    static bool holds(const Lines& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // A right click at the page point. Once the menu takes the keyboard its
    // items are read, the pointer leaves it (so no item is under the pointer)
    // and the keys go to it: Down `downs` times, then Return, or Escape when
    // downs is 0.
    void rightClickAndChoose(int x, int y, int downs)
    {
        menuLines.clear();
        gridChecked = false;
        wxUIActionSimulator sim;
        menuOpened = menukeys::chooseFromPopup(
            canvas, [this](wxMenu* menu) { return menu == canvas->GetContextMenu(); },
            [&] {
                sim.MouseMove(canvas->ClientToScreen(toWindow(x, y)));
                pump(30);
                sim.MouseDown(wxMOUSE_BTN_RIGHT);
                pump(30);
                // The menu's own loop runs inside the button's release.
                sim.MouseUp(wxMOUSE_BTN_RIGHT);
            },
            [&](wxMenu& menu, wxUIActionSimulator& keys) {
                menuLines = describeMenu(menu);
                gridChecked = menu.IsChecked(ID_VIEW_GRID);
                keys.MouseMove(canvas->ClientToScreen(wxPoint(5, canvas->GetClientSize().y - 5)));
                for (int n = 0; n < downs; ++n)
                    keys.Char(WXK_DOWN);
                keys.Char(downs > 0 ? WXK_RETURN : WXK_ESCAPE);
            });
    }

    WebHierarchicalElement* page = nullptr;
    WebDocumentEditor* canvas = nullptr;
    Lines menuLines;
    bool menuOpened = false;
    bool gridChecked = false;
};

TEST_F(CanvasContextMenuInputTest, ARightClickSelectsTheNodeAndItsMenuMovesItToTheFront)
{
    WebDocumentShapeNode* back = addBox(100, 80);
    WebDocumentShapeNode* front = addBox(300, 80);
    frame->SetSelectedElement(front, true, true);
    pump();
    UndoManager* undo = UndoManager::getInstance(true);
    const kel::u32 steps = undo->getUndoStepCount();

    // Cut, Copy, Paste, Delete, then the first stacking item.
    rightClickAndChoose(160, 110, 5);
    ASSERT_TRUE(menuOpened) << "no menu came up";
    EXPECT_TRUE(holds(menuLines, "6055 Move to Front")) << "the menu is about a node";
    EXPECT_EQ(frame->GetSelection().GetSelectedElement(), back) << "the click selected the node under it";
    EXPECT_EQ(page->getChildIndex(back), 1) << "Move to Front ran on the canvas";
    EXPECT_EQ(undo->getUndoStepCount(), steps + 1);

    undo->undo();
    pump();
    EXPECT_EQ(page->getChildIndex(back), 0);
}

TEST_F(CanvasContextMenuInputTest, ItemsTheCanvasLeavesReachTheMainWindow)
{
    WebDocumentShapeNode* box = addBox(100, 80);
    frame->SetSelectedElement(box, true, true);
    pump();
    UndoManager* undo = UndoManager::getInstance(true);
    const kel::u32 steps = undo->getUndoStepCount();

    // On the empty page: the page is selected and offers no ordering, the
    // switches are checked as the view is; Escape closes the menu and changes
    // nothing.
    rightClickAndChoose(600, 400, 0);
    ASSERT_TRUE(menuOpened);
    EXPECT_EQ(frame->GetSelection().GetSelectedElement(), page) << "the page under the pointer is selected";
    EXPECT_FALSE(holds(menuLines, "6055 Move to Front"));
    EXPECT_TRUE(holds(menuLines, "6060 [check] Show Grid"));
    ASSERT_TRUE(frame->GetViewFlags().showGrid);
    EXPECT_TRUE(gridChecked) << "the main window's update-UI pass checked the grid";
    EXPECT_EQ(undo->getUndoStepCount(), steps);
    EXPECT_EQ(box->getParent(), page);

    // Cut, Copy, Paste, Delete: the canvas leaves Delete to the main window,
    // which removes the node the click selected, in one step.
    rightClickAndChoose(160, 110, 4);
    ASSERT_TRUE(menuOpened);
    EXPECT_EQ(box->getParent(), nullptr) << "the main window's Delete ran";
    EXPECT_EQ(undo->getUndoStepCount(), steps + 1);
    undo->undo();
    pump();
    EXPECT_EQ(box->getParent(), page);
}

TEST_F(CanvasContextMenuInputTest, CopyFromTheMenuTakesTheClickedNodeWhileTheExplorerHadTheFocus)
{
    WebDocumentShapeNode* box = addBox(100, 80);
    frame->GetDocumentExplorer()->SetFocus();
    pump();
    ASSERT_TRUE(frame->IsExplorerActive());
    {
        wxClipboardLocker locker;
        ASSERT_TRUE(!!locker);
        wxTheClipboard->Clear();
        ASSERT_TRUE(wxTheClipboard->SetData(new wxTextDataObject("before")));
    }

    // Cut, Copy.
    rightClickAndChoose(160, 110, 2);
    ASSERT_TRUE(menuOpened);
    EXPECT_EQ(frame->GetSelection().GetSelectedElement(), box);
    wxClipboardLocker locker;
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDataFormat(CLIPBOARD_ELEMENTS_FORMAT))) << "the node was copied";
}

} // namespace
