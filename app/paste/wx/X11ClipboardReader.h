#pragma once
// Reads what another program offers on the clipboard of an X display, piece by
// piece as it arrives, over a display connection of its own. The toolkit's
// clipboard fetch gathers a whole offer, however large, before anyone sees a
// byte of it (and the incremental transfer large offers travel in is hidden
// inside it); this reader hands each piece to a PasteIntake as it comes, so a
// paste stops an offer the moment it is more than the paste takes, and keeps
// only what it takes. A piece too large is refused from its size, before its
// bytes are fetched.
//
// The other program does not decide how long the window waits: the whole
// receive has one bound, a receive that takes longer than a moment shows the
// prompt's progress with Cancel (PasteReceiveWatch), and an owner whose
// window goes away is given up on at once. While it waits, the toolkit's
// clipboard events are handled as during the toolkit's own fetch.
//
// Each receive gets a window of its own, destroyed when the receive ends
// however it ends: what the owner put there goes with it (a refused offer
// leaves nothing in the display server), and destroying the requestor's
// window is how the inter-client conventions abandon an incremental
// transfer. The property it asks for always has the same name.
//
// It applies only on an X display and only while another client holds the
// clipboard: the toolkit answers its own process without the display in
// between, from what this program copied.
#include "app/paste/PasteReceiveWatch.h"

class PasteIntake;

namespace X11ClipboardReader {

enum class Result {
    // The offer arrived whole.
    READ,
    // The intake refused the announced size or a piece: the transfer was left there.
    STOPPED,
    // The owner does not convert the clipboard to the target.
    NOT_OFFERED,
    // Nothing or not all of it came (the owner went away, fell silent past the
    // bound, or answered in a type or format no paste reads), or the display
    // could not be reached.
    FAILED,
    // The user cancelled the receive.
    CANCELLED,
};

// Whether another client of this process's X display holds the clipboard.
bool applies();

// Asks the owner for the clipboard in the target (an atom's name: "UTF8_STRING",
// "STRING", a private format) and feeds the intake, within the bounds.
Result read(const char* target, PasteIntake& intake, const SPasteReceiveBounds& bounds = SPasteReceiveBounds());

// The name of the property the reader asks owners to write to.
constexpr const char* kPropertyName = "SKEMIO_PASTE";

} // namespace X11ClipboardReader
