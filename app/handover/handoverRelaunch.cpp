#include "app/handover/handoverRelaunch.h"

#include <signal.h>
#include <spawn.h>

#include <cstring>
#include <vector>

extern char** environ;

namespace handoverRelaunch {

namespace {

bool isVariable(const char* entry, const char* name)
{
    const std::size_t length = std::strlen(name);
    return std::strncmp(entry, name, length) == 0 && entry[length] == '=';
}

// A signal this program blocks or ignores for its own reasons (a save that
// must not be interrupted, a pipe whose reader may go) is none of the new
// program's business; yet the mask and an ignored signal both survive the
// exec, so the new program would start with it blocked or ignored.
bool startWithDefaultSignals(posix_spawnattr_t& attributes)
{
    sigset_t none;
    sigset_t every;
    sigemptyset(&none);
    sigfillset(&every);
    sigdelset(&every, SIGKILL);
    sigdelset(&every, SIGSTOP);
    return posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
           posix_spawnattr_setsigdefault(&attributes, &every) == 0 &&
           posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
}

} // namespace

std::string thisProgram()
{
    return "/proc/self/exe";
}

pid_t start(const std::string& program, const std::string& name, const handoverMessage::SHandover& request)
{
    // The file is named by the system's own link to it; the process takes the
    // name it was started by, which the toolkit makes its window's class.
    const std::string& called = name.empty() ? program : name;
    std::vector<char*> arguments{const_cast<char*>(called.c_str())};
    // The program takes an argument that begins with "-" for an option, and
    // every one after "--" for a document.
    static char documentsFollow[] = "--";
    for (const std::string& path : request.paths) {
        if (!path.empty() && path[0] == '-') {
            arguments.push_back(documentsFollow);
            break;
        }
    }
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

    // Whatever this program inherited or opened without close-on-exec (a
    // terminal's, a launcher's, a library's) is none of the new program's
    // business, and would stay open as long as it runs.
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    pid_t started = -1;
    const bool spawned =
        posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0 && startWithDefaultSignals(attributes) &&
        posix_spawn(&started, program.c_str(), &actions, &attributes, arguments.data(), environment.data()) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return spawned ? started : -1;
}

} // namespace handoverRelaunch
