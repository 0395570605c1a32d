/*
 * Runs HTTP GET requests on a network thread and hands each answer back on the main thread. The
 * client queues a request under an id and wakes the thread. The thread's loop takes the queue
 * over, keeps up to six transfers going through libcurl's multi interface, turns each finished one
 * into a response and posts it to the scheduler, where the handler is looked up by id. Client and
 * thread hold their common state through shared pointers, so either may end first. The handler map
 * belongs to the main thread alone.
 */
#include "engine/HttpClient.h"

#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <thread>
#include <utility>

#include "CurlLibrary.h"
#include "engine/Scheduler.h"

namespace engine {

namespace {

// Transfers in flight at once; the rest wait in our own queue, so a transfer's time
// limit only starts when it does (curl counts from the moment a handle is added).
constexpr std::size_t kMaxConnections = 6;
// The longest single wait of the network thread, in milliseconds. A wakeup from the client ends it
// sooner, so it does not delay a new request.
constexpr int kIdlePollMs = 1000;

// The line goes to curl as it stands, so a line break inside it could turn one header into
// several. "Accept: text/html" passes; an empty line or one without a colon does not.
bool isSafeHeaderLine(const std::string& line) {
    return !line.empty() && line.find_first_of("\r\n") == std::string::npos && line.find(':') != std::string::npos;
}

// Runs on the main thread; finds nothing when the client has gone meanwhile.
void postResponse(Scheduler& scheduler, std::weak_ptr<std::map<unsigned long, HttpClient::Handler>> handlers,
                  unsigned long id, HttpResponse response) {
    scheduler.performFunctionInMainThread([handlers = std::move(handlers), id, response = std::move(response)] {
        auto map = handlers.lock();
        if (!map) return;
        auto it = map->find(id);
        if (it == map->end()) return;
        // Moved out and erased before the call, so the handler runs once at most and may itself
        // send a request, which adds to this map.
        HttpClient::Handler handler = std::move(it->second);
        map->erase(it);
        if (handler) handler(response);
    });
}

}  // namespace

// State held by both the client and the network thread. The mutex guards the queue, the flags, the
// scheduler pointer and the giving up of `multi`; the rest is filled in before the thread starts.
struct HttpClient::Shared {
    struct Queued {
        unsigned long id;
        HttpRequest request;
        Options options;
    };

    // One transfer in flight; lives on the network thread only.
    struct Active {
        unsigned long id = 0;
        std::string url, tag;
        std::function<std::string(const std::string&)> checkBody;
        std::size_t maxBody = 0;
        std::string body;
        // Set when onBody refuses a chunk. curl then reports a mere write error, and finish uses
        // this flag to name the real cause.
        bool tooLarge = false;
        // curl writes here during the transfer, so the address must not change. Only the
        // unique_ptr to an Active is moved, not the Active itself.
        char errorText[CURL_ERROR_SIZE] = {};
        curl_slist* headers = nullptr;
        CURL* easy = nullptr;
        const CurlLibrary* curl = nullptr;

        explicit Active(const CurlLibrary* library) : curl(library) {}
        // The order matters: curl does not copy the header list, so the handle that points to it
        // goes first. Freeing a null list does nothing.
        ~Active() {
            if (easy) curl->easyCleanup(easy);
            curl->slistFreeAll(headers);
        }
    };

    std::mutex mutex;
    std::condition_variable workerFinished;
    std::deque<Queued> incoming;
    bool stopping = false;
    // True once the thread has given up `multi`, or when none was started. From then on nobody may
    // wake it.
    bool workerDone = false;
    // Cleared when the client goes; the network thread then delivers nothing.
    Scheduler* scheduler = nullptr;
    std::weak_ptr<HandlerMap> handlers;
    const CurlLibrary* curl = nullptr;
    CURLM* multi = nullptr;
    // Why there is no network thread, when there is none.
    std::string notRunning = "the network thread is not running";

    static void run(std::shared_ptr<Shared> self);
    static size_t onBody(char* data, size_t size, size_t count, void* user);

