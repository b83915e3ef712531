/*
 * Starts a program as a separate process with a hand-over request's paths as its arguments and the
 * request's startup id in its environment.
 */
#include "app/handoverRelaunch.h"

#include <spawn.h>

#include <cstring>
#include <vector>

extern char** environ;

namespace handoverRelaunch {

namespace {

bool isVariable(const char* entry, const char* name)
{
    const std::size_t length = std::strlen(name);
    // The '=' must follow at once, so DESKTOP_STARTUP_ID_X=1 is not taken for DESKTOP_STARTUP_ID.
    return std::strncmp(entry, name, length) == 0 && entry[length] == '=';
}

} // namespace

std::string thisProgram()
{
    // Linux resolves this link to the running executable, even after its file was renamed.
    return "/proc/self/exe";
}

pid_t start(const std::string& program, const handoverMessage::SHandover& request)
{
    // Both arrays hold bare pointers into program, request and startupId, so these must stay alive
    // and unchanged until posix_spawn returns.
    std::vector<char*> arguments{const_cast<char*>(program.c_str())};
    for (const std::string& path : request.paths)
        arguments.push_back(const_cast<char*>(path.c_str()));
    arguments.push_back(nullptr);

    // The tokens of this program's own start were used up by it.
    std::vector<char*> environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        if (!isVariable(*entry, "DESKTOP_STARTUP_ID") && !isVariable(*entry, "XDG_ACTIVATION_TOKEN"))
            environment.push_back(*entry);
    }
    const std::string startupId = "DESKTOP_STARTUP_ID=" + request.startupId;
    if (!request.startupId.empty())
        environment.push_back(const_cast<char*>(startupId.c_str()));
    environment.push_back(nullptr);

    pid_t started = -1;
    if (posix_spawn(&started, program.c_str(), nullptr, nullptr, arguments.data(), environment.data()) != 0)
        return -1;
    return started;
}

} // namespace handoverRelaunch
