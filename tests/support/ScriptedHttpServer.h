#pragma once
// A small HTTP/1.1 server for tests, on its own thread, listening on 127.0.0.1
// at a port the system picks. Every connection gets the same script: it reads
// the request head, then sends each step's bytes after the step's pause, and
// closes the connection, or, when told to stay silent, holds it open without a
// word until the server is destroyed. Nothing is sent that the script does not
// say, so a test decides every byte the client sees. Given a TLS identity, the
// server speaks https with it instead: the handshake comes first, and a client
// that refuses the certificate ends the connection before any request.
//
// A held step waits, after its pause, until the test calls release(): a test
// that must see the client while the reply is still to come decides when it
// comes, however fast or slow the machine.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TestTlsIdentity;
typedef struct ssl_st SSL;

class ScriptedHttpServer {
public:
    struct SStep {
        int pauseMs = 0;   // waited before the bytes are sent
        std::string bytes; // sent whole
        bool held = false; // sent only once the test has called release()
    };

    // How long a held step waits at most: far beyond any test's wait, so a client
    // that waits for the held bytes fails its test instead of hanging it.
    static constexpr int kHoldLimitMs = 60000;

    // tls, when given, must outlive the server.
    explicit ScriptedHttpServer(std::vector<SStep> script, bool silentAfterScript = false,
                                const TestTlsIdentity* tls = nullptr);
    ~ScriptedHttpServer();
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>", or "https://..." when the server speaks TLS.
    std::string address() const;
    // Connections accepted so far.
    int connections() const { return connections_.load(); }
    // The head (request line and headers) of the first request, once it came.
    std::string firstRequestHead() const;
    // True while a connection waits at a held step: everything before it was sent.
    bool isHolding() const;
    // Lets every held step go, now and later.
    void release();

    // A whole response with Content-Length; reason phrases are not checked by clients.
    static std::string response(int status, const std::string& body);
    // A status line and headers without a length: the body ends when the connection closes.
    static std::string headWithoutLength(int status);
    // A port on 127.0.0.1 where nothing listens (bound, then released).
    static int closedPort();

private:
    void run();
    void serve(int connection);
    // Waits up to ms milliseconds for fd to become readable; false when the
    // server is being stopped (or ms passed with nothing to read).
    bool waitReadable(int fd, int ms);
    bool pause(int ms);
    // Waits for release(); false when the server is being stopped.
    bool waitForRelease();
    // The next bytes of the request into buffer; 0 or less at its end or on an error.
    long receive(int connection, SSL* ssl, char* buffer, int size);
    // All of bytes; false when the client went away or the server is being stopped.
    bool sendAll(int connection, SSL* ssl, const std::string& bytes);

    std::vector<SStep> script_;
    bool silent_;
    const TestTlsIdentity* tls_;
    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int port_ = 0;
    std::atomic<int> connections_{0};
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::string firstHead_;
    std::condition_variable releasedSignal_;
    bool released_ = false;
    bool holding_ = false;
    std::thread thread_;
};
