#include "app/handover/handoverMessage.h"

#include "core/filePathText.h"

namespace handoverMessage {

namespace {

const char kKind[] = "skemio-handover-1";

bool isStartupId(const std::string& id)
{
    if (id.size() > kMaxStartupIdBytes)
        return false;
    for (const char c : id) {
        if (c <= ' ' || c > '~')
            return false;
    }
    return true;
}

bool isPath(const std::string& path)
{
    if (path.empty() || path[0] != '/' || path.size() > kMaxPathBytes || path.find('\0') != std::string::npos)
        return false;
    kel::core::stringw wide;
    return kel::io::utf8PathToWide(path.c_str(), wide);
}

// A count as encode writes it: digits only, no leading zero but for "0".
bool readCount(const std::string& text, std::size_t& count)
{
    if (text.empty() || text.size() > 4 || (text.size() > 1 && text[0] == '0'))
        return false;
    count = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        count = count * 10 + static_cast<std::size_t>(c - '0');
    }
    return count <= kMaxPaths;
}

// The next field from offset on, which moves past its zero byte; false when
// no zero byte ends it.
bool nextField(const std::string& bytes, std::size_t& offset, std::string& field)
{
    const std::size_t end = bytes.find('\0', offset);
    if (end == std::string::npos)
        return false;
    field.assign(bytes, offset, end - offset);
    offset = end + 1;
    return true;
}

bool decodeInto(const std::string& bytes, SHandover& out)
{
    if (bytes.size() > kMaxMessageBytes)
        return false;
    std::size_t offset = 0;
    std::string field;
    std::size_t count = 0;
    if (!nextField(bytes, offset, field) || field != kKind)
        return false;
    if (!nextField(bytes, offset, field) || !readCount(field, count))
        return false;
    if (!nextField(bytes, offset, out.startupId) || !isStartupId(out.startupId))
        return false;
    // Each path takes two bytes at least: a count beyond that is refused
    // before anything is reserved for it.
    if (count > (bytes.size() - offset) / 2)
        return false;
    out.paths.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!nextField(bytes, offset, field) || !isPath(field))
            return false;
        out.paths.push_back(field);
    }
    return offset == bytes.size();
}

} // namespace

bool operator==(const SHandover& a, const SHandover& b)
{
    return a.startupId == b.startupId && a.paths == b.paths;
}

bool encode(const SHandover& request, std::string& out)
{
    out.clear();
    if (request.paths.size() > kMaxPaths || !isStartupId(request.startupId))
        return false;
    std::string bytes;
    bytes.append(kKind).push_back('\0');
    bytes.append(std::to_string(request.paths.size())).push_back('\0');
    bytes.append(request.startupId).push_back('\0');
    for (const std::string& path : request.paths) {
        if (!isPath(path))
            return false;
        bytes.append(path).push_back('\0');
    }
    if (bytes.size() > kMaxMessageBytes)
        return false;
    out.swap(bytes);
    return true;
}

bool decode(const std::string& bytes, SHandover& out)
{
    out = SHandover();
    if (decodeInto(bytes, out))
        return true;
    out = SHandover();
    return false;
}

bool fromCommandLine(const std::vector<std::string>& arguments, const std::string& workingFolder,
                     const std::string& startupId, SHandover& out)
{
    out = SHandover();
    if (arguments.size() > kMaxPaths)
        return false;
    SHandover request;
    request.startupId = isStartupId(startupId) ? startupId : std::string();
    const bool hasFolder = !workingFolder.empty() && workingFolder[0] == '/';
    const std::string folder = hasFolder && workingFolder.back() != '/' ? workingFolder + "/" : workingFolder;
    for (const std::string& argument : arguments) {
        if (argument.empty() || (argument[0] != '/' && !hasFolder))
            return false;
        const std::string path = argument[0] == '/' ? argument : folder + argument;
        if (!isPath(path))
            return false;
        request.paths.push_back(path);
    }
    std::string bytes;
    if (!encode(request, bytes))
        return false;
    out = request;
    return true;
}

} // namespace handoverMessage
