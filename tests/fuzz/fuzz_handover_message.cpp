// What the running program reads from a later start, on arbitrary bytes: no
// crash, and a message it accepts is exactly the one encode writes for what it
// took from it, with only absolute paths and a printable start-up id. The same
// bytes split at zero bytes also serve as a command line to hand over: what
// that yields reads back unchanged. Each of its names, shown as far as it is
// text, takes one character per UTF-8 sequence or stray byte, none of them a
// surrogate, and a name that is UTF-8 shows as it decodes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/documentCommandRules.h"
#include "app/handover/handoverMessage.h"
#include "core/filePathText.h"

namespace {

void checkReceived(const std::string& bytes)
{
    handoverMessage::SHandover request;
    if (!handoverMessage::decode(bytes, request)) {
        if (!request.paths.empty() || !request.startupId.empty())
            std::abort();
        return;
    }
    std::string again;
    if (!handoverMessage::encode(request, again) || again != bytes)
        std::abort();
    for (const std::string& path : request.paths) {
        if (path.empty() || path[0] != '/' || path.size() > handoverMessage::kMaxPathBytes)
            std::abort();
    }
    for (const char c : request.startupId) {
        if (c <= ' ' || c > '~')
            std::abort();
    }
}

void checkShownName(const std::string& name)
{
    const kel::core::stringw shown = shownFileName(name);
    if (shown.size() > name.size())
        std::abort();
    for (kel::u32 i = 0; i < shown.size(); ++i) {
        const kel::u32 unit = static_cast<kel::u32>(shown[i]);
        if (unit == 0 || unit > 0x10FFFF || (unit >= 0xD800 && unit <= 0xDFFF))
            std::abort();
    }
    kel::core::stringw decoded;
    if (kel::io::utf8PathToWide(name.c_str(), decoded) && !(decoded == shown))
        std::abort();
}

void checkCommandLine(const std::string& bytes)
{
    std::vector<std::string> arguments;
    size_t start = 0;
    for (size_t end = bytes.find('\0'); end != std::string::npos; end = bytes.find('\0', start)) {
        arguments.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    arguments.push_back(bytes.substr(start));
    const std::string folder = arguments.front();
    const std::string startupId = arguments.size() > 1 ? arguments[1] : std::string();
    arguments.erase(arguments.begin(), arguments.begin() + (arguments.size() > 1 ? 2 : 1));
    for (const std::string& argument : arguments)
        checkShownName(argument);

    handoverMessage::SHandover request;
    std::vector<handoverMessage::SLeftOut> leftOut;
    if (!handoverMessage::fromCommandLine(arguments, folder, startupId, request, leftOut))
        return;
    for (const handoverMessage::SLeftOut& name : leftOut)
        if (handoverMessage::leftOutLine(name).find('\n') != std::string::npos)
            std::abort();
    std::string message;
    handoverMessage::SHandover decoded;
    if (request.paths.size() + leftOut.size() != arguments.size() || !handoverMessage::encode(request, message) ||
        !handoverMessage::decode(message, decoded) || !(decoded == request))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    checkReceived(bytes);
    checkCommandLine(bytes);
    return 0;
}
