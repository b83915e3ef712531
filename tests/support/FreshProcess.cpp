/*
 * Starts the running program again with a filter for the current test and that test's name in an
 * environment variable, then turns the child's exit status into this test's result. The child
 * enters the same function, finds its own name in the variable and returns false, so it starts no
 * further copy.
 */
#include "tests/support/FreshProcess.h"
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {
// Names the test a copy was started for; the copy runs that test's body.
constexpr char kFreshTestVariable[] = "SKEMIO_FRESH_PROCESS_TEST";

std::string currentTestName()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return test ? std::string(test->test_suite_name()) + "." + test->name() : std::string();
}
} // namespace

bool ranInFreshProcess()
{
    const std::string name = currentTestName();
    const char* startedFor = std::getenv(kFreshTestVariable);
    if (startedFor && name == startedFor)
        return false;

    // Everything the child gets is made before it starts: this process runs threads.
    std::vector<std::string> environment;
    // An inherited entry is left out, or getenv in the child could find the old name before the
    // new one.
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, kFreshTestVariable, sizeof(kFreshTestVariable) - 1) != 0
            || (*entry)[sizeof(kFreshTestVariable) - 1] != '=')
            environment.emplace_back(*entry);
    environment.push_back(std::string(kFreshTestVariable) + "=" + name);
    std::vector<char*> envp;
    // Pointers are taken only once the list is complete, since a growing vector moves its strings.
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = program_invocation_name;
    std::string filter = "--gtest_filter=" + name;
    char* argv[] = {program.data(), filter.data(), nullptr};

    std::fflush(nullptr);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data());
    if (error != 0) {
        ADD_FAILURE() << "cannot start a fresh copy of the test program: " << std::strerror(error);
        return true;
    }
    int status = 0;
    pid_t waited = 0;
    do
        waited = waitpid(pid, &status, 0);
    while (waited < 0 && errno == EINTR);
    // A copy ended by a signal fails too, as WIFEXITED is then false.
    EXPECT_TRUE(waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << name << " failed in a fresh copy of the test program (its output is above)";
    return true;
}
