#pragma once
// Opens in the main window the documents that later starts hand over to the
// running program (KelEditApp serves the channel through it). A handed-over
// request brings the window to the front at once; its documents open as the
// command line's do (the first that can be read, with the template rule,
// asking first only about unsaved changes), but never while a modal dialog is
// open or a document is being read: they wait, in the receiver's bounded
// queue, for it to end. What the user is typing into a pane is entered
// first, as before every command that replaces the document; a text refused
// there (and told) keeps the documents waiting until the next start hands
// over. What could not be opened is told in one message for
// all the requests opened together.
//
// Once the window closes nothing opens into it: the close's questions may end
// in the window's destruction. From the start of a close later starts are
// told no, so they run as programs of their own; a close the user refuses
// opens what waits, and one that goes through hands what the window took
// earlier and never opened to separate starts (handoverRelaunch), so nothing
// handed over is lost. The window's destruction closes the channel, which
// makes the next start the session's program.
#include <wx/event.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/handover/handoverMessage.h"

class HandoverQueue;
class HandoverReceiver;
class IHandoverWindow;
class InstanceChannel;
class wxDialog;
class wxTopLevelWindow;
class wxWindowDestroyEvent;

class HandoverOpener : public wxEvtHandler {
public:
    // Runs a request that the window took but cannot open any more as a
    // program of its own.
    using SeparateStart = std::function<void(const handoverMessage::SHandover& request)>;

    // Serves channel for frame, which must outlive this or be destroyed first.
    HandoverOpener(IHandoverWindow& frame, std::unique_ptr<InstanceChannel> channel, SeparateStart startSeparately);
    // What still waits goes to separate starts.
    ~HandoverOpener() override;
    HandoverOpener(const HandoverOpener&) = delete;
    HandoverOpener& operator=(const HandoverOpener&) = delete;

    // The requests waiting to be opened; null once the channel is closed.
    const HandoverQueue* Waiting() const;

private:
    // Keeps the modal dialogs open, innermost last, and calls for the waiting
    // documents when the last one closes.
    class ModalWatch : public wxModalDialogHook {
    public:
        explicit ModalWatch(HandoverOpener& opener) : opener(opener) {}
        std::vector<wxDialog*> open;

    protected:
        int Enter(wxDialog*) override;
        void Exit(wxDialog*) override;

    private:
        HandoverOpener& opener;
    };

    static constexpr int kReadWaitMs = 250;

    void OnHandover(const std::string& startupId);
    // The window is there and not closing: it takes requests.
    bool TakesDocuments() const;
    // No question, message or read holds the window either.
    bool WindowIsFree() const;
    void OpenHandedOverDocuments();
    void BringFrameToFront(const std::string& startupId);
    void OnFrameDestroyed(wxWindowDestroyEvent& event);
    // Closes the channel; what waited runs as programs of their own.
    void CloseChannel();

    // Null once the window went. The window is kept apart: its destruction
    // is told from the toolkit's part of it, after the rest is gone.
    IHandoverWindow* frame;
    wxTopLevelWindow* window;
    SeparateStart startSeparately;
    std::unique_ptr<HandoverReceiver> receiver;
    // Calls again for requests that wait for a read to end.
    wxTimer readWait;
    ModalWatch modalWatch{*this};
    bool opening = false;
    // A text typed into a pane was refused before the waiting documents
    // could open: they wait for the next hand-over.
    bool heldByTypedText = false;
};
