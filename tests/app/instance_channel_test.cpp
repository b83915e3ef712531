// One program per session: where the channel lives, who becomes the
// session's program, how a later start hands its request over, and that a
// crashed program, a silent one or another user's caller blocks nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/handover/HandoverConnection.h"
#include "app/handover/InstanceChannel.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UnprivilegedChild.h"

using handoverMessage::SHandover;

namespace {

// A private runtime folder (mkdtemp makes it 0700) on display ":7".
class InstanceChannelTest : public ::testing::Test {
protected:
    InstanceChannelTest() : runtimeEnv("XDG_RUNTIME_DIR", runtime.path().c_str()), displayEnv("DISPLAY", ":7.0") {}

    std::string folder() const { return runtime.file("skemio"); }

    TempFolder runtime;
    ScopedEnv runtimeEnv;
    ScopedEnv displayEnv;
};

// How long a test waits for something it expects to happen: far beyond any
// delay of a busy machine, reached only when the test fails.
constexpr int kEventMs = 60000;

bool readable(int descriptor, int timeoutMs)
{
    pollfd watched = {descriptor, POLLIN, 0};
    return poll(&watched, 1, timeoutMs) == 1;
}

// What the running program does for one caller, without the event loop:
// takes it, reads its message to the end and answers.
bool serveOneCaller(InstanceChannel& channel, SHandover& request)
{
    if (!readable(channel.listeningDescriptor(), kEventMs))
        return false;
    const int caller = channel.acceptCaller();
    if (caller < 0)
        return false;
    HandoverConnection connection(caller);
    while (connection.readWaiting() == HandoverConnection::State::READING) {
        if (!readable(caller, kEventMs))
            return false;
    }
    return connection.answer(request);
}

// For the cases about a wait running out: the program waited for is silent.
const SInstanceTimes kShortTimes{300, 300, {}};
// For every other case: the start waits as long as a test waits for an event.
const SInstanceTimes kPatientTimes{kEventMs, kEventMs, {}};

} // namespace

