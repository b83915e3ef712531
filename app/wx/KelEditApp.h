#pragma once
// The application object: the start-up (language, splash, main window, first
// document) and documents handed over while the program runs. After OnInit
// the toolkit's event loop runs the program until the main window closes.
//
// One program per user session: main hands a later start's documents to the
// program already running (InstanceChannel) or gives this program the
// channel, which it serves once its main window exists. A handed-over
// request brings the window to the front at once; its documents open as the
// command line's do (the first that can be read, with the template rule,
// asking first only about unsaved changes), but never while a modal dialog is
// open or a document is being read: they wait, in a bounded queue, for it to
// end. What could not be opened is told in one message for all the requests
// opened together.
//
// The program ignores the toolkit's assertion reports and writes no log;
// the tests start the toolkit with an application of their own and keep
// both.
#include <memory>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include "app/handoverMessage.h"

class HandoverQueue;
class HandoverReceiver;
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
    // modified). Ignored with an empty name or before the main window exists.
    // (The toolkit calls such a method only on macOS; here it is a plain one.)
    void MacOpenFile(const wxString& fileName);

    MainFrame* GetMainFrame() const { return mainFrame; }

    // The command line as the process received it, before the toolkit reads
    // it: an argument that is well-formed UTF-8 is decoded as UTF-8 whatever
    // the locale says (the toolkit would decode it by the locale and lose a
    // non-ASCII file name in the C locale). Called by main.
    static void KeepCommandLine(int argc, char** argv);

    // The channel this program serves (none: it runs alone). Called by main.
    static void KeepInstanceChannel(std::unique_ptr<InstanceChannel> channel);

    KelEditApp();
    ~KelEditApp() override;

private:
    // Keeps the modal dialogs open, innermost last, and calls for the waiting
    // documents when the last one closes.
    class ModalWatch : public wxModalDialogHook {
    public:
        explicit ModalWatch(KelEditApp& app) : app(app) {}
        std::vector<wxDialog*> open;

    protected:
        int Enter(wxDialog*) override;
        void Exit(wxDialog*) override;

    private:
        KelEditApp& app;
    };

    static constexpr int kReadWaitMs = 250;

    void ServeInstanceChannel();
    void OnHandover(const std::string& startupId);
    // The requests waiting to be opened; null without a channel.
    HandoverQueue* WaitingHandovers() const;
    // No question, message or read holds the window.
    bool WindowIsFree() const;
    void OpenHandedOverDocuments();
    void BringMainFrameToFront(const std::string& startupId);

    // Not owned: the toolkit destroys the window when it closes.
    MainFrame* mainFrame = nullptr;
    // The wide command line, kept for the run.
    std::vector<std::wstring> arguments;
    std::vector<const wchar_t*> argumentPointers;

    std::unique_ptr<HandoverReceiver> handoverReceiver;
    // Calls again for requests that wait for a read to end.
    wxTimer readWait;
    ModalWatch modalWatch{*this};
    bool openingHandedOver = false;
};
