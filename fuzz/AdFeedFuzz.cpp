// The house-ad feed, answered by a local server, and the picture names taken from its URLs.
// Every app counts as installed, so no picture is fetched from the fuzzed addresses.
#include <chrono>
#include <thread>

#include "DataManager.h"
#include "FuzzSupport.h"
#include "LocalHttpServer.h"
#include "ZorbAdManager.h"
#include "engine/HttpClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The server keeps a thread per connection until it stops: start a fresh one now and
    // then, so a long run does not run out of threads.
    static std::unique_ptr<LocalHttpServer> serverSlot;
    static int served = 0;
    if (!serverSlot || ++served % 256 == 0) {
        serverSlot.reset();
        serverSlot = std::make_unique<LocalHttpServer>();
    }
    LocalHttpServer& server = *serverSlot;
    static engine::Director* director = [] {
        auto* d = fuzz::freshEngine();
        d->getFileUtils().setSearchPaths({BEEFBOWL_SOURCE_RESOURCES});
        d->getFileUtils().setWritablePath(fuzz::scratchDirectory());
        return d;
    }();
    const std::string body = fuzz::text(data, size);

    const std::string name = ZorbAdManager::getFileName(body);
    if (ZorbAdManager::isSafePictureName(name) &&
        (name.find('/') != std::string::npos || name == "." || name == ".." || name.empty())) {
        std::fprintf(stderr, "unsafe picture name accepted: %s\n", name.c_str());
        std::abort();
    }

    server.setReply(ZorbAdManager::kFeedPath, {200, body, {}, true, {}, false});
    ZorbAdManager manager;
    manager.setServerAddress("http://127.0.0.1:" + std::to_string(server.port()));
    manager.setInstalledCheck([](const std::string&) { return true; });
    manager.requestInfo();
    auto& http = director->getHttpClient();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (http.pendingCount() > 0 && std::chrono::steady_clock::now() < until) {
        director->mainLoop(0.0f);
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    (void)manager.checkZorbAd();
    (void)manager.checkZorbPopup();
    for (const auto& ad : manager.getZorbAds()) (void)manager.isInstalled(ad);
    return 0;
}
