// One key event in, one canvas action out: the key table while editing, the
// GTK forms of control keys, the keypad, and the keys outside editing.
#include <gtest/gtest.h>

#include <set>

#include "editor/CanvasKeyMap.h"

namespace {

using namespace canvaskeys;
using A = CanvasKeyAction;

struct KeyCase {
    const char* name;
    SCanvasKey key;
    A action;
    kel::s32 command = 0;
    wchar_t character = 0;
    kel::s32 dx = 0, dy = 0;
    bool asChild = false;
};

SCanvasKey editingKey(kel::s32 code, kel::u32 unicode, bool control = false, bool shift = false)
{
    return SCanvasKey{code, unicode, control, shift, true};
}
SCanvasKey idleKey(kel::s32 code, kel::u32 unicode = 0, bool control = false, bool shift = false)
{
    return SCanvasKey{code, unicode, control, shift, false};
}

const KeyCase kCases[] = {
    // While editing: Escape leaves, the table's caret keys and commands, and
    // keys that must change nothing (F5, Page Up, Tab, Insert) are swallowed.
    {"escape", editingKey(kEscape, 27), A::EndEditing},
    {"left", editingKey(kLeft, 0), A::NodeCommand, 1},
    {"shift end", editingKey(kEnd, 0, false, true), A::NodeCommand, 9},
    {"backspace", editingKey(kBack, 8), A::NodeCommand, 6},
    {"return", editingKey(kReturn, 13), A::NodeCommand, 7},
    {"ctrl return while editing", editingKey(kReturn, 13, true), A::NodeCommand, 0},
    {"shift return while editing", editingKey(kReturn, 13, false, true), A::NodeCommand, 7},
    {"F5", editingKey(kF1 + 4, 0), A::NodeCommand, 0},
    {"F12", editingKey(kF12, 0), A::NodeCommand, 0},
    {"page up", editingKey(kPageUp, 0), A::NodeCommand, 0},
    {"tab while editing", editingKey(kTab, 9), A::NodeCommand, 0},
    {"insert", editingKey(kInsert, 0), A::NodeCommand, 0},
    // Delete always goes to the Delete command, editing or not.
    {"delete editing", editingKey(kDelete, 127), A::DeleteCommand},
    {"delete idle", idleKey(kDelete, 127), A::DeleteCommand},
    {"keypad delete", editingKey(kNumpadDelete, 0), A::DeleteCommand},
    // Characters, and what never reaches the text.
    {"letter", editingKey('x', 'x'), A::Character, 0, L'x'},
    {"e acute", editingKey(0, 0xE9), A::Character, 0, L'\u00e9'},
    {"ctrl+a in the GTK form", editingKey(1, 1, true), A::Character, 0, L'a'},
    {"ctrl+a with its letter", editingKey('A', 'a', true), A::Character, 0, L'a'},
    {"ctrl+b is a shortcut, not a b", editingKey(2, 2, true), A::Nothing},
    {"key without a character", editingKey(kNone, 0), A::Nothing},
    {"shift alone", editingKey(kShift, 0), A::NodeCommand, 0},
    {"control character", editingKey(3, 3), A::Nothing},
    {"vertical tab", editingKey(11, 11), A::Nothing},
    // The keypad's navigation keys are their main-keyboard twins.
    {"keypad left editing", editingKey(kNumpadLeft, 0), A::NodeCommand, 1},
    {"keypad home editing", editingKey(kNumpadHome, 0), A::NodeCommand, 8},
    {"keypad enter editing", editingKey(kNumpadEnter, 13), A::NodeCommand, 7},
    {"keypad down idle", idleKey(kNumpadDown), A::Nudge, 0, 0, 0, 1},
    // Outside editing: topic keys, Backspace, nudges; the rest is nothing.
    {"tab idle", idleKey(kTab, 9), A::TopicKey, 0, 0, 0, 0, true},
    {"ctrl enter idle", idleKey(kReturn, 13, true), A::TopicKey, 0, 0, 0, 0, false},
    {"shift enter idle", idleKey(kReturn, 13, false, true), A::TopicKey, 0, 0, 0, 0, false},
    {"plain enter idle", idleKey(kReturn, 13), A::Nothing},
    {"backspace idle", idleKey(kBack, 8), A::DeleteCommand},
    {"left idle", idleKey(kLeft), A::Nudge, 0, 0, -1, 0},
    {"right idle with shift", idleKey(kRight, 0, false, true), A::Nudge, 0, 0, 1, 0},
    {"up idle", idleKey(kUp), A::Nudge, 0, 0, 0, -1},
    {"escape idle", idleKey(kEscape, 27), A::Nothing},
    {"letter idle", idleKey('x', 'x'), A::Nothing},
};

TEST(CanvasKeyMapTest, EachKeyBecomesOneAction)
{
    for (const KeyCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const SCanvasKeyResult r = mapCanvasKey(c.key);
        EXPECT_EQ(r.action, c.action);
        if (c.action == A::NodeCommand) {
            EXPECT_EQ(r.command, c.command);
        }
        if (c.action == A::Character) {
            EXPECT_EQ(r.character, c.character);
        }
        if (c.action == A::Nudge) {
            EXPECT_EQ(r.dx, c.dx);
            EXPECT_EQ(r.dy, c.dy);
        }
        if (c.action == A::TopicKey) {
            EXPECT_EQ(r.asChild, c.asChild);
        }
    }
}

// Every key of the text key table round-trips through the canvas's mapping while editing:
// its command comes back (its keypad twin's too), each command from 1 to 9 but the
// unused 5 has a key, and a key the table holds neither itself nor through its twin is
// never a node command.
TEST(CanvasKeyMapTest, EveryKeyOfTheTextKeyTableComesBackAsItsCommand)
{
    std::set<kel::s32> commands;
    for (kel::s32 code = 0; code < 400; ++code) {
        SCOPED_TRACE(code);
        const kel::s32 command = textKeyCommand(code);
        const SCanvasKeyResult editing = mapCanvasKey(editingKey(code, 0));
        if (command < 0) {
            if (textKeyCommand(mainKeyboardTwin(code)) < 0) {
                EXPECT_NE(editing.action, A::NodeCommand);
            }
            continue;
        }
        EXPECT_LE(command, 9);
        commands.insert(command);
        EXPECT_EQ(editing.action, A::NodeCommand);
        EXPECT_EQ(editing.command, command);
        for (kel::s32 twin = 0; twin < 400; ++twin) {
            if (twin == code || mainKeyboardTwin(twin) != code)
                continue;
            const SCanvasKeyResult fromPad = mapCanvasKey(editingKey(twin, 0));
            EXPECT_EQ(fromPad.action, A::NodeCommand) << "twin " << twin;
            EXPECT_EQ(fromPad.command, command) << "twin " << twin;
        }
    }
    EXPECT_EQ(commands, (std::set<kel::s32>{0, 1, 2, 3, 4, 6, 7, 8, 9}));
}

} // namespace
