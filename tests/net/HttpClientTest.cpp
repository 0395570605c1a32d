/*
 * Runs HttpClient against a local server and checks what reaches the caller for good answers,
 * failures and early shutdown. A test plants a reply for a path, sends a request and runs frames
 * with pumpUntil: transfers go on off the main thread, but a handler is called only during a
 * frame. Sleeping without frames is therefore how the tests hold back an answer that has already
 * arrived. The failures share one table and one test body, and the last tests destroy the client
 * or the director while an answer is still open.
 */
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <thread>
#include "NetFixture.h"
#include "engine/HttpClient.h"

using namespace std::chrono_literals;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using Reply = LocalHttpServer::Reply;

namespace {

class HttpClientTest : public NetFixture {
protected:
    // Sends one request through the Director's client and waits for its response.
    std::optional<HttpResponse> fetch(HttpRequest request) {
        // Turns the callback into a return value: the handler fills got while pumpUntil runs
        // frames. If time runs out the test is marked as failed and the result is empty, so
        // callers assert on it before reading.
        std::optional<HttpResponse> got;
        director->getHttpClient().send(std::move(request), [&](const HttpResponse& r) { got = r; });
        if (!pumpUntil([&] { return got.has_value(); })) ADD_FAILURE() << "no response in time";
        return got;
    }
    std::optional<HttpResponse> fetch(const std::string& url) { return fetch(HttpRequest{url, {}, {}}); }

