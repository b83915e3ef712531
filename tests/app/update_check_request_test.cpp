#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/update/UpdateCheckRequest.h"
#include "tests/support/ScriptedHttpServer.h"
#include "tests/support/TestTlsIdentity.h"

namespace {

using Step = ScriptedHttpServer::SStep;

// Plain http to the test server only. The limits are far above what the local server
// takes on a busy machine, so only a case about a time running out gives a short one.
UpdateCheckRequest::SOptions testOptions(long transferTimeoutMs = 30000)
{
    UpdateCheckRequest::SOptions options;
    options.allowPlainHttp = true;
    options.connectTimeoutMs = 30000;
    options.transferTimeoutMs = transferTimeoutMs;
    return options;
}

std::string checkUrl(const ScriptedHttpServer& server)
{
    return server.address() + "/skemio/updatecheck.php?version=2.0.2linux";
}

struct SOutcome {
    bool finished = false;
    int code = -1;
    bool failed = false;
    int flags = -1;
    std::string message;
};

// Drives the request as the panel's timer does, with short sleeps between
// steps, until it finishes (or a generous limit passes).
SOutcome runToEnd(const std::string& url, const UpdateCheckRequest::SOptions& options)
{
    UpdateCheckRequest request(kel::core::stringc(url.c_str()), options);
    SOutcome outcome;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!request.isFinished() && std::chrono::steady_clock::now() < limit) {
        request.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    outcome.finished = request.isFinished();
    outcome.code = request.getHttpCode();
    outcome.failed = request.hasFailed();
    outcome.flags = request.getFlags();
    outcome.message = request.getResponseText().c_str();
    return outcome;
}

// The names of the header fields of a request head.
std::set<std::string> headerNames(const std::string& head)
{
    std::set<std::string> names;
    std::istringstream lines(head);
    std::string line;
    std::getline(lines, line); // the request line
    while (std::getline(lines, line))
        names.insert(line.substr(0, line.find(':')));
    return names;
}

} // namespace

