/*
 * Turns a label, an icon name and an id into a menu item. appendCommandItem looks up the command's
 * row, settles id and label, and hands them to appendMenuItemWithIcon, where the item is created
 * and appended.
 */
#include "editor/wx/menuItems.h"

#include <wx/menu.h>

#include "core/kelWxString.h"
#include "editor/CommandTable.h"
#include "render/resourceIconCache.h"

namespace {
// Menu icons are 16 pixels whatever size the file is drawn at.
constexpr int kMenuIconSize = 16;
} // namespace

wxMenuItem* appendMenuItemWithIcon(wxMenu* menu, int id, const kel::core::stringw& label, const char* icon,
                                   bool check)
{
    wxMenuItem* item =
        new wxMenuItem(menu, id, toWxString(label), wxString(), check ? wxITEM_CHECK : wxITEM_NORMAL);
    if (icon) {
        const wxBitmap bitmap = getResourceIcon(icon, kMenuIconSize);
        if (bitmap.IsOk())
            item->SetBitmap(bitmap);
    }
    // Appended only after the bitmap is set, as some wxWidgets ports build the native item at this
    // point. The menu then owns the item, so the returned pointer must not be deleted by the
    // caller.
    menu->Append(item);
    return item;
}

wxMenuItem* appendMenuItemWithIcon(wxMenu* menu, int id, const wchar_t* label, const char* icon, bool check)
{
    return appendMenuItemWithIcon(menu, id, kel::core::stringw(label), icon, check);
}

wxMenuItem* appendCommandItem(wxMenu* menu, int id, CommandItemId itemId, CommandShortcut shortcut)
{
    const SCommandRow* row = findCommand(id);
    if (!row)
        return nullptr;
    // A canvasId of 0 means the command has no separate canvas id, so the id passed in is kept
    // even for Canvas.
    const int itemIdValue = itemId == CommandItemId::Canvas && row->canvasId ? row->canvasId : id;
    // Cut is tested first; a shown label that is null becomes an empty string.
    const kel::core::stringw label = shortcut == CommandShortcut::Cut ? commandLabelWithoutShortcut(*row)
                                     : row->label                     ? kel::core::stringw(*row->label)
                                                                      : kel::core::stringw();
    return appendMenuItemWithIcon(menu, itemIdValue, label, row->icon, row->item == CommandItem::Check);
}
