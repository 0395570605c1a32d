/*
 * Answers HTTP requests on loopback with canned replies and records what was asked. One thread
 * accepts connections and hands each socket to a thread of its own, which reads a request head,
 * stores it, looks up the reply for its path and sends it. Replies, recorded requests and
 * connection threads are guarded by mutex_. Waits run in short slices that check stopping_, so
 * stop() can join the acceptor first and the connections after it.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace {

// No test connection lives longer than this, whatever it was told to do.
constexpr auto kConnectionLimit = std::chrono::seconds(10);
// Longest single poll or sleep before stopping_ is looked at again, so it decides how quickly
// stop() takes effect.
constexpr int kPollSliceMs = 20;

const char* reasonPhrase(int status) {
    switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

// send() may accept fewer bytes than offered, so the loop resumes from done. MSG_NOSIGNAL makes a
// write to a peer that has gone return an error instead of raising SIGPIPE, which would end the
// test process.
bool sendAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw std::runtime_error("socket");
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname() below reads back its choice.
    address.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd_, 16) != 0)
        throw std::runtime_error("bind/listen");
    socklen_t length = sizeof address;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, because acceptLoop() polls listenFd_ straight away and needs it listening.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() { stop(); }

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::setReply(const std::string& path, Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[path] = std::move(reply);
}

std::vector<LocalHttpServer::Request> LocalHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

int LocalHttpServer::requestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(
        std::count_if(requests_.begin(), requests_.end(), [&](const Request& r) { return r.path == path; }));
}

void LocalHttpServer::stop() {
    // An explicit stop() followed by the destructor thus joins and closes once.
    if (stopping_.exchange(true)) return;
    // With the acceptor gone nothing adds to connections_, so the list taken below is complete.
    if (acceptor_.joinable()) acceptor_.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Joined outside the lock, because a connection thread may still need mutex_ in serve()
        // before it can end.
        connections.swap(connections_);
    }
    for (auto& t : connections) t.join();
    ::close(listenFd_);
}

int LocalHttpServer::closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Returns false once a stop is seen. Whole slices are slept, so 50 ms takes about 60 (three times
// 20), and a zero length goes straight to the final check.
bool LocalHttpServer::pause(std::chrono::milliseconds length) const {
    auto until = std::chrono::steady_clock::now() + length;
    while (std::chrono::steady_clock::now() < until) {
        if (stopping_) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollSliceMs));
    }
    return !stopping_;
}

void LocalHttpServer::acceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, kPollSliceMs) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        connections_.emplace_back([this, fd] {
            serve(fd);
            ::close(fd);
        });
    }
}

void LocalHttpServer::serve(int fd) {
    const auto deadline = std::chrono::steady_clock::now() + kConnectionLimit;
    std::string received;
    // The head may arrive in pieces, so bytes are gathered up to the blank line. A stop, the
    // deadline or an early close ends the connection with nothing recorded.
    while (received.find("\r\n\r\n") == std::string::npos) {
        if (stopping_ || std::chrono::steady_clock::now() > deadline) return;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kPollSliceMs) <= 0) continue;
        char buffer[4096];
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        received.append(buffer, static_cast<size_t>(n));
    }

    Request request;
    std::string head = received.substr(0, received.find("\r\n\r\n"));
    size_t lineEnd = head.find("\r\n");
    std::string first = head.substr(0, lineEnd);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4.
    // With fewer than two spaces it stays empty.
    size_t pathStart = first.find(' ');
    size_t pathEnd = first.find(' ', pathStart + 1);
    if (pathStart != std::string::npos && pathEnd != std::string::npos)
        request.path = first.substr(pathStart + 1, pathEnd - pathStart - 1);
    while (lineEnd != std::string::npos) {
        // The last header has no line break after it, since head was cut before the blank line;
        // npos then takes the rest.
        size_t next = head.find("\r\n", lineEnd + 2);
        request.headers.push_back(head.substr(lineEnd + 2, next == std::string::npos ? next : next - lineEnd - 2));
        lineEnd = next;
    }

    Reply reply;
    reply.status = 404;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before any delay or stall, so requestCount() also sees requests still
        // unanswered. The reply is copied so that the lock is not held while waiting or sending.
        requests_.push_back(request);
        if (auto it = replies_.find(request.path); it != replies_.end()) reply = it->second;
    }
    if (reply.stall) {
        pause(kConnectionLimit);
        return;
    }
    if (!pause(reply.delay)) return;

    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonPhrase(reply.status) + "\r\n";
    for (const auto& h : reply.headers) out += h + "\r\n";
    if (reply.sendLength) out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    // One request per connection; the close also marks the end of a body sent without a length.
    out += "Connection: close\r\n\r\n";
    out += reply.body;
    sendAll(fd, out);
    ::shutdown(fd, SHUT_WR);
}
