#pragma once
// What another program (or this one) offers on the clipboard, fetched for a
// paste and judged as it arrives. On an X display held by another client the
// whole paste is one receive (X11ClipboardReader::Receive): asking what is
// offered and reading it piece by piece, stopped once it is more than a paste
// takes, within one bound of time and with the user able to cancel, the
// user's input held for after it. Otherwise the toolkit answers from what
// this program copied, and its bytes are read where the toolkit hands them
// over. Received bytes are never copied again on the way to the paste. The
// clipboard must be open.
#include "app/paste/ClipboardTransfer.h"
#include "app/paste/PasteReceiveWatch.h"
#include "document/WebDocument.h"

class PasteInputHold;

// What the clipboard gave a paste: our elements, text for the node being
// edited, or a picture from another program (which pastes nothing). A
// receive the user cancelled gives nothing.
struct SReceivedPaste {
    enum class Kind { NOTHING, ELEMENTS, TEXT, PICTURE };
    Kind kind = Kind::NOTHING;
    // ELEMENTS: the elements read; null when they could not be fetched or read.
    kel::RefPtr<WebDocument> elements;
    // TEXT: the text, judged as it arrived (NOT_RECEIVED when it did not).
    SPastedText text;
};

namespace clipboardFetch {

// Asks what the clipboard offers and takes what the paste can use: elements
// in the program's clipboard format first; then, when text is wanted (a text
// is being edited), plain text: UTF-8 when offered, else Latin-1 (X's
// STRING), the next form tried when one comes in a type or format no paste
// reads; else a picture is noted. An owner that could not be asked, or did not
// deliver what it offered, gives ELEMENTS without elements (TEXT not received
// when text is wanted), which the paste tells about; so does one that gave no
// list of what it offers (or one too long to read) and then none of the forms
// asked for, and one whose list names no form. A cancelled receive gives
// NOTHING. hold (may be null) is the hold of the user's input around the
// paste, whose Escape ends the receive.
SReceivedPaste receive(bool textWanted, const PasteInputHold* hold,
                       const SPasteReceiveBounds& bounds = SPasteReceiveBounds());

} // namespace clipboardFetch