    // Starts from the current options, so limits a test does not name keep their values. The plain
    // function pointer takes only lambdas without captures.
    void useOptions(void (*change)(HttpClient::Options&)) {
        auto options = director->getHttpClient().getOptions();
        change(options);
        director->getHttpClient().setOptions(options);
    }
};

TEST_F(HttpClientTest, AnswerArrivesOnTheMainThreadDuringAFrame) {
    server.setReply("/hello", Reply{200, "hi there", {}, true, 0ms, false});
    std::optional<HttpResponse> got;
    std::thread::id handlerThread;
    director->getHttpClient().send(
        {server.url("/hello"), {"Content-Type: application/json; charset=utf-8"}, "greeting"},
        [&](const HttpResponse& r) {
            got = r;
            // Recorded here and compared below with the thread that runs the frames.
            handlerThread = std::this_thread::get_id();
        });

    // Without frames nothing is delivered, however long the answer has been there.
    auto until = std::chrono::steady_clock::now() + 5s;
    // The wait has a limit, so a request that never goes out fails the checks below instead of
    // hanging. The further 50 ms give the answer time to come back; it then stays undelivered, and
    // the request still counts as pending.
    while (server.requestCount("/hello") == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(5ms);
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(got.has_value());
    EXPECT_EQ(director->getHttpClient().pendingCount(), 1u);

    ASSERT_TRUE(pumpUntil([&] { return got.has_value(); }));
    EXPECT_EQ(handlerThread, std::this_thread::get_id());
    EXPECT_TRUE(got->succeeded);
    EXPECT_EQ(got->statusCode, 200);
    EXPECT_EQ(got->body, "hi there");
    EXPECT_EQ(got->tag, "greeting");
    EXPECT_EQ(got->error, "");
    EXPECT_EQ(director->getHttpClient().pendingCount(), 0u);

    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(std::find(seen[0].headers.begin(), seen[0].headers.end(),
                        "Content-Type: application/json; charset=utf-8"),
              seen[0].headers.end());
}

TEST_F(HttpClientTest, ManyRequestsEachGetTheirOwnAnswerOnce) {
    constexpr int kCount = 12;
    // Each body is the square of its number, so answers given to the wrong handler show up:
    // request 3 must get "9".
    for (int i = 0; i < kCount; ++i)
        server.setReply("/n" + std::to_string(i), Reply{200, std::to_string(i * i), {}, true, 0ms, false});
    std::vector<int> calls(kCount, 0);
    std::vector<std::string> bodies(kCount);
    // The handler takes i by value because it runs after the loop has ended; the two vectors are
    // shared by reference.
    for (int i = 0; i < kCount; ++i)
        director->getHttpClient().send({server.url("/n" + std::to_string(i)), {}, {}}, [&, i](const HttpResponse& r) {
            ++calls[i];
            bodies[i] = r.body;
        });
    ASSERT_TRUE(pumpUntil([&] { return director->getHttpClient().pendingCount() == 0; }));
    // No request is pending any more, but a second call of a handler could still follow. The extra
    // frames give it the chance to show.
    frames(5);
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(calls[i], 1) << i;
        EXPECT_EQ(bodies[i], std::to_string(i * i)) << i;
    }
}

// Six transfers run at once; the others wait their turn, and their time limit only starts
// when they do. Six rounds of 300 ms take far longer than the 1.2 s each one is allowed.
TEST_F(HttpClientTest, TimeLimitCountsFromWhenATransferStartsNotWhenItWasSent) {
    // The 36 requests run in rounds that end at about 300, 600, 900, 1200, 1500 and 1800 ms. If
    // the limit counted from sending, the last two rounds would fail.
    useOptions([](HttpClient::Options& o) { o.totalTimeout = 1200ms; });
    constexpr int kCount = 36;
    server.setReply("/slow", Reply{200, "late but fine", {}, true, 300ms, false});
    int succeeded = 0, answered = 0;
    for (int i = 0; i < kCount; ++i)
        director->getHttpClient().send({server.url("/slow"), {}, {}}, [&](const HttpResponse& r) {
            ++answered;
            succeeded += r.succeeded;
            EXPECT_TRUE(r.succeeded) << r.error;
        });
    ASSERT_TRUE(pumpUntil([&] { return answered == kCount; }, 30s));
    EXPECT_EQ(succeeded, kCount);
}

TEST_F(HttpClientTest, ABodyCheckRunsOffTheMainThreadAndItsRefusalFailsTheResponse) {
    server.setReply("/body", Reply{200, "payload", {}, true, 0ms, false});
    const auto mainThread = std::this_thread::get_id();
    // The check writes these two on another thread, so they may be read only after fetch has
    // returned.
    std::thread::id checkedOn;
    std::string seen;
    HttpRequest refuse{server.url("/body"), {}, "checked", [&](const std::string& body) {
                           checkedOn = std::this_thread::get_id();
                           seen = body;
                           // A text that is not empty refuses the body and becomes the response's
                           // error, even though the status was 200. An empty text, as in the
                           // second request, accepts it.
                           return std::string("not what was wanted");
                       }};
    auto got = fetch(std::move(refuse));
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->succeeded);
    EXPECT_EQ(got->error, "not what was wanted");
    EXPECT_EQ(seen, "payload");
    EXPECT_NE(checkedOn, mainThread);

    HttpRequest accept{server.url("/body"), {}, "checked", [](const std::string&) { return std::string(); }};
    got = fetch(std::move(accept));
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->succeeded) << got->error;
    EXPECT_EQ(got->body, "payload");
}

TEST_F(HttpClientTest, FollowsAShortRedirectChain) {
    // The first step gives a bare path and the second a full address, so both forms of Location
    // have to be resolved.
    server.setReply("/old", Reply{302, "", {"Location: /middle"}, true, 0ms, false});
    server.setReply("/middle", Reply{301, "", {"Location: " + server.url("/new")}, true, 0ms, false});
    server.setReply("/new", Reply{200, "arrived", {}, true, 0ms, false});
    auto got = fetch(server.url("/old"));
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->succeeded) << got->error;
    EXPECT_EQ(got->body, "arrived");
}

TEST_F(HttpClientTest, BodyExactlyAtTheCapIsKept) {
    // The cap itself is still allowed; the failure table sends 1001 bytes against the same limit
    // and expects a refusal.
    useOptions([](HttpClient::Options& o) { o.maxBodyBytes = 1000; });
    server.setReply("/full", Reply{200, std::string(1000, 'x'), {}, false, 0ms, false});
    auto got = fetch(server.url("/full"));
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->succeeded) << got->error;
    EXPECT_EQ(got->body.size(), 1000u);
}

