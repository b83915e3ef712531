/*
 * Gathers one caller's message from a non-blocking socket and answers it with a single byte. The
 * state leaves READING once and never returns: readWaiting ends it on end of stream, an oversized
 * message or a socket error, checkTime on too long a wait. answer goes ahead only on COMPLETE and
 * closes the socket, so it can succeed only once.
 */
#include "app/HandoverConnection.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

HandoverConnection::HandoverConnection(int descriptor) : socket(descriptor), started(std::chrono::steady_clock::now())
{
}

HandoverConnection::~HandoverConnection()
{
    if (socket >= 0)
        close(socket);
}

HandoverConnection::State HandoverConnection::readWaiting()
{
    if (current != State::READING)
        return current;
    char chunk[16384];
    for (;;) {
        const ssize_t got = recv(socket, chunk, sizeof(chunk), 0);
        if (got > 0) {
            // Tested before the append, so received never passes kMaxMessageBytes; a message of
            // exactly that size still fits.
            if (received.size() + static_cast<std::size_t>(got) > handoverMessage::kMaxMessageBytes) {
                received.clear();
                return current = State::FAILED;
            }
            received.append(chunk, static_cast<std::size_t>(got));
        } else if (got == 0) {
            return current = State::COMPLETE;
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return current;
        } else {
            return current = State::FAILED;
        }
    }
}

HandoverConnection::State HandoverConnection::checkTime(std::chrono::steady_clock::time_point now)
{
    if (current == State::READING && now - started >= std::chrono::milliseconds(kMaxReadMs))
        current = State::FAILED;
    return current;
}

bool HandoverConnection::answer(handoverMessage::SHandover& request)
{
    request = handoverMessage::SHandover();
    if (current != State::COMPLETE || socket < 0)
        return false;
    const bool accepted = handoverMessage::decode(received, request);
    const char reply = accepted ? handoverMessage::kAccepted : handoverMessage::kRefused;
    // The caller waits for one byte; a caller that left already does not
    // matter (and must not raise SIGPIPE here).
    (void)send(socket, &reply, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    close(socket);
    // Marks the descriptor as gone: the destructor would otherwise close a number the system may
    // have given out again.
    socket = -1;
    received.clear();
    return accepted;
}
