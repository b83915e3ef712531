#pragma once
// Opening addresses in the default browser. Both calls end in one launcher,
// which tests replace so that nothing is started.
#include "app/linkRules.h"
#include "core/kelString.h"

class wxWindow;

// A link from a document: opened only when it is a web or mail address
// (isOpenableDocumentLink); anything else is ignored. True when launched.
bool openUrlInBrowser(wxWindow* parent, const kel::core::stringw& url);
// One of the program's own pages (documentation, product and support
// sites): a local path becomes a file address (makeTrustedUrl); when no
// program opens it, the user is told (openOwnPage).
bool openTrustedUrl(wxWindow* parent, const kel::core::stringw& urlOrPath);

// Replaces the launcher (one that knows at once whether it started a
// program); an empty one restores the toolkit's browser launch.
void setUrlLauncherForTesting(std::function<bool(const kel::core::stringw& url)> launcher);
