#pragma once
// Opening addresses in the default browser. Both calls end in one launcher,
// which tests replace so that nothing is started.
#include <functional>
#include "core/kelString.h"

class wxWindow;

// Hands the address to the browser; false when it could not be started.
using UrlLauncher = std::function<bool(const kel::core::stringw& url)>;

// A link from a document: opened only when it is a web or mail address
// (isOpenableDocumentLink); anything else is ignored. True when launched.
bool openUrlInBrowser(wxWindow* parent, const kel::core::stringw& url);
// One of the program's own pages (documentation, product and support
// sites): a local path becomes a file address (makeTrustedUrl).
bool openTrustedUrl(wxWindow* parent, const kel::core::stringw& urlOrPath);

// Replaces the launcher; an empty one restores the toolkit's browser launch.
void setUrlLauncherForTesting(UrlLauncher launcher);
