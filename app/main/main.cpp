// The program's entry: the toolkit creates the application object and runs
// it. The command line is kept first, as bytes: a document is opened by the
// bytes of its name, and a program started in this one's place takes its name.
// The toolkit gets the program's name alone: it would decode the documents'
// names by the locale, drop those that do not decode and warn on stderr that
// they are ignored, while the program opens them.
//
// Before the toolkit starts, a start in a session whose program already runs
// hands its documents to that program and ends: no window of its own flashes
// up, and the toolkit is never loaded for it.
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// True when the session's running program took this start's request; else
// this program runs, serving the channel when it got it. A start whose
// documents cannot be handed over (a name that is not UTF-8) still serves
// the session when it is the first.
bool handedOver(int argc, char** argv, std::unique_ptr<InstanceChannel>& channel)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::optional<handoverMessage::SHandover> request(handoverMessage::SHandover{});
    if (!handoverMessage::fromCommandLine(arguments, workingFolder(), startupId(), *request))
        request.reset();
    std::string reason;
    const InstanceStart start =
        InstanceChannel::claimOrHandOver(InstanceChannel::placeFromEnvironment(), request, channel, reason);
    if (start == InstanceStart::ALONE)
        std::fprintf(stderr, "skemio: starting as a program of its own: %s\n", reason.c_str());
    else if (start == InstanceStart::HANDED_OVER)
        std::fprintf(stderr, "skemio: handed to the Skemio already running on this display\n");
    return start == InstanceStart::HANDED_OVER;
}

} // namespace

int main(int argc, char** argv)
{
    KelEditApp::KeepCommandLine(argc, argv);
    std::unique_ptr<InstanceChannel> channel;
    if (argc >= 1 && handedOver(argc, argv, channel))
        return 0;
    KelEditApp::KeepInstanceChannel(std::move(channel));
    int toolkitArgc = argc >= 1 ? 1 : 0;
    return wxEntry(toolkitArgc, argv);
}
