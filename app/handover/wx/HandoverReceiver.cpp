#include "app/handover/wx/HandoverReceiver.h"

#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "app/handover/HandoverConnection.h"

namespace {
constexpr int kTimerMs = 500;
} // namespace

// The listening socket's watch: every wake-up takes the callers waiting.
class HandoverReceiver::ListenWatch : public wxEventLoopSourceHandler {
public:
    ListenWatch(HandoverReceiver& owner, int descriptor)
        : owner(owner), source(wxEventLoopBase::AddSourceForFD(descriptor, this, wxEVENT_SOURCE_INPUT))
    {
    }
    void OnReadWaiting() override { owner.AcceptCallers(); }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

private:
    HandoverReceiver& owner;
    std::unique_ptr<wxEventLoopSource> source;
};

// One caller: its connection and the watch on it. The watch goes as soon as
// the caller is done (even from inside its own wake-up, which the toolkit
// allows); the object itself only later, outside any wake-up.
class HandoverReceiver::Caller : public wxEventLoopSourceHandler {
public:
    Caller(HandoverReceiver& owner, int descriptor)
        : connection(descriptor),
          owner(owner),
          source(wxEventLoopBase::AddSourceForFD(descriptor, this, wxEVENT_SOURCE_INPUT))
    {
    }

    bool IsDone() const { return done; }
    void StopWatching() { source.reset(); }
    void MarkDone()
    {
        StopWatching();
        done = true;
    }

    void OnReadWaiting() override
    {
        if (!done)
            owner.OnCallerReadable(*this);
    }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override
    {
        if (!done)
            owner.OnCallerReadable(*this);
    }

    HandoverConnection connection;

private:
    HandoverReceiver& owner;
    std::unique_ptr<wxEventLoopSource> source;
    bool done = false;
};

HandoverReceiver::HandoverReceiver(std::unique_ptr<InstanceChannel> channel, Handler handler, Taking taking)
    : channel(std::move(channel)), handler(std::move(handler)), taking(std::move(taking)), timer(this)
{
    if (this->channel)
        listenWatch.reset(new ListenWatch(*this, this->channel->listeningDescriptor()));
    Bind(wxEVT_TIMER, &HandoverReceiver::OnTimer, this);
    // Callers that came before the event loop ran wait in the socket's queue.
    CallAfter(&HandoverReceiver::AcceptCallers);
}

HandoverReceiver::~HandoverReceiver()
{
    timer.Stop();
    // Watches first: none may wake up on a closed descriptor.
    for (const std::unique_ptr<Caller>& caller : callers)
        caller->StopWatching();
    callers.clear();
    listenWatch.reset();
    channel.reset();
}

void HandoverReceiver::AcceptCallers()
{
    if (!channel)
        return;
    for (int descriptor = channel->acceptCaller(); descriptor >= 0; descriptor = channel->acceptCaller()) {
        if (callers.size() >= kMaxCallers) {
            close(descriptor);
            continue;
        }
        callers.emplace_back(new Caller(*this, descriptor));
        // Whatever the caller sent before it was taken is read at once.
        OnCallerReadable(*callers.back());
    }
    if (!callers.empty() && !timer.IsRunning())
        timer.Start(kTimerMs);
}

void HandoverReceiver::OnCallerReadable(Caller& caller)
{
    const HandoverConnection::State state = caller.connection.readWaiting();
    if (state != HandoverConnection::State::READING)
        Finish(caller);
}

void HandoverReceiver::Finish(Caller& caller)
{
    if (caller.IsDone())
        return;
    caller.MarkDone();
    handoverMessage::SHandover request;
    // Room is judged and taken in one go: nothing else runs in between.
    const auto admits = [this](const handoverMessage::SHandover& asking) {
        return (!taking || taking()) && pending.hasRoomFor(asking);
    };
    if (caller.connection.answer(request, admits) && pending.add(request))
        CallAfter([this, id = request.startupId] { handler(id); });
    CallAfter(&HandoverReceiver::RemoveFinished);
}

void HandoverReceiver::RemoveFinished()
{
    callers.erase(std::remove_if(callers.begin(), callers.end(),
                                 [](const std::unique_ptr<Caller>& caller) { return caller->IsDone(); }),
                  callers.end());
    if (callers.empty())
        timer.Stop();
}

void HandoverReceiver::OnTimer(wxTimerEvent&)
{
    const auto now = std::chrono::steady_clock::now();
    for (const std::unique_ptr<Caller>& caller : callers) {
        if (!caller->IsDone() && caller->connection.checkTime(now) == HandoverConnection::State::FAILED)
            Finish(*caller);
    }
    RemoveFinished();
}
