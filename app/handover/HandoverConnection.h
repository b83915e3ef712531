#pragma once
// The running program's side of one caller on the instance channel: reads
// the caller's message without ever blocking (the caller ends it by shutting
// its side), then answers it. A caller that sends more than a message may
// hold, or takes longer than kMaxReadMs, is cut off unanswered, and nothing
// of what it sent is used.
//
// A request counts as taken only when its answer reached the caller: a
// caller that gave up waiting runs on its own and opens its documents itself,
// so serving it too would put one file in two windows.
#include <chrono>
#include <functional>
#include <string>

#include "app/handover/handoverMessage.h"

class HandoverConnection {
public:
    static constexpr int kMaxReadMs = 5000;

    enum class State {
        READING,  // more may come
        COMPLETE, // the caller ended its message: answer it
        FAILED    // too much, too late, or the connection broke: drop it
    };

    // Takes over descriptor (a connected, non-blocking socket) and closes it.
    explicit HandoverConnection(int descriptor);
    ~HandoverConnection();
    HandoverConnection(const HandoverConnection&) = delete;
    HandoverConnection& operator=(const HandoverConnection&) = delete;

    int descriptor() const { return socket; }
    State state() const { return current; }

    // Reads what is waiting now.
    State readWaiting();

    // FAILED once kMaxReadMs have passed since the connection came without
    // the message being complete.
    State checkTime(std::chrono::steady_clock::time_point now);

    // Whether the receiver has room for a valid request now.
    using Admission = std::function<bool(const handoverMessage::SHandover&)>;

    // For a COMPLETE message: decodes it, tells the caller whether it was
    // accepted (valid, and admitted when admits is given) and closes the
    // connection. True, with request set, only when accepted and the caller
    // got that answer; false, with request empty, otherwise.
    bool answer(handoverMessage::SHandover& request, const Admission& admits = Admission());

private:
    bool sendAnswer(char reply);

    int socket;
    State current = State::READING;
    std::string received;
    std::chrono::steady_clock::time_point started;
};
