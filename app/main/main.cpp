// The program's entry: the toolkit creates the application object and runs
// it. The command line is read first (commandLine): --help and --version are
// answered and an option the program does not take is refused before
// anything starts. The documents are kept as bytes: a document is opened by
// the bytes of its name, and a program started in this one's place takes the
// program's name. The toolkit gets the program's name and its own options
// alone: it would decode the documents' names by the locale, drop those that
// do not decode and warn on stderr that they are ignored, while the program
// opens them.
//
// Before the toolkit starts, a start in a session whose program already runs
// hands its documents to that program and ends: no window of its own flashes
// up, and the toolkit is never loaded for it.
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/commandLine.h"
#include "app/handover/InstanceChannel.h"
#include "app/wx/KelEditApp.h"

wxIMPLEMENT_APP_NO_MAIN(KelEditApp);

namespace {

std::string workingFolder()
{
    char folder[PATH_MAX];
    return getcwd(folder, sizeof(folder)) ? std::string(folder) : std::string();
}

// The desktop's token for this start: X11's start-up notification id, or
// Wayland's activation token.
std::string startupId()
{
    for (const char* name : {"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return std::string();
}

// True when the session's running program took this start's request, with
// leftOutAny set when names were left out of it; else this program runs,
// serving the channel when it got it. A start whose
// documents cannot be handed over (a name that is not UTF-8) still serves
// the session when it is the first. A name no program could open (empty, or
// longer than any file's) is told here and the rest handed over. The program on the display the toolkit
// is told to use (--display) is the one to hand over to.
bool handedOver(const commandLine::SCommandLine& line, std::unique_ptr<InstanceChannel>& channel, bool& leftOutAny)
{
    std::optional<handoverMessage::SHandover> request(handoverMessage::SHandover{});
    std::vector<handoverMessage::SLeftOut> leftOut;
    if (!handoverMessage::fromCommandLine(line.documents, workingFolder(), startupId(), *request, leftOut))
        request.reset();
    std::string reason;
    const InstanceStart start = InstanceChannel::claimOrHandOver(InstanceChannel::placeFromEnvironment(line.display),
                                                                 request, channel, reason);
    if (start == InstanceStart::ALONE)
        std::fprintf(stderr, "skemio: starting as a program of its own: %s\n", reason.c_str());
    else if (start == InstanceStart::HANDED_OVER)
        std::fprintf(stderr, "skemio: handed to the Skemio already running on this display\n");
    // A program of this start's own opens every name itself, and says which
    // it could not open; a name left out of a handover only this start tells.
    if (start == InstanceStart::HANDED_OVER)
        for (const handoverMessage::SLeftOut& name : leftOut)
            std::fprintf(stderr, "%s\n", handoverMessage::leftOutLine(name).c_str());
    leftOutAny = start == InstanceStart::HANDED_OVER && !leftOut.empty();
    return start == InstanceStart::HANDED_OVER;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argc >= 1 ? argv + 1 : argv, argv + std::max(argc, 0));
    const commandLine::SCommandLine line = commandLine::read(arguments);
    switch (line.request) {
    case commandLine::Request::HELP:
        std::fputs(commandLine::usage().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case commandLine::Request::VERSION:
        std::fputs(commandLine::versionLine().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case commandLine::Request::REFUSED:
        std::fprintf(stderr,
                     "skemio: %s\n"
                     "A document whose name begins with '-' goes after '--'. 'skemio --help' tells the options.\n",
                     line.refusal.c_str());
        return commandLine::kRefusedStatus;
    case commandLine::Request::RUN:
        break;
    }

    const std::string programName = argc >= 1 && argv[0] ? argv[0] : std::string();
    KelEditApp::KeepCommandLine(programName, line.documents);
    std::unique_ptr<InstanceChannel> channel;
    bool leftOutAny = false;
    if (handedOver(line, channel, leftOutAny))
        return leftOutAny ? commandLine::kLeftOutStatus : 0;
    KelEditApp::KeepInstanceChannel(std::move(channel));

    // The program's name, then the toolkit's options: GTK takes them.
    const std::string toolkitName = programName.empty() ? std::string("skemio") : programName;
    std::vector<char*> toolkitArguments{const_cast<char*>(toolkitName.c_str())};
    for (const std::string& option : line.toolkitOptions)
        toolkitArguments.push_back(const_cast<char*>(option.c_str()));
    toolkitArguments.push_back(nullptr);
    int toolkitArgc = static_cast<int>(toolkitArguments.size()) - 1;
    return wxEntry(toolkitArgc, toolkitArguments.data());
}
