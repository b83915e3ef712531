#pragma once
// One program per user session: the channel through which a second start
// hands its documents to the program already running, and the lock that
// decides which program that is.
//
// Both live in the session's runtime folder, $XDG_RUNTIME_DIR/skemio/, which
// must be a real folder of this user that nobody else may enter (as the
// runtime folder itself must be): "instance-<display>.lock" and
// "instance-<display>.socket", one pair per display, so a start on another
// display is a program of its own. The program holding the lock (flock: the
// system releases it however the holder ends) listens on the socket; a socket
// left behind by a holder that crashed is replaced by the next holder. Only
// this user can reach the folder, and the listener checks every caller's user
// id besides.
//
// Without a runtime folder fit for this (none set, someone else's, open to
// others, too long a path for a socket) every start runs alone, as it would
// without this channel.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/handover/handoverMessage.h"

struct SInstancePlace {
    std::string lockPath;
    std::string socketPath;

    bool empty() const { return socketPath.empty(); }
};

// How long a start waits: for the lock's holder to listen (it takes the lock
// first), and for its answer once the message is sent (it answers from its
// event loop, which runs only after its own start-up).
struct SInstanceTimes {
    int claimMs = 5000;
    int answerMs = 10000;
    // Runs once the wait for the answer has ended without one, before the
    // start's last look for it: a test answers here, in the moment an
    // answer can still cross the start's giving up.
    std::function<void()> givingUp;
};

enum class InstanceStart {
    SERVING,     // this program holds the lock and listens
    HANDED_OVER, // the running program took the request: this start ends
    ALONE        // neither: this start runs as a program of its own
};

class InstanceChannel {
public:
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    // The place for the session the environment names (XDG_RUNTIME_DIR,
    // DISPLAY or else WAYLAND_DISPLAY; display, when given, in place of both:
    // the one the toolkit is told to use); creates the "skemio" folder when
    // missing. Empty when there is no fit place.
    static SInstancePlace placeFromEnvironment(const std::string& display = std::string());

    // The display's part of the names: "[host]:number" without the screen,
    // reduced to letters, digits, '.', '_' and '-'.
    static std::string displayKey(const std::string& display);

    // Becomes the session's program (SERVING, channel set) or hands request
    // to it (HANDED_OVER). ALONE says why in reason: no place, no answer in
    // time, a refusal or a failure of the system. A start with no request
    // (or one that cannot be sent) has nothing a running program could take:
    // it still becomes the session's program when none runs, and runs alone
    // when one does, which it does not ask.
    static InstanceStart claimOrHandOver(const SInstancePlace& place,
                                         const std::optional<handoverMessage::SHandover>& request,
                                         std::unique_ptr<InstanceChannel>& channel, std::string& reason,
                                         const SInstanceTimes& times = SInstanceTimes());

    // The listening socket, to watch for callers; never blocks.
    int listeningDescriptor() const { return listening; }

    // The next waiting caller's connection (non-blocking, this process's to
    // close), or -1 when none waits. A caller of another user is turned away
    // here, and the next one is taken.
    int acceptCaller();

private:
    InstanceChannel(const SInstancePlace& place, int lock, int listening);

    SInstancePlace place;
    int lock = -1;
    int listening = -1;
};
