#pragma once
// The running program's side of one caller on the instance channel: reads
// the caller's message without ever blocking (the caller ends it by shutting
// its side), then answers it. A caller that sends more than a message may
// hold, or takes longer than kMaxReadMs, is cut off unanswered, and nothing
// of what it sent is used.
#include <chrono>
#include <string>

#include "app/handoverMessage.h"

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

    // For a COMPLETE message: decodes it into request, tells the caller
    // whether it was accepted and closes the connection. False for anything
    // but a valid message.
    bool answer(handoverMessage::SHandover& request);

private:
    int socket;
    State current = State::READING;
    std::string received;
    std::chrono::steady_clock::time_point started;
};
