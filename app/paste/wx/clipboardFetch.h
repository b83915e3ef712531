#pragma once
// What another program (or this one) offers on the clipboard, fetched for a
// paste and judged as it arrives. On an X display held by another client the
// offer is read piece by piece (X11ClipboardReader), stopped once it is more
// than a paste takes, within one bound of time and with the user able to
// cancel; otherwise the toolkit fetches it, and its bytes are read where the
// toolkit hands them over. Received bytes are never copied again on the way
// to the paste. The clipboard must be open.
#include "app/paste/ClipboardTransfer.h"

namespace clipboardFetch {

enum class Outcome {
    // What was offered arrived (and was judged: it may still paste nothing).
    FETCHED,
    // It did not arrive: the paste tells the user so.
    FAILED,
    // The user cancelled the receive: nothing more is said.
    CANCELLED,
};

// Plain text: UTF-8 when offered, else Latin-1 (X's STRING). A text that
// did not arrive is NOT_RECEIVED in out.
Outcome text(SPastedText& out);

// Elements in the program's clipboard format, read into a document of their
// own; out is null when they could not be fetched, were too many or do not
// load.
Outcome elements(kel::RefPtr<WebDocument>& out);

} // namespace clipboardFetch
