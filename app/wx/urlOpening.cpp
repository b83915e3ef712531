#include "app/wx/urlOpening.h"

#include <wx/filefn.h>
#include <wx/process.h>
#include <wx/utils.h>

#include "app/linkRules.h"
#include "core/kelWxString.h"
#include "dialogs/HeldPrompts.h"

namespace {

#if defined(__UNIX__) && !defined(__WXMAC__)
// The desktop's opener, run without waiting: it tells by its exit status,
// once it ran, whether it found a program for the address. Deletes itself.
class OpenerProcess : public wxProcess {
public:
    explicit OpenerProcess(std::function<void()> failed) : failed(std::move(failed)) {}

    // Called when the toolkit sees the opener end, which may be inside a wait
    // (a clipboard receive, another box): the verdict is told once that ended.
    void OnTerminate(int, int status) override
    {
        if (status != 0 && failed)
            getHeldPrompts().whenFree(std::move(failed));
        delete this;
    }

private:
    std::function<void()> failed;
};

// Starts xdg-open on the address; false when there is none or it could not be started.
bool startDesktopOpener(const kel::core::stringw& url, const std::function<void()>& failedLater)
{
    wxString path;
    wxString opener;
    if (!wxGetEnv("PATH", &path) || !wxFindFileInPath(&opener, path, "xdg-open"))
        return false;
    const wxString address = toWxString(url);
    const wchar_t* argv[] = {opener.wc_str(), address.wc_str(), nullptr};
    auto* process = new OpenerProcess(failedLater);
    if (wxExecute(argv, wxEXEC_ASYNC, process) > 0)
        return true;
    delete process;
    return false;
}
#endif

// The toolkit's own launch reports a desktop opener that started as success,
// even when the opener then finds no program: the opener is run here, so that
// its verdict reaches the user.
bool launchWithToolkit(const kel::core::stringw& url, const std::function<void()>& failedLater)
{
#if defined(__UNIX__) && !defined(__WXMAC__)
    if (startDesktopOpener(url, failedLater))
        return true;
#endif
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
    return isOpenableDocumentLink(url) && launcher()(url, {});
}

bool openTrustedUrl(wxWindow*, const kel::core::stringw& urlOrPath)
{
    return openOwnPage(urlOrPath, launcher());
}

void setUrlLauncherForTesting(std::function<bool(const kel::core::stringw& url)> replacement)
{
    if (!replacement) {
        launcher() = launchWithToolkit;
        return;
    }
    launcher() = [replacement](const kel::core::stringw& url, const std::function<void()>&) {
        return replacement(url);
    };
}
