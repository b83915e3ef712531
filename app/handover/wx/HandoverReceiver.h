#pragma once
// Serves the instance channel on the toolkit's event loop: takes the callers
// of later starts, reads their messages as bytes arrive (never waiting for a
// slow caller) and answers each. A request is accepted only while the owner
// takes requests at all (a program that is closing does not) and the queue
// of waiting requests has room for it (HandoverQueue says why it is bounded),
// and only once the caller got that answer; its documents then wait in
// Pending(), and the handler is called from the event loop, outside the
// reading. A refused caller runs as a program of its own. A caller beyond kMaxCallers is cut off at once; a malformed,
// oversized or late message is dropped.
//
// Destroying the receiver closes every connection and the channel, which
// frees the session for the next start.
#include <wx/event.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/handover/HandoverQueue.h"
#include "app/handover/InstanceChannel.h"
#include "app/handover/handoverMessage.h"

class wxEventLoopSource;

class HandoverReceiver : public wxEvtHandler {
public:
    static constexpr size_t kMaxCallers = 16;

    // Called for every accepted request, with its startup id: its documents,
    // if any, are in Pending() by then.
    using Handler = std::function<void(const std::string& startupId)>;

    // Whether requests are taken now; none given: always.
    using Taking = std::function<bool()>;

    HandoverReceiver(std::unique_ptr<InstanceChannel> channel, Handler handler, Taking taking = Taking());
    ~HandoverReceiver() override;

    // Connections open now (for tests).
    size_t CallerCount() const { return callers.size(); }

    // The accepted requests whose documents wait to be opened.
    HandoverQueue& Pending() { return pending; }

private:
    class ListenWatch;
    class Caller;

    void AcceptCallers();
    void OnCallerReadable(Caller& caller);
    void Finish(Caller& caller);
    void RemoveFinished();
    void OnTimer(wxTimerEvent& event);

    std::unique_ptr<InstanceChannel> channel;
    Handler handler;
    Taking taking;
    HandoverQueue pending;
    std::unique_ptr<ListenWatch> listenWatch;
    std::vector<std::unique_ptr<Caller>> callers;
    wxTimer timer;
};
