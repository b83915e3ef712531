#pragma once
// The requests of later starts that wait to be opened: the window opens
// handed-over documents only while no question, message or document read
// holds it, so requests that come meanwhile wait here, in the order they came.
//
// The queue is bounded, because the callers are outside input: at most
// kMaxRequests requests and kMaxPaths documents wait at once. Nobody starts
// the program more than a few times while one question is up, and one start
// names at most handoverMessage::kMaxPaths documents, so the bound holds one
// such start whole (and then nothing besides). A request past it is refused
// before it is answered: its start is told no and runs as a program of its
// own, so no document is lost, and the window's work stays bounded however
// many callers come. A request that names no document only brings the window
// to the front; it never waits and always has room.
//
// Window-free: the receiver admits and adds, the application takes.
#include <cstddef>
#include <deque>

#include "app/handover/handoverMessage.h"

class HandoverQueue {
public:
    static constexpr std::size_t kMaxRequests = 8;
    static constexpr std::size_t kMaxPaths = handoverMessage::kMaxPaths;

    // Whether add would keep request now.
    bool hasRoomFor(const handoverMessage::SHandover& request) const;
    // Keeps a request that names documents, when there is room; false when it
    // was refused. A request without documents is not kept (true).
    bool add(const handoverMessage::SHandover& request);

    bool empty() const { return waiting.empty(); }
    std::size_t requestCount() const { return waiting.size(); }
    std::size_t pathCount() const { return paths; }

    // The oldest waiting request; call only when not empty.
    handoverMessage::SHandover takeNext();
    void clear();

private:
    std::deque<handoverMessage::SHandover> waiting;
    std::size_t paths = 0;
};