TEST(UpdateCheckRequest, RepliesFromAServer)
{
    const std::string cap(UpdateCheckRequest::kMaxBodyBytes - 2, 'x');
    struct Case {
        const char* name;
        std::vector<Step> script;
        bool failed;
        int code;
        int flags;
        std::string message;
    };
    const Case cases[] = {
        {"200 with flags and message", {{0, ScriptedHttpServer::response(200, "3\nmessage\r\n")}}, false, 200, 3,
         "message"},
        {"404 with a body", {{0, ScriptedHttpServer::response(404, "1\nnot here")}}, true, 404, 1, "not here"},
        {"a redirect is not followed", {{0, "HTTP/1.1 302 Found\r\nLocation: /other\r\nContent-Length: 0\r\n\r\n"}},
         true, 302, 0, ""},
        {"a body in three pieces",
         {{0, ScriptedHttpServer::headWithoutLength(200)}, {0, "2\nfirst "}, {150, "second "}, {150, "third\n"}},
         false, 200, 2, "first second third"},
        {"a body of exactly 64 KiB", {{0, ScriptedHttpServer::headWithoutLength(200) + "1\n"}, {0, cap}}, false, 200,
         1, cap},
        {"a body one byte over 64 KiB", {{0, ScriptedHttpServer::headWithoutLength(200) + "1\n"}, {0, cap + "y"}},
         true, 0, 0, ""},
        {"a declared length over 64 KiB", {{0, ScriptedHttpServer::response(200, "1\n" + cap + "yz")}}, true, 0, 0,
         ""},
        {"a body cut off before its declared end",
         {{0, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n1\nhalf a message"}}, true, 0, 0,
         ""},
        {"no HTTP at all", {{0, "hello\n"}}, true, 0, 0, ""},
    };
    for (const Case& c : cases) {
        ScriptedHttpServer server(c.script);
        const SOutcome outcome = runToEnd(checkUrl(server), testOptions());
        EXPECT_TRUE(outcome.finished) << c.name;
        EXPECT_EQ(outcome.failed, c.failed) << c.name;
        EXPECT_EQ(outcome.code, c.code) << c.name;
        EXPECT_EQ(outcome.flags, c.flags) << c.name;
        EXPECT_TRUE(outcome.message == c.message)
            << c.name << ": " << outcome.message.size() << " bytes: " << outcome.message.substr(0, 40);
        EXPECT_EQ(server.connections(), 1) << c.name;
        EXPECT_EQ(server.firstRequestHead().rfind("GET /skemio/updatecheck.php?version=2.0.2linux HTTP/1.1\r\n", 0),
                  0u)
            << c.name << ": " << server.firstRequestHead();
        // The version is all the program says: no agent string, no cookie, nothing but
        // the two fields every request carries.
        EXPECT_EQ(headerNames(server.firstRequestHead()), (std::set<std::string>{"Host", "Accept"}))
            << server.firstRequestHead();
    }
}

TEST(UpdateCheckRequest, EachPollIsOneStepWhileTheServerHoldsItsReply)
{
    // The head at once, the body only when the test lets it go: until then no poll can
    // end the request, however fast or slow the machine.
    ScriptedHttpServer server({{0, ScriptedHttpServer::headWithoutLength(200)}, {0, "1\nlate", true}});
    UpdateCheckRequest request(kel::core::stringc(checkUrl(server).c_str()), testOptions());
    // Polled until the server holds the reply (the limit is reached only when it never does).
    // A poll that waited for the reply would come back only past the server's hold limit,
    // with the request finished.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!server.isHolding() && !request.isFinished() && std::chrono::steady_clock::now() < limit) {
        request.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(server.isHolding());
    // Every further poll comes back at once, the reply still to come.
    for (int i = 0; i < 5; ++i) {
        request.poll();
        EXPECT_FALSE(request.isFinished()) << "poll " << i << " waited for the reply";
    }
    EXPECT_TRUE(server.isHolding());

    server.release();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!request.isFinished() && std::chrono::steady_clock::now() < end) {
        request.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(request.isFinished());
    EXPECT_FALSE(request.hasFailed());
    EXPECT_STREQ(request.getResponseText().c_str(), "late");
    // Names are looked up on the library's own thread, never inside a poll.
    EXPECT_TRUE(curl_version_info(CURLVERSION_NOW)->features & CURL_VERSION_ASYNCHDNS);
}

TEST(UpdateCheckRequest, NoServerOrSilenceEndsAsFailed)
{
    const SOutcome refused =
        runToEnd("http://127.0.0.1:" + std::to_string(ScriptedHttpServer::closedPort()) + "/x", testOptions());
    EXPECT_TRUE(refused.finished);
    EXPECT_EQ(refused.code, 0);
    EXPECT_TRUE(refused.failed);

    ScriptedHttpServer silent({}, true);
    const auto started = std::chrono::steady_clock::now();
    const SOutcome timedOut = runToEnd(checkUrl(silent), testOptions(500));
    EXPECT_TRUE(timedOut.finished);
    EXPECT_EQ(timedOut.code, 0);
    EXPECT_TRUE(timedOut.failed);
    EXPECT_EQ(silent.connections(), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << "ended by the time-out";

    // Bytes trickling in slower than the whole transfer may take: the transfer limit ends it too.
    ScriptedHttpServer trickle({{0, ScriptedHttpServer::headWithoutLength(200)},
                                {200, "1\n"},
                                {200, "a"},
                                {200, "b"},
                                {200, "c"},
                                {200, "d"}});
    const SOutcome slow = runToEnd(checkUrl(trickle), testOptions(500));
    EXPECT_TRUE(slow.finished);
    EXPECT_TRUE(slow.failed);
    EXPECT_EQ(slow.message, "");
}

TEST(UpdateCheckRequest, OnlyHttpsUnlessATestAllowsHttp)
{
    ScriptedHttpServer server({{0, ScriptedHttpServer::response(200, "0\nhi")}});
    UpdateCheckRequest::SOptions options = testOptions();
    options.allowPlainHttp = false;
    const SOutcome refused = runToEnd(checkUrl(server), options);
    EXPECT_TRUE(refused.finished);
    EXPECT_TRUE(refused.failed);
    EXPECT_EQ(refused.code, 0);
    EXPECT_EQ(server.connections(), 0) << "plain http never leaves the program";

    for (const char* url : {"", "not a url", "file:///etc/passwd", "ftp://127.0.0.1/"}) {
        const SOutcome other = runToEnd(url, testOptions());
        EXPECT_TRUE(other.finished) << url;
        EXPECT_TRUE(other.failed) << url;
        EXPECT_EQ(other.code, 0) << url;
    }
}

TEST(UpdateCheckRequest, HttpsTrustsOnlyACheckedCertificateForTheHost)
{
    struct Case {
        const char* name;
        const char* certifiedName;
        bool trusted; // the client is handed the server's certificate
        bool succeeds;
    };
    const Case cases[] = {
        {"trusted, for 127.0.0.1", "IP:127.0.0.1", true, true},
        {"self-signed, trusted by no one", "IP:127.0.0.1", false, false},
        {"trusted, for another host", "DNS:other.example", true, false},
    };
    for (const Case& c : cases) {
        const TestTlsIdentity identity(c.certifiedName);
        ScriptedHttpServer server({{0, ScriptedHttpServer::response(200, "1\nsecure")}}, false, &identity);
        UpdateCheckRequest::SOptions options = testOptions();
        options.allowPlainHttp = false; // https as the program speaks it
        if (c.trusted)
            options.trustedCertificatesFile = identity.certificateFile().c_str();
        const SOutcome outcome = runToEnd(server.address() + "/skemio/updatecheck.php?version=2.0.2linux", options);
        EXPECT_TRUE(outcome.finished) << c.name;
        EXPECT_EQ(server.connections(), 1) << c.name;
        EXPECT_EQ(outcome.failed, !c.succeeds) << c.name;
        EXPECT_EQ(outcome.code, c.succeeds ? 200 : 0) << c.name;
        EXPECT_EQ(outcome.message, c.succeeds ? "secure" : "") << c.name;
        // A refused certificate ends the connection before the request is sent.
        EXPECT_EQ(server.firstRequestHead().empty(), !c.succeeds) << c.name;
    }
}

TEST(UpdateCheckRequest, DroppedWhileRunningFreesEverything)
{
    ScriptedHttpServer silent({}, true);
    {
        UpdateCheckRequest request(kel::core::stringc(checkUrl(silent).c_str()), testOptions());
        // Polled until the server has the connection (the limit is reached only when it never comes).
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (silent.connections() == 0 && std::chrono::steady_clock::now() < limit) {
            request.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(request.isFinished());
    }
    EXPECT_EQ(silent.connections(), 1);
}
