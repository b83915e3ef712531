#include "editor/wx/componentMenus.h"

#include <wx/menu.h>

#include "core/kelWxString.h"
#include "editor/CommandIds.h"
#include "editor/ComponentCatalogue.h"
#include "editor/wx/menuItems.h"
#include "texts/specialSymbols.h"
#include "texts/uiTexts.h"

wxMenu* createInsertMenu(bool withTextSymbols, bool withPageItems)
{
    wxMenu* menu = new wxMenu;
    if (withPageItems) {
        appendMenuItemWithIcon(menu, ID_ADD_PAGE, sMenuEditAddPage, "htmlpageadd");
        appendMenuItemWithIcon(menu, ID_ADD_FOLDER, sMenuEditAddFolder, "folder");
        menu->AppendSeparator();
    }
    const SToolbarPaletteEntry* rows = getComponentCatalogue();
    const int rowCount = getComponentCatalogueSize() - 1;
    for (int n = 0; n < rowCount; ++n) {
        if (rows[n].typeTag == ETI_UNKNOWN)
            continue; // the Select tool inserts nothing
        appendMenuItemWithIcon(menu, ID_TOOL_FIRST + n, rows[n].label, rows[n].icon);
    }
    if (withTextSymbols) {
        menu->AppendSeparator();
        menu->AppendSubMenu(createTextSymbolMenu(), toWxString(kel::core::stringw(sMenuInsertSpecialSymbol)));
    }
    return menu;
}

wxMenu* createAlignMenu()
{
    wxMenu* menu = new wxMenu;
    appendMenuItemWithIcon(menu, ID_ALIGN_TOP, sMenuViewAlignTop, "aligntotop");
    appendMenuItemWithIcon(menu, ID_ALIGN_BOTTOM, sMenuViewAlignBottom, "aligntobottom");
    appendMenuItemWithIcon(menu, ID_ALIGN_LEFT, sMenuViewAlignLeft, "aligntoleft");
    appendMenuItemWithIcon(menu, ID_ALIGN_RIGHT, sMenuViewAlignRight, "aligntoright");
    menu->AppendSeparator();
    appendMenuItemWithIcon(menu, ID_ALIGN_SAME_SIZE, sMenuViewAlignMakeSameSize, "makesamesize");
    return menu;
}

wxMenu* createTableEditMenu()
{
    wxMenu* menu = new wxMenu;
    appendMenuItemWithIcon(menu, ID_TABLE_INSERT_ROW_ABOVE, sTableEditInsertRowAbove, "tableedit_insert_row_above");
    appendMenuItemWithIcon(menu, ID_TABLE_INSERT_ROW_BELOW, sTableEditInsertRowBelow, "tableedit_insert_row_below");
    appendMenuItemWithIcon(menu, ID_TABLE_INSERT_COLUMN_LEFT, sTableEditInsertColumnLeft,
                           "tableedit_insert_column_left");
    appendMenuItemWithIcon(menu, ID_TABLE_INSERT_COLUMN_RIGHT, sTableEditInsertColumnRight,
                           "tableedit_insert_column_right");
    menu->AppendSeparator();
    appendMenuItemWithIcon(menu, ID_TABLE_DELETE_COLUMN, sTableEditInsertDeleteColumn, "tableedit_delete_column");
    appendMenuItemWithIcon(menu, ID_TABLE_DELETE_ROW, sTableEditInsertDeleteRow, "tableedit_delete_row");
    appendMenuItemWithIcon(menu, ID_TABLE_DELETE_TABLE, sTableEditDeleteAll, "edit_delete");
    menu->AppendSeparator();
    appendMenuItemWithIcon(menu, ID_TABLE_SPLIT_VERTICALLY, sTableEditSplitCellVertically, nullptr);
    appendMenuItemWithIcon(menu, ID_TABLE_SPLIT_HORIZONTALLY, sTableEditSplitCellHorizontally, nullptr);
    appendMenuItemWithIcon(menu, ID_TABLE_MERGE_CELLS, sTableEditMergeCells, nullptr);
    return menu;
}

wxMenu* createTextSymbolMenu()
{
    wxMenu* menu = new wxMenu;
    appendTextSymbolMenuItem(menu, ID_INSERT_EURO, sMenuInsertSpecialSymbolEuro);
    appendTextSymbolMenuItem(menu, ID_INSERT_YEN, sMenuInsertSpecialSymbolYen);
    appendTextSymbolMenuItem(menu, ID_INSERT_COPYRIGHT, sMenuInsertSpecialSymbolCopy);
    appendTextSymbolMenuItem(menu, ID_INSERT_TRADEMARK, sMenuInsertSpecialSymbolTrade);
    appendTextSymbolMenuItem(menu, ID_INSERT_REGISTERED, sMenuInsertSpecialSymbolReg);
    appendTextSymbolMenuItem(menu, ID_INSERT_BULLET, sMenuInsertSpecialSymbolBullet);
    return menu;
}

void appendTextSymbolMenuItem(wxMenu* menu, int commandId, const kel::core::stringw& name)
{
    const wchar_t symbol[] = {getSpecialSymbolChar(static_cast<kel::u32>(commandId)), L' ', L' ', 0};
    kel::core::stringw label(symbol);
    label += name;
    menu->Append(commandId, toWxString(label), wxString(), wxITEM_NORMAL);
}
