#include "app/wx/KelEditApp.h"

#include <wx/clipbrd.h>
#include <wx/log.h>
#include <wx/settings.h>

#include "app/mainWindowSize.h"
#include "core/filePathText.h"
#include "app/wx/MainFrame.h"
#include "core/kelWxString.h"
#include "dialogs/AboutDialog.h"
#include "texts/languageLoader.h"
#include "texts/uiTexts.h"

namespace {
// What main kept of the command line: per argument its UTF-8 decoding, or
// nothing when it was not UTF-8.
std::vector<std::pair<bool, std::wstring>>& keptCommandLine()
{
    static std::vector<std::pair<bool, std::wstring>> kept;
    return kept;
}
} // namespace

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
    loadStartupLanguage();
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

int KelEditApp::OnExit()
{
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
