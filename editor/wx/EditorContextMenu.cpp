#include "editor/wx/EditorContextMenu.h"

#include <wx/menu.h>

#include "core/kelWxString.h"
#include "document/WebDocumentNode.h"
#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/menuLabels.h"
#include "editor/wx/componentMenus.h"
#include "editor/wx/menuItems.h"
#include "texts/uiTexts.h"

namespace {

wxString text(const wchar_t* uiText)
{
    return toWxString(kel::core::stringw(uiText));
}

void appendStackingItems(wxMenu* menu)
{
    menu->AppendSeparator();
    appendMenuItemWithIcon(menu, ID_EDITOR_MOVE_TO_FRONT, sMenuViewMoveToFront, "move_tofront");
    appendMenuItemWithIcon(menu, ID_EDITOR_MOVE_TO_BACK, sMenuViewMoveToBack, "move_toback");
    appendMenuItemWithIcon(menu, ID_EDITOR_MOVE_FORWARD, sMenuViewMoveForward, "move_forward");
    appendMenuItemWithIcon(menu, ID_EDITOR_MOVE_BACK, sMenuViewMoveBack, "move_back");
}

} // namespace

SEditorContextMenuState makeEditorContextMenuState(const EditorCommands& commands, bool editingText,
                                                   bool propertyWindowShown)
{
    SEditorContextMenuState state;
    state.subject = commands.getSelectedNode(true, true);
    state.mindMapPage = commands.isMindMapPage();
    state.canAlignSelection = commands.canAlignSelection();
    state.editingText = editingText;
    state.propertyWindowShown = propertyWindowShown;
    return state;
}

wxMenu* buildEditorContextMenu(const SEditorContextMenuState& state)
{
    WebDocumentNode* subject = state.subject;
    if (!subject)
        return nullptr;
    wxMenu* menu = new wxMenu;
    appendMenuItemWithIcon(menu, ID_EDIT_CUT, sMenuEditCut, "edit_cut");
    appendMenuItemWithIcon(menu, ID_EDIT_COPY, sMenuEditCopy, "edit_copy");
    appendMenuItemWithIcon(menu, ID_EDIT_PASTE, sMenuEditPaste, "edit_paste");
    appendMenuItemWithIcon(menu, ID_EDIT_DELETE, stripMenuAccelerator(sMenuEditDelete), "edit_delete");

    if (subject->isType(ETI_IMAGE)) {
        menu->AppendSeparator();
        appendMenuItemWithIcon(menu, ID_IMAGE_ORIGINAL_SIZE, sEditResizeToOriginalSize, nullptr);
        appendMenuItemWithIcon(menu, ID_IMAGE_RELOAD, sEditReloadImageFromDisk, nullptr);
    }
    if (!subject->isType(ETI_PAGE) && subject->isNotFlowPositioned())
        appendStackingItems(menu);
    if (state.canAlignSelection)
        menu->AppendSubMenu(createAlignMenu(), text(sMenuViewAlign));

    menu->AppendSeparator();
    menu->AppendSubMenu(createInsertMenu(false, false), text(sMenuInsert));
    if (subject->isType(ETI_TABLE) || subject->isType(ETI_TABLE_CELL))
        menu->AppendSubMenu(createTableEditMenu(), text(sToolNameTable));
    if (state.editingText)
        menu->AppendSubMenu(createTextSymbolMenu(), text(sMenuInsertSpecialSymbol));

    menu->AppendSeparator();
    if (!state.mindMapPage)
        appendMenuItemWithIcon(menu, ID_VIEW_OBJECT_OUTLINES, sMenuViewShowOutlines, nullptr, true);
    appendMenuItemWithIcon(menu, ID_VIEW_GRID, sMenuViewShowGrid, nullptr, true);
    appendMenuItemWithIcon(menu, ID_VIEW_SNAP_TO_GRID, sMenuViewSnapToGrid, nullptr, true);
    if (state.mindMapPage && !state.propertyWindowShown) {
        menu->AppendSeparator();
        appendMenuItemWithIcon(menu, ID_VIEW_PROPERTIES, sMenuViewProperties, nullptr, true);
    }
    return menu;
}
