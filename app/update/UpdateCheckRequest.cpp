#include "app/update/UpdateCheckRequest.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "app/update/updateCheckRules.h"

namespace {

// curl_global_init once per process. The static's initialisation is thread-safe,
// and a library that cannot start fails every request instead of being used.
bool initTransferLibraryOnce()
{
    static const bool ready = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK;
    return ready;
}

bool isAtoiBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The number at the start of [begin, end) as atoi reads it (leading blanks, a
// sign, digits up to the first other byte; none gives 0), except that a number
// outside the int range is 0 instead of undefined.
int readFlagNumber(const char* begin, const char* end)
{
    const char* p = begin;
    while (p < end && isAtoiBlank(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    const long long limit = negative ? static_cast<long long>(INT_MAX) + 1 : INT_MAX;
    long long magnitude = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > limit)
            return 0;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

} // namespace

UpdateCheckRequest::UpdateCheckRequest(const kel::core::stringc& url, const SOptions& options)
{
    if (!start(url, options))
        closeHandles();
}

UpdateCheckRequest::~UpdateCheckRequest()
{
    closeHandles();
}

bool UpdateCheckRequest::start(const kel::core::stringc& url, const SOptions& options)
{
    if (!initTransferLibraryOnce())
        return false;
    easy = curl_easy_init();
    if (!easy)
        return false;
    const char* protocols = options.allowPlainHttp ? "http,https" : "https";
    const curl_off_t maxBody = static_cast<curl_off_t>(kMaxBodyBytes);
    // Each option must take: a libcurl that refused one would talk less safely than
    // intended, so the request fails instead.
    const bool configured =
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, protocols) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
        // Time-outs must not raise SIGALRM in a program with a user interface.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options.transferTimeoutMs) == CURLE_OK &&
        // A declared length over the limit is refused before any byte arrives; the
        // write callback holds the limit for replies that declare none.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, maxBody) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &UpdateCheckRequest::onReceiveData) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this) == CURLE_OK;
    if (!configured)
        return false;
    if (!options.trustedCertificatesFile.empty() &&
        curl_easy_setopt(easy, CURLOPT_CAINFO, options.trustedCertificatesFile.c_str()) != CURLE_OK)
        return false;
    multi = curl_multi_init();
    return multi && curl_multi_add_handle(multi, easy) == CURLM_OK;
}

void UpdateCheckRequest::poll()
{
    if (!multi)
        return;
    int running = 0;
    CURLMcode performed;
    do {
        performed = curl_multi_perform(multi, &running);
    } while (performed == CURLM_CALL_MULTI_PERFORM);
    if (performed == CURLM_OK && running != 0)
        return;
    if (performed == CURLM_OK && completedWithoutError()) {
        reply = parseResponse(received.c_str());
        long code = 0;
        if (curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK && code >= 0 && code <= 999)
            httpCode = static_cast<int>(code);
    }
    closeHandles();
}

bool UpdateCheckRequest::completedWithoutError()
{
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
            return message->data.result == CURLE_OK;
    return false;
}

void UpdateCheckRequest::closeHandles()
{
    // libcurl's order: the easy handle leaves the multi handle, then each is freed.
    if (multi && easy)
        curl_multi_remove_handle(multi, easy);
    if (easy) {
        curl_easy_cleanup(easy);
        easy = nullptr;
    }
    if (multi) {
        curl_multi_cleanup(multi);
        multi = nullptr;
    }
}

kel::core::stringw UpdateCheckRequest::getMessage() const
{
    return decodeUpdateMessage(reply.message);
}

UpdateCheckRequest::SReply UpdateCheckRequest::parseResponse(const char* body)
{
    SReply parsed;
    if (!body)
        return parsed;
    const char* lineFeed = std::strchr(body, '\n');
    if (!lineFeed)
        return parsed;
    parsed.flags = readFlagNumber(body, lineFeed);
    parsed.message = lineFeed + 1;
    parsed.message.trim(" \t\n\r");
    return parsed;
}

std::size_t UpdateCheckRequest::onReceiveData(char* data, std::size_t size, std::size_t count, void* request)
{
    if (size != 0 && count > SIZE_MAX / size)
        return 0;
    const std::size_t n = size * count;
    if (!request)
        return n;
    UpdateCheckRequest* self = static_cast<UpdateCheckRequest*>(request);
    // Returning less than was handed over ends the transfer with a write error.
    if (n > kMaxBodyBytes - self->received.size())
        return 0;
    self->received.reserve(self->received.size() + static_cast<kel::u32>(n) + 2);
    for (std::size_t i = 0; i < n; ++i)
        self->received.append(data[i]);
    return n;
}
