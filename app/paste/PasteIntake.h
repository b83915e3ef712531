#pragma once
// Bytes another program pastes, taken piece by piece as they arrive and judged
// on the way: once they are more than the paste can take, the intake answers
// stop, lets go of what it kept and tells what was refused, so an offer of any
// size costs no more than the bound. A piece's size alone can be judged before
// its bytes are fetched. Text is counted in characters as it comes (UTF-8, or
// Latin-1 with a byte for each character), element streams in bytes. What it
// keeps is what the paste reads, in place: nothing received is copied a second
// time.
//
// Text read in pieces reads as ClipboardTransfer::readPastedText reads the
// same bytes whole: NULs that end the text are its sender's end mark, not
// characters, and are kept only once a character follows them.
//
//   PasteIntake intake(PasteIntake::Kind::ELEMENTS);
//   if (intake.announce(size)) while (more && intake.admits(n) && intake.take(piece, n)) ...
//   ClipboardTransfer::readPastedElements(intake.bytes().data(), intake.bytes().size());
#include <cstddef>
#include <vector>

#include "app/paste/ClipboardTransfer.h"

class PasteIntake {
public:
    enum class Kind { UTF8_TEXT, LATIN1_TEXT, ELEMENTS };

    // limit: the characters of the longest text a paste takes.
    explicit PasteIntake(Kind kind, std::size_t limit = CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS) : kind(kind), limit(limit)
    {
    }

    // The size the sender announced before its bytes. False (stop) when that
    // alone is more than the paste takes; else room for it is made at once,
    // so the bytes are never moved as they grow.
    bool announce(std::size_t bytes);
    // The size of the next piece, before it is fetched: false (stop) when it
    // would take everything past the bound in bytes, whatever it holds.
    bool admits(std::size_t bytes);
    // One more piece; false (stop) once everything so far is more than the
    // paste takes, and from then on.
    bool take(const char* bytes, std::size_t size);

    // The sender labels its UTF-8 text as Latin-1 (X's STRING), whatever was
    // asked of it: the bytes read as Latin-1. Only before the first piece.
    void textIsLatin1()
    {
        if (kind == Kind::UTF8_TEXT && received == 0)
            kind = Kind::LATIN1_TEXT;
    }

    // Whether the intake stopped the transfer.
    bool stopped() const { return refused; }
    // Bytes taken so far, the end mark held back included.
    std::size_t receivedBytes() const { return received; }
    // Text as ClipboardTransfer::readPastedText reads the bytes taken. A text
    // stopped on the way is TOO_LONG with its length only a lower bound
    // (atLeast), or UNREADABLE when its bytes passed the bound of the longest
    // text while counting fewer characters, which UTF-8 never does.
    SPastedText text() const;
    // The bytes kept (without a text's end mark): empty once stopped.
    const std::vector<char>& bytes() const { return kept; }

    // Beyond these a paste takes nothing: bytes of UTF-8 text and of Latin-1
    // text, a sender's end mark included.
    static std::size_t maxTextBytes(std::size_t limit = CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS)
    {
        return ClipboardTransfer::maxPastedTextBytes(false, limit);
    }
    static std::size_t maxLatin1Bytes(std::size_t limit = CLIPBOARD_MAX_PASTE_TEXT_CHARACTERS)
    {
        return ClipboardTransfer::maxPastedTextBytes(true, limit);
    }

private:
    bool stop(bool textTooLong);
    std::size_t maxBytes() const;
    bool isText() const { return kind != Kind::ELEMENTS; }

    Kind kind;
    std::size_t limit;
    std::vector<char> kept;
    // Every byte taken, and of a text the characters before its end mark and
    // the NULs of that end mark, which are not kept until a character follows.
    std::size_t received = 0;
    std::size_t characters = 0;
    std::size_t endMark = 0;
    bool refused = false;
    bool tooLong = false;
};
