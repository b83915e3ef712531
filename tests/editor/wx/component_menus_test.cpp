// The Insert, Table and text-symbol menus the menu bar and the canvas share.
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <wx/menu.h>

#include "editor/CommandIds.h"
#include "editor/wx/componentMenus.h"

namespace {

// One entry of a menu: its id (-1 for a separator, 0 for a submenu) and label before the TAB.
struct Entry {
    int id;
    wxString label;
    bool operator==(const Entry& other) const { return id == other.id && label == other.label; }
};

std::vector<Entry> entriesOf(const wxMenu& menu)
{
    std::vector<Entry> out;
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator())
            out.push_back({-1, ""});
        else if (item->IsSubMenu())
            out.push_back({0, item->GetItemLabelText()});
        else
            out.push_back({item->GetId(), item->GetItemLabelText()});
    }
    return out;
}

TEST(ComponentMenus, TheInsertMenuWithBothPartsAndWithNeither)
{
    std::unique_ptr<wxMenu> full(createInsertMenu(true, true));
    std::unique_ptr<wxMenu> bare(createInsertMenu(false, false));
    const std::vector<Entry> fullEntries = entriesOf(*full);
    const std::vector<Entry> bareEntries = entriesOf(*bare);

    // Neither: the 19 components 6140-6158 in catalogue order, never the Select tool.
    ASSERT_EQ(bareEntries.size(), 19u);
    for (int n = 0; n < 19; ++n)
        EXPECT_EQ(bareEntries[n].id, ID_TOOL_FIRST + 1 + n);
    EXPECT_EQ(bareEntries.front().label, "Text");
    EXPECT_EQ(bareEntries.back().label, "New Mind Map");
    for (const wxMenuItem* item : bare->GetMenuItems()) {
        EXPECT_EQ(item->GetKind(), wxITEM_NORMAL);
        ASSERT_TRUE(item->GetBitmap().IsOk()) << item->GetItemLabelText();
        EXPECT_EQ(item->GetBitmap().GetSize(), wxSize(16, 16));
    }

    // Both: page items, separator, the same 19, separator, the symbol submenu.
    ASSERT_EQ(fullEntries.size(), 2u + 1u + 19u + 1u + 1u);
    EXPECT_EQ(fullEntries[0], (Entry{ID_ADD_PAGE, "Add Diagram"}));
    EXPECT_EQ(fullEntries[1], (Entry{ID_ADD_FOLDER, "Add Folder"}));
    EXPECT_EQ(fullEntries[2].id, -1);
    EXPECT_TRUE(std::equal(bareEntries.begin(), bareEntries.end(), fullEntries.begin() + 3));
    EXPECT_EQ(fullEntries[22].id, -1);
    EXPECT_EQ(fullEntries[23], (Entry{0, "Insert Text Symbol"}));
    const wxMenuItem* symbols = full->FindItemByPosition(23);
    ASSERT_NE(symbols->GetSubMenu(), nullptr);
    EXPECT_EQ(symbols->GetSubMenu()->GetMenuItemCount(), 6u);
    EXPECT_NE(full->FindItem(ID_INSERT_COPYRIGHT), nullptr);
}

TEST(ComponentMenus, TheTableMenuHasTenCommandsInThreeGroups)
{
    std::unique_ptr<wxMenu> menu(createTableEditMenu());
    const std::vector<Entry> expected = {
        {ID_TABLE_INSERT_ROW_ABOVE, "Insert Row Above"},
        {ID_TABLE_INSERT_ROW_BELOW, "Insert Row Below"},
        {ID_TABLE_INSERT_COLUMN_LEFT, "Insert Column Left"},
        {ID_TABLE_INSERT_COLUMN_RIGHT, "Insert Column Right"},
        {-1, ""},
        {ID_TABLE_DELETE_COLUMN, "Delete this Column"},
        {ID_TABLE_DELETE_ROW, "Delete this Row"},
        {ID_TABLE_DELETE_TABLE, "Delete whole Table"},
        {-1, ""},
        {ID_TABLE_SPLIT_VERTICALLY, "Split cell vertically"},
        {ID_TABLE_SPLIT_HORIZONTALLY, "Split cell horizontally"},
        {ID_TABLE_MERGE_CELLS, "Merge cells"},
    };
    EXPECT_EQ(entriesOf(*menu), expected);
    for (int id = ID_TABLE_FIRST; id <= ID_TABLE_LAST; ++id)
        EXPECT_EQ(menu->FindItem(id)->GetBitmap().IsOk(), id < ID_TABLE_SPLIT_VERTICALLY) << id;
}

TEST(ComponentMenus, TextSymbolsShowTheSymbolAndTheName)
{
    std::unique_ptr<wxMenu> menu(createTextSymbolMenu());
    const std::vector<Entry> expected = {
        {ID_INSERT_EURO, L"\u20AC  Euro"},           {ID_INSERT_YEN, L"\u00A5  Yen"},
        {ID_INSERT_COPYRIGHT, L"\u00A9  Copyright"}, {ID_INSERT_TRADEMARK, L"\u2122  Trademark"},
        {ID_INSERT_REGISTERED, L"\u00AE  Registered"}, {ID_INSERT_BULLET, L"\u25CF  Bullet"},
    };
    EXPECT_EQ(entriesOf(*menu), expected);
    // The whole label survives, with no shortcut made of the name.
    const wxMenuItem* copyright = menu->FindItem(ID_INSERT_COPYRIGHT);
    EXPECT_EQ(copyright->GetItemLabel(), L"\u00A9  Copyright");
    EXPECT_EQ(copyright->GetAccel(), nullptr);
    EXPECT_FALSE(copyright->GetBitmap().IsOk());
}

} // namespace
