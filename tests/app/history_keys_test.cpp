// Which key presses undo and redo the document: Ctrl+Z and Ctrl+Y alone,
// however GTK spells the letter, unless a text field holds typed text it has
// not committed; every other key passes on to the focused window.
#include <gtest/gtest.h>

#include "app/historyKeys.h"

namespace {

using historyKeys::KeyRoute;
using historyKeys::routeOf;
using historyKeys::SKeyPress;

SKeyPress ctrl(kel::s32 keyCode)
{
    SKeyPress key;
    key.keyCode = keyCode;
    key.control = true;
    return key;
}

TEST(HistoryKeysTest, CtrlZAndCtrlYAreTheDocumentsUnlessAFieldIsBeingTyped)
{
    SKeyPress plainZ;
    plainZ.keyCode = 'Z';
    SKeyPress ctrlShiftZ = ctrl('Z');
    ctrlShiftZ.shift = true;
    SKeyPress ctrlAltZ = ctrl('Z');
    ctrlAltZ.alt = true;
    SKeyPress superZ = ctrl('Z');
    superZ.meta = true;
    SKeyPress deleteKey;
    deleteKey.keyCode = 127;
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
        {"Z without Ctrl", plainZ, KeyRoute::PASS_ON, KeyRoute::PASS_ON},
        {"Ctrl+Shift+Z", ctrlShiftZ, KeyRoute::PASS_ON, KeyRoute::PASS_ON},
        {"Ctrl+Alt+Z", ctrlAltZ, KeyRoute::PASS_ON, KeyRoute::PASS_ON},
        {"Ctrl+Super+Z", superZ, KeyRoute::PASS_ON, KeyRoute::PASS_ON},
        {"Ctrl+A", ctrl('A'), KeyRoute::PASS_ON, KeyRoute::PASS_ON},
        {"Ctrl+X", ctrl('X'), KeyRoute::PASS_ON, KeyRoute::PASS_ON},
        {"Delete", deleteKey, KeyRoute::PASS_ON, KeyRoute::PASS_ON},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(routeOf(c.key, false), c.committed) << c.what;
        EXPECT_EQ(routeOf(c.key, true), c.typing) << c.what << " while typing";
    }
}

} // namespace
