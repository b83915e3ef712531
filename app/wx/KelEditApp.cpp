#include "app/wx/KelEditApp.h"

#include <dlfcn.h>
#include <wx/clipbrd.h>
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/settings.h>

#include <algorithm>
#include <iterator>

#include "app/HandoverQueue.h"
#include "app/InstanceChannel.h"
#include "app/documentCommandRules.h"
#include "app/mainWindowSize.h"
#include "core/filePathText.h"
#include "app/wx/HandoverReceiver.h"
#include "app/wx/MainFrame.h"
#include "app/wx/toolkitTranslations.h"
#include "core/kelWxString.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/HeldPrompts.h"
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

// Hands the desktop's start-up id of a later start to the window, so that the
// window may take the focus the desktop meant for that start and the desktop
// ends that start's busy feedback. The toolkit has no call for it; the GTK
// function is looked up in the library already loaded, which spares the
// build GTK's own development files.
void passStartupId(wxWindow* window, const std::string& startupId)
{
    using SetStartupId = void (*)(void* gtkWindow, const char* startupId);
    static const SetStartupId setStartupId =
        reinterpret_cast<SetStartupId>(dlsym(RTLD_DEFAULT, "gtk_window_set_startup_id"));
    if (setStartupId && window->GetHandle() && !startupId.empty())
        setStartupId(window->GetHandle(), startupId.c_str());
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
    modalWatch.Register();
    handoverReceiver.reset(
        new HandoverReceiver(std::move(channel), [this](const std::string& startupId) { OnHandover(startupId); }));
    readWait.SetOwner(this);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { OpenHandedOverDocuments(); }, readWait.GetId());
    // With the window gone a document has nowhere to go: the channel closes
    // (the waiting requests with it), and the next start is the session's
    // program.
    mainFrame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == mainFrame) {
            readWait.Stop();
            handoverReceiver.reset();
            mainFrame = nullptr;
        }
        event.Skip();
    });
}

void KelEditApp::OnHandover(const std::string& startupId)
{
    if (!mainFrame || mainFrame->IsBeingDeleted())
        return;
    BringMainFrameToFront(startupId);
    OpenHandedOverDocuments();
}

HandoverQueue* KelEditApp::WaitingHandovers() const
{
    return handoverReceiver ? &handoverReceiver->Pending() : nullptr;
}

bool KelEditApp::WindowIsFree() const
{
    return mainFrame && !mainFrame->IsBeingDeleted() && modalWatch.open.empty() &&
           !mainFrame->GetDocumentSession().IsReading();
}

void KelEditApp::OpenHandedOverDocuments()
{
    // A document's question runs a modal loop, in which more requests may
    // come: they join the queue this loop empties.
    if (openingHandedOver)
        return;
    // Requests come on a timer or a post, which may run inside a wait (a
    // clipboard receive): their questions and messages come after it.
    if (getHeldPrompts().waiting()) {
        getHeldPrompts().whenFree([this] { OpenHandedOverDocuments(); });
        return;
    }
    openingHandedOver = true;
    // Each request opens the first of its documents that can be read, as a
    // start's command line does; whatever could not be opened in this round
    // is told in one message at its end.
    std::vector<SLoadFailure> failed;
    for (HandoverQueue* waiting = WaitingHandovers(); waiting && !waiting->empty() && WindowIsFree();
         waiting = WaitingHandovers()) {
        const handoverMessage::SHandover request = waiting->takeNext();
        std::vector<kel::core::stringw> paths;
        for (const std::string& path : request.paths) {
            kel::core::stringw wide;
            if (kel::io::utf8PathToWide(path.c_str(), wide))
                paths.push_back(wide);
        }
        mainFrame->GetDocumentSession().OpenFirstReadable(paths, true, true, failed);
    }
    if (mainFrame && !mainFrame->IsBeingDeleted())
        mainFrame->GetDocumentSession().TellLoadFailures(failed);
    openingHandedOver = false;
    // A read shows no modal dialog whose end would call again: requests held
    // back by one are tried again shortly.
    const HandoverQueue* waiting = WaitingHandovers();
    if (waiting && !waiting->empty() && mainFrame && mainFrame->GetDocumentSession().IsReading())
        readWait.StartOnce(kReadWaitMs);
}

void KelEditApp::BringMainFrameToFront(const std::string& startupId)
{
    if (mainFrame->IsIconized())
        mainFrame->Iconize(false);
    passStartupId(mainFrame, startupId);
    mainFrame->Raise();
    // The question the window waits for stays in front of it (a window
    // manager keeps it there anyway; without one nothing else would).
    if (!modalWatch.open.empty())
        modalWatch.open.back()->Raise();
}

int KelEditApp::ModalWatch::Enter(wxDialog* dialog)
{
    open.push_back(dialog);
    return wxID_NONE;
}

void KelEditApp::ModalWatch::Exit(wxDialog* dialog)
{
    const auto found = std::find(open.rbegin(), open.rend(), dialog);
    if (found != open.rend())
        open.erase(std::next(found).base());
    const HandoverQueue* waiting = app.WaitingHandovers();
    if (open.empty() && waiting && !waiting->empty())
        app.CallAfter(&KelEditApp::OpenHandedOverDocuments);
}

int KelEditApp::OnExit()
{
    readWait.Stop();
    handoverReceiver.reset();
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
    if (fileName.empty() || !mainFrame)
        return;
    mainFrame->LoadDocument(toKelString(fileName), true, true);
}
