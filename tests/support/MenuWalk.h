#pragma once
// A menu written out as lines, for comparing whole menus with the lists they
// should hold: "6036 Cut" (the label before the TAB), "6054 [check] Show Grid",
// "---" for a separator and "> Insert" for a submenu (its items follow,
// indented by two blanks, when deep is set).
#include <string>
#include <vector>
#include <wx/menu.h>

inline void describeMenuInto(const wxMenu& menu, bool deep, const std::string& indent, std::vector<std::string>& out)
{
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator()) {
            out.push_back(indent + "---");
        } else if (item->IsSubMenu()) {
            out.push_back(indent + "> " + item->GetItemLabelText().utf8_string());
            if (deep)
                describeMenuInto(*item->GetSubMenu(), deep, indent + "  ", out);
        } else {
            std::string line = indent + std::to_string(item->GetId()) + " ";
            if (item->IsCheckable())
                line += "[check] ";
            out.push_back(line + item->GetItemLabelText().utf8_string());
        }
    }
}

inline std::vector<std::string> describeMenu(const wxMenu& menu, bool deep = false)
{
    std::vector<std::string> out;
    describeMenuInto(menu, deep, "", out);
    return out;
}
