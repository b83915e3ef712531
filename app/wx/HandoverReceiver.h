#pragma once
// Serves the instance channel on the toolkit's event loop: takes the callers
// of later starts, reads their messages as bytes arrive (never waiting for a
// slow caller), answers each, and hands every accepted request to the handler
// from the event loop, outside the reading. A caller beyond kMaxCallers is cut
// off at once; a malformed, oversized or late message is dropped.
//
// Destroying the receiver closes every connection and the channel, which
// frees the session for the next start.
#include <wx/event.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/InstanceChannel.h"
#include "app/handoverMessage.h"

class wxEventLoopSource;

class HandoverReceiver : public wxEvtHandler {
public:
    static constexpr size_t kMaxCallers = 16;

    using Handler = std::function<void(const handoverMessage::SHandover&)>;

    HandoverReceiver(std::unique_ptr<InstanceChannel> channel, Handler handler);
    ~HandoverReceiver() override;

    // Connections open now (for tests).
    size_t CallerCount() const { return callers.size(); }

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
    std::unique_ptr<ListenWatch> listenWatch;
    std::vector<std::unique_ptr<Caller>> callers;
    wxTimer timer;
};
