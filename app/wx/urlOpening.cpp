#include "app/wx/urlOpening.h"

#include <wx/utils.h>

#include "app/linkRules.h"
#include "core/kelWxString.h"

namespace {

bool launchWithToolkit(const kel::core::stringw& url)
{
    return wxLaunchDefaultBrowser(toWxString(url));
}

UrlLauncher& launcher()
{
    static UrlLauncher current = launchWithToolkit;
    return current;
}

} // namespace

bool openUrlInBrowser(wxWindow*, const kel::core::stringw& url)
{
    return isOpenableDocumentLink(url) && launcher()(url);
}

bool openTrustedUrl(wxWindow*, const kel::core::stringw& urlOrPath)
{
    return openOwnPage(urlOrPath, launcher());
}

void setUrlLauncherForTesting(UrlLauncher replacement)
{
    launcher() = replacement ? std::move(replacement) : UrlLauncher(launchWithToolkit);
}
