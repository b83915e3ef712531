#include "ScriptedHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace {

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

} // namespace

ScriptedHttpServer::ScriptedHttpServer(std::vector<SStep> script, bool silentAfterScript)
    : script_(std::move(script)), silent_(silentAfterScript)
{
    listener_ = listenOnLoopback(port_);
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC) != 0) {
        ::close(listener_);
        throw std::runtime_error("test server: no pipe");
    }
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    thread_ = std::thread([this] { run(); });
}

ScriptedHttpServer::~ScriptedHttpServer()
{
    stopping_ = true;
    const char byte = 0;
    (void)!::write(wakeWrite_, &byte, 1);
    thread_.join();
    ::close(listener_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

std::string ScriptedHttpServer::address() const
{
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string ScriptedHttpServer::firstRequestHead() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return firstHead_;
}

std::string ScriptedHttpServer::response(int status, const std::string& body)
{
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
    pollfd watched[2] = {{wakeRead_, POLLIN, 0}, {fd, POLLIN, 0}};
    const int ready = ::poll(watched, 2, ms);
    if (stopping_ || (watched[0].revents & POLLIN))
        return false;
    return ready > 0 && (watched[1].revents & (POLLIN | POLLHUP | POLLERR));
}

bool ScriptedHttpServer::pause(int ms)
{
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
    while (waitReadable(listener_, -1)) {
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        ++connections_;
        serve(connection);
        ::close(connection);
    }
}

void ScriptedHttpServer::serve(int connection)
{
    std::string head;
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (!waitReadable(connection, 5000))
            return;
        char buffer[4096];
        const ssize_t got = ::recv(connection, buffer, sizeof(buffer), 0);
        if (got <= 0)
            return;
        head.append(buffer, static_cast<size_t>(got));
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (firstHead_.empty())
            firstHead_ = head.substr(0, head.find("\r\n\r\n"));
    }
    for (const SStep& step : script_) {
        if (!pause(step.pauseMs))
            return;
        size_t sent = 0;
        while (sent < step.bytes.size()) {
            // Never blocked in send: a client that stops reading must not keep the
            // server (and the test's end) waiting.
            pollfd watched[2] = {{wakeRead_, POLLIN, 0}, {connection, POLLOUT, 0}};
            if (::poll(watched, 2, -1) < 0 || stopping_ || (watched[0].revents & POLLIN))
                return;
            const ssize_t n = ::send(connection, step.bytes.data() + sent, step.bytes.size() - sent,
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                continue;
            if (n <= 0)
                return; // the client went away (a transfer it ended)
            sent += static_cast<size_t>(n);
        }
    }
    if (silent_)
        pause(24 * 60 * 60 * 1000);
}
