#include "app/handover/wx/HandoverOpener.h"

#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <algorithm>
#include <iterator>

#include "app/DocumentSession.h"
#include "app/documentCommandRules.h"
#include "app/handover/HandoverQueue.h"
#include "app/handover/InstanceChannel.h"
#include "app/handover/wx/HandoverReceiver.h"
#include "app/handover/wx/IHandoverWindow.h"
#include "dialogs/HeldPrompts.h"

namespace {

// Hands the desktop's start-up id of a later start to the window, so that the
// window may take the focus the desktop meant for that start and the desktop
// ends that start's busy feedback. The toolkit has no call for it.
void passStartupId(wxWindow* window, const std::string& startupId)
{
    if (window->GetHandle() && !startupId.empty())
        gtk_window_set_startup_id(GTK_WINDOW(window->GetHandle()), startupId.c_str());
}

} // namespace

HandoverOpener::HandoverOpener(IHandoverWindow& frame, std::unique_ptr<InstanceChannel> channel,
                               SeparateStart startSeparately)
    : frame(&frame), window(&frame.GetHandoverWindow()), startSeparately(std::move(startSeparately)), readWait(this)
{
    modalWatch.Register();
    receiver.reset(new HandoverReceiver(
        std::move(channel), [this](const std::string& startupId) { OnHandover(startupId); },
        [this] { return TakesDocuments(); }));
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OpenHandedOverDocuments(); });
    window->Bind(wxEVT_DESTROY, &HandoverOpener::OnFrameDestroyed, this);
    // Whatever came while the close asked opens now; later starts are taken
    // again from here on.
    frame.SetCloseRefusedHandler([this] { CallAfter(&HandoverOpener::OpenHandedOverDocuments); });
}

HandoverOpener::~HandoverOpener()
{
    if (frame) {
        window->Unbind(wxEVT_DESTROY, &HandoverOpener::OnFrameDestroyed, this);
        frame->SetCloseRefusedHandler(nullptr);
    }
    CloseChannel();
}

const HandoverQueue* HandoverOpener::Waiting() const
{
    return receiver ? &receiver->Pending() : nullptr;
}

void HandoverOpener::OnFrameDestroyed(wxWindowDestroyEvent& event)
{
    if (frame && event.GetEventObject() == window) {
        frame = nullptr;
        window = nullptr;
        CloseChannel();
    }
    event.Skip();
}

void HandoverOpener::CloseChannel()
{
    readWait.Stop();
    std::vector<handoverMessage::SHandover> untaken;
    if (receiver) {
        HandoverQueue& waiting = receiver->Pending();
        while (!waiting.empty())
            untaken.push_back(waiting.takeNext());
    }
    // First: the separate starts find the session free, and the first of them
    // becomes its program.
    receiver.reset();
    if (startSeparately) {
        for (const handoverMessage::SHandover& request : untaken)
            startSeparately(request);
    }
}

bool HandoverOpener::TakesDocuments() const
{
    return frame && !window->IsBeingDeleted() && !frame->IsClosing();
}

bool HandoverOpener::WindowIsFree() const
{
    return TakesDocuments() && modalWatch.open.empty() && !frame->GetDocumentSession().IsReading();
}

void HandoverOpener::OnHandover(const std::string& startupId)
{
    if (!TakesDocuments())
        return;
    BringFrameToFront(startupId);
    heldByTypedText = false;
    OpenHandedOverDocuments();
}

void HandoverOpener::OpenHandedOverDocuments()
{
    // A document's question runs a modal loop, in which more requests may
    // come: they join the queue this loop empties.
    if (opening)
        return;
    // Requests come on a timer or a post, which may run inside a wait (a
    // clipboard receive): their questions and messages come after it. The
    // opener may be gone by then, when the program ends meanwhile.
    if (getHeldPrompts().waiting()) {
        wxWeakRef<HandoverOpener> self(this);
        getHeldPrompts().whenFree([self] {
            if (self)
                self->OpenHandedOverDocuments();
        });
        return;
    }
    // What the user is typing into a pane is entered before a document
    // replaces the one it belongs to. A text refused (and told) holds the
    // documents back until the next start hands over: the box that told it
    // closing does not try again, which would tell it again at once.
    if (heldByTypedText)
        return;
    opening = true;
    const HandoverQueue* queued = Waiting();
    if (queued && !queued->empty() && WindowIsFree() && !frame->EnterTypedValues()) {
        heldByTypedText = true;
        opening = false;
        return;
    }
    // Each request opens the first of its documents that can be read, as a
    // start's command line does; whatever could not be opened in this round
    // is told in one message at its end.
    std::vector<SLoadFailure> failed;
    for (HandoverQueue* waiting = receiver ? &receiver->Pending() : nullptr;
         waiting && !waiting->empty() && WindowIsFree(); waiting = receiver ? &receiver->Pending() : nullptr) {
        const handoverMessage::SHandover request = waiting->takeNext();
        frame->GetDocumentSession().OpenFirstReadableNamed(request.paths, true, true, failed);
    }
    if (TakesDocuments())
        frame->GetDocumentSession().TellLoadFailures(failed);
    opening = false;
    // A read shows no modal dialog whose end would call again: requests held
    // back by one are tried again shortly.
    const HandoverQueue* waiting = Waiting();
    if (waiting && !waiting->empty() && TakesDocuments() && frame->GetDocumentSession().IsReading())
        readWait.StartOnce(kReadWaitMs);
}

void HandoverOpener::BringFrameToFront(const std::string& startupId)
{
    if (window->IsIconized())
        window->Iconize(false);
    passStartupId(window, startupId);
    window->Raise();
    // The question the window waits for stays in front of it (a window
    // manager keeps it there anyway; without one nothing else would).
    if (!modalWatch.open.empty())
        modalWatch.open.back()->Raise();
}

int HandoverOpener::ModalWatch::Enter(wxDialog* dialog)
{
    open.push_back(dialog);
    return wxID_NONE;
}

void HandoverOpener::ModalWatch::Exit(wxDialog* dialog)
{
    const auto found = std::find(open.rbegin(), open.rend(), dialog);
    if (found != open.rend())
        open.erase(std::next(found).base());
    const HandoverQueue* waiting = opener.Waiting();
    if (open.empty() && waiting && !waiting->empty())
        opener.CallAfter(&HandoverOpener::OpenHandedOverDocuments);
}
