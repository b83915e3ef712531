#include "app/handover/InstanceChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxDisplayKeyBytes = 64;

// Ours alone: a real folder (no link) of this user with no access for others.
bool isPrivateFolder(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 077) == 0;
}

bool fillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool peerIsThisUser(int descriptor)
{
    ucred peer;
    socklen_t size = sizeof(peer);
    return getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof(peer) &&
           peer.uid == geteuid();
}

// Milliseconds left until deadline, 0 once it passed.
int msLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool waitFor(int descriptor, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd watched = {descriptor, events, 0};
        const int ready = poll(&watched, 1, msLeft(deadline));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

bool sendAll(int descriptor, const std::string& bytes, Clock::time_point deadline)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t written = send(descriptor, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written > 0) {
            sent += static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(descriptor, POLLOUT, deadline))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

// The receiver's one-byte answer; 0 when none came in time.
char receiveAnswer(int descriptor, Clock::time_point deadline, const std::function<void()>& givingUp)
{
    for (;;) {
        char answer = 0;
        const ssize_t got = recv(descriptor, &answer, 1, 0);
        if (got == 1)
            return answer;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(descriptor, POLLIN, deadline))
            continue;
        break;
    }
    if (givingUp)
        givingUp();
    // Giving up: the reading side is shut first, so the receiver's answer
    // either arrived before (and is read now) or fails to send, which tells
    // it that this start opens its documents itself. Without this an answer
    // sent in the moment between the last wait and the close would have both
    // programs open them.
    shutdown(descriptor, SHUT_RD);
    char answer = 0;
    return recv(descriptor, &answer, 1, MSG_DONTWAIT) == 1 ? answer : 0;
}

// The lock, or -1 when another program holds it (busy) or it cannot be had.
int takeLock(const std::string& path, bool& busy)
{
    busy = false;
    const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
        return -1;
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0)
        return descriptor;
    busy = errno == EWOULDBLOCK;
    close(descriptor);
    return -1;
}

// Listens on path, replacing whatever a former holder of the lock left there.
int listenAt(const std::string& path)
{
    sockaddr_un address;
    if (!fillAddress(path, address))
        return -1;
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor < 0)
        return -1;
    unlink(path.c_str());
    if (bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        chmod(path.c_str(), 0600) != 0 || listen(descriptor, 16) != 0) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

enum class Delivery { TAKEN, REFUSED, NO_LISTENER, NO_ANSWER };

Delivery deliver(const std::string& path, const std::string& message, const SInstanceTimes& times)
{
    sockaddr_un address;
    if (!fillAddress(path, address))
        return Delivery::NO_LISTENER;
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor < 0)
        return Delivery::NO_LISTENER;
    // A full backlog or a missing listener fails at once on a local socket;
    // the caller tries again while the claim lasts.
    if (connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        !peerIsThisUser(descriptor)) {
        close(descriptor);
        return Delivery::NO_LISTENER;
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(times.answerMs);
    // The answer is read whatever became of the send: a receiver may refuse
    // before it has read the whole message and close, which fails the rest
    // of the send while its answer waits to be read.
    if (sendAll(descriptor, message, deadline))
        shutdown(descriptor, SHUT_WR);
    const char answer = receiveAnswer(descriptor, deadline, times.givingUp);
    close(descriptor);
    if (answer == handoverMessage::kAccepted)
        return Delivery::TAKEN;
    return answer == handoverMessage::kRefused ? Delivery::REFUSED : Delivery::NO_ANSWER;
}

} // namespace

InstanceChannel::InstanceChannel(const SInstancePlace& place, int lock, int listening)
    : place(place), lock(lock), listening(listening)
{
}

InstanceChannel::~InstanceChannel()
{
    close(listening);
    // Still holding the lock, so the socket is ours to remove.
    unlink(place.socketPath.c_str());
    close(lock);
}

std::string InstanceChannel::displayKey(const std::string& display)
{
    std::string name = display;
    const std::size_t colon = name.rfind(':');
    if (colon != std::string::npos) {
        const std::size_t dot = name.find('.', colon);
        if (dot != std::string::npos)
            name.erase(dot);
        // "unix:0" is ":0".
        if (name.compare(0, colon, "unix") == 0)
            name.erase(0, colon);
    }
    std::string key;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        key += plain ? c : '_';
    }
    if (key.size() > kMaxDisplayKeyBytes)
        key.resize(kMaxDisplayKeyBytes);
    return key.empty() ? std::string("none") : key;
}

SInstancePlace InstanceChannel::placeFromEnvironment(const std::string& displayGiven)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/' || !isPrivateFolder(runtime))
        return SInstancePlace();
    std::string folder(runtime);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    folder += "/skemio";
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return SInstancePlace();
    if (!isPrivateFolder(folder))
        return SInstancePlace();

    const char* display = displayGiven.empty() ? std::getenv("DISPLAY") : displayGiven.c_str();
    if (!display || !*display)
        display = std::getenv("WAYLAND_DISPLAY");
    const std::string stem = folder + "/instance-" + displayKey(display ? display : "");
    SInstancePlace place;
    place.lockPath = stem + ".lock";
    place.socketPath = stem + ".socket";
    sockaddr_un address;
    return fillAddress(place.socketPath, address) ? place : SInstancePlace();
}

InstanceStart InstanceChannel::claimOrHandOver(const SInstancePlace& place,
                                               const std::optional<handoverMessage::SHandover>& request,
                                               std::unique_ptr<InstanceChannel>& channel, std::string& reason,
                                               const SInstanceTimes& times)
{
    channel.reset();
    reason.clear();
    if (place.empty()) {
        reason = "no private runtime folder (XDG_RUNTIME_DIR) for one program per session";
        return InstanceStart::ALONE;
    }
    std::string message;
    const bool sendable = request && handoverMessage::encode(*request, message);
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(times.claimMs);
    for (;;) {
        bool busy = false;
        const int lock = takeLock(place.lockPath, busy);
        if (lock >= 0) {
            const int listening = listenAt(place.socketPath);
            if (listening < 0) {
                close(lock);
                reason = std::string("cannot listen at ") + place.socketPath + ": " + std::strerror(errno);
                return InstanceStart::ALONE;
            }
            channel.reset(new InstanceChannel(place, lock, listening));
            return InstanceStart::SERVING;
        }
        if (!busy) {
            reason = std::string("cannot lock ") + place.lockPath + ": " + std::strerror(errno);
            return InstanceStart::ALONE;
        }
        if (!sendable) {
            reason = "the documents cannot be handed to the running program";
            return InstanceStart::ALONE;
        }
        switch (deliver(place.socketPath, message, times)) {
        case Delivery::TAKEN:
            return InstanceStart::HANDED_OVER;
        case Delivery::REFUSED:
            reason = "the running program refused the documents";
            return InstanceStart::ALONE;
        case Delivery::NO_ANSWER:
            reason = "the running program did not answer";
            return InstanceStart::ALONE;
        case Delivery::NO_LISTENER:
            break;
        }
        // The holder takes the lock before it listens, and a holder that just
        // ended has released it: both settle within moments.
        if (Clock::now() >= end) {
            reason = "the running program does not listen";
            return InstanceStart::ALONE;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

int InstanceChannel::acceptCaller()
{
    for (;;) {
        const int caller = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (caller < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return -1;
        }
        if (peerIsThisUser(caller))
            return caller;
        close(caller);
    }
}
