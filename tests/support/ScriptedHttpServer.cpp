/*
 * Opens a loopback listener and plays the script to one connection at a time on a background
 * thread. The constructor prepares the listener and a wake pipe before it starts the thread; run()
 * then accepts, serve() reads a request head and sends the steps, and run() closes the socket. The
 * socket and pause waits poll the wake pipe too, while held steps wait on a condition variable, so
 * the destructor has to signal both. The mutex guards the first head and the hold flags, which the
 * test's thread reads or sets while the server thread works.
 */
#include "tests/support/ScriptedHttpServer.h"

#include <arpa/inet.h>
#include <openssl/ssl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/time.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <stdexcept>

#include "tests/support/TestTlsIdentity.h"

namespace {

// Binding to port 0 lets the system choose a free port, so getsockname has to follow bind to learn
// which one. On success the caller owns the descriptor; on failure it is closed here before the
// throw.
int listenOnLoopback(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("test server: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return fd;
}

const char* reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// The TLS side blocks in the library's own reads and writes; a time-out on the
// socket keeps a client that stops talking from holding the server for long.
void limitBlocking(int connection, int ms)
{
    // Splits milliseconds into seconds and microseconds: 1500 becomes 1 s and 500000 us.
    timeval limit{ms / 1000, (ms % 1000) * 1000};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
}

struct SslFree {
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};

} // namespace

ScriptedHttpServer::ScriptedHttpServer(std::vector<SStep> script, bool silentAfterScript, const TestTlsIdentity* tls)
    : script_(std::move(script)), silent_(silentAfterScript), tls_(tls)
{
    listener_ = listenOnLoopback(port_);
    int wake[2];
    // A constructor that throws gets no destructor call, so the listener is closed by hand on this
    // path.
    if (::pipe2(wake, O_CLOEXEC) != 0) {
        ::close(listener_);
        throw std::runtime_error("test server: no pipe");
    }
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    // Started last, because run() uses the listener and the pipe at once.
    thread_ = std::thread([this] { run(); });
}

ScriptedHttpServer::~ScriptedHttpServer()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so that waitForRelease() cannot test its condition, miss this change
        // and then sleep through the notification.
        stopping_ = true;
    }
    releasedSignal_.notify_all();
    // No code reads this byte back, so the pipe stays readable and every later poll on it returns
    // at once too. The descriptors are closed only after the join, since the thread polls them
    // until it ends.
    const char byte = 0;
    (void)!::write(wakeWrite_, &byte, 1);
    thread_.join();
    ::close(listener_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

std::string ScriptedHttpServer::address() const
{
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

std::string ScriptedHttpServer::firstRequestHead() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return firstHead_;
}

bool ScriptedHttpServer::isHolding() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return holding_;
}

void ScriptedHttpServer::release()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Never reset, so a release() that comes before a held step is reached still counts.
        released_ = true;
    }
    releasedSignal_.notify_all();
}

bool ScriptedHttpServer::waitForRelease()
{
    std::unique_lock<std::mutex> lock(mutex_);
    // If release() came earlier, the wait returns without giving up the lock, so isHolding() never
    // shows true for that step.
    holding_ = true;
    // Past the limit the bytes go anyway: the test that waited for them has failed.
    releasedSignal_.wait_for(lock, std::chrono::milliseconds(kHoldLimitMs), [this] { return released_ || stopping_; });
    holding_ = false;
    // True after a time-out as well as after a release; only stopping makes it false.
    return !stopping_;
}

std::string ScriptedHttpServer::response(int status, const std::string& body)
{
    // The length counts bytes, not characters: response(404, "gone") announces Content-Length: 4.
    return "HTTP/1.1 " + std::to_string(status) + " " + reason(status) +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

std::string ScriptedHttpServer::headWithoutLength(int status)
{
    return "HTTP/1.1 " + std::to_string(status) + " " + reason(status) +
           "\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n";
}

int ScriptedHttpServer::closedPort()
{
    int port = 0;
    ::close(listenOnLoopback(port));
    return port;
}

bool ScriptedHttpServer::waitReadable(int fd, int ms)
{
    // The wake pipe is checked first, so stopping wins over data that is ready. An ms of -1 waits
    // without limit. A hang-up or error on fd counts as readable, which lets the caller's next
    // read or accept report it.
    pollfd watched[2] = {{wakeRead_, POLLIN, 0}, {fd, POLLIN, 0}};
    const int ready = ::poll(watched, 2, ms);
    if (stopping_ || (watched[0].revents & POLLIN))
        return false;
    return ready > 0 && (watched[1].revents & (POLLIN | POLLHUP | POLLERR));
}

bool ScriptedHttpServer::pause(int ms)
{
    // A fixed deadline keeps the total right when poll returns early, as on a signal: the loop
    // waits only for what is left. With ms 0 it returns true without polling, unless the server is
    // stopping.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stopping_) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return true;
        pollfd wake{wakeRead_, POLLIN, 0};
        if (::poll(&wake, 1, static_cast<int>(left)) > 0)
            return false;
    }
    return false;
}

