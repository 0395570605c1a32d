#pragma once
// A small HTTP/1.1 server on 127.0.0.1 and an ephemeral port for the network tests.
// Every connection gets its own thread; everything stops, bounded in time, on stop() or
// destruction. Replies are set per path; unknown paths answer 404.
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::string> headers;
        // Without a length the body ends when the connection closes.
        bool sendLength = true;
        std::chrono::milliseconds delay{0};
        // Reads the request and never answers.
        bool stall = false;
    };
    struct Request {
        std::string path;
        std::vector<std::string> headers;
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const;
    void setReply(const std::string& path, Reply reply);
    std::vector<Request> requests() const;
    int requestCount(const std::string& path) const;
    void stop();

    // A port on 127.0.0.1 with nobody listening on it.
    static int closedPort();

private:
    void acceptLoop();
    void serve(int fd);
    bool pause(std::chrono::milliseconds length) const;

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<Request> requests_;
    std::vector<std::thread> connections_;
};
