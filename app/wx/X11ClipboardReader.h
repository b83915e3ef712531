#pragma once
// Reads what another program offers on the clipboard of an X display, piece by
// piece as it arrives, over a display connection of its own. The toolkit's
// clipboard fetch gathers a whole offer, however large, before anyone sees a
// byte of it (and the incremental transfer large offers travel in is hidden
// inside it); this reader hands each piece to a PasteIntake as it comes, so a
// paste stops an offer the moment it is more than the paste takes, and keeps
// only what it takes.
//
// It applies only on an X display and only while another client holds the
// clipboard: the toolkit answers its own process without the display in
// between, from what this program copied. While it waits, the toolkit's
// clipboard events are handled as during the toolkit's own fetch.
#include <cstddef>

class PasteIntake;

namespace X11ClipboardReader {

enum class Result {
    // The offer arrived whole.
    READ,
    // The intake refused the announced size or a piece: the transfer was left there.
    STOPPED,
    // The owner does not convert the clipboard to the target.
    NOT_OFFERED,
    // Nothing or not all of it came, or the display could not be reached.
    FAILED,
};

// Whether another client of this process's X display holds the clipboard.
bool applies();

// Asks the owner for the clipboard in the target (an atom's name: "UTF8_STRING",
// "STRING", a private format) and feeds the intake. At most a long silence of
// the owner ends the wait.
Result read(const char* target, PasteIntake& intake);

} // namespace X11ClipboardReader
