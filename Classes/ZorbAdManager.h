#pragma once
// House ads: reads the maker's promotion feed, keeps the ads of apps not installed yet
// with their pictures cached in the writable directory, the announcement pop-up, and
// the review version the data manager keeps. Everything runs on the main thread; the
// feed and the pictures arrive through the engine's HTTP client, each picture checked on
// the network thread before its answer comes back.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ZorbAd.h"
#include "ZorbPopup.h"

namespace engine {
struct HttpResponse;
}

namespace picojson {
class value;
}

class ZorbAdManager {
public:
    static constexpr const char* kFeedPath = "/kobaru/info.php";
    static constexpr const char* kRequestHeader = "Content-Type: application/json; charset=utf-8";
    // Where the server address comes from until someone sets it; unset means no requests.
    static constexpr const char* kServerEnvironment = "BEEFBOWL_HOUSE_AD_SERVER";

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
    // A name a picture may be stored under: plain, not hidden, not one of the game's own files.
    static bool isSafePictureName(const std::string& name);

private:
    void onInfo(const engine::HttpResponse& response);
    void readFeed(const picojson::value& root);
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
