#include "core/openRegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kel {
namespace os {

int openRegularFile(const char* utf8Path, u64* size)
{
    if (!utf8Path || !*utf8Path)
        return -1;
    // Opening is itself an act on some files: a FIFO's writer wakes up, a device's
    // driver runs. So nothing but a regular file is opened at all.
    struct stat named;
    if (::stat(utf8Path, &named) != 0 || !S_ISREG(named.st_mode))
        return -1;
    const int fd = ::open(utf8Path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    // The path may have been pointed elsewhere since it was looked at: what was
    // opened must be that same regular file.
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 || info.st_dev != named.st_dev
        || info.st_ino != named.st_ino) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (size)
        *size = static_cast<u64>(info.st_size);
    return fd;
}

} // namespace os
} // namespace kel
