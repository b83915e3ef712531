#pragma once
// One update check: an HTTP GET driven through libcurl's multi interface, so
// that the user-interface thread only ever takes non-blocking steps (poll) and
// never waits for the network; the name lookup runs on libcurl's own thread.
//
// The reply comes from outside and is treated as such: only https is spoken
// (plain http only when a test asks for it), certificates are checked and
// redirects not followed (libcurl's defaults, kept), the connection and the
// whole transfer have time-outs, and a body over kMaxBodyBytes ends the
// transfer as failed. A transfer that does not complete, for whatever reason,
// is a failure with HTTP code 0: nothing of a cut-off reply is used.
//
// Reply body: a decimal flag number, a line feed, then the message. Flag bit 1
// asks to hide the panel's "Remind me later again" button, bit 2 its web-site
// button.
#include <curl/curl.h>

#include <cstddef>

#include "core/kelString.h"

// How a request may talk; the program uses the defaults.
struct SUpdateCheckRequestOptions {
    // Lets "http://" through too. The program never sets it; tests do, to talk
    // to a server of their own on 127.0.0.1.
    bool allowPlainHttp = false;
    // A PEM file of certificates to trust in place of the system's bundle. The
    // program never sets it; tests trust their own https server with it.
    kel::core::stringc trustedCertificatesFile;
    long connectTimeoutMs = 10000;
    long transferTimeoutMs = 30000;
};

class UpdateCheckRequest {
public:
    static constexpr std::size_t kMaxBodyBytes = 64 * 1024;

    using SOptions = SUpdateCheckRequestOptions;

    // The parsed reply.
    struct SReply {
        int flags = 0;
        kel::core::stringc message;
    };

    // Starts the transfer of url. A transfer that cannot start (the library
    // fails to initialise, no handle, a refused option) is finished at once,
    // failed, with code 0.
    explicit UpdateCheckRequest(const kel::core::stringc& url, const SOptions& options = SOptions());
    // Abandons a running transfer and frees its handles.
    ~UpdateCheckRequest();
    UpdateCheckRequest(const UpdateCheckRequest&) = delete;
    UpdateCheckRequest& operator=(const UpdateCheckRequest&) = delete;

    // One non-blocking step of the transfer. When the transfer has ended, a
    // complete reply is parsed, its HTTP code read, and the handles are closed.
    void poll();

    // True once the handles are closed; nothing changes after that.
    bool isFinished() const { return easy == nullptr; }
    // True unless a complete reply came with an HTTP code in 200..299.
    bool hasFailed() const { return httpCode < 200 || httpCode >= 300; }
    int getHttpCode() const { return httpCode; }
    int getFlags() const { return reply.flags; }
    // The message as the server sent it (bytes, trimmed).
    kel::core::stringc getResponseText() const { return reply.message; }
    // The message as text for the panel (decodeUpdateMessage).
    kel::core::stringw getMessage() const;

    // Reads "flags\nmessage" from a zero-terminated body (it ends at the first
    // zero byte). No line feed, or a null body: flags 0 and no message. The flag
    // number is read like atoi from the bytes before the line feed, except that a
    // number outside the int range counts as 0. The message is every byte after
    // the line feed, trimmed of " \t\n\r" at both ends.
    static SReply parseResponse(const char* body);

private:
    static std::size_t onReceiveData(char* data, std::size_t size, std::size_t count, void* request);
    bool start(const kel::core::stringc& url, const SOptions& options);
    // True when the transfer ran to its end without a transport error.
    bool completedWithoutError();
    void closeHandles();

    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    SReply reply;
    kel::core::stringc received;
    int httpCode = 0;
};
