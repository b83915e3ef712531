// Where a key press goes: Ctrl+Z and Ctrl+Y are the document's Undo and Redo,
// however GTK spells the letter, unless a text field holds typed text it has
// not committed; a text field keeps its clipboard keys; the menu bar's
// shortcuts are matched here in a floating pane and for a letter a layout
// gave, and left to the toolkit's menu bar in the main window.
#include <gtest/gtest.h>

#include <vector>

#include "app/keys/historyKeys.h"

namespace {

using historyKeys::commandOfShortcut;
using historyKeys::KeyRoute;
using historyKeys::KeyWindow;
using historyKeys::routeOf;
using historyKeys::SKeyPlace;
using historyKeys::SKeyPress;
using historyKeys::SMenuShortcut;

SKeyPress ctrl(kel::s32 keyCode)
{
    SKeyPress key;
    key.keyCode = keyCode;
    key.control = true;
    return key;
}

SKeyPress plain(kel::s32 keyCode)
{
    SKeyPress key;
    key.keyCode = keyCode;
    return key;
}

SKeyPlace place(KeyWindow window, bool inField = false, bool typing = false, bool letterFromLayout = false)
{
    SKeyPlace at;
    at.window = window;
    at.inField = inField;
    at.typingInField = typing;
    at.letterFromLayout = letterFromLayout;
    return at;
}

SKeyPlace mainWindow(bool typing)
{
    return place(KeyWindow::MAIN_WINDOW, typing, typing);
}

constexpr kel::s32 kDelete = 127;

TEST(HistoryKeysTest, CtrlZAndCtrlYAreTheDocumentsUnlessAFieldIsBeingTyped)
{
    SKeyPress ctrlShiftZ = ctrl('Z');
    ctrlShiftZ.shift = true;
    SKeyPress ctrlAltZ = ctrl('Z');
    ctrlAltZ.alt = true;
    SKeyPress superZ = ctrl('Z');
    superZ.meta = true;
    const struct {
        const char* what;
        SKeyPress key;
        KeyRoute committed; // the focus holds no uncommitted typing
        KeyRoute typing;    // the focus is a field being typed into
    } cases[] = {
        {"Ctrl+Z", ctrl('Z'), KeyRoute::DOCUMENT_UNDO, KeyRoute::FIELD_UNDO},
        {"Ctrl+Y", ctrl('Y'), KeyRoute::DOCUMENT_REDO, KeyRoute::FIELD_REDO},
        {"Ctrl+z (lower case)", ctrl('z'), KeyRoute::DOCUMENT_UNDO, KeyRoute::FIELD_UNDO},
        {"Ctrl+Z as GTK's control code 26", ctrl(26), KeyRoute::DOCUMENT_UNDO, KeyRoute::FIELD_UNDO},
        {"Ctrl+Y as GTK's control code 25", ctrl(25), KeyRoute::DOCUMENT_REDO, KeyRoute::FIELD_REDO},
        {"Z without Ctrl", plain('Z'), KeyRoute::PASS_ON, KeyRoute::PASS_ON},
        {"Ctrl+Shift+Z", ctrlShiftZ, KeyRoute::PASS_ON, KeyRoute::PASS_ON},
        {"Ctrl+Alt+Z", ctrlAltZ, KeyRoute::PASS_ON, KeyRoute::PASS_ON},
        {"Ctrl+Super+Z", superZ, KeyRoute::PASS_ON, KeyRoute::PASS_ON},
        {"Ctrl+A", ctrl('A'), KeyRoute::PASS_ON, KeyRoute::PASS_ON},
        {"Ctrl+X", ctrl('X'), KeyRoute::PASS_ON, KeyRoute::PASS_ON},
        {"Delete", plain(kDelete), KeyRoute::PASS_ON, KeyRoute::PASS_ON},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(routeOf(c.key, mainWindow(false)), c.committed) << c.what;
        EXPECT_EQ(routeOf(c.key, mainWindow(true)), c.typing) << c.what << " while typing";
    }
}

// The main window's menu bar matches a Latin shortcut itself; a floating pane
// has none, so its keys with Ctrl or Alt are the menus' here, but those a
// text field uses itself and those without Ctrl or Alt. A letter a layout
// gave is matched here in the main window too; a popup's keys never.
TEST(HistoryKeysTest, AFloatingPaneTakesTheMenusShortcutsButWhatAFieldKeeps)
{
    SKeyPress ctrlShiftS = ctrl('S');
    ctrlShiftS.shift = true;
    SKeyPress altF = plain('F');
    altF.alt = true;
    SKeyPress superS = ctrl('S');
    superS.meta = true;
    const SKeyPlace floating = place(KeyWindow::FLOATING_PANE);
    const SKeyPlace floatingField = place(KeyWindow::FLOATING_PANE, true);
    const SKeyPlace floatingTyping = place(KeyWindow::FLOATING_PANE, true, true);
    const SKeyPlace mainLayout = place(KeyWindow::MAIN_WINDOW, false, false, true);
    const SKeyPlace mainFieldLayout = place(KeyWindow::MAIN_WINDOW, true, false, true);
    const SKeyPlace popupLayout = place(KeyWindow::OTHER, false, false, true);
    const struct {
        const char* what;
        SKeyPress key;
        SKeyPlace at;
        KeyRoute route;
    } cases[] = {
        {"Ctrl+S in a floating pane", ctrl('S'), floating, KeyRoute::MENU_SHORTCUT},
        {"Ctrl+Q (control code) in a floating pane", ctrl(17), floating, KeyRoute::MENU_SHORTCUT},
        {"Ctrl+S in a floating pane's field being typed", ctrl('S'), floatingTyping, KeyRoute::MENU_SHORTCUT},
        {"Ctrl+Shift+S in a floating pane", ctrlShiftS, floating, KeyRoute::MENU_SHORTCUT},
        {"Alt+F in a floating pane", altF, floating, KeyRoute::MENU_SHORTCUT},
        {"Ctrl+C in a floating pane's tree", ctrl('C'), floating, KeyRoute::MENU_SHORTCUT},
        {"Ctrl+A in a floating pane's tree", ctrl('A'), floating, KeyRoute::MENU_SHORTCUT},
        {"Ctrl+Z in a floating pane", ctrl('Z'), floating, KeyRoute::DOCUMENT_UNDO},
        {"Ctrl+Z in a floating pane's field being typed", ctrl('Z'), floatingTyping, KeyRoute::FIELD_UNDO},
        {"Ctrl+C in a floating pane's field", ctrl('C'), floatingField, KeyRoute::PASS_ON},
        {"Ctrl+V in a floating pane's field being typed", ctrl('V'), floatingTyping, KeyRoute::PASS_ON},
        {"Ctrl+x in a floating pane's field", ctrl('x'), floatingField, KeyRoute::PASS_ON},
        {"Ctrl+A (control code) in a floating pane's field", ctrl(1), floatingField, KeyRoute::PASS_ON},
        {"Delete in a floating pane", plain(kDelete), floating, KeyRoute::PASS_ON},
        {"S in a floating pane", plain('S'), floating, KeyRoute::PASS_ON},
        {"Super+Ctrl+S in a floating pane", superS, floating, KeyRoute::PASS_ON},
        {"Ctrl+S in the main window", ctrl('S'), place(KeyWindow::MAIN_WINDOW), KeyRoute::PASS_ON},
        {"Ctrl with a layout's S in the main window", ctrl('S'), mainLayout, KeyRoute::MENU_SHORTCUT},
        {"Ctrl with a layout's C in the main window's field", ctrl('C'), mainFieldLayout, KeyRoute::MENU_SHORTCUT},
        {"Ctrl with a layout's S in a popup", ctrl('S'), popupLayout, KeyRoute::PASS_ON},
        {"Ctrl with a layout's Z in a popup", ctrl('Z'), popupLayout, KeyRoute::DOCUMENT_UNDO},
    };
    for (const auto& c : cases)
        EXPECT_EQ(routeOf(c.key, c.at), c.route) << c.what;
}

TEST(HistoryKeysTest, AKeyRunsTheFirstMenuCommandWhoseShortcutItIs)
{
    SKeyPress ctrlShiftS = ctrl('S');
    ctrlShiftS.shift = true;
    const std::vector<SMenuShortcut> menus = {
        {1, ctrl('S')}, {2, ctrlShiftS}, {3, plain(kDelete)}, {4, ctrl('S')}, {5, ctrl(9)}, {6, ctrl('q')},
    };
    const struct {
        const char* what;
        SKeyPress key;
        int command;
    } cases[] = {
        {"Ctrl+S", ctrl('S'), 1},
        {"Ctrl+s", ctrl('s'), 1},
        {"Ctrl+S as GTK's control code 19", ctrl(19), 1},
        {"Ctrl+Shift+S", ctrlShiftS, 2},
        {"Delete", plain(kDelete), 3},
        {"Ctrl+Tab", ctrl(9), 5},
        {"Ctrl+Q for a shortcut named in lower case", ctrl('Q'), 6},
        {"S", plain('S'), 0},
        {"Ctrl+N", ctrl('N'), 0},
        {"Ctrl+Delete", ctrl(kDelete), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commandOfShortcut(c.key, menus), c.command) << c.what;
}

} // namespace
