#pragma once
// What another program (or this one) offers on the clipboard, fetched for a
// paste and judged as it arrives. On an X display held by another client the
// offer is read piece by piece (X11ClipboardReader) and stopped once it is
// more than a paste takes; otherwise the toolkit fetches it, and its bytes are
// read where the toolkit hands them over. Received bytes are never copied
// again on the way to the paste. The clipboard must be open.
#include "app/ClipboardTransfer.h"

namespace clipboardFetch {

// Plain text: UTF-8 when offered, else Latin-1 (X's STRING). False when no
// text could be fetched.
bool text(SPastedText& out);

// Elements in the program's clipboard format, read into a document of their
// own; null when they could not be fetched, were too many or do not load.
kel::RefPtr<WebDocument> elements();

} // namespace clipboardFetch
