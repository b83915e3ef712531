#pragma once
// Runs a piece of a test in a child process that has a small disk of its own: a
// tmpfs of a few KiB mounted over a folder in a mount namespace only the child
// sees. Writing past its size fails as on a full disk (ENOSPC), for real, and
// nothing outside the child ever sees the mount.
//
// The mount needs the privilege to make a mount namespace, or user namespaces to
// get it without; a system that allows neither cannot run the piece, which the
// result says (kTinyDiskUnavailable), so the test can say so and skip.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

// The exit status of a child that could not mount the disk.
constexpr int kTinyDiskUnavailable = 125;

namespace tinydisk {

inline bool writeProcFile(const char* path, const std::string& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// A mount namespace of this (single-threaded) process: directly with the privilege,
// else inside a user namespace where this user is root.
inline bool enterOwnMountNamespace()
{
    if (::unshare(CLONE_NEWNS) == 0)
        return true;
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    return writeProcFile("/proc/self/setgroups", "deny") &&
           writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

} // namespace tinydisk

// Runs body in a child process with a tmpfs of kib KiB mounted over folder (which
// must exist); the body's result as the child's exit status, kTinyDiskUnavailable
// when the disk could not be mounted, or -1 when the child did not exit. The child
// leaves through _exit: no destructors or test bookkeeping of the parent run in it.
inline int runOnTinyDisk(const std::string& folder, unsigned kib, const std::function<int()>& body)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string size = "size=" + std::to_string(kib) + "k";
        if (!tinydisk::enterOwnMountNamespace() || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0)
            _exit(kTinyDiskUnavailable);
        _exit(body());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
