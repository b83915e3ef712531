#include "app/PasteIntake.h"

#include <algorithm>

std::size_t PasteIntake::maxBytes() const
{
    switch (kind) {
    case Kind::UTF8_TEXT:
        return maxTextBytes();
    case Kind::LATIN1_TEXT:
        return maxCharacters();
    case Kind::ELEMENTS:
        break;
    }
    return CLIPBOARD_MAX_PASTE_BYTES;
}

bool PasteIntake::stop(bool textTooLong)
{
    refused = true;
    tooLong = textTooLong;
    std::vector<char>().swap(kept);
    return false;
}

bool PasteIntake::announce(std::size_t bytes)
{
    if (refused)
        return false;
    // Announced UTF-8 beyond the bound would be too long even if it is text.
    if (bytes > maxBytes())
        return stop(true);
    kept.reserve(bytes);
    return true;
}

bool PasteIntake::take(const char* bytes, std::size_t size)
{
    if (refused)
        return false;
    if (kind == Kind::UTF8_TEXT) {
        // Every byte but a continuation byte starts a character.
        characters += static_cast<std::size_t>(
            std::count_if(bytes, bytes + size, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
        if (characters > maxCharacters())
            return stop(true);
    }
    // Past the bound in bytes: Latin-1 or elements too long; UTF-8 that
    // counts no more characters than the limit has more than four bytes to
    // some character, so it is not UTF-8.
    if (size > maxBytes() - kept.size())
        return stop(kind != Kind::UTF8_TEXT);
    kept.insert(kept.end(), bytes, bytes + size);
    return true;
}

SPastedText PasteIntake::text() const
{
    if (!refused)
        return ClipboardTransfer::readPastedText(kept.data(), kept.size(), kind == Kind::LATIN1_TEXT);
    SPastedText read;
    read.state = tooLong ? SPastedText::State::TOO_LONG : SPastedText::State::UNREADABLE;
    read.characters = CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS;
    read.atLeast = tooLong;
    return read;
}