// Every way a request can fail: reported as a failure, with a reason, never as success.
struct FailureCase {
    const char* name;
    std::string path;          // served by the local server unless `url` is set
    Reply reply;
    std::string url;           // "{closed}" = a port nobody listens on
    std::vector<std::string> headers;
    // 0 when no answer arrived. A failure after the status was read keeps it: 200 for a body that
    // is too large, 302 for a redirect that is not followed.
    long expectedStatus;
    // The first letter is left out so that the match does not depend on a capital: "onnect" fits
    // "Connect" and "connect". An empty text fits any error.
    const char* errorContains;
    // False where the request must be stopped before it gets to the server, as with a foreign
    // scheme or a header with a line break in it.
    bool reachesServer;
};

// GoogleTest finds this by its name and prints the case's name in place of the bytes of the
// struct.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class HttpClientFailures : public HttpClientTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HttpClientFailures, ReportFailure) {
    const FailureCase& c = GetParam();
    useOptions([](HttpClient::Options& o) {
        // Small limits keep the table quick: the answer delayed by 3000 ms is cut off after 400,
        // and the bodies of 1001 and 50000 bytes are both over the cap.
        o.maxBodyBytes = 1000;
        o.totalTimeout = 400ms;
        o.connectTimeout = 400ms;
        o.maxRedirects = 3;
    });
    server.setReply("/loop", Reply{302, "", {"Location: /loop"}, true, 0ms, false});
    if (!c.path.empty()) server.setReply(c.path, c.reply);
    std::string url = c.url.empty() ? server.url(c.path) : c.url;
    // The port is known only at run time, so the table holds a marker that is replaced here.
    if (url == "{closed}") url = "http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()) + "/x";

    auto started = std::chrono::steady_clock::now();
    auto got = fetch(HttpRequest{url, c.headers, {}});
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->succeeded);
    EXPECT_EQ(got->statusCode, c.expectedStatus);
    EXPECT_NE(got->error.find(c.errorContains), std::string::npos) << got->error;
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_EQ(!server.requests().empty(), c.reachesServer);
}

