#pragma once
// HTTP GET on one network thread; each response is handed to its handler on the main
// thread while the frame loop drains the scheduler's queue. Only http and https, TLS
// checks on, bounded in time and size. At most six transfers run at once and the others
// wait their turn; a transfer's time limits count from when it starts, not from when it
// was sent. Destroying the client abandons what is still running and never waits long
// for it, so a request cannot hold up quitting.
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"

namespace engine {

class Scheduler;

class HttpClient {
public:
    using Handler = std::function<void(const HttpResponse&)>;

    struct Options {
        std::chrono::milliseconds connectTimeout{10000};
        // The whole transfer, redirects included.
        std::chrono::milliseconds totalTimeout{30000};
        std::size_t maxBodyBytes = 8 * 1024 * 1024;
        long maxRedirects = 3;
        // How long the destructor waits for the network thread before leaving it behind.
        std::chrono::milliseconds shutdownWait{500};
    };

    explicit HttpClient(Scheduler& scheduler);
    HttpClient(Scheduler& scheduler, Options options);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Applies to requests sent afterwards.
    void setOptions(const Options& options) { options_ = options; }
    const Options& getOptions() const { return options_; }

    // Main thread only. The handler runs on the main thread, in a later frame, exactly once
    // (unless the client is destroyed first).
    void send(HttpRequest request, Handler handler);
    // Requests whose handler has not run yet.
    std::size_t pendingCount() const { return handlers_->size(); }

private:
    struct Shared;
    using HandlerMap = std::map<unsigned long, Handler>;

    Scheduler& scheduler_;
    Options options_;
    unsigned long nextId_ = 0;
    // Touched on the main thread only; the network thread holds a weak reference so a
    // response arriving after the client is gone finds nothing to call.
    std::shared_ptr<HandlerMap> handlers_;
    std::shared_ptr<Shared> shared_;
};

}  // namespace engine
