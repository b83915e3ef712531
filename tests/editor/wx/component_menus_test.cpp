// The Insert, Table and text-symbol menus the menu bar and the canvas share.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include <wx/menu.h>

#include "editor/CommandIds.h"
#include "editor/wx/componentMenus.h"
#include "tests/support/MenuWalk.h"

namespace {

using Lines = std::vector<std::string>;

// One line for each item, the command id and then the label. The ids are written as numbers rather
// than constants, so a renumbered command shows up as a difference.
const Lines kComponents = {
    "6140 Text",           "6141 Image",         "6142 Line",
    "6143 Table",          "6144 Rectangle",     "6145 Round Rectangle",
    "6146 Circle / Ellipse", "6147 Triangle",    "6148 Rhombus",
    "6149 Pentagon",       "6150 Hexagon",       "6151 Heptagon",
    "6152 Star",           "6153 Line curved",   "6154 Line round rectangular",
    "6155 Line rectangular", "6156 Line hand-drawn", "6157 Line polygonal",
    "6158 New Mind Map",
};

TEST(ComponentMenus, TheInsertMenuOfTheContextMenuAndOfTheMenuBar)
{
    // Context menu: the 19 components in catalogue order, never the Select tool, each with its icon.
    std::unique_ptr<wxMenu> bare(createInsertMenu(InsertMenuPlace::ContextMenu));
    EXPECT_EQ(describeMenu(*bare), kComponents);
    for (const wxMenuItem* item : bare->GetMenuItems()) {
        // A plain command, not a check or radio item.
        EXPECT_EQ(item->GetKind(), wxITEM_NORMAL);
        ASSERT_TRUE(item->GetBitmap().IsOk()) << item->GetItemLabelText();
        EXPECT_EQ(item->GetBitmap().GetSize(), wxSize(16, 16));
    }

    // Menu bar: page items, a separator, the same 19, a separator, the symbol submenu.
    std::unique_ptr<wxMenu> full(createInsertMenu(InsertMenuPlace::MenuBar));
    // "---" stands for a separator and "> " marks a submenu, which has no id in the text.
    Lines expected = {"6089 Add Diagram", "6091 Add Folder", "---"};
    expected.insert(expected.end(), kComponents.begin(), kComponents.end());
    expected.insert(expected.end(), {"---", "> Insert Text Symbol"});
    EXPECT_EQ(describeMenu(*full), expected);
    // Counting from 0: two page items, a separator at 2, the components at 3 to 21, a separator at
    // 22, so the submenu is at 23. It holds the six symbols.
    EXPECT_EQ(full->FindItemByPosition(23)->GetSubMenu()->GetMenuItemCount(), 6u);
    EXPECT_TRUE(full->FindItem(ID_ADD_PAGE)->GetBitmap().IsOk());
    EXPECT_TRUE(full->FindItem(ID_ADD_FOLDER)->GetBitmap().IsOk());
}

TEST(ComponentMenus, TheTableMenuHasTenCommandsInThreeGroups)
{
    std::unique_ptr<wxMenu> menu(createTableEditMenu());
    const Lines expected = {
        "6071 Insert Row Above",  "6072 Insert Row Below",       "6073 Insert Column Left",
        "6074 Insert Column Right", "---",                       "6075 Delete this Column",
        "6076 Delete this Row",   "6077 Delete whole Table",     "---",
        "6078 Split cell vertically", "6079 Split cell horizontally", "6080 Merge cells",
    };
    EXPECT_EQ(describeMenu(*menu), expected);
    // Commands with ids below the vertical split have an icon; that split and those after it have
    // none. This holds only while the ids stay in menu order.
    for (int id = ID_TABLE_FIRST; id <= ID_TABLE_LAST; ++id)
        EXPECT_EQ(menu->FindItem(id)->GetBitmap().IsOk(), id < ID_TABLE_SPLIT_VERTICALLY) << id;
}

TEST(ComponentMenus, TextSymbolsShowTheSymbolAndTheName)
{
    std::unique_ptr<wxMenu> menu(createTextSymbolMenu());
    // The symbol and its name are parted by two spaces. wxWidgets takes the text after a tab in a
    // label as a shortcut, so a tab here would cut off the name.
    const Lines expected = {"6045 \u20AC  Euro",       "6046 \u00A5  Yen",        "6047 \u00A9  Copyright",
                            "6048 \u2122  Trademark", "6049 \u00AE  Registered", "6050 \u25CF  Bullet"};
    EXPECT_EQ(describeMenu(*menu), expected);
    // The whole label survives, with no shortcut made of the name.
    const wxMenuItem* copyright = menu->FindItem(ID_INSERT_COPYRIGHT);
    // GetItemLabel gives the raw label, including any shortcut part, where GetItemLabelText would
    // strip it.
    EXPECT_EQ(copyright->GetItemLabel(), L"\u00A9  Copyright");
    EXPECT_EQ(copyright->GetAccel(), nullptr);
    EXPECT_FALSE(copyright->GetBitmap().IsOk());
}

} // namespace