TEST_F(InstanceChannelTest, LivesInAPrivateFolderOfTheRuntimeFolderOnePerDisplay)
{
    const SInstancePlace place = InstanceChannel::placeFromEnvironment();
    EXPECT_EQ(place.lockPath, folder() + "/instance-_7.lock");
    EXPECT_EQ(place.socketPath, folder() + "/instance-_7.socket");
    // A start told its display on the command line (--display) is of that display.
    EXPECT_EQ(InstanceChannel::placeFromEnvironment(":3.0").socketPath, folder() + "/instance-_3.socket");
    struct stat info;
    ASSERT_EQ(stat(folder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    struct Key {
        const char* display;
        const char* key;
    };
    const Key keys[] = {{":0", "_0"},
                        {":0.1", "_0"},
                        {"unix:0", "_0"},
                        {"localhost:10.0", "localhost_10"},
                        {"wayland-0", "wayland-0"},
                        {"", "none"},
                        {"../x/y", ".._x_y"}};
    for (const Key& k : keys)
        EXPECT_EQ(InstanceChannel::displayKey(k.display), k.key) << k.display;
    EXPECT_EQ(InstanceChannel::displayKey(std::string(300, 'd')).size(), 64u);
}

TEST_F(InstanceChannelTest, NoPlaceWithoutAPrivateRuntimeFolderAndTheStartRunsAlone)
{
    {
        ScopedEnv unset("XDG_RUNTIME_DIR", nullptr);
        EXPECT_TRUE(InstanceChannel::placeFromEnvironment().empty()) << "unset";
    }
    {
        ScopedEnv relative("XDG_RUNTIME_DIR", "run");
        EXPECT_TRUE(InstanceChannel::placeFromEnvironment().empty()) << "relative";
    }
    {
        TempFolder open;
        chmod(open.path().c_str(), 0755);
        ScopedEnv env("XDG_RUNTIME_DIR", open.path().c_str());
        EXPECT_TRUE(InstanceChannel::placeFromEnvironment().empty()) << "others may enter the runtime folder";
    }
    {
        TempFolder elsewhere;
        ASSERT_EQ(symlink(elsewhere.path().c_str(), folder().c_str()), 0);
        EXPECT_TRUE(InstanceChannel::placeFromEnvironment().empty()) << "our folder is a link";
        std::filesystem::remove(folder());
    }
    if (geteuid() == 0) {
        ASSERT_EQ(mkdir(folder().c_str(), 0700), 0);
        ASSERT_EQ(chown(folder().c_str(), kUnprivilegedUser, kUnprivilegedUser), 0);
        EXPECT_TRUE(InstanceChannel::placeFromEnvironment().empty()) << "our folder belongs to another user";
        std::filesystem::remove(folder());
    }
    {
        // A socket's name holds at most 107 bytes.
        const std::string deep = runtime.file(std::string(90, 'r'));
        ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
        ScopedEnv env("XDG_RUNTIME_DIR", deep.c_str());
        EXPECT_TRUE(InstanceChannel::placeFromEnvironment().empty()) << "too long for a socket";
    }

    std::unique_ptr<InstanceChannel> channel;
    std::string reason;
    EXPECT_EQ(InstanceChannel::claimOrHandOver(SInstancePlace(), SHandover(), channel, reason), InstanceStart::ALONE);
    EXPECT_FALSE(channel);
    EXPECT_FALSE(reason.empty());
}

TEST_F(InstanceChannelTest, ASecondStartHandsItsRequestToTheFirstAndEnds)
{
    const SInstancePlace place = InstanceChannel::placeFromEnvironment();
    std::unique_ptr<InstanceChannel> first;
    std::string reason;
    ASSERT_EQ(InstanceChannel::claimOrHandOver(place, SHandover(), first, reason), InstanceStart::SERVING) << reason;
    ASSERT_TRUE(first);
    struct stat info;
    ASSERT_EQ(stat(place.socketPath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    SHandover received;
    bool served = false;
    std::thread running([&] { served = serveOneCaller(*first, received); });
    const SHandover request{"id_TIME1", {"/docs/b.skmd", "/docs/c.skmt"}};
    std::unique_ptr<InstanceChannel> second;
    EXPECT_EQ(InstanceChannel::claimOrHandOver(place, request, second, reason), InstanceStart::HANDED_OVER) << reason;
    running.join();
    EXPECT_FALSE(second);
    EXPECT_TRUE(served);
    EXPECT_TRUE(received == request);

    // The first program ends: its socket goes, and the next start is the
    // session's program.
    first.reset();
    EXPECT_NE(stat(place.socketPath.c_str(), &info), 0);
    std::unique_ptr<InstanceChannel> third;
    EXPECT_EQ(InstanceChannel::claimOrHandOver(place, request, third, reason), InstanceStart::SERVING) << reason;
}

// A start with nothing a running program could take (a name that is not
// UTF-8 makes no request, or one that cannot be sent) is still the session's
// program when it is the first; when one runs, it runs alone without asking
// it, and says why.
TEST_F(InstanceChannelTest, AStartWithNothingToHandOverServesWhenFirstAndAsksNoRunningProgram)
{
    const SInstancePlace place = InstanceChannel::placeFromEnvironment();
    const struct {
        const char* what;
        std::optional<SHandover> request;
    } starts[] = {
        {"no request", std::nullopt},
        {"a request that cannot be sent", SHandover{"", {"/docs/caf\xE9.skmd"}}},
    };
    for (const auto& start : starts) {
        std::unique_ptr<InstanceChannel> first;
        std::string reason;
        ASSERT_EQ(InstanceChannel::claimOrHandOver(place, start.request, first, reason, kPatientTimes),
                  InstanceStart::SERVING)
            << start.what << ": " << reason;
        ASSERT_TRUE(first);

        std::unique_ptr<InstanceChannel> second;
        EXPECT_EQ(InstanceChannel::claimOrHandOver(place, start.request, second, reason, kPatientTimes),
                  InstanceStart::ALONE)
            << start.what;
        EXPECT_FALSE(second);
        EXPECT_NE(reason.find("cannot be handed to the running program"), std::string::npos)
            << start.what << ": " << reason;
        // The start is over: a call it made would wait at the socket now.
        EXPECT_FALSE(readable(first->listeningDescriptor(), 0)) << start.what << ": the running program was called";
    }
}

TEST_F(InstanceChannelTest, TheChannelOfACrashedProgramDoesNotBlockTheNextStart)
{
    const SInstancePlace place = InstanceChannel::placeFromEnvironment();
    const pid_t crashed = fork();
    ASSERT_GE(crashed, 0);
    if (crashed == 0) {
        std::unique_ptr<InstanceChannel> channel;
        std::string reason;
        const bool serving =
            InstanceChannel::claimOrHandOver(place, SHandover(), channel, reason) == InstanceStart::SERVING;
        _exit(serving ? 0 : 1); // no destructor: the socket stays, as after a crash
    }
    int status = 0;
    ASSERT_EQ(waitpid(crashed, &status, 0), crashed);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    struct stat info;
    ASSERT_EQ(stat(place.socketPath.c_str(), &info), 0) << "the crashed program's socket is left behind";

    // A start that waited for the dead program would wait out the claim.
    const auto started = std::chrono::steady_clock::now();
    std::unique_ptr<InstanceChannel> next;
    std::string reason;
    EXPECT_EQ(InstanceChannel::claimOrHandOver(place, SHandover{"", {"/a.skmd"}}, next, reason, kPatientTimes),
              InstanceStart::SERVING)
        << reason;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(kPatientTimes.claimMs / 2))
        << "waited for a dead program";

    // And it serves: a later start reaches it.
    SHandover received;
    std::thread running([&] { serveOneCaller(*next, received); });
    std::unique_ptr<InstanceChannel> later;
    EXPECT_EQ(InstanceChannel::claimOrHandOver(place, SHandover{"", {"/b.skmd"}}, later, reason),
              InstanceStart::HANDED_OVER)
        << reason;
    running.join();
    EXPECT_EQ(received.paths, std::vector<std::string>{"/b.skmd"});
}

TEST_F(InstanceChannelTest, ASilentRefusingOrUnlistenedProgramLetsTheStartRunAlone)
{
    const SInstancePlace place = InstanceChannel::placeFromEnvironment();
    std::string reason;
    {
        // Holds the channel but never answers.
        std::unique_ptr<InstanceChannel> silent;
        ASSERT_EQ(InstanceChannel::claimOrHandOver(place, SHandover(), silent, reason), InstanceStart::SERVING);
        std::unique_ptr<InstanceChannel> start;
        EXPECT_EQ(InstanceChannel::claimOrHandOver(place, SHandover(), start, reason, kShortTimes),
                  InstanceStart::ALONE);
        EXPECT_NE(reason.find("did not answer"), std::string::npos) << reason;
        EXPECT_FALSE(start);
    }
    {
        // Answers only after the start gave up and went its own way: the
        // request is not taken, so the document is not opened twice.
        std::unique_ptr<InstanceChannel> late;
        ASSERT_EQ(InstanceChannel::claimOrHandOver(place, SHandover(), late, reason), InstanceStart::SERVING);
        std::atomic<bool> gaveUp{false};
        bool taken = true;
        std::thread running([&] {
            if (!readable(late->listeningDescriptor(), kEventMs))
                return;
            HandoverConnection connection(late->acceptCaller());
            while (connection.readWaiting() == HandoverConnection::State::READING &&
                   readable(connection.descriptor(), kEventMs))
                ;
            while (!gaveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            SHandover request;
            taken = connection.answer(request);
            EXPECT_TRUE(request.paths.empty());
        });
        std::unique_ptr<InstanceChannel> start;
        EXPECT_EQ(InstanceChannel::claimOrHandOver(place, SHandover{"", {"/docs/a.skmd"}}, start, reason, kShortTimes),
                  InstanceStart::ALONE);
        gaveUp = true;
        running.join();
        EXPECT_NE(reason.find("did not answer"), std::string::npos) << reason;
        EXPECT_FALSE(taken) << "served a start that opens its document itself";
    }
    // Answers no, however long it takes to; also before it has read a message
    // longer than the socket holds, closing at once: the rest of the send
    // fails, and the answer stands.
    SHandover many{"", {}};
    for (int i = 0; i < 200; ++i)
        many.paths.push_back("/docs/" + std::string(3000, static_cast<char>('a' + i % 26)) + ".skmd");
    for (const SHandover& sent : {SHandover(), many}) {
        SCOPED_TRACE(sent.paths.size());
        std::unique_ptr<InstanceChannel> refusing;
        ASSERT_EQ(InstanceChannel::claimOrHandOver(place, SHandover(), refusing, reason), InstanceStart::SERVING);
        std::thread running([&] {
            if (!readable(refusing->listeningDescriptor(), kEventMs))
                return;
            const int caller = refusing->acceptCaller();
            const char no = handoverMessage::kRefused;
            EXPECT_EQ(send(caller, &no, 1, MSG_NOSIGNAL), 1);
            close(caller);
        });
        std::unique_ptr<InstanceChannel> start;
        EXPECT_EQ(InstanceChannel::claimOrHandOver(place, sent, start, reason, kPatientTimes), InstanceStart::ALONE);
        running.join();
        EXPECT_NE(reason.find("refused"), std::string::npos) << reason;
    }

    // The lock is held by a program that does not listen (yet): the start
    // tries for the claim's time, then runs alone...
    const int holder = open(place.lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    std::unique_ptr<InstanceChannel> start;
    EXPECT_EQ(InstanceChannel::claimOrHandOver(place, SHandover(), start, reason, kShortTimes), InstanceStart::ALONE);
    EXPECT_NE(reason.find("does not listen"), std::string::npos) << reason;
    // ...unless the holder ends meanwhile: then it is the session's program.
    // (The pause only makes it likely that the start tries before the end.)
    std::thread ending([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        close(holder);
    });
    EXPECT_EQ(InstanceChannel::claimOrHandOver(place, SHandover(), start, reason, kPatientTimes),
              InstanceStart::SERVING)
        << reason;
    ending.join();
}

// An answer sent in the moment the start gives up waiting is read by it: the
// running program counts the request as taken, so the start must not open
// the documents as well.
TEST_F(InstanceChannelTest, AnAnswerCrossingTheStartsGivingUpIsStillHeard)
{
    const SInstancePlace place = InstanceChannel::placeFromEnvironment();
    std::string reason;
    std::unique_ptr<InstanceChannel> running;
    ASSERT_EQ(InstanceChannel::claimOrHandOver(place, SHandover(), running, reason), InstanceStart::SERVING);
    std::unique_ptr<HandoverConnection> connection;
    std::promise<void> messageRead;
    std::thread receiver([&] {
        if (readable(running->listeningDescriptor(), kEventMs)) {
            connection = std::make_unique<HandoverConnection>(running->acceptCaller());
            while (connection->readWaiting() == HandoverConnection::State::READING &&
                   readable(connection->descriptor(), kEventMs))
                ;
        }
        messageRead.set_value();
    });
    SInstanceTimes times = kShortTimes; // the start's wait runs out
    bool taken = false;
    SHandover received;
    times.givingUp = [&] {
        if (messageRead.get_future().wait_for(std::chrono::milliseconds(kEventMs)) == std::future_status::ready &&
            connection)
            taken = connection->answer(received);
    };
    const SHandover request{"", {"/docs/a.skmd"}};
    std::unique_ptr<InstanceChannel> start;
    const InstanceStart outcome = InstanceChannel::claimOrHandOver(place, request, start, reason, times);
    receiver.join();
    ASSERT_TRUE(taken) << "the answer did not reach the start before it gave up";
    EXPECT_TRUE(received == request);
    EXPECT_EQ(outcome, InstanceStart::HANDED_OVER) << reason << ": both programs open the document";
}

TEST_F(InstanceChannelTest, CallersOfAnotherUserAreTurnedAway)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    const SInstancePlace place = InstanceChannel::placeFromEnvironment();
    std::unique_ptr<InstanceChannel> channel;
    std::string reason;
    ASSERT_EQ(InstanceChannel::claimOrHandOver(place, SHandover(), channel, reason), InstanceStart::SERVING);
    // Open the way to the socket, as a careless or hostile setup might: the
    // listener's own check still turns the caller away.
    chmod(runtime.path().c_str(), 0711);
    chmod(folder().c_str(), 0711);
    chmod(place.socketPath.c_str(), 0666);
    std::string message;
    ASSERT_TRUE(handoverMessage::encode(SHandover{"", {"/etc/a.skmd"}}, message));
    const int sent = runUnprivileged([&] {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, place.socketPath.c_str());
        const int caller = socket(AF_UNIX, SOCK_STREAM, 0);
        if (connect(caller, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
            return 2;
        return send(caller, message.data(), message.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(message.size()) ? 0
                                                                                                                  : 3;
    });
    ASSERT_EQ(sent, 0) << "the other user's caller did not get through to the socket";
    ASSERT_TRUE(readable(channel->listeningDescriptor(), kEventMs));
    EXPECT_EQ(channel->acceptCaller(), -1);
    EXPECT_FALSE(readable(channel->listeningDescriptor(), 0)) << "the caller is still waiting";
}

TEST(HandoverConnection, ReadsUntilTheCallerEndsThenAnswers)
{
    std::string message;
    ASSERT_TRUE(handoverMessage::encode(SHandover{"", {"/docs/a.skmd"}}, message));
    struct Case {
        const char* why;
        std::string sent;
        bool accepted;
    };
    const Case cases[] = {{"valid", message, true}, {"malformed", message.substr(0, message.size() - 1), false}};
    for (const Case& c : cases) {
        int ends[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends), 0);
        HandoverConnection connection(ends[0]);
        EXPECT_EQ(connection.readWaiting(), HandoverConnection::State::READING) << c.why;
        // In two pieces: the first is no message yet.
        const size_t half = c.sent.size() / 2;
        ASSERT_EQ(write(ends[1], c.sent.data(), half), static_cast<ssize_t>(half));
        EXPECT_EQ(connection.readWaiting(), HandoverConnection::State::READING) << c.why;
        ASSERT_EQ(write(ends[1], c.sent.data() + half, c.sent.size() - half),
                  static_cast<ssize_t>(c.sent.size() - half));
        shutdown(ends[1], SHUT_WR);
        EXPECT_EQ(connection.readWaiting(), HandoverConnection::State::COMPLETE) << c.why;
        SHandover request;
        EXPECT_EQ(connection.answer(request), c.accepted) << c.why;
        EXPECT_EQ(request.paths.size(), c.accepted ? 1u : 0u) << c.why;
        char answer = 0;
        EXPECT_EQ(read(ends[1], &answer, 1), 1) << c.why;
        EXPECT_EQ(answer, c.accepted ? handoverMessage::kAccepted : handoverMessage::kRefused) << c.why;
        EXPECT_EQ(read(ends[1], &answer, 1), 0) << c.why << ": the connection is closed after the answer";
        close(ends[1]);
    }
}

TEST(HandoverConnection, CutsOffTooMuchTooLateAndSurvivesACallerThatLeft)
{
    {
        int ends[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends), 0);
        HandoverConnection connection(ends[0]);
        const std::string chunk(64 * 1024, 'x');
        size_t sent = 0;
        while (connection.readWaiting() == HandoverConnection::State::READING &&
               sent < 4 * handoverMessage::kMaxMessageBytes) {
            const ssize_t written = write(ends[1], chunk.data(), chunk.size());
            if (written > 0)
                sent += static_cast<size_t>(written);
        }
        EXPECT_EQ(connection.state(), HandoverConnection::State::FAILED);
        EXPECT_LE(sent, handoverMessage::kMaxMessageBytes + 2 * chunk.size()) << "read far beyond the limit";
        SHandover request;
        EXPECT_FALSE(connection.answer(request));
        close(ends[1]);
    }
    {
        int ends[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends), 0);
        HandoverConnection connection(ends[0]);
        const auto now = std::chrono::steady_clock::now();
        EXPECT_EQ(connection.checkTime(now + std::chrono::seconds(1)), HandoverConnection::State::READING);
        EXPECT_EQ(connection.checkTime(now + std::chrono::milliseconds(HandoverConnection::kMaxReadMs)),
                  HandoverConnection::State::FAILED);
        close(ends[1]);
    }
}

// A caller that gave up waiting has closed its end, or shut its reading side
// before its last look for the answer: its request is not taken (and no
// SIGPIPE ends the program). One that waits gets it.
TEST(HandoverConnection, TakesARequestOnlyWhenTheAnswerReachedTheCaller)
{
    std::string message;
    ASSERT_TRUE(handoverMessage::encode(SHandover{"", {"/docs/a.skmd"}}, message));
    enum class Caller { Waits, ShutItsReading, Closed };
    for (Caller caller : {Caller::Waits, Caller::ShutItsReading, Caller::Closed}) {
        SCOPED_TRACE(static_cast<int>(caller));
        int ends[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends), 0);
        HandoverConnection connection(ends[0]);
        ASSERT_EQ(write(ends[1], message.data(), message.size()), static_cast<ssize_t>(message.size()));
        shutdown(ends[1], SHUT_WR);
        EXPECT_EQ(connection.readWaiting(), HandoverConnection::State::COMPLETE);
        if (caller == Caller::ShutItsReading)
            shutdown(ends[1], SHUT_RD);
        if (caller == Caller::Closed)
            close(ends[1]);
        SHandover request;
        EXPECT_EQ(connection.answer(request), caller == Caller::Waits);
        EXPECT_EQ(request.paths.size(), caller == Caller::Waits ? 1u : 0u);
        if (caller != Caller::Closed) {
            char answer = 0;
            EXPECT_EQ(read(ends[1], &answer, 1), caller == Caller::Waits ? 1 : 0);
            close(ends[1]);
        }
    }
}

// The receiver's own bound: a valid request it has no room for is refused,
// and the caller hears so.
TEST(HandoverConnection, ARequestWithoutRoomIsRefused)
{
    std::string message;
    ASSERT_TRUE(handoverMessage::encode(SHandover{"", {"/docs/a.skmd", "/docs/b.skmd"}}, message));
    for (bool room : {true, false}) {
        int ends[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends), 0);
        HandoverConnection connection(ends[0]);
        ASSERT_EQ(write(ends[1], message.data(), message.size()), static_cast<ssize_t>(message.size()));
        shutdown(ends[1], SHUT_WR);
        ASSERT_EQ(connection.readWaiting(), HandoverConnection::State::COMPLETE);
        size_t askedFor = 0;
        SHandover request;
        EXPECT_EQ(connection.answer(request,
                                    [&](const SHandover& asking) {
                                        askedFor = asking.paths.size();
                                        return room;
                                    }),
                  room);
        EXPECT_EQ(askedFor, 2u);
        char answer = 0;
        EXPECT_EQ(read(ends[1], &answer, 1), 1);
        EXPECT_EQ(answer, room ? handoverMessage::kAccepted : handoverMessage::kRefused);
        close(ends[1]);
    }
}
