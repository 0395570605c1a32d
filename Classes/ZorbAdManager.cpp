#include "ZorbAdManager.h"

#include <picojson.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <utility>

#include "DataManager.h"
#include "NativeCodeLauncher.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "engine/Utf8.h"

namespace {

// "imageurl1" to "imageurl5": at most five pictures an ad.
constexpr int kPictureKeys = 5;
// Far more than a screen can show; a longer feed would only queue downloads for ever.
constexpr size_t kMaxAdsPerFeed = 50;
// Leaves room for the temporary suffix of an atomic write within a file name's limit.
constexpr size_t kMaxPictureName = 200;

// Feed numbers are doubles; anything beyond an int is pinned to its ends.
int truncatedToInt(double value) {
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

// Feed strings go to the host and into URLs, so only clean UTF-8 without NUL is taken.
const std::string* stringMember(const picojson::object& object, const std::string& key) {
    auto it = object.find(key);
    if (it == object.end() || !it->second.is<std::string>()) return nullptr;
    const std::string& text = it->second.get<std::string>();
    if (!engine::isHostSafeText(text)) {
        engine::log("zorbad: \"%s\" is not clean UTF-8 text; dropped", key.c_str());
        return nullptr;
    }
    return &text;
}

const double* numberMember(const picojson::object& object, const std::string& key) {
    auto it = object.find(key);
    return it != object.end() && it->second.is<double>() ? &it->second.get<double>() : nullptr;
}

void copyString(const picojson::object& object, const std::string& key, std::string& field) {
    if (const std::string* s = stringMember(object, key)) field = *s;
}

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool fileExists(const std::string& path) {
    return !path.empty() && engine::FileUtils::isReadableFile(path, engine::ReadLimit::kAdPicture);
}

// Runs on the network thread.
std::string pictureRefusal(const std::string& body) {
    engine::PictureInfo info = engine::TextureCache::probePicture(body);
    return info.ok ? std::string() : info.error;
}

}  // namespace

namespace {
std::unique_ptr<ZorbAdManager>& instanceSlot() {
    static std::unique_ptr<ZorbAdManager> instance;
    return instance;
}
}  // namespace

ZorbAdManager* ZorbAdManager::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<ZorbAdManager>();
    return slot.get();
}

void ZorbAdManager::destroyInstance() { instanceSlot().reset(); }

ZorbAdManager::ZorbAdManager() {
    if (const char* address = std::getenv(kServerEnvironment)) serverAddress_ = address;
    installedCheck_ = [](const std::string& scheme) { return NativeCodeLauncher::isInstalled(scheme); };
}

void ZorbAdManager::requestInfo() {
    if (serverAddress_.empty()) {
        engine::log("zorbad: no server address set, nothing requested");
        return;
    }
    std::string base = serverAddress_;
    while (!base.empty() && base.back() == '/') base.pop_back();
    std::weak_ptr<char> alive = alive_;
    engine::Director::getInstance()->getHttpClient().send(
        {base + kFeedPath, {kRequestHeader}, "zorbad info"}, [this, alive](const engine::HttpResponse& response) {
            if (alive.lock()) onInfo(response);
        });
}

void ZorbAdManager::onInfo(const engine::HttpResponse& response) {
    if (!response.succeeded) {
        engine::log("http false==============");
        return;
    }
    picojson::value root;
    std::string error;
    try {
        error = picojson::parse(root, response.body);
    } catch (const std::exception&) {
        // The parser throws on numbers no double can hold.
        error = "a number in the feed is out of range";
    }
    if (!error.empty()) {
        engine::log("%s", error.c_str());
        return;
    }
    if (!root.is<picojson::object>()) {
        engine::log("the feed is not a JSON object");
        return;
    }
    readFeed(root);
    removeInstalled();
    cachingZorbAdImg();
}

