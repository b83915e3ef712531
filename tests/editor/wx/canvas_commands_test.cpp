// The canvas's context menu and commands on a real tab: the menu is built for
// the selection and kept by the canvas, the canvas's own ids run its commands
// with a new layout, the others travel up to the window that owns the tab.
#include <gtest/gtest.h>
#include <wx/menu.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/UndoManager.h"
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentNodeTableCell.h"
#include "nodes/WebDocumentTextNode.h"
#include "tests/editor/wx/tab_test_support.h"
#include "tests/support/MenuWalk.h"

namespace {

using kel::video::SColor;
using Lines = std::vector<std::string>;

const SColor kGrey(255, 128, 128, 128);

class CanvasCommandsTest : public TabFixture {
protected:
    CanvasCommandsTest()
    {
        UndoManager::destroyInstance();
        undo = UndoManager::getInstance(true);
    }
    ~CanvasCommandsTest() override { UndoManager::destroyInstance(); }

    bool send(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(canvas);
        return canvas->GetEventHandler()->ProcessEvent(event);
    }

    static bool holds(const Lines& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    UndoManager* undo = nullptr;
};

TEST_F(CanvasCommandsTest, TheCanvasKeepsTheMenuOfTheSelection)
{
    WebDocumentShapeNode* box = addBox(100, 80, 120, 60, kGrey);
    openTab();
    // Nothing of this page selected: no menu, none kept.
    EXPECT_EQ(canvas->BuildContextMenu(), nullptr);
    EXPECT_EQ(canvas->GetContextMenu(), nullptr);

    host.selection.SetSelectedElement(box, true);
    wxMenu* menu = canvas->BuildContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(canvas->GetContextMenu(), menu);
    const Lines lines = describeMenu(*menu);
    EXPECT_TRUE(holds(lines, "6055 Move to Front"));
    EXPECT_FALSE(holds(lines, "> Insert Text Symbol"));
    EXPECT_FALSE(holds(lines, "> Align"));

    // A second node selected besides, and a text being edited: the menu built
    // now offers alignment and the symbols, and the canvas keeps it instead.
    WebDocumentTextNode* text = new WebDocumentTextNode(page, nullptr);
    text->setPosition(300, 80);
    text->setSize(100, 40);
    text->drop();
    host.selection.AddSelectedNode(text);
    canvas->SetEditedTextNode(text);
    menu = canvas->BuildContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(canvas->GetContextMenu(), menu);
    const Lines editing = describeMenu(*menu);
    EXPECT_TRUE(holds(editing, "> Align"));
    EXPECT_TRUE(holds(editing, "> Insert Text Symbol"));
}

TEST_F(CanvasCommandsTest, ItsOwnIdsRunOnTheCanvasOthersGoUp)
{
    WebDocumentShapeNode* reference = addBox(100, 80, 120, 60, kGrey);
    WebDocumentShapeNode* other = addBox(300, 200, 50, 50, kGrey);
    openTab();
    host.selection.SetSelectedElement(reference, true);
    host.selection.AddSelectedNode(other);
    EXPECT_TRUE(canvas->CanAlignSelection());
    EXPECT_TRUE(canvas->CanChangeZOrder());
    EXPECT_FALSE(canvas->IsTableCellSelected());

    const int layouts = canvas->GetLayoutCount();
    const kel::u32 steps = undo->getUndoStepCount();
    EXPECT_TRUE(send(ID_ALIGN_LEFT));
    EXPECT_EQ(other->getPosition().x, 100);
    EXPECT_EQ(reference->getPosition().x, 100);
    EXPECT_EQ(undo->getUndoStepCount(), steps + 1);
    EXPECT_GT(canvas->GetLayoutCount(), layouts);

    // The canvas's own stacking ids move the primary node.
    EXPECT_TRUE(send(ID_EDITOR_MOVE_TO_FRONT));
    EXPECT_EQ(page->getChildIndex(reference), 1);

    // Copy from its menu, and the menu bar's Move ids, are the window's above.
    std::vector<int> reachedFrame;
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent& event) { reachedFrame.push_back(event.GetId()); });
    send(ID_EDIT_COPY);
    send(ID_MOVE_TO_BACK);
    EXPECT_EQ(reachedFrame, (std::vector<int>{ID_EDIT_COPY, ID_MOVE_TO_BACK}));
    EXPECT_EQ(page->getChildIndex(reference), 1);
}

TEST_F(CanvasCommandsTest, DeletingTheRowOfTheEditedCellEndsEditing)
{
    WebDocumentNodeTable* table = new WebDocumentNodeTable(page, nullptr);
    table->setPosition(50, 50);
    table->createCells(2, 3);
    table->drop();
    openTab();
    auto* edited = static_cast<WebDocumentNodeTableCell*>(*table->getChildren().begin());
    host.selection.SetSelectedElement(edited, true);
    canvas->SetEditedTextNode(edited);
    ASSERT_EQ(canvas->GetEditedTextNode(), edited);
    EXPECT_TRUE(canvas->IsTableCellSelected());

    EXPECT_TRUE(send(ID_TABLE_DELETE_ROW));
    EXPECT_EQ(table->getRowCount(), 2);
    EXPECT_EQ(canvas->GetEditedTextNode(), nullptr);
    EXPECT_EQ(host.selection.GetSelectedElement(), table);
    ASSERT_FALSE(host.refreshes.empty());
    EXPECT_TRUE(hasFlag(host.refreshes.back(), RefreshFlags::Structure));
    EXPECT_TRUE(hasFlag(host.refreshes.back(), RefreshFlags::Selection));

    // Deleting the whole table leaves nothing selected: the page in front is.
    EXPECT_TRUE(send(ID_TABLE_DELETE_TABLE));
    EXPECT_EQ(table->getParent(), nullptr);
    EXPECT_EQ(host.selection.GetSelectedElement(), page);
}

} // namespace
