#pragma once
// STAND-IN for the lead: appendMenuItemWithIcon of editor/wx/menuItems.h,
// until the branch that builds it lands on main. On rebase this file goes.
#include <wx/menu.h>

#include "core/kelWxString.h"
#include "render/resourceBitmaps.h"

inline wxMenuItem* appendMenuItemWithIcon(wxMenu* menu, int id, const kel::core::stringw& label, const char* icon,
                                          bool check = false)
{
    wxMenuItem* item = new wxMenuItem(menu, id, toWxString(label), wxString(), check ? wxITEM_CHECK : wxITEM_NORMAL);
    if (icon) {
        wxBitmap bitmap = loadResourceBitmap(icon, 16);
        if (bitmap.IsOk())
            item->SetBitmap(scaleBitmapToSize(bitmap, 16, false));
    }
    menu->Append(item);
    return item;
}
