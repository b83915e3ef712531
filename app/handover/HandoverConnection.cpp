#include "app/handover/HandoverConnection.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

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

bool HandoverConnection::answer(handoverMessage::SHandover& request, const Admission& admits)
{
    request = handoverMessage::SHandover();
    if (current != State::COMPLETE || socket < 0)
        return false;
    handoverMessage::SHandover decoded;
    const bool accepted = handoverMessage::decode(received, decoded) && (!admits || admits(decoded));
    const bool delivered = sendAnswer(accepted ? handoverMessage::kAccepted : handoverMessage::kRefused);
    close(socket);
    socket = -1;
    received.clear();
    // A caller that gave up waiting opens its documents itself: the request is
    // ours only when the answer reached it.
    if (!accepted || !delivered)
        return false;
    request = std::move(decoded);
    return true;
}

bool HandoverConnection::sendAnswer(char reply)
{
    // A caller that gave up has closed its end, or shut its reading side
    // before its last look for the answer: the send fails then, with no
    // SIGPIPE. The socket serialises that shutdown with the send, so a byte
    // sent before it is still read by that last look.
    for (;;) {
        const ssize_t sent = send(socket, &reply, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent == 1)
            return true;
        if (sent < 0 && errno == EINTR)
            continue;
        return false;
    }
}
