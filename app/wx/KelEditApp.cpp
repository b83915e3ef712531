#include "app/wx/KelEditApp.h"

#include <wx/clipbrd.h>
#include <wx/log.h>
#include <wx/settings.h>

#include <string>
#include <vector>

#include "app/handover/InstanceChannel.h"
#include "app/handover/handoverRelaunch.h"
#include "app/mainWindowSize.h"
#include "app/handover/wx/HandoverOpener.h"
#include "app/wx/MainFrame.h"
#include "app/wx/toolkitTranslations.h"
#include "core/kelWxString.h"
#include "dialogs/AboutDialog.h"
#include "texts/uiTexts.h"

namespace {
// The program's name and the documents as main received them, byte for byte.
struct SKeptCommandLine {
    std::string programName;
    std::vector<std::string> documents;
};

SKeptCommandLine& keptCommandLine()
{
    static SKeptCommandLine kept;
    return kept;
}

// The name a program of ours runs under when this one's is not known.
const char kProgramName[] = "skemio";

std::unique_ptr<InstanceChannel>& keptInstanceChannel()
{
    static std::unique_ptr<InstanceChannel> kept;
    return kept;
}
} // namespace

KelEditApp::KelEditApp() = default;
KelEditApp::~KelEditApp() = default;

void KelEditApp::KeepInstanceChannel(std::unique_ptr<InstanceChannel> channel)
{
    keptInstanceChannel() = std::move(channel);
}

void KelEditApp::KeepCommandLine(const std::string& programName, const std::vector<std::string>& documents)
{
    keptCommandLine() = SKeptCommandLine{programName, documents};
}

bool KelEditApp::OnInit()
{
    // The base class would parse the command line and refuse the document
    // argument; nothing of it is needed.
    wxLog::EnableLogging(false);
    toolkitTranslations::loadStartupLanguages();
    SetAppName(toWxString(kel::core::stringw(sAppTitleShort)));

    // Handles events while it shows: X11 paints nothing during a plain sleep.
    AboutDialog* splash = new AboutDialog(nullptr, true);
    splash->ShowSplash(2000);

    const kel::core::dimension2d<kel::s32> size =
        chooseMainWindowSize(wxSystemSettings::GetMetric(wxSYS_SCREEN_X), wxSystemSettings::GetMetric(wxSYS_SCREEN_Y));
    mainFrame = new MainFrame(nullptr, wxSize(size.width, size.height));
    SetTopWindow(mainFrame);
    mainFrame->Show(true);
    mainFrame->RefreshViews(RefreshFlags::Content);

    splash->Update();
    splash->DestroySplash();
    // Before the first document: its load error would hold later starts
    // waiting for the answer while the message is up.
    ServeInstanceChannel();

    // The documents' names as the system gave them: the toolkit is handed the
    // program's name and its own options alone (main), as it would decode the
    // names by the locale and drop what it cannot.
    mainFrame->GetDocumentSession().OpenFromCommandLine(keptCommandLine().documents);
    return true;
}

void KelEditApp::ServeInstanceChannel()
{
    std::unique_ptr<InstanceChannel> channel = std::move(keptInstanceChannel());
    if (!channel)
        return;
    handoverOpener.reset(
        new HandoverOpener(*mainFrame, std::move(channel), [](const handoverMessage::SHandover& request) {
            const std::string& name = keptCommandLine().programName;
            handoverRelaunch::start(handoverRelaunch::thisProgram(), name.empty() ? kProgramName : name, request);
        }));
    // The window pointer goes with the window.
    mainFrame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == mainFrame)
            mainFrame = nullptr;
        event.Skip();
    });
}

int KelEditApp::OnExit()
{
    handoverOpener.reset();
    // On X11 the clipboard's content lives in this process: the desktop's
    // clipboard keeper, where one runs, takes a copy so it outlives us.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Flush();
        wxTheClipboard->Close();
    }
    return wxApp::OnExit();
}

void KelEditApp::OnAssertFailure(const wxChar*, int, const wxChar*, const wxChar*, const wxChar*) {}

void KelEditApp::MacOpenFile(const wxString& fileName)
{
    if (fileName.empty() || !mainFrame || mainFrame->IsClosing())
        return;
    mainFrame->LoadDocument(toKelString(fileName), true, true);
}
