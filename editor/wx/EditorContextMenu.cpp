#include "editor/wx/EditorContextMenu.h"

#include <wx/menu.h>

#include "core/kelWxString.h"
#include "document/WebDocumentNode.h"
#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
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
    for (int id : {ID_MOVE_TO_FRONT, ID_MOVE_TO_BACK, ID_MOVE_FORWARD, ID_MOVE_BACK})
        appendCommandItem(menu, id, CommandItemId::Canvas);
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
    for (int id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE})
        appendCommandItem(menu, id);
    appendCommandItem(menu, ID_EDIT_DELETE, CommandItemId::MenuBar, CommandShortcut::Cut);

    if (subject->isType(ETI_IMAGE)) {
        menu->AppendSeparator();
        appendCommandItem(menu, ID_IMAGE_ORIGINAL_SIZE, CommandItemId::Canvas);
        appendCommandItem(menu, ID_IMAGE_RELOAD, CommandItemId::Canvas);
    }
    if (!subject->isType(ETI_PAGE) && subject->isNotFlowPositioned())
        appendStackingItems(menu);
    if (state.canAlignSelection)
        menu->AppendSubMenu(createAlignMenu(), text(sMenuViewAlign));

    menu->AppendSeparator();
    menu->AppendSubMenu(createInsertMenu(InsertMenuPlace::ContextMenu), text(sMenuInsert));
    if (subject->isType(ETI_TABLE) || subject->isType(ETI_TABLE_CELL))
        menu->AppendSubMenu(createTableEditMenu(), text(sToolNameTable));
    if (state.editingText)
        menu->AppendSubMenu(createTextSymbolMenu(), text(sMenuInsertSpecialSymbol));

    menu->AppendSeparator();
    if (!state.mindMapPage)
        appendCommandItem(menu, ID_VIEW_OBJECT_OUTLINES);
    appendCommandItem(menu, ID_VIEW_GRID);
    appendCommandItem(menu, ID_VIEW_SNAP_TO_GRID);
    if (state.mindMapPage && !state.propertyWindowShown) {
        menu->AppendSeparator();
        appendCommandItem(menu, ID_VIEW_PROPERTIES);
    }
    return menu;
}