    // Posts while holding the lock, so the client cannot clear the scheduler between the test and
    // the use.
    void deliver(unsigned long id, HttpResponse response) {
        std::lock_guard<std::mutex> lock(mutex);
        if (scheduler) postResponse(*scheduler, handlers, id, std::move(response));
    }
    std::unique_ptr<Active> start(Queued& queued);
    HttpResponse finish(Active& active, CURLcode code);
};

// curl calls this for each chunk of the body. The stored body never exceeds maxBody, so the
// subtraction cannot wrap: with a limit of 100 and 90 bytes stored, a chunk of 10 fits and one of
// 11 is refused whole.
size_t HttpClient::Shared::onBody(char* data, size_t size, size_t count, void* user) {
    auto* active = static_cast<Active*>(user);
    size_t bytes = size * count;
    if (bytes > active->maxBody - active->body.size()) {
        active->tooLarge = true;
        return 0;  // aborts the transfer
    }
    active->body.append(data, bytes);
    return bytes;
}

// Prepares a transfer but leaves adding it to the multi handle to run; null when curl gives no
// handle. The URL and tag are copied, not moved, because run still needs them to report a failed
// start.
std::unique_ptr<HttpClient::Shared::Active> HttpClient::Shared::start(Queued& queued) {
    auto active = std::make_unique<Active>(curl);
    active->id = queued.id;
    active->url = queued.request.url;
    active->tag = queued.request.tag;
    active->checkBody = std::move(queued.request.checkBody);
    active->maxBody = queued.options.maxBodyBytes;
    active->easy = curl->easyInit();
    if (!active->easy) return nullptr;
    for (const auto& line : queued.request.headers) active->headers = curl->slistAppend(active->headers, line.c_str());

    CURL* easy = active->easy;
    const Options& o = queued.options;
    // The option call is variadic, so each value must already have the type curl reads: hence 1L
    // and the casts to long and curl_off_t.
    auto set = [this](CURL* handle, CURLoption option, auto value) { curl->easySetopt(handle, option, value); };
    set(easy, CURLOPT_URL, active->url.c_str());
    set(easy, CURLOPT_HTTPGET, 1L);
    set(easy, CURLOPT_HTTPHEADER, active->headers);
    set(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    set(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(easy, CURLOPT_FOLLOWLOCATION, o.maxRedirects > 0 ? 1L : 0L);
    set(easy, CURLOPT_MAXREDIRS, o.maxRedirects);
    set(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    set(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    set(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connectTimeout.count()));
    set(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(o.totalTimeout.count()));
    set(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
    set(easy, CURLOPT_NOSIGNAL, 1L);
    set(easy, CURLOPT_WRITEFUNCTION, &Shared::onBody);
    set(easy, CURLOPT_WRITEDATA, active.get());
    set(easy, CURLOPT_ERRORBUFFER, active->errorText);
    set(easy, CURLOPT_PRIVATE, active.get());
    return active;
}

// The first cause found wins: size, transfer error, a status outside 200 to 299, then the
// request's own check. That check runs here, on the network thread, and accepts by returning an
// empty text.
HttpResponse HttpClient::Shared::finish(Active& active, CURLcode code) {
    HttpResponse response;
    response.url = std::move(active.url);
    response.tag = std::move(active.tag);
    curl->easyGetinfo(active.easy, CURLINFO_RESPONSE_CODE, &response.statusCode);
    // A body announced as too long ends with curl's own code, while one that grows past the limit
    // shows only in the flag. Both come before the general error, which would hide the reason.
    if (active.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = "the body exceeds " + std::to_string(active.maxBody) + " bytes";
    } else if (code != CURLE_OK) {
        response.error = curl->easyStrerror(code);
        if (active.errorText[0]) response.error += std::string(": ") + active.errorText;
    } else if (response.statusCode < 200 || response.statusCode > 299) {
        response.error = "HTTP status " + std::to_string(response.statusCode);
    } else if (std::string refused = active.checkBody ? active.checkBody(active.body) : std::string();
               !refused.empty()) {
        response.error = std::move(refused);
    } else {
        response.succeeded = true;
    }
    response.body = std::move(active.body);
    // A failure with status 404 keeps its body for the handler; one with status 0, where no answer
    // came, is handed over without.
    if (!response.succeeded && response.statusCode < 200) response.body.clear();
    return response;
}

void HttpClient::Shared::run(std::shared_ptr<Shared> self) {
    const CurlLibrary* curl = self->curl;
    std::map<CURL*, std::unique_ptr<Active>> running;
    std::deque<Queued> waiting;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(self->mutex);
            if (self->stopping) break;
            // Only the move happens under the lock, so starting transfers does not hold up send.
            std::move(self->incoming.begin(), self->incoming.end(), std::back_inserter(waiting));
            self->incoming.clear();
        }
        while (running.size() < kMaxConnections && !waiting.empty()) {
            Queued queued = std::move(waiting.front());
            waiting.pop_front();
            auto active = self->start(queued);
            // A failed start is answered like any other failure, so the handler still hears of it.
            // Leaving the round destroys `active` and its curl handle.
            if (!active || curl->multiAddHandle(self->multi, active->easy) != CURLM_OK) {
                HttpResponse failed;
                failed.url = queued.request.url;
                failed.tag = queued.request.tag;
                failed.error = "cannot start the transfer";
                self->deliver(queued.id, std::move(failed));
                continue;
            }
            // Read before the move below, which leaves `active` empty.
            CURL* easy = active->easy;
            running.emplace(easy, std::move(active));
        }

        int stillRunning = 0;
        curl->multiPerform(self->multi, &stillRunning);
        int left = 0;
        while (CURLMsg* message = curl->multiInfoRead(self->multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto it = running.find(message->easy_handle);
            if (it == running.end()) continue;
            // Copied first: curl's message is no longer valid once its handle has been removed.
            CURLcode code = message->data.result;
            curl->multiRemoveHandle(self->multi, it->first);
            std::unique_ptr<Active> done = std::move(it->second);
            running.erase(it);
            HttpResponse response = self->finish(*done, code);
            self->deliver(done->id, std::move(response));
        }
        // A finished transfer makes room for a waiting one at once.
        if (waiting.empty() || running.size() >= kMaxConnections)
            curl->multiPoll(self->multi, nullptr, 0, kIdlePollMs, nullptr);
    }

    // Handles must leave the multi handle before they are cleaned up, and all of that before
    // multiCleanup. Requests still running or waiting get no answer.
    for (auto& [easy, active] : running) curl->multiRemoveHandle(self->multi, easy);
    running.clear();
    CURLM* multi = nullptr;
    {
        std::lock_guard<std::mutex> lock(self->mutex);
        // From here on nobody wakes the multi handle, so it can go.
        self->workerDone = true;
        multi = self->multi;
        self->multi = nullptr;
    }
    self->workerFinished.notify_all();
    // Done after the notice and outside the lock, so the client's destructor need not wait for it.
    curl->multiCleanup(multi);
}

HttpClient::HttpClient(Scheduler& scheduler) : HttpClient(scheduler, Options{}) {}

HttpClient::HttpClient(Scheduler& scheduler, Options options)
    : scheduler_(scheduler),
      options_(options),
      handlers_(std::make_shared<HandlerMap>()),
      shared_(std::make_shared<Shared>()) {
    shared_->scheduler = &scheduler_;
    shared_->handlers = handlers_;
    std::string error;
    shared_->curl = CurlLibrary::get(error);
    if (shared_->curl) shared_->multi = shared_->curl->multiInit();
    if (shared_->multi) {
        shared_->curl->multiSetopt(shared_->multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, static_cast<long>(kMaxConnections));
        std::thread(&Shared::run, shared_).detach();
    } else {
        // If the library loaded but gave no multi handle, the default text stays. With workerDone
        // set, send answers each request with this reason and the destructor neither wakes nor
        // waits.
        if (!shared_->curl) shared_->notRunning = error;
        shared_->workerDone = true;
    }
}

HttpClient::~HttpClient() {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    shared_->stopping = true;
    // Cleared under the lock that deliver takes, so the network thread posts nothing after this.
    shared_->scheduler = nullptr;
    // `multi` may be used only while the thread has not finished. The wait below releases the
    // lock, which the thread needs to see the flag and report back.
    if (!shared_->workerDone) shared_->curl->multiWakeup(shared_->multi);
    // A resolver stuck in the system may keep the thread a while; it owns only the
    // shared state, so it is left to finish on its own.
    shared_->workerFinished.wait_for(lock, options_.shutdownWait, [&] { return shared_->workerDone; });
}

// Belongs on the main thread: the handler map has no lock, and the posted functions change it
// there. The handler is registered first because a refusal also reaches it through the map.
void HttpClient::send(HttpRequest request, Handler handler) {
    unsigned long id = ++nextId_;
    handlers_->emplace(id, std::move(handler));

    for (const auto& line : request.headers) {
        if (isSafeHeaderLine(line)) continue;
        HttpResponse refused;
        refused.url = request.url;
        refused.tag = request.tag;
        refused.error = "malformed header line";
        postResponse(scheduler_, handlers_, id, std::move(refused));
        return;
    }

    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (shared_->workerDone) {
        HttpResponse failed;
        failed.url = request.url;
        failed.tag = request.tag;
        failed.error = shared_->notRunning;
        postResponse(scheduler_, handlers_, id, std::move(failed));
        return;
    }
    // Push and wakeup share one hold of the lock, so the thread cannot give up `multi` between the
    // test above and the wakeup.
    shared_->incoming.push_back({id, std::move(request), options_});
    shared_->curl->multiWakeup(shared_->multi);
}

}  // namespace engine
