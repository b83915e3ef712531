#pragma once
// The application object: the start-up (language, splash, main window, first
// document) and documents handed over while the program runs. After OnInit
// the toolkit's event loop runs the program until the main window closes.
//
// One program per user session: main hands a later start's documents to the
// program already running (InstanceChannel) or gives this program the
// channel, which it serves once its main window exists: HandoverOpener opens
// what later starts hand over, and runs what the window took but could not
// open before it closed as programs of their own.
//
// The program ignores the toolkit's assertion reports and writes no log;
// the tests start the toolkit with an application of their own and keep
// both.
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>

class HandoverOpener;
class InstanceChannel;
class MainFrame;

class KelEditApp : public wxApp {
public:
    // In this order: the language, the application name, the splash, the
    // main window sized by the screen and shown, its views refreshed, the
    // splash closed, then the document named on the command line (or a new
    // one).
    bool OnInit() override;
    int OnExit() override;
    void OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                         const wxChar* msg) override;

    // A document handed over by the desktop: loaded with the template rule,
    // asking first only when there is undo history (or when the document is
    // modified). Ignored with an empty name, before the main window exists
    // and once it closes.
    // (The toolkit calls such a method only on macOS; here it is a plain one.)
    void MacOpenFile(const wxString& fileName);

    MainFrame* GetMainFrame() const { return mainFrame; }

    // The program's name (argv[0], empty when not given) and the documents
    // named on the command line, as the process received them, before the
    // toolkit starts: the documents' names are opened by their bytes (the
    // toolkit would decode them by the locale and drop a name that is not
    // UTF-8), and a program started in this one's place runs under the same
    // name. Called by main.
    static void KeepCommandLine(const std::string& programName, const std::vector<std::string>& documents);

    // The channel this program serves (none: it runs alone). Called by main.
    static void KeepInstanceChannel(std::unique_ptr<InstanceChannel> channel);

    KelEditApp();
    ~KelEditApp() override;

private:
    void ServeInstanceChannel();

    // Not owned: the toolkit destroys the window when it closes.
    MainFrame* mainFrame = nullptr;
    std::unique_ptr<HandoverOpener> handoverOpener;
};
