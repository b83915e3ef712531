// A handed-over request that the running program cannot open any more runs as
// a program of its own: the program gets exactly the request's documents as
// its arguments, and the desktop's start-up id of the start they came from in
// place of the tokens of this program's own start.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/handoverRelaunch.h"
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
    };
    for (const auto& one : cases) {
        const pid_t pid = handoverRelaunch::start(program, one.request);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(exitStatusOf(pid), 0);
        EXPECT_EQ(contentOf(program + ".record"), one.recorded);
    }
    EXPECT_EQ(handoverRelaunch::start(folder.file("missing"), cases[0].request), -1);
}
