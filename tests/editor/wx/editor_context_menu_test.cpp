// The canvas's right-click menu, built from the selection and the page without a canvas.
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include <wx/menu.h>

#include "document/Diagram.h"
#include "document/WebMindMap.h"
#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/SelectionModel.h"
#include "editor/wx/EditorContextMenu.h"
#include "nodes/WebDocumentImageNode.h"
#include "nodes/WebDocumentNodeTable.h"
#include "nodes/WebDocumentTextNode.h"
#include "tests/support/MenuWalk.h"

namespace {

using Lines = std::vector<std::string>;

// Checks what the right-click menu holds by turning a built menu into lines of text and comparing
// them with expected blocks. A test puts nodes on a diagram or mind map, selects something and
// calls menuFor, which goes from the selection through an EditorCommands and a menu state to a
// wxMenu and then to strings. The expected lines are put together with joined, so the order of the
// blocks is checked as well as their content. The fixture holds the selection and both pages for
// the whole test.
class EditorContextMenuTest : public ::testing::Test {
protected:
    ~EditorContextMenuTest() override
    {
        // The selection member is destroyed only after this body, so it is emptied here while the
        // pages and their nodes are still alive.
        selection.Clear();
        page->drop();
        map->drop();
    }

    Lines menuFor(WebHierarchicalElement* onPage, bool editingText = false, bool propertiesShown = true)
    {
        EditorCommands commands(onPage, selection);
        std::unique_ptr<wxMenu> menu(
            buildEditorContextMenu(makeEditorContextMenuState(commands, editingText, propertiesShown)));
        // A null menu becomes the single line "(none)", so a test can compare "no menu" the same
        // way as a filled one.
        return menu ? describeMenu(*menu) : Lines{"(none)"};
    }

    static Lines joined(std::initializer_list<Lines> parts)
    {
        Lines out;
        for (const Lines& part : parts)
            out.insert(out.end(), part.begin(), part.end());
        return out;
    }

    // An entry reads as its command id and label, "---" is a separator and "> " marks a submenu.
    // Blocks that start a new group carry their own leading separator, so leaving a block out also
    // leaves out its line.
    const Lines clipboard = {"6036 Cut", "6037 Copy", "6038 Paste", "6039 Delete"};
    const Lines stacking = {"---", "6055 Move to Front", "6056 Move to Back", "6057 Move Forward", "6058 Move Back"};
    const Lines insert = {"---", "> Insert"};
    const Lines views = {"---", "6054 [check] Show Object Outlines", "6060 [check] Show Grid",
                         "6061 [check] Snap to Grid"};

    Diagram* page = new Diagram(nullptr, nullptr);
    WebMindMap* map = new WebMindMap(nullptr, nullptr);
    SelectionModel selection;
};

TEST_F(EditorContextMenuTest, AnEmptyPageOffersClipboardInsertAndViews)
{
    selection.SetSelectedElement(page, true);
    EXPECT_EQ(menuFor(page), joined({clipboard, insert, views}));
    // Nothing selected on this page: no menu.
    selection.Clear();
    EXPECT_EQ(menuFor(page), Lines{"(none)"});
}

TEST_F(EditorContextMenuTest, AMindMapHasNoOutlinesAndOffersHiddenProperties)
{
    selection.SetSelectedElement(map, true);
    const Lines mapViews = {"---", "6060 [check] Show Grid", "6061 [check] Snap to Grid"};
    EXPECT_EQ(menuFor(map, false, true), joined({clipboard, insert, mapViews}));
    // Only the last argument differs from the call above: the entry for showing the pane appears
    // while the pane is hidden.
    EXPECT_EQ(menuFor(map, false, false), joined({clipboard, insert, mapViews, {"---", "6052 [check] Show Properties"}}));
    // A diagram never offers the pane.
    selection.SetSelectedElement(page, true);
    EXPECT_EQ(menuFor(page, false, false), joined({clipboard, insert, views}));
}

TEST_F(EditorContextMenuTest, ACellGivesItsTablesOrderingAndTheTableMenu)
{
    WebDocumentNodeTable* table = new WebDocumentNodeTable(page, nullptr);
    table->createCells(2, 2);
    table->drop();
    WebDocumentNode* other = new WebDocumentNode(page, nullptr);
    other->drop();
    // The cell is selected, not the table, yet the stacking block and the Table submenu are
    // expected.
    selection.SetSelectedElement(*table->getChildren().begin(), true);
    EXPECT_EQ(menuFor(page), joined({clipboard, stacking, insert, {"> Table"}, views}));

    // With a second node selected the Align menu joins; its items and icons.
    selection.AddSelectedNode(other);
    EditorCommands commands(page, selection);
    std::unique_ptr<wxMenu> menu(buildEditorContextMenu(makeEditorContextMenuState(commands, false, true)));
    // Passing true also lists what is inside the submenus, indented by two spaces.
    const Lines deep = describeMenu(*menu, true);
    const Lines align = {"> Align", "  6066 Align to Top", "  6067 Align to Bottom", "  6068 Align to Left",
                         "  6069 Align to Right", "  ---", "  6070 Make same size"};
    // The search wants the Align lines next to each other and in this order, but lets the submenu
    // stand anywhere in the menu.
    EXPECT_NE(std::search(deep.begin(), deep.end(), align.begin(), align.end()), deep.end());
    for (int id : {ID_EDIT_CUT, ID_EDIT_DELETE, ID_EDITOR_MOVE_TO_FRONT, ID_ALIGN_SAME_SIZE, ID_TABLE_DELETE_TABLE}) {
        const wxMenuItem* item = menu->FindItem(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(item->GetBitmap().GetSize(), wxSize(16, 16)) << id;
    }
    EXPECT_FALSE(menu->FindItem(ID_VIEW_GRID)->GetBitmap().IsOk());
    // Delete shows no shortcut; Cut keeps its own.
    EXPECT_EQ(menu->FindItem(ID_EDIT_DELETE)->GetItemLabel(), "Delete");
    // The item label includes the shortcut after a tab, so the exact match above also proves that
    // Delete has none.
    EXPECT_EQ(menu->FindItem(ID_EDIT_CUT)->GetItemLabel(), "Cut\tCtrl+X");
}

TEST_F(EditorContextMenuTest, AnImageOffersItsTwoCommands)
{
    WebDocumentImageNode* image = new WebDocumentImageNode(page, nullptr);
    image->drop();
    selection.SetSelectedElement(image, true);
    EXPECT_EQ(menuFor(page),
              joined({clipboard, {"---", "6092 Restore Original Image Size", "6093 Reload Image from Disk"}, stacking,
                      insert, views}));
}

TEST_F(EditorContextMenuTest, EditedTextOffersTheSymbolsAndFlowNodesNoOrdering)
{
    WebDocumentTextNode* text = new WebDocumentTextNode(page, nullptr);
    text->drop();
    selection.SetSelectedElement(text, true);
    EXPECT_EQ(menuFor(page, true), joined({clipboard, stacking, insert, {"> Insert Text Symbol"}, views}));

    // A node placed in the text flow is not reordered from the menu.
    WebDocumentNode* inFlow = new WebDocumentNode(text, nullptr);
    inFlow->setPositionType(9);
    inFlow->drop();
    selection.SetSelectedElement(inFlow, true);
    // This call leaves editingText at false, so no symbol submenu is expected either.
    EXPECT_EQ(menuFor(page), joined({clipboard, insert, views}));
}

} // namespace