// Sizes are tried both declared and streamed, because a streamed body can only be measured while
// it arrives. The ban on other schemes is tried directly and as the target of a redirect. The case
// names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    All, HttpClientFailures,
    ::testing::Values(
        FailureCase{"NotFound", "/missing", Reply{404, "nope", {}, true, 0ms, false}, "", {}, 404, "404", true},
        FailureCase{"ServerError", "/boom", Reply{500, "", {}, true, 0ms, false}, "", {}, 500, "500", true},
        FailureCase{"Refused", "", {}, "{closed}", {}, 0, "onnect", false},
        FailureCase{"NoAnswerInTime", "/stall", Reply{200, "", {}, true, 0ms, true}, "", {}, 0, "imeout", true},
        FailureCase{"SlowAnswer", "/slow", Reply{200, "late", {}, true, 3000ms, false}, "", {}, 0, "imeout", true},
        FailureCase{"DeclaredBodyTooLarge", "/big", Reply{200, std::string(1001, 'x'), {}, true, 0ms, false}, "", {},
                    200, "exceeds 1000", true},
        FailureCase{"StreamedBodyTooLarge", "/stream", Reply{200, std::string(50000, 'x'), {}, false, 0ms, false}, "",
                    {}, 200, "exceeds 1000", true},
        FailureCase{"LocalFile", "", {}, "file:///etc/hostname", {}, 0, "rotocol", false},
        FailureCase{"OtherScheme", "", {}, "ftp://127.0.0.1/x", {}, 0, "rotocol", false},
        FailureCase{"RedirectToLocalFile", "/tofile", Reply{302, "", {"Location: file:///etc/hostname"}, true, 0ms,
                    false}, "", {}, 302, "rotocol", true},
        FailureCase{"EndlessRedirects", "/loop", Reply{302, "", {"Location: /loop"}, true, 0ms, false}, "", {}, 302,
                    "edirect", true},
        FailureCase{"HeaderWithLineBreak", "/h", Reply{200, "", {}, true, 0ms, false}, "", {"X-A: 1\r\nX-B: 2"}, 0,
                    "header", false},
        FailureCase{"EmptyAddress", "", {}, "not a url", {}, 0, "", false}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

// A listener whose accept queue is full drops new connection attempts, so the connect
// itself hangs until the client gives up.
TEST_F(HttpClientTest, ConnectTimeoutIsHonoured) {
    // No port is set, so the system picks a free one at bind, and getsockname reads it back for
    // the address used below.
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    std::vector<int> fillers;
    // These connections fill the queue and are never accepted. They are non-blocking, so the ones
    // that find it full do not hold up the test itself.
    for (int i = 0; i < 3; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(fd);
    }
    std::this_thread::sleep_for(50ms);

    useOptions([](HttpClient::Options& o) {
        // The two limits are far apart on purpose: ending within 5 seconds can only come from the
        // connect limit, not from the total of 20.
        o.connectTimeout = 300ms;
        o.totalTimeout = 20s;
    });
    auto started = std::chrono::steady_clock::now();
    auto got = fetch("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x");
    auto took = std::chrono::steady_clock::now() - started;
    // Closed only after the fetch, since the queue has to stay full while the client tries to
    // connect.
    for (int fd : fillers) ::close(fd);
    ::close(listener);

    ASSERT_TRUE(got);
    EXPECT_FALSE(got->succeeded);
    EXPECT_EQ(got->statusCode, 0);
    EXPECT_NE(got->error.find("imeout"), std::string::npos) << got->error;
    EXPECT_LT(took, 5s);
}

// Quitting with a request in flight: the client goes at once, its handler never runs.
TEST_F(HttpClientTest, OpenRequestDoesNotHoldUpShutdown) {
    server.setReply("/stall", Reply{200, "", {}, true, 0ms, true});
    bool called = false;
    // A client of its own on the director's scheduler can be destroyed while the director goes on
    // running frames, which is what would expose a late call.
    auto client = std::make_unique<HttpClient>(director->getScheduler());
    client->send({server.url("/stall"), {}, {}}, [&](const HttpResponse&) { called = true; });
    // Waits until the server has the request, so the client is destroyed in the middle of a
    // transfer and not before it began.
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount("/stall") == 1; }));
    auto started = std::chrono::steady_clock::now();
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    frames(10);
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, DirectorResetWithAnOpenRequestIsPromptAndQuiet) {
    server.setReply("/stall", Reply{200, "", {}, true, 0ms, true});
    bool called = false;
    director->getHttpClient().send({server.url("/stall"), {}, {}}, [&](const HttpResponse&) { called = true; });
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount("/stall") == 1; }));
    auto started = std::chrono::steady_clock::now();
    engine::Director::resetInstance();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    // The old pointer is dead after the reset, so the field is set anew before any frame runs. The
    // new director must know nothing of the old request.
    director = engine::Director::getInstance();
    for (int i = 0; i < 10; ++i) director->mainLoop(1.0f / 60);
    EXPECT_FALSE(called);
}

// An answer that is already queued for the main thread when the client goes is dropped.
TEST_F(HttpClientTest, AnswerQueuedBeforeTheClientWentIsDropped) {
    server.setReply("/quick", Reply{200, "ok", {}, true, 0ms, false});
    bool called = false;
    {
        HttpClient client(director->getScheduler());
        client.send({server.url("/quick"), {}, {}}, [&](const HttpResponse&) { called = true; });
        auto until = std::chrono::steady_clock::now() + 5s;
        while (server.requestCount("/quick") == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(5ms);
        // No frame runs in this block, so the answer comes in but cannot be handed over. The
        // client then goes at the end of the block, while the scheduler lives on and runs its
        // queue in the frames below.
        std::this_thread::sleep_for(100ms);
    }
    frames(5);
    EXPECT_FALSE(called);
}

}  // namespace
