// Menu items with icons: kind, label, shortcut, and a 16-pixel icon from the resource folder
// or none at all, never a failure.
#include <gtest/gtest.h>
#include <memory>
#include <wx/menu.h>

#include "editor/wx/menuItems.h"
#include "render/resourceIconCache.h"
#include "texts/uiTexts.h"

namespace {

TEST(MenuItems, AnItemTakesItsKindLabelShortcutAndIcon)
{
    wxMenu menu;
    wxMenuItem* cut = appendMenuItemWithIcon(&menu, 6036, sMenuEditCut, "edit_cut");
    wxMenuItem* open = appendMenuItemWithIcon(&menu, 6001, L"Open...\tCtrl+O", "png_file_open");
    wxMenuItem* grid = appendMenuItemWithIcon(&menu, 6060, sMenuViewShowGrid, nullptr, true);
    wxMenuItem* missing = appendMenuItemWithIcon(&menu, 6099, L"Nothing drawn", "no_such_icon");

    ASSERT_EQ(menu.GetMenuItemCount(), 4u);
    EXPECT_EQ(menu.FindItemByPosition(0), cut);
    EXPECT_EQ(menu.FindItemByPosition(3), missing);

    EXPECT_EQ(cut->GetId(), 6036);
    EXPECT_EQ(cut->GetKind(), wxITEM_NORMAL);
    EXPECT_EQ(cut->GetItemLabelText(), "Cut");
    EXPECT_TRUE(cut->GetHelp().empty());
    // The text after the TAB became the item's shortcut.
    std::unique_ptr<wxAcceleratorEntry> accel(cut->GetAccel());
    ASSERT_TRUE(accel);
    EXPECT_EQ(accel->GetKeyCode(), 'X');
    EXPECT_EQ(accel->GetFlags(), wxACCEL_CTRL);

    // Both kinds of icon come at 16 pixels: the masked BMP and the 32-pixel PNG.
    for (wxMenuItem* item : {cut, open}) {
        const wxBitmap bitmap = item->GetBitmap();
        ASSERT_TRUE(bitmap.IsOk()) << item->GetItemLabelText();
        EXPECT_EQ(bitmap.GetSize(), wxSize(16, 16));
    }
    EXPECT_EQ(open->GetItemLabelText(), "Open...");

    EXPECT_EQ(grid->GetKind(), wxITEM_CHECK);
    EXPECT_FALSE(grid->GetBitmap().IsOk());
    EXPECT_EQ(missing->GetKind(), wxITEM_NORMAL);
    EXPECT_FALSE(missing->GetBitmap().IsOk());
    EXPECT_EQ(missing->GetItemLabelText(), "Nothing drawn");
}

TEST(MenuItems, DelParsesAsTheDeleteKey)
{
    wxMenu menu;
    wxMenuItem* item = appendMenuItemWithIcon(&menu, 6039, sMenuEditDelete, "edit_delete");
    std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
    ASSERT_TRUE(accel);
    EXPECT_EQ(accel->GetKeyCode(), WXK_DELETE);
    EXPECT_EQ(item->GetItemLabelText(), "Delete");
}

} // namespace
