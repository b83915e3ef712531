// Where a key press goes: Ctrl+Z and Ctrl+Y are the document's Undo and Redo,
// however GTK spells the letter, unless a text field holds typed text it has
// not committed; the menu bar's shortcuts are left to the toolkit, which
// matches them after the focused control, whatever layout gave the letter.
#include <gtest/gtest.h>

#include <vector>

#include "app/keys/keyRoutes.h"

namespace {

using keyRoutes::commandOfShortcut;
using keyRoutes::KeyRoute;
using keyRoutes::routeOf;
using keyRoutes::SKeyPlace;
using keyRoutes::SKeyPress;
using keyRoutes::SMenuShortcut;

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

SKeyPlace mainWindow(bool typing)
{
    SKeyPlace at;
    at.typingInField = typing;
    return at;
}

constexpr kel::s32 kDelete = 127;

TEST(KeyRoutesTest, CtrlZAndCtrlYAreTheDocumentsUnlessAFieldIsBeingTyped)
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

// The toolkit matches the menu bar's shortcuts itself, after the focused
// control, in the main window and in its floating panes (which are lent its
// shortcuts), for a Latin letter and for one a layout gave alike: none is
// matched here, so a control keeps what it uses.
TEST(KeyRoutesTest, NoMenuShortcutIsMatchedAheadOfTheControl)
{
    SKeyPress ctrlShiftS = ctrl('S');
    ctrlShiftS.shift = true;
    SKeyPress altF = plain('F');
    altF.alt = true;
    const struct {
        const char* what;
        SKeyPress key;
        bool typing;
    } cases[] = {
        {"Ctrl+S", ctrl('S'), false},
        {"Ctrl+N", ctrl('N'), false},
        {"Ctrl+Q (control code)", ctrl(17), false},
        {"Ctrl+S in a field being typed", ctrl('S'), true},
        {"Ctrl+Shift+S", ctrlShiftS, false},
        {"Alt+F", altF, false},
        {"Ctrl+C", ctrl('C'), false},
        {"Ctrl+C in a field being typed", ctrl('C'), true},
        {"Delete", plain(kDelete), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(routeOf(c.key, mainWindow(c.typing)), KeyRoute::PASS_ON) << c.what;
}

TEST(KeyRoutesTest, AKeyRunsTheFirstMenuCommandWhoseShortcutItIs)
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
