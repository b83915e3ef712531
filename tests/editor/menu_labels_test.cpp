// Menu labels cut at the TAB before their shortcut, as context menus and toolbar buttons show them.
#include <gtest/gtest.h>

#include "editor/menuLabels.h"
#include "texts/uiTexts.h"

namespace {

TEST(MenuLabels, TheTextBeforeTheFirstTabIsKept)
{
    struct Case {
        const wchar_t* label;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {L"Delete\tDel", L"Delete"},   {L"Open...\tCtrl+O", L"Open..."}, {L"Print...", L"Print..."},
        {L"", L""},                    {L"\tCtrl+N", L""},               {L"a\tb\tc", L"a"},
        {L"Trailing\t", L"Trailing"}, {L"\u00A9  Copyright", L"\u00A9  Copyright"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(stripMenuAccelerator(c.label).c_str(), c.shown) << "label of " << c.shown;
        EXPECT_STREQ(stripMenuAccelerator(kel::core::stringw(c.label)).c_str(), c.shown);
    }
    EXPECT_STREQ(stripMenuAccelerator(static_cast<const wchar_t*>(nullptr)).c_str(), L"");
    // The text table's own labels.
    EXPECT_STREQ(stripMenuAccelerator(sMenuEditDelete).c_str(), L"Delete");
    EXPECT_STREQ(stripMenuAccelerator(sMenuFileNew).c_str(), L"New");
}

} // namespace
