#pragma once
// Bytes another program pastes, taken piece by piece as they arrive and judged
// on the way: once they are more than the paste can take, the intake answers
// stop, lets go of what it kept and tells what was refused, so an offer of any
// size costs no more than the bound. Text is counted in characters as it comes
// (UTF-8, or Latin-1 with a byte for each character), element streams in
// bytes. What it keeps is what the paste reads, in place: nothing received is
// copied a second time.
//
//   PasteIntake intake(PasteIntake::Kind::ELEMENTS);
//   if (intake.announce(size)) while (more && intake.take(piece, n)) ...
//   ClipboardTransfer::readPastedElements(intake.bytes().data(), intake.bytes().size());
#include <cstddef>
#include <vector>

#include "app/ClipboardTransfer.h"

class PasteIntake {
public:
    enum class Kind { UTF8_TEXT, LATIN1_TEXT, ELEMENTS };

    explicit PasteIntake(Kind kind) : kind(kind) {}

    // The size the sender announced before its bytes. False (stop) when that
    // alone is more than the paste takes; else room for it is made at once,
    // so the bytes are never moved as they grow.
    bool announce(std::size_t bytes);
    // One more piece; false (stop) once everything so far is more than the
    // paste takes, and from then on.
    bool take(const char* bytes, std::size_t size);

    // The sender labels its UTF-8 text as Latin-1 (X's STRING), whatever was
    // asked of it: the bytes read as Latin-1. Only before the first piece.
    void textIsLatin1()
    {
        if (kind == Kind::UTF8_TEXT && kept.empty() && characters == 0)
            kind = Kind::LATIN1_TEXT;
    }

    // Whether the intake stopped the transfer.
    bool stopped() const { return refused; }
    // Text as ClipboardTransfer::readPastedText reads the bytes kept. A text
    // stopped on the way is TOO_LONG with its length only a lower bound
    // (atLeast), or UNREADABLE when its bytes passed the bound of the longest
    // text while counting fewer characters, which UTF-8 never does.
    SPastedText text() const;
    // The bytes kept: empty once stopped.
    const std::vector<char>& bytes() const { return kept; }

    // Beyond these a paste takes nothing: characters of text (one more for
    // a sender's NUL end mark) and bytes of it, bytes of elements.
    static std::size_t maxCharacters() { return CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS + 1; }
    static std::size_t maxTextBytes() { return maxCharacters() * CLIPBOARD_MAX_UTF8_CHARACTER_BYTES; }

private:
    bool stop(bool textTooLong);
    std::size_t maxBytes() const;

    Kind kind;
    std::vector<char> kept;
    std::size_t characters = 0;
    bool refused = false;
    bool tooLong = false;
};
