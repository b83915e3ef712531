// A handed-over request that the running program cannot open any more runs as
// a program of its own: the program gets exactly the request's documents as
// its arguments (after "--" when one begins with "-"), and the desktop's start-up id of the start they came from in
// place of the tokens of this program's own start. It runs under the name this
// program was started by, gets none of this program's descriptors but
// standard input, output and error, and none of the signals this program
// blocks or ignores.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/handover/handoverRelaunch.h"
#include "tests/support/TempFolder.h"

using handoverMessage::SHandover;

namespace {

// The exit status of pid once it ended, -1 when it did not within a bound far
// above any start-up.
int exitStatusOf(pid_t pid)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string contentOf(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Set to a file, this test program started again stands for the program the
// relaunch starts: before any test runs (before main, so nothing of the test
// framework has opened anything or touched a signal), it writes its argv[0],
// the descriptors it holds, the signals it starts with blocked and what
// SIGPIPE does to it into that file, one line each, and ends.
constexpr char kProbeVariable[] = "SKEMIO_RELAUNCH_PROBE";

std::string blockedSignals()
{
    sigset_t mask;
    sigemptyset(&mask);
    sigprocmask(SIG_BLOCK, nullptr, &mask);
    std::string blocked;
    for (int number = 1; number <= SIGRTMAX; ++number) {
        if (sigismember(&mask, number) == 1)
            blocked += " " + std::to_string(number);
    }
    return blocked;
}

const char* brokenPipeAction()
{
    struct sigaction action = {};
    sigaction(SIGPIPE, nullptr, &action);
    if (action.sa_handler == SIG_IGN)
        return "ignored";
    return action.sa_handler == SIG_DFL ? "default" : "handled";
}

void recordOwnStart(const char* record)
{
    std::string name;
    {
        std::ifstream commandLine("/proc/self/cmdline", std::ios::binary);
        std::getline(commandLine, name, '\0');
    }
    std::string text = "argv0=" + name + "\nfds=";
    if (DIR* folder = opendir("/proc/self/fd")) {
        while (const dirent* entry = readdir(folder)) {
            if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != dirfd(folder))
                text += std::string(" ") + entry->d_name;
        }
        closedir(folder);
    }
    text += "\nblocked=" + blockedSignals() + "\nSIGPIPE=" + brokenPipeAction();
    std::ofstream(record) << text << "\n";
}

const bool probed = [] {
    const char* record = std::getenv(kProbeVariable);
    if (record && *record) {
        recordOwnStart(record);
        std::_Exit(0);
    }
    return false;
}();

// This thread blocks SIGTERM and the program ignores SIGPIPE while it lives,
// as a program may for its own reasons: SIGTERM while a save must not be
// interrupted, SIGPIPE where a reader may go away.
class SignalsHeldBack {
public:
    SignalsHeldBack()
    {
        sigset_t term;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &term, &maskBefore);
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &pipeBefore);
    }
    ~SignalsHeldBack()
    {
        sigaction(SIGPIPE, &pipeBefore, nullptr);
        pthread_sigmask(SIG_SETMASK, &maskBefore, nullptr);
    }
    SignalsHeldBack(const SignalsHeldBack&) = delete;
    SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

private:
    sigset_t maskBefore;
    struct sigaction pipeBefore = {};
};

} // namespace

TEST(HandoverRelaunch, TheProgramGetsTheRequestsDocumentsAndItsStartupId)
{
    TempFolder folder;
    // Stands for the program: writes down what it got, one line each.
    const std::string program = folder.file("program");
    const std::string record = folder.file("record");
    std::ofstream(program) << "#!/bin/sh\n"
                              "{ echo \"id=${DESKTOP_STARTUP_ID-unset} token=${XDG_ACTIVATION_TOKEN-unset}\"\n"
                              "  for a in \"$@\"; do echo \"[$a]\"; done; } > \"$0.record\"\n";
    ASSERT_EQ(chmod(program.c_str(), 0700), 0);
    // This program's own start's tokens, which must not reach the new one.
    ScopedEnv ownId("DESKTOP_STARTUP_ID", "own-start");
    ScopedEnv ownToken("XDG_ACTIVATION_TOKEN", "own-token");

    const struct {
        SHandover request;
        const char* recorded;
    } cases[] = {
        {{"later-start", {"/docs/a b.skmd", "/docs/Sm\xC3\xB6ke.skmd", "/docs/-x.skmd"}},
         "id=later-start token=unset\n[/docs/a b.skmd]\n[/docs/Sm\xC3\xB6ke.skmd]\n[/docs/-x.skmd]\n"},
        {{"", {"/docs/only.skmd"}}, "id=unset token=unset\n[/docs/only.skmd]\n"},
        // The program would take a name that begins with "-" for an option.
        {{"", {"/docs/a.skmd", "-x.skmd"}}, "id=unset token=unset\n[--]\n[/docs/a.skmd]\n[-x.skmd]\n"},
    };
    for (const auto& one : cases) {
        const pid_t pid = handoverRelaunch::start(program, "skemio", one.request);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(exitStatusOf(pid), 0);
        EXPECT_EQ(contentOf(program + ".record"), one.recorded);
    }
    EXPECT_EQ(handoverRelaunch::start(folder.file("missing"), "skemio", cases[0].request), -1);
}

// The desktop knows a window by the name its program was started under, and a
// descriptor this program holds without close-on-exec (inherited from a
// terminal or a launcher, or opened by a library) would stay open, a pipe's
// end or a lock with it, for as long as the new program runs. A signal mask
// and an ignored signal survive an exec too: the new program would not end at
// a SIGTERM, nor at a write into a pipe nobody reads.
TEST(HandoverRelaunch, TheProgramRunsUnderThisProgramsNameWithOnlyTheStandardDescriptorsAndSignals)
{
    ASSERT_FALSE(probed);
    TempFolder folder;
    const std::string record = folder.file("record");
    ScopedEnv probe(kProbeVariable, record.c_str());
    // Held the way an inherited descriptor is: open across an exec.
    const int inherited = open("/dev/null", O_RDONLY);
    int pipeEnds[2] = {-1, -1};
    ASSERT_GE(inherited, 3);
    ASSERT_EQ(pipe(pipeEnds), 0);
    const SignalsHeldBack heldBack;

    const char* const names[] = {"/usr/bin/skemio", "skemio"};
    for (const char* name : names) {
        std::remove(record.c_str());
        const pid_t pid =
            handoverRelaunch::start(handoverRelaunch::thisProgram(), name, SHandover{"", {"/docs/a.skmd"}});
        ASSERT_GT(pid, 0);
        EXPECT_EQ(exitStatusOf(pid), 0);
        std::istringstream lines(contentOf(record));
        std::string argv0;
        std::string fds;
        std::string blocked;
        std::string brokenPipe;
        std::getline(lines, argv0);
        std::getline(lines, fds);
        std::getline(lines, blocked);
        std::getline(lines, brokenPipe);
        EXPECT_EQ(argv0, std::string("argv0=") + name);
        ASSERT_EQ(fds.rfind("fds=", 0), 0u) << "nothing recorded";
        std::istringstream held(fds.substr(4));
        for (int fd = 0; held >> fd;)
            EXPECT_LE(fd, 2) << "a descriptor of this program reached the new one: " << fds;
        EXPECT_EQ(blocked, "blocked=") << "signals this program blocks stay blocked in the new one";
        EXPECT_EQ(brokenPipe, "SIGPIPE=default") << "a signal this program ignores stays ignored in the new one";
    }
    close(inherited);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}
