#pragma once
// Runs a piece of a test in a child process as an ordinary user. Root may write any file
// whatever its mode, so a test that runs as root shows what a file's protection refuses
// only through a child that has given up root first.
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>

// The user a root test run acts as.
constexpr uid_t kUnprivilegedUser = 65534;

// Runs body in a child process, as kUnprivilegedUser when the tests run as root; the
// child's exit status (body's result), or -1 when it did not exit. The child leaves
// through _exit: no destructors or test bookkeeping of the parent run in it.
inline int runUnprivileged(const std::function<int()>& body)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0
            && (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedUser) != 0 || setuid(kUnprivilegedUser) != 0))
            _exit(100);
        _exit(body());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
