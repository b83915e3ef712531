// A start's command line on arbitrary arguments (the bytes split at zero
// bytes): no crash; a refusal says why and keeps nothing; an answer (--help,
// --version) opens nothing; and a start that runs opens no argument that
// begins with "-" unless "--" came before it, takes no more than it was given,
// and reads back the same from its toolkit options, "--" and its documents,
// the form a program started in its place is given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/commandLine.h"

namespace {

bool sameLine(const commandLine::SCommandLine& a, const commandLine::SCommandLine& b)
{
    return a.request == b.request && a.documents == b.documents && a.toolkitOptions == b.toolkitOptions &&
           a.display == b.display;
}

void checkRun(const std::vector<std::string>& arguments, const commandLine::SCommandLine& line)
{
    if (line.documents.size() + line.toolkitOptions.size() > arguments.size() || !line.refusal.empty())
        std::abort();
    bool separated = false;
    for (const std::string& argument : arguments)
        separated = separated || argument == "--";
    for (const std::string& document : line.documents) {
        if (!separated && !document.empty() && document[0] == '-')
            std::abort();
    }
    if (!line.toolkitOptions.empty() && line.toolkitOptions.front().rfind("--", 0) != 0)
        std::abort();
    std::vector<std::string> again = line.toolkitOptions;
    again.push_back("--");
    again.insert(again.end(), line.documents.begin(), line.documents.end());
    if (!sameLine(commandLine::read(again), line))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> arguments;
    size_t start = 0;
    for (size_t end = bytes.find('\0'); end != std::string::npos; end = bytes.find('\0', start)) {
        arguments.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    if (start < bytes.size())
        arguments.push_back(bytes.substr(start));

    const commandLine::SCommandLine line = commandLine::read(arguments);
    switch (line.request) {
    case commandLine::Request::RUN:
        checkRun(arguments, line);
        break;
    case commandLine::Request::REFUSED:
        if (line.refusal.empty() || !line.documents.empty() || !line.toolkitOptions.empty() || !line.display.empty())
            std::abort();
        break;
    case commandLine::Request::HELP:
    case commandLine::Request::VERSION:
        if (!line.documents.empty() || !line.toolkitOptions.empty() || !line.display.empty() || !line.refusal.empty())
            std::abort();
        break;
    }
    return 0;
}
