#include "editor/CanvasKeyMap.h"

using namespace canvaskeys;
using kel::s32;

namespace {

struct SKeyEntry {
    s32 keyCode;
    s32 command;
};

// The edited node's key table: caret keys and the commands of the text node,
// then keys that do nothing while editing (command 0) so they never reach the
// node as characters or the page as shortcuts.
const SKeyEntry kTextKeys[] = {
    {kLeft, 1}, {kRight, 2}, {kUp, 3}, {kDown, 4}, {kBack, 6}, {kReturn, 7}, {kEnd, 9}, {kHome, 8},
    {kClear, 0}, {kShift, 0}, {kAlt, 0}, {kControl, 0}, {kMenu, 0}, {kPause, 0}, {kCapital, 0},
    {kSelect, 0}, {kPrint, 0}, {kExecute, 0}, {kSnapshot, 0}, {kInsert, 0}, {kHelp, 0},
    {kNumLock, 0}, {kScroll, 0}, {kPageUp, 0}, {kPageDown, 0},
    {kWindowsLeft, 0}, {kWindowsRight, 0}, {kWindowsMenu, 0}, {kTab, 0},
};

} // namespace

s32 mainKeyboardTwin(s32 keyCode)
{
    switch (keyCode) {
    case kNumpadLeft: return kLeft;
    case kNumpadRight: return kRight;
    case kNumpadUp: return kUp;
    case kNumpadDown: return kDown;
    case kNumpadHome: return kHome;
    case kNumpadEnd: return kEnd;
    case kNumpadPageUp: return kPageUp;
    case kNumpadPageDown: return kPageDown;
    case kNumpadInsert: return kInsert;
    case kNumpadDelete: return kDelete;
    case kNumpadEnter: return kReturn;
    case kNumpadTab: return kTab;
    case kNumpadSpace: return kSpace;
    default: return keyCode;
    }
}

s32 textKeyCommand(s32 keyCode)
{
    for (const SKeyEntry& e : kTextKeys)
        if (e.keyCode == keyCode)
            return e.command;
    if (keyCode >= kF1 && keyCode <= kF12)
        return 0;
    return -1;
}

TopicKey topicKeyOf(const SCanvasKey& key)
{
    const s32 code = mainKeyboardTwin(key.keyCode);
    if (code == kTab)
        return TopicKey::Child;
    if (code == kReturn && (key.control || key.shift))
        return TopicKey::Sibling;
    return TopicKey::None;
}

SCanvasKeyResult mapCanvasKey(const SCanvasKey& key)
{
    SCanvasKeyResult r;
    const s32 code = mainKeyboardTwin(key.keyCode);
    if (code == kDelete) {
        r.action = CanvasKeyAction::DeleteCommand;
        return r;
    }
    if (key.editing) {
        if (code == kEscape || key.unicode == static_cast<kel::u32>(kEscape)) {
            r.action = CanvasKeyAction::EndEditing;
            return r;
        }
        s32 command = textKeyCommand(code);
        // Ctrl+Enter adds a sibling topic outside editing; inside, it does
        // nothing rather than break the line.
        if (code == kReturn && key.control)
            command = 0;
        if (command >= 0) {
            r.action = CanvasKeyAction::NodeCommand;
            r.command = command;
            return r;
        }
        kel::u32 ch = key.unicode;
        if (ch == 0 && key.control && key.keyCode >= 1 && key.keyCode <= 26)
            ch = static_cast<kel::u32>(key.keyCode);
        // GTK hands Ctrl+letter over as its control code.
        if (key.control && ch >= 1 && ch <= 26)
            ch = static_cast<kel::u32>(L'a') + ch - 1;
        // A key without a character, a control character, or something that
        // is no character at all never reaches the text: the node would take
        // it as "replace the selection by nothing".
        if (ch < static_cast<kel::u32>(kSpace) || ch == static_cast<kel::u32>(kDelete) ||
            (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF)
            return r;
        // Ctrl with a letter is a shortcut: only Ctrl+A (select all) is the
        // node's; the others are left to the menus rather than typed.
        const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
        if (key.control && letter && ch != 'a' && ch != 'A')
            return r;
        if (key.control && ch == 'A')
            ch = 'a';
        r.action = CanvasKeyAction::Character;
        r.character = static_cast<wchar_t>(ch);
        return r;
    }
    const TopicKey topic = topicKeyOf(key);
    if (topic != TopicKey::None) {
        r.action = CanvasKeyAction::TopicKey;
        r.asChild = topic == TopicKey::Child;
        return r;
    }
    switch (code) {
    case kBack: r.action = CanvasKeyAction::DeleteCommand; break;
    case kLeft: r.action = CanvasKeyAction::Nudge; r.dx = -1; break;
    case kRight: r.action = CanvasKeyAction::Nudge; r.dx = 1; break;
    case kUp: r.action = CanvasKeyAction::Nudge; r.dy = -1; break;
    case kDown: r.action = CanvasKeyAction::Nudge; r.dy = 1; break;
    default: break;
    }
    return r;
}
