#include "app/keys/keyRoutes.h"

namespace keyRoutes {

namespace {

// The letter of a key code, upper case; 0 for any other key.
kel::s32 letterOf(kel::s32 keyCode)
{
    if (keyCode >= 'A' && keyCode <= 'Z')
        return keyCode;
    if (keyCode >= 'a' && keyCode <= 'z')
        return keyCode - 'a' + 'A';
    if (keyCode >= 1 && keyCode <= 26)
        return keyCode - 1 + 'A';
    return 0;
}

// Whether a pressed key code is the key a menu's shortcut names: the same
// code, or the same letter however the toolkit spells it (a shortcut names
// Tab by its own code, which is GTK's control code of Ctrl+I too).
bool sameKey(kel::s32 pressed, kel::s32 named)
{
    if (pressed == named)
        return true;
    const kel::s32 letter = letterOf(pressed);
    return letter && (named == letter || named == letter - 'A' + 'a');
}

// Ctrl alone: Ctrl+Shift+Z, Ctrl+Alt+Z and the like are other shortcuts
// (or characters of a keyboard layout).
bool controlAlone(const SKeyPress& key)
{
    return key.control && !key.shift && !key.alt && !key.meta;
}

} // namespace

KeyRoute routeOf(const SKeyPress& key, const SKeyPlace& place)
{
    if (controlAlone(key)) {
        switch (letterOf(key.keyCode)) {
        case 'Z':
            return place.typingInField ? KeyRoute::FIELD_UNDO : KeyRoute::DOCUMENT_UNDO;
        case 'Y':
            return place.typingInField ? KeyRoute::FIELD_REDO : KeyRoute::DOCUMENT_REDO;
        default:
            break;
        }
    }
    // The toolkit matches every other shortcut after the focused control.
    return KeyRoute::PASS_ON;
}

int commandOfShortcut(const SKeyPress& key, const std::vector<SMenuShortcut>& shortcuts)
{
    for (const SMenuShortcut& shortcut : shortcuts) {
        const SKeyPress& named = shortcut.key;
        if (named.control == key.control && named.shift == key.shift && named.alt == key.alt &&
            named.meta == key.meta && sameKey(key.keyCode, named.keyCode))
            return shortcut.command;
    }
    return 0;
}

} // namespace keyRoutes
