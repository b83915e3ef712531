/*
 * Turns a hand-over request into bytes and back, and builds one from a start's arguments. encode
 * and decode put the startup id and each path through the same checks, so both hold to one set of
 * rules. fromCommandLine sorts the arguments into paths to send and names left out, then runs
 * encode as a last test of the result. No state is kept between calls; results reach the caller's
 * objects whole or not at all.
 */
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
        // Bytes of 0x80 and up fail whether char is signed (negative, so below the blank) or
        // unsigned (above '~'). An empty id passes.
        if (c <= ' ' || c > '~')
            return false;
    }
    return true;
}

bool isPath(const std::string& path)
{
    // The zero byte must be ruled out before c_str() below, which would end the text there; in a
    // message it would also end the field early.
    if (path.empty() || path[0] != '/' || path.size() > kMaxPathBytes || path.find('\0') != std::string::npos)
        return false;
    // The converted text is dropped; only whether the conversion succeeds counts.
    kel::core::stringw wide;
    return kel::io::utf8PathToWide(path.c_str(), wide);
}

// A count as encode writes it: digits only, no leading zero but for "0".
bool readCount(const std::string& text, std::size_t& count)
{
    // Four digits keep the sum below at 9999 or less, so it cannot overflow. "007" is refused
    // here, "1025" only by the last comparison.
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
    // Bytes left over after the last path make the whole message invalid.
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
    // The limits on single fields don't ensure this: 1024 paths of 4095 bytes would take about 4
    // MiB.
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
    // decodeInto writes straight into out, so a refusal midway leaves an id or some paths there.
    out = SHandover();
    return false;
}

bool fromCommandLine(const std::vector<std::string>& arguments, const std::string& workingFolder,
                     const std::string& startupId, SHandover& out, std::vector<SLeftOut>& leftOut)
{
    out = SHandover();
    leftOut.clear();
    if (arguments.size() > kMaxPaths)
        return false;
    SHandover request;
    std::vector<SLeftOut> left;
    request.startupId = isStartupId(startupId) ? startupId : std::string();
    const bool hasFolder = !workingFolder.empty() && workingFolder[0] == '/';
    // "/home/u" becomes "/home/u/", while "/" stays as it is.
    const std::string folder = hasFolder && workingFolder.back() != '/' ? workingFolder + "/" : workingFolder;
    // The message's bytes so far: the kind, the widest count and the startup
    // id, each with its zero byte.
    std::size_t bytes = sizeof(kKind) + std::to_string(kMaxPaths).size() + 1 + request.startupId.size() + 1;
    // With an empty id the tally starts at 18 + 4 + 1 + 1 = 24. A shorter count makes the real
    // message smaller, never larger.
    for (const std::string& argument : arguments) {
        if (argument.empty()) {
            left.push_back({argument, LeftOutWhy::EMPTY});
            continue;
        }
        if (argument[0] != '/' && !hasFolder)
            return false;
        const std::string path = argument[0] == '/' ? argument : folder + argument;
        // Tested before isPath, which also refuses long paths but would fail the whole request
        // instead of leaving out one name.
        if (path.size() > kMaxPathBytes) {
            left.push_back({argument, LeftOutWhy::TOO_LONG});
            continue;
        }
        if (!isPath(path))
            return false;
        // The tally doesn't grow for a name left out, so a shorter one later may still fit.
        if (bytes + path.size() + 1 > kMaxMessageBytes) {
            left.push_back({argument, LeftOutWhy::MESSAGE_FULL});
            continue;
        }
        bytes += path.size() + 1;
        request.paths.push_back(path);
    }
    std::string message;
    if (!encode(request, message))
        return false;
    // When every name was left out this request has no paths and still succeeds.
    out = request;
    leftOut.swap(left);
    return true;
}

namespace {

// A name as one line shows it: a control character (a line break in the
// name) as '?', and of a long name its start, cut where a character begins.
std::string nameForLine(const std::string& name)
{
    constexpr std::size_t kShownBytes = 60;
    std::size_t cut = name.size();
    if (cut > kShownBytes) {
        cut = kShownBytes;
        // Steps back over UTF-8 continuation bytes: if a two-byte character fills bytes 59 and 60,
        // cut drops to 59 and the character goes whole.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
    }
    std::string shown = name.substr(0, cut);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return cut < name.size() ? shown + "..." : shown;
}

} // namespace

std::string leftOutLine(const SLeftOut& leftOut)
{
    const std::string ending = ": it is left out of what goes to the Skemio already running";
    switch (leftOut.why) {
    case LeftOutWhy::EMPTY:
        return "skemio: an empty document name (\"\") names no file" + ending;
    case LeftOutWhy::TOO_LONG:
        // The name is shown as given, so a relative one may look shorter than the limit its
        // absolute path broke.
        return "skemio: the document name '" + nameForLine(leftOut.name) + "' is longer than a file's name can be (" +
               std::to_string(kMaxPathBytes) + " bytes at most)" + ending;
    case LeftOutWhy::MESSAGE_FULL:
        break;
    }
    return "skemio: the document name '" + nameForLine(leftOut.name) + "' does not fit after the others into the " +
           std::to_string(kMaxMessageBytes) + " bytes one start may hand over" + ending;
}

} // namespace handoverMessage
