#include "app/historyKeys.h"

namespace historyKeys {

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

} // namespace

KeyRoute routeOf(const SKeyPress& key, bool typingInField)
{
    // Ctrl alone: Ctrl+Shift+Z, Ctrl+Alt+Z and the like are other
    // shortcuts (or characters of a keyboard layout) and pass on.
    if (!key.control || key.shift || key.alt || key.meta)
        return KeyRoute::PASS_ON;
    switch (letterOf(key.keyCode)) {
    case 'Z':
        return typingInField ? KeyRoute::FIELD_UNDO : KeyRoute::DOCUMENT_UNDO;
    case 'Y':
        return typingInField ? KeyRoute::FIELD_REDO : KeyRoute::DOCUMENT_REDO;
    default:
        return KeyRoute::PASS_ON;
    }
}

} // namespace historyKeys