void ZorbAdManager::readFeed(const picojson::value& root) {
    const picojson::object& feed = root.get<picojson::object>();
    DataManager* data = DataManager::getInstance();

    if (const double* review = numberMember(feed, "review_version")) {
        if (*review > data->getReviewVersion()) data->setReviewVersion(truncatedToInt(*review));
    }

    auto popup = feed.find("popup");
    if (popup != feed.end() && popup->second.is<picojson::object>()) {
        const picojson::object& p = popup->second.get<picojson::object>();
        copyString(p, "urlschemes", popup_.scheme);
        copyString(p, "iosurl", popup_.link);
        copyString(p, "text", popup_.text);
        copyString(p, "yes", popup_.yes);
        copyString(p, "no", popup_.no);
        if (const double* version = numberMember(p, "version")) popup_.version = truncatedToInt(*version);
        popup_.valid = true;
    } else {
        engine::log("false!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
    }

    auto list = feed.find("zorbad");
    if (list == feed.end() || !list->second.is<picojson::array>()) return;
    size_t taken = 0;
    for (const picojson::value& element : list->second.get<picojson::array>()) {
        if (!element.is<picojson::object>()) continue;
        if (taken++ == kMaxAdsPerFeed) {
            engine::log("zorbad: the feed lists more than %zu ads; the rest are dropped", kMaxAdsPerFeed);
            break;
        }
        const picojson::object& entry = element.get<picojson::object>();
        ZorbAd ad;
        copyString(entry, "iosurlschemes", ad.scheme);
        copyString(entry, "iosurl", ad.link);
        for (int i = 1; i <= kPictureKeys; ++i) {
            if (const std::string* url = stringMember(entry, "imageurl" + std::to_string(i)))
                ad.pictureUrls.push_back(*url);
        }
        ads_.push_back(std::move(ad));
    }
}

bool ZorbAdManager::isInstalled(const ZorbAd& ad) const { return installedCheck_ && installedCheck_(ad.scheme); }

void ZorbAdManager::removeInstalled() {
    ads_.erase(std::remove_if(ads_.begin(), ads_.end(), [this](const ZorbAd& ad) { return isInstalled(ad); }),
               ads_.end());
}

std::string ZorbAdManager::getFileName(const std::string& url) {
    size_t slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

bool ZorbAdManager::isSafePictureName(const std::string& name) {
    if (name.empty() || name.size() > kMaxPictureName || name.front() == '.') return false;
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '_' || c == '-';
        if (!plain) return false;
    }
    // The save file with its backup, set-aside copies and temporaries, the stored
    // settings, and any file still being written.
    std::string lower = lowerCase(name);
    if (lower.rfind("data.plist", 0) == 0 || lower.rfind("userdefault.plist", 0) == 0) return false;
    return lower.find(".tmp-") == std::string::npos;
}

void ZorbAdManager::cachingZorbAdImg() {
    const std::string dir = engine::Director::getInstance()->getFileUtils().getWritablePath();
    for (ZorbAd& ad : ads_) {
        // Rebuilt each time, so an ad kept from an earlier feed keeps one path per picture.
        ad.cachedPictures.clear();
        for (const std::string& url : ad.pictureUrls) {
            std::string name = getFileName(url);
            if (!isSafePictureName(name)) {
                engine::log("zorbad: picture name refused: %s", url.c_str());
                ad.cachedPictures.emplace_back();
                continue;
            }
            std::string path = dir + name;
            ad.cachedPictures.push_back(path);
            if (fileExists(path)) {
                engine::log("fileあり");
                continue;
            }
            downloadPicture(url, path);
        }
    }
}

void ZorbAdManager::downloadPicture(const std::string& url, const std::string& path) {
    if (!downloading_.insert(path).second) return;
    std::weak_ptr<char> alive = alive_;
    engine::HttpRequest request{url, {kRequestHeader}, "zorbad picture", pictureRefusal};
    engine::Director::getInstance()->getHttpClient().send(
        std::move(request), [this, alive, path](const engine::HttpResponse& response) {
            if (alive.lock()) onPicture(response, path);
        });
}

void ZorbAdManager::onPicture(const engine::HttpResponse& response, const std::string& path) {
    downloading_.erase(path);
    if (!response.succeeded) {
        engine::log("zorbad: picture %s not downloaded: %s", response.url.c_str(), response.error.c_str());
        return;
    }
    if (!engine::FileUtils::writeFileAtomically(path, response.body))
        engine::log("zorbad: cannot store the picture %s", path.c_str());
}

bool ZorbAdManager::checkZorbAd() {
    if (inReview()) {
        engine::log("review");
        return false;
    }
    engine::log("=========zorbad size %lu, version %s", static_cast<unsigned long>(ads_.size()),
                NativeCodeLauncher::getVersionNo().c_str());
    if (ads_.empty()) return false;

    auto& random = engine::Director::getInstance()->getRandom();
    for (size_t i = ads_.size() - 1; i > 0; --i)
        std::swap(ads_[i], ads_[static_cast<size_t>(random.below(static_cast<int>(i + 1)))]);

    for (const std::string& path : ads_.front().cachedPictures) {
        if (!fileExists(path)) {
            engine::log("fileなし!!!!!!!!!!!!!!!!!!");
            return false;
        }
    }
    return true;
}

ZorbAd ZorbAdManager::getZorbAd() const { return ads_.empty() ? ZorbAd{} : ads_.front(); }

bool ZorbAdManager::checkZorbPopup() {
    if (!popup_.valid) return false;
    DataManager* data = DataManager::getInstance();
    if (data->getPopupVersion() >= popup_.version) return false;
    data->setPopupVersion(popup_.version);
    data->save();
    return true;
}