void ScriptedHttpServer::run()
{
    // A write to a client that went away fails with EPIPE instead of ending the test
    // program (the TLS library writes without MSG_NOSIGNAL).
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    while (waitReadable(listener_, -1)) {
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        // Counted before serve(), so a connection whose TLS handshake fails is included.
        ++connections_;
        serve(connection);
        ::close(connection);
    }
}

long ScriptedHttpServer::receive(int connection, SSL* ssl, char* buffer, int size)
{
    // Bytes the TLS library has already decrypted no longer make the socket readable, so polling
    // then could wait for data that is already here. Otherwise 5 seconds without input gives 0,
    // which serve() treats as the end.
    if (!(ssl && SSL_pending(ssl) > 0) && !waitReadable(connection, 5000))
        return 0;
    if (ssl)
        return SSL_read(ssl, buffer, size);
    return ::recv(connection, buffer, static_cast<size_t>(size), 0);
}

bool ScriptedHttpServer::sendAll(int connection, SSL* ssl, const std::string& bytes)
{
    // An empty step succeeds without a call, because SSL_write does not report success for zero
    // bytes.
    if (ssl)
        return bytes.empty() || SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size())) > 0;
    size_t sent = 0;
    while (sent < bytes.size()) {
        // Never blocked in send: a client that stops reading must not keep the
        // server (and the test's end) waiting.
        pollfd watched[2] = {{wakeRead_, POLLIN, 0}, {connection, POLLOUT, 0}};
        if (::poll(watched, 2, -1) < 0 || stopping_ || (watched[0].revents & POLLIN))
            return false;
        const ssize_t n =
            ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        // The socket may refuse bytes even after poll reported room; going round again waits for
        // room instead of giving up. A partial send moves sent on, so the next round starts at the
        // first unsent byte.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        if (n <= 0)
            return false; // the client went away (a transfer it ended)
        sent += static_cast<size_t>(n);
    }
    return true;
}

void ScriptedHttpServer::serve(int connection)
{
    // Freed when serve() returns, before run() closes the descriptor, which SSL_set_fd leaves to
    // its caller.
    std::unique_ptr<SSL, SslFree> ssl;
    if (tls_) {
        limitBlocking(connection, 5000);
        ssl.reset(SSL_new(tls_->serverContext()));
        // A client that refuses the certificate ends the handshake here.
        if (!ssl || SSL_set_fd(ssl.get(), connection) != 1 || SSL_accept(ssl.get()) != 1)
            return;
    }
    std::string head;
    // Searches everything gathered so far, as the blank line that ends the head may be split
    // between two reads.
    while (head.find("\r\n\r\n") == std::string::npos) {
        char buffer[4096];
        const long got = receive(connection, ssl.get(), buffer, static_cast<int>(sizeof(buffer)));
        if (got <= 0)
            return;
        head.append(buffer, static_cast<size_t>(got));
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Later connections leave the first head as it is. The cut drops the blank line and any
        // body bytes that came in the same read.
        if (firstHead_.empty())
            firstHead_ = head.substr(0, head.find("\r\n\r\n"));
    }
    for (const SStep& step : script_) {
        // The order matters: pause, then hold, then send. The first of them to fail ends the
        // connection and skips the remaining steps.
        if (!pause(step.pauseMs) || (step.held && !waitForRelease()) || !sendAll(connection, ssl.get(), step.bytes))
            return;
    }
    // One day is 86400000 ms, which fits an int. Only the wake pipe is watched here, so a client
    // that leaves does not end the silence, and no other connection is served meanwhile.
    if (silent_)
        pause(24 * 60 * 60 * 1000);
    // Tells the client that the TLS stream ended on purpose, which matters for a body whose end is
    // marked only by the close.
    if (ssl)
        SSL_shutdown(ssl.get());
}
