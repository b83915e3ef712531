/*
 * Fills fresh menus from lists of command ids, a run of consecutive ids and the component
 * catalogue. Fixed commands go through appendCommandItem, which takes label and icon from the
 * command table, while catalogue rows bring their own. Built for the menu bar, the Insert menu
 * ends with the text symbol menu nested in it.
 */
#include "editor/wx/componentMenus.h"

#include <wx/menu.h>

#include "core/kelWxString.h"
#include "editor/CommandIds.h"
#include "editor/CommandTable.h"
#include "editor/ComponentCatalogue.h"
#include "editor/wx/menuItems.h"
#include "texts/specialSymbols.h"
#include "texts/uiTexts.h"

wxMenu* createInsertMenu(InsertMenuPlace place)
{
    const bool inMenuBar = place == InsertMenuPlace::MenuBar;
    wxMenu* menu = new wxMenu;
    if (inMenuBar) {
        appendCommandItem(menu, ID_ADD_PAGE);
        appendCommandItem(menu, ID_ADD_FOLDER);
        menu->AppendSeparator();
    }
    const SToolbarPaletteEntry* rows = getComponentCatalogue();
    // The loop stops one short of the catalogue's size, so the last row counted never becomes an
    // item.
    const int rowCount = getComponentCatalogueSize() - 1;
    for (int n = 0; n < rowCount; ++n) {
        if (rows[n].typeTag == ETI_UNKNOWN)
            continue; // the Select tool inserts nothing
        // The id follows the row's index, not the item's place in the menu: row 3 gets
        // ID_TOOL_FIRST + 3 even though a skipped row came before it. Reordering the catalogue
        // therefore changes the ids.
        appendMenuItemWithIcon(menu, ID_TOOL_FIRST + n, rows[n].label, rows[n].icon);
    }
    if (inMenuBar) {
        menu->AppendSeparator();
        menu->AppendSubMenu(createTextSymbolMenu(), toWxString(kel::core::stringw(sMenuInsertSpecialSymbol)));
    }
    return menu;
}

wxMenu* createAlignMenu()
{
    wxMenu* menu = new wxMenu;
    for (int id : {ID_ALIGN_TOP, ID_ALIGN_BOTTOM, ID_ALIGN_LEFT, ID_ALIGN_RIGHT})
        appendCommandItem(menu, id);
    menu->AppendSeparator();
    appendCommandItem(menu, ID_ALIGN_SAME_SIZE);
    return menu;
}

wxMenu* createTableEditMenu()
{
    wxMenu* menu = new wxMenu;
    for (int id : {ID_TABLE_INSERT_ROW_ABOVE, ID_TABLE_INSERT_ROW_BELOW, ID_TABLE_INSERT_COLUMN_LEFT,
                   ID_TABLE_INSERT_COLUMN_RIGHT})
        appendCommandItem(menu, id);
    menu->AppendSeparator();
    for (int id : {ID_TABLE_DELETE_COLUMN, ID_TABLE_DELETE_ROW, ID_TABLE_DELETE_TABLE})
        appendCommandItem(menu, id);
    menu->AppendSeparator();
    for (int id : {ID_TABLE_SPLIT_VERTICALLY, ID_TABLE_SPLIT_HORIZONTALLY, ID_TABLE_MERGE_CELLS})
        appendCommandItem(menu, id);
    return menu;
}

wxMenu* createTextSymbolMenu()
{
    wxMenu* menu = new wxMenu;
    // An id in the range without a command row is passed over; a row that is found must have a
    // label, since it is dereferenced here.
    for (int id = ID_INSERT_TEXT_SYMBOL_FIRST; id <= ID_INSERT_TEXT_SYMBOL_LAST; ++id)
        if (const SCommandRow* row = findCommand(id))
            appendTextSymbolMenuItem(menu, id, *row->label);
    return menu;
}

void appendTextSymbolMenuItem(wxMenu* menu, int commandId, const kel::core::stringw& name)
{
    // The closing 0 ends the string that the label is built from.
    const wchar_t symbol[] = {getSpecialSymbolChar(static_cast<kel::u32>(commandId)), L' ', L' ', 0};
    kel::core::stringw label(symbol);
    label += name;
    menu->Append(commandId, toWxString(label), wxString(), wxITEM_NORMAL);
}
