#pragma once
// House ads: reads the maker's promotion feed, keeps the ads of apps not installed yet
// with their pictures cached in a folder of their own in the writable directory (within a
// byte budget; what no held ad names is removed), the announcement pop-up, and the review
// version the data manager keeps. The feed and the pictures arrive through the engine's HTTP
// client; the feed is parsed and each picture checked on the network thread before its answer
// comes back, and the rest runs on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ZorbAd.h"
#include "ZorbPopup.h"

namespace engine {
struct HttpResponse;
}

class ZorbAdManager {
public:
    static constexpr const char* kFeedPath = "/kobaru/info.php";
    static constexpr const char* kRequestHeader = "Content-Type: application/json; charset=utf-8";
    // Where the server address comes from until someone sets it; unset means no requests.
    static constexpr const char* kServerEnvironment = "BEEFBOWL_HOUSE_AD_SERVER";
    // The pictures' own folder in the writable directory, and what it may hold in all.
    static constexpr const char* kPictureFolder = "house-ads";
    static constexpr uint64_t kPictureBudgetBytes = 16 * 1024 * 1024;

    // Answers whether the app with this URL scheme is installed on the device.
    using InstalledCheck = std::function<bool(const std::string& scheme)>;

    static ZorbAdManager* getInstance();
    // Drops the instance so the next getInstance builds a fresh one (tests only); answers
    // still on their way for it are dropped.
    static void destroyInstance();

    // The singleton is the game's; tests and tools may keep their own.
    ZorbAdManager();
    ZorbAdManager(const ZorbAdManager&) = delete;
    ZorbAdManager& operator=(const ZorbAdManager&) = delete;

    // "http://host:port" (or https); empty turns the service off.
    void setServerAddress(std::string address) { serverAddress_ = std::move(address); }
    const std::string& getServerAddress() const { return serverAddress_; }
    // Defaults to asking the host through NativeCodeLauncher.
    void setInstalledCheck(InstalledCheck check) { installedCheck_ = std::move(check); }

    void requestInfo();
    bool checkZorbAd();
    ZorbAd getZorbAd() const;
    void removeInstalled();
    bool isInstalled(const ZorbAd& ad) const;
    void cachingZorbAdImg();
    static std::string getFileName(const std::string& url);
    bool checkZorbPopup();
    ZorbPopup getZorbPopup() const { return popup_; }
    bool inReview() const { return false; }

    const std::vector<ZorbAd>& getZorbAds() const { return ads_; }
    // A name a picture may be stored under: a plain picture name (".png", ".jpg"), not hidden,
    // not one of the game's own files.
    static bool isSafePictureName(const std::string& name);
    // Where the pictures are kept (with "/").
    static std::string pictureFolder();

private:
    struct FeedPopup {
        std::optional<std::string> scheme, link, text, yes, no;
        std::optional<int> version;
    };
    // What a feed holds, read on any thread: no log line and no engine call while reading.
    struct Feed {
        std::string error;  // why it does not read; empty when it does
        std::optional<double> reviewVersion;
        std::optional<FeedPopup> popup;
        std::vector<ZorbAd> ads;
        std::vector<std::string> notes;  // for the log, on the main thread
    };
    static Feed parseFeed(const std::string& body);
    void onInfo(const engine::HttpResponse& response, Feed& feed);
    void takeFeed(Feed& feed);
    void removeUnnamedPictures(const std::string& dir) const;
    void downloadPicture(const std::string& url, const std::string& path);
    void onPicture(const engine::HttpResponse& response, const std::string& path);

    std::vector<ZorbAd> ads_;
    ZorbPopup popup_;
    std::string serverAddress_;
    InstalledCheck installedCheck_;
    // Local paths with a download on its way, so no picture is fetched twice at once.
    std::set<std::string> downloading_;
    // Handlers hold it weakly: an answer for a manager that is gone is dropped.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};
