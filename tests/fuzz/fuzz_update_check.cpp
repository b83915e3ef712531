// The update check's outside input on arbitrary bytes: the server's reply body
// and the stored last-check date. No crash, no read past the body's end, flags
// as an independent strtoll reading gives them, a trimmed message without zero
// bytes, and text for the panel that holds only valid characters.
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/update/UpdateCheckRequest.h"
#include "app/update/updateCheckRules.h"

namespace {

bool isTrimmedByte(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The flag number by the C library, out-of-range numbers counting as 0.
int expectedFlags(const std::string& firstLine)
{
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(firstLine.c_str(), &end, 10);
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return 0;
    return static_cast<int>(value);
}

void checkReply(const std::string& body)
{
    const UpdateCheckRequest::SReply reply = UpdateCheckRequest::parseResponse(body.c_str());
    const std::string text(body.c_str()); // the body ends at its first zero byte
    const size_t lineFeed = text.find('\n');
    const kel::core::stringc& message = reply.message;
    if (lineFeed == std::string::npos) {
        if (reply.flags != 0 || !message.empty())
            std::abort();
        return;
    }
    if (reply.flags != expectedFlags(text.substr(0, lineFeed)))
        std::abort();
    if (std::strlen(message.c_str()) != message.size() || message.size() > text.size() - lineFeed - 1)
        std::abort();
    if (!message.empty() && (isTrimmedByte(message[0]) || isTrimmedByte(message[message.size() - 1])))
        std::abort();
    if (!message.empty() && text.find(message.c_str(), lineFeed + 1) == std::string::npos)
        std::abort();

    const kel::core::stringw shown = decodeUpdateMessage(message);
    if (shown.size() > message.size() || (message.size() > 0 && shown.size() == 0))
        std::abort();
    for (kel::u32 i = 0; i < shown.size(); ++i) {
        const kel::u32 c = static_cast<kel::u32>(shown[i]);
        if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            std::abort();
    }
}

void checkStoredDate(const uint8_t* data, size_t size)
{
    kel::core::stringw stored;
    for (size_t i = 0; i < size && data[i]; ++i)
        stored.append(static_cast<wchar_t>(data[i]));
    for (int interval : {3, 0, 11}) {
        const SUpdateCheckDecision decision = isUpdateCheckDue(stored, {1, 3, 2021}, interval);
        if (decision.due && !decision.storeToday)
            std::abort();
        if (stored.empty() && (decision.due || !decision.storeToday))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UpdateCheckRequest::kMaxBodyBytes)
        return 0; // the request never hands over more
    checkReply(std::string(reinterpret_cast<const char*>(data), size));
    checkStoredDate(data, size);
    return 0;
}
