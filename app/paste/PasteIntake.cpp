#include "app/paste/PasteIntake.h"

#include <algorithm>

std::size_t PasteIntake::maxBytes() const
{
    switch (kind) {
    case Kind::UTF8_TEXT:
        return maxTextBytes(limit);
    case Kind::LATIN1_TEXT:
        return maxLatin1Bytes(limit);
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

bool PasteIntake::admits(std::size_t bytes)
{
    if (refused)
        return false;
    if (bytes > maxBytes() - received)
        return stop(true);
    return true;
}

bool PasteIntake::take(const char* bytes, std::size_t size)
{
    if (refused)
        return false;
    std::size_t content = size;
    if (isText()) {
        // Trailing NULs stay aside: they are an end mark unless a character follows.
        while (content > 0 && bytes[content - 1] == 0)
            --content;
        if (content > 0) {
            // Every byte but a UTF-8 continuation byte starts a character.
            characters += endMark + (kind == Kind::LATIN1_TEXT
                                         ? content
                                         : static_cast<std::size_t>(std::count_if(bytes, bytes + content, [](char c) {
                                               return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                                           })));
            if (characters > limit)
                return stop(true);
        }
    }
    // Past the bound in bytes: Latin-1 or elements too long; UTF-8 that
    // counts no more characters than the limit has more than four bytes to
    // some character, so it is not UTF-8.
    if (size > maxBytes() - received)
        return stop(kind != Kind::UTF8_TEXT);
    received += size;
    if (content > 0 && isText()) {
        kept.insert(kept.end(), endMark, '\0');
        endMark = 0;
    }
    kept.insert(kept.end(), bytes, bytes + content);
    endMark += size - content;
    return true;
}

SPastedText PasteIntake::text() const
{
    if (!refused)
        return ClipboardTransfer::readPastedText(kept.data(), kept.size(), kind == Kind::LATIN1_TEXT, limit);
    SPastedText read;
    read.state = tooLong ? SPastedText::State::TOO_LONG : SPastedText::State::UNREADABLE;
    read.characters = limit;
    read.atLeast = tooLong;
    return read;
}
