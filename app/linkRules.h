#pragma once
// Which addresses the program hands to the browser. A link stored in a
// document is only a text anyone could have written, and the desktop passes
// any scheme to whatever program registered for it, so a document's link
// opens only when it is a web or mail address. The program's own pages
// (documentation, product and support sites) are trusted: a local path among
// them becomes a file address, and the user hears when none of them opens.
#include <functional>

#include "core/kelString.h"

// Hands an address to the browser; false when no program could be started.
// A start that fails only afterwards (the desktop's opener, once it ran, found
// no program for the address) calls failedLater, when given.
using UrlLauncher = std::function<bool(const kel::core::stringw& url, const std::function<void()>& failedLater)>;

// True when the link starts with "http://", "https://" or "mailto:" (letter
// case ignored).
bool isOpenableDocumentLink(const kel::core::stringw& url);

// A web, mail or file address unchanged; anything else is taken as a local
// path and becomes "file://" followed by its UTF-8 bytes, percent-encoded
// except for letters, digits, "-._~" and "/".
kel::core::stringw makeTrustedUrl(const kel::core::stringw& urlOrPath);

// "No program could open '" + the file or address + "'. Is a web browser installed?"
kel::core::stringw makeNoProgramMessage(const kel::core::stringw& urlOrPath);

// Opens one of the program's own pages (makeTrustedUrl) with launch. When no
// program could open it, now or once the opener ran, the user is told through
// the prompt, naming the file or address as given. False when that is known at once.
bool openOwnPage(const kel::core::stringw& urlOrPath, const UrlLauncher& launch);
