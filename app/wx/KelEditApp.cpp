#include "app/wx/KelEditApp.h"

#include <wx/clipbrd.h>
#include <wx/log.h>
#include <wx/settings.h>

#include "app/InstanceChannel.h"
#include "app/handoverRelaunch.h"
#include "app/mainWindowSize.h"
#include "app/wx/HandoverOpener.h"
#include "app/wx/MainFrame.h"
#include "app/wx/toolkitTranslations.h"
#include "core/filePathText.h"
#include "core/kelWxString.h"
#include "dialogs/AboutDialog.h"
#include "texts/uiTexts.h"

namespace {
// What main kept of the command line: per argument its UTF-8 decoding, or
// nothing when it was not UTF-8.
std::vector<std::pair<bool, std::wstring>>& keptCommandLine()
{
    static std::vector<std::pair<bool, std::wstring>> kept;
    return kept;
}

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

void KelEditApp::KeepCommandLine(int argc, char** argv)
{
    keptCommandLine().clear();
    for (int i = 0; i < argc && argv && argv[i]; ++i) {
        kel::core::stringw wide;
        const bool decoded = kel::io::utf8PathToWide(argv[i], wide);
        keptCommandLine().emplace_back(decoded, decoded ? std::wstring(wide.c_str()) : std::wstring());
    }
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

    const std::vector<std::pair<bool, std::wstring>>& kept = keptCommandLine();
    for (int i = 0; i < argc; ++i) {
        const size_t index = static_cast<size_t>(i);
        // The toolkit's reading only for what was no UTF-8 (or not kept).
        const bool own = index < kept.size() && kept[index].first && kept.size() == static_cast<size_t>(argc);
        arguments.push_back(own ? kept[index].second : argv[i].ToStdWstring());
    }
    for (const std::wstring& argument : arguments)
        argumentPointers.push_back(argument.c_str());
    argumentPointers.push_back(nullptr);
    mainFrame->OpenFromCommandLine(argc, argumentPointers.data());
    return true;
}

void KelEditApp::ServeInstanceChannel()
{
    std::unique_ptr<InstanceChannel> channel = std::move(keptInstanceChannel());
    if (!channel)
        return;
    handoverOpener.reset(
        new HandoverOpener(*mainFrame, std::move(channel), [](const handoverMessage::SHandover& request) {
            handoverRelaunch::start(handoverRelaunch::thisProgram(), request);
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
