/*
 * Fetches the house-ad feed, holds its ads and pop-up, and keeps the ads' pictures on disk.
 * requestInfo has the feed parsed on the network thread into a Feed that onInfo then merges on the
 * main thread, where installed apps are dropped and missing pictures requested. Each picture comes
 * back through onPicture, which stores it if the folder and byte budget allow. The screens' side
 * asks checkZorbAd first, since it picks the ad that getZorbAd then returns. The ad list records
 * where pictures should be; whether they are there is read from the disk each time.
 */
#include "ZorbAdManager.h"

#include <picojson.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <climits>
#include <optional>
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
    // Casting a double that does not fit is undefined behaviour, so the ends are tested first: 3e9
    // gives INT_MAX, while 2.9 is simply cut to 2.
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

// Feed strings go to the host and into URLs, so only clean UTF-8 without NUL is taken. Read
// on the network thread: what is dropped is noted for the main thread's log.
const std::string* stringMember(const picojson::object& object, const std::string& key, std::vector<std::string>& notes) {
    auto it = object.find(key);
    // A missing member and one of another type both give null without a note. The pointer returned
    // below refers into the parsed object and is good only as long as that lives.
    if (it == object.end() || !it->second.is<std::string>()) return nullptr;
    const std::string& text = it->second.get<std::string>();
    if (!engine::isHostSafeText(text)) {
        notes.push_back("zorbad: \"" + key + "\" is not clean UTF-8 text; dropped");
        return nullptr;
    }
    return &text;
}

const double* numberMember(const picojson::object& object, const std::string& key) {
    auto it = object.find(key);
    return it != object.end() && it->second.is<double>() ? &it->second.get<double>() : nullptr;
}

std::optional<std::string> optionalString(const picojson::object& object, const std::string& key,
                                          std::vector<std::string>& notes) {
    // Copied out, because the parsed tree is gone once parseFeed returns.
    if (const std::string* s = stringMember(object, key, notes)) return *s;
    return std::nullopt;
}

void copyString(const std::optional<std::string>& from, std::string& field) {
    // An absent member leaves the field alone, so a later feed's pop-up without "text" keeps the
    // text of the one before.
    if (from) field = *from;
}

std::string lowerCase(std::string text) {
    // std::tolower is undefined for negative values, which a plain char may hold.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool fileExists(const std::string& path) {
    // An empty path stands for a refused picture name and counts as a missing file.
    return !path.empty() && engine::FileUtils::isReadableFile(path, engine::ReadLimit::kAdPicture);
}

bool endsWith(const std::string& text, const std::string& end) {
    // The size test comes first, or the unsigned subtraction would wrap for a text shorter than
    // the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Bytes of the regular files in a folder.
uint64_t folderBytes(const std::string& dir) {
    uint64_t total = 0;
    for (const std::string& name : engine::FileUtils::listFiles(dir)) {
        struct stat st {};
        // A file that cannot be examined adds nothing to the total.
        if (::stat((dir + name).c_str(), &st) == 0) total += static_cast<uint64_t>(st.st_size);
    }
    return total;
}

// The pictures' folder as the game made it: a directory of its own, or not there yet. A link
// in its place would have pictures written and removed somewhere else.
bool isOwnFolder(const std::string& dir) {
    struct stat st {};
    // The final "/" is cut off because with it lstat would follow a link and describe its target.
    // The folder path must therefore end in "/". Errors other than "not there" count as not ours.
    if (::lstat(dir.substr(0, dir.size() - 1).c_str(), &st) != 0) return errno == ENOENT;
    return S_ISDIR(st.st_mode);
}

// Runs on the network thread.
std::string pictureRefusal(const std::string& body) {
    // An empty answer accepts the body; otherwise the text is the reason for refusing it.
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

// Destroying the manager also releases alive_, which makes the weak pointers in pending handlers
// expire.
void ZorbAdManager::destroyInstance() { instanceSlot().reset(); }

ZorbAdManager::ZorbAdManager() {
    // Read once, at construction; a later setServerAddress replaces it.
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
    // A feed of megabytes takes a good part of a second to parse: that is done on the network
    // thread, by the body check, and the main thread only takes what it found.
    auto feed = std::make_shared<Feed>();
    // The check accepts every body, even one that does not parse; the reason then travels in
    // feed->error and onInfo deals with it.
    engine::HttpRequest request{base + kFeedPath, {kRequestHeader}, "zorbad info", [feed](const std::string& body) {
                                    *feed = parseFeed(body);
                                    return std::string();
                                }};
    engine::Director::getInstance()->getHttpClient().send(
        std::move(request), [this, alive, feed](const engine::HttpResponse& response) {
            // The handler holds a bare this, so nothing of the manager may be touched before the
            // lock succeeds.
            if (alive.lock()) onInfo(response, *feed);
        });
}

// Static, as it runs off the main thread and must not reach the manager's fields. Only a parse
// failure or a root that is not an object sets error; absent or mistyped members are passed over
// and the rest is still read.
ZorbAdManager::Feed ZorbAdManager::parseFeed(const std::string& body) {
    Feed feed;
    picojson::value root;
    try {
        feed.error = picojson::parse(root, body);
    } catch (const std::exception&) {
        // The parser throws on numbers no double can hold.
        feed.error = "a number in the feed is out of range";
    }
    if (feed.error.empty() && !root.is<picojson::object>()) feed.error = "the feed is not a JSON object";
    if (!feed.error.empty()) return feed;
    const picojson::object& object = root.get<picojson::object>();

    if (const double* review = numberMember(object, "review_version")) feed.reviewVersion = *review;

    auto popup = object.find("popup");
    if (popup != object.end() && popup->second.is<picojson::object>()) {
        const picojson::object& p = popup->second.get<picojson::object>();
        // Made before the members are read, so an empty "popup" object still counts as a pop-up
        // and later sets popup_.valid.
        FeedPopup& read = feed.popup.emplace();
        read.scheme = optionalString(p, "urlschemes", feed.notes);
        read.link = optionalString(p, "iosurl", feed.notes);
        read.text = optionalString(p, "text", feed.notes);
        read.yes = optionalString(p, "yes", feed.notes);
        read.no = optionalString(p, "no", feed.notes);
        if (const double* version = numberMember(p, "version")) read.version = truncatedToInt(*version);
    } else {
        feed.notes.emplace_back("false!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
    }

    auto list = object.find("zorbad");
    // A feed without an ad list is no error: its review version and pop-up are still taken.
    if (list == object.end() || !list->second.is<picojson::array>()) return feed;
    for (const picojson::value& element : list->second.get<picojson::array>()) {
        if (!element.is<picojson::object>()) continue;
        // Elements that are not objects were skipped above and do not count towards the limit.
        if (feed.ads.size() == kMaxAdsPerFeed) {
            feed.notes.push_back("zorbad: the feed lists more than " + std::to_string(kMaxAdsPerFeed) +
                                 " ads; the rest are dropped");
            break;
        }
        const picojson::object& entry = element.get<picojson::object>();
        ZorbAd ad;
        copyString(optionalString(entry, "iosurlschemes", feed.notes), ad.scheme);
        copyString(optionalString(entry, "iosurl", feed.notes), ad.link);
        for (int i = 1; i <= kPictureKeys; ++i) {
            if (const std::string* url = stringMember(entry, "imageurl" + std::to_string(i), feed.notes))
                ad.pictureUrls.push_back(*url);
        }
        // Kept even when scheme, link or pictures are absent; those fields are then empty.
        feed.ads.push_back(std::move(ad));
    }
    return feed;
}

void ZorbAdManager::onInfo(const engine::HttpResponse& response, Feed& feed) {
    if (!response.succeeded) {
        engine::log("http false==============");
        return;
    }
    if (!feed.error.empty()) {
        // Passed as an argument, not as the format, so a "%" in the text is printed as it is.
        engine::log("%s", feed.error.c_str());
        return;
    }
    for (const std::string& note : feed.notes) engine::log("%s", note.c_str());
    // The order matters: installed apps leave the list before caching, so no pictures are fetched
    // for them and the ones already stored are removed as unnamed.
    takeFeed(feed);
    removeInstalled();
    cachingZorbAdImg();
}

void ZorbAdManager::takeFeed(Feed& feed) {
    DataManager* data = DataManager::getInstance();
    // The stored review version is only ever raised here; an equal or lower one in the feed
    // changes nothing.
    if (feed.reviewVersion && *feed.reviewVersion > data->getReviewVersion())
        data->setReviewVersion(truncatedToInt(*feed.reviewVersion));
    if (feed.popup) {
        copyString(feed.popup->scheme, popup_.scheme);
        copyString(feed.popup->link, popup_.link);
        copyString(feed.popup->text, popup_.text);
        copyString(feed.popup->yes, popup_.yes);
        copyString(feed.popup->no, popup_.no);
        if (feed.popup->version) popup_.version = *feed.popup->version;
        popup_.valid = true;
    }
    // Ads join those already held instead of replacing them. They are moved out, so the feed must
    // not be used for its ads afterwards.
    for (ZorbAd& ad : feed.ads) ads_.push_back(std::move(ad));
}

// With an empty check set, every ad counts as not installed.
bool ZorbAdManager::isInstalled(const ZorbAd& ad) const { return installedCheck_ && installedCheck_(ad.scheme); }

void ZorbAdManager::removeInstalled() {
    ads_.erase(std::remove_if(ads_.begin(), ads_.end(), [this](const ZorbAd& ad) { return isInstalled(ad); }),
               ads_.end());
}

std::string ZorbAdManager::getFileName(const std::string& url) {
    size_t slash = url.rfind('/');
    // A query stays in the name: ".../a.png?x=1" gives "a.png?x=1", which isSafePictureName
    // refuses for its "?". An address ending in "/" gives an empty name, refused as well.
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

bool ZorbAdManager::isSafePictureName(const std::string& name) {
    // Refusing a leading dot rules out ".." as well as hidden files. With "/" missing from the
    // characters allowed below, the name cannot lead out of the pictures' folder.
    if (name.empty() || name.size() > kMaxPictureName || name.front() == '.') return false;
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '_' || c == '-';
        if (!plain) return false;
    }
    // Compared in lower case, so "A.PNG" passes and "Data.plist.png" is refused like
    // "data.plist.png", which matters on file systems that ignore case.
    const std::string lower = lowerCase(name);
    if (!endsWith(lower, ".png") && !endsWith(lower, ".jpg") && !endsWith(lower, ".jpeg")) return false;
    // The game's own files and their companions (backups, set-aside copies, the rotated log),
    // its screenshots, and any file still being written.
    for (const char* own : {"data.plist", "userdefault.plist", "beefbowl.log", "window.txt", "screenshot-"})
        if (lower.rfind(own, 0) == 0) return false;
    return lower.find(".tmp-") == std::string::npos;
}

std::string ZorbAdManager::pictureFolder() {
    return engine::Director::getInstance()->getFileUtils().getWritablePath() + kPictureFolder + "/";
}

// Whatever the held ads do not name goes: pictures of earlier feeds, of apps installed
// since, and what an interrupted write left.
void ZorbAdManager::removeUnnamedPictures(const std::string& dir) const {
    // Temporary files never get into this set, since isSafePictureName refuses ".tmp-" in a name;
    // that is how leftovers of a broken-off write are cleared.
    std::set<std::string> named;
    for (const ZorbAd& ad : ads_)
        for (const std::string& path : ad.cachedPictures)
            if (!path.empty()) named.insert(path);
    for (const std::string& name : engine::FileUtils::listFiles(dir)) {
        const std::string path = dir + name;
        if (named.count(path) || downloading_.count(path)) continue;
        if (::unlink(path.c_str()) == 0) engine::log("zorbad: picture %s is named by no feed; removed", name.c_str());
    }
}

void ZorbAdManager::cachingZorbAdImg() {
    const std::string dir = pictureFolder();
    if (!engine::Director::getInstance()->getFileUtils().mayWriteAt(dir)) return;
    if (!isOwnFolder(dir)) {
        engine::log("zorbad: %s is not a folder of the game's; no picture is kept", dir.c_str());
        return;
    }
    for (ZorbAd& ad : ads_) {
        // Rebuilt each time, so an ad kept from an earlier feed keeps one path per picture.
        ad.cachedPictures.clear();
        for (const std::string& url : ad.pictureUrls) {
            std::string name = getFileName(url);
            if (!isSafePictureName(name)) {
                engine::log("zorbad: picture name refused: %s", url.c_str());
                // The empty entry keeps cachedPictures in step with pictureUrls, and it makes
                // checkZorbAd turn the ad down.
                ad.cachedPictures.emplace_back();
                continue;
            }
            std::string path = dir + name;
            // Noted before the file exists: the name is needed by removeUnnamedPictures below, and
            // checkZorbAd looks at the disk itself.
            ad.cachedPictures.push_back(path);
            if (fileExists(path)) {
                engine::log("fileあり");
                continue;
            }
            downloadPicture(url, path);
        }
    }
    // Must follow the loop, which rebuilds the paths this call compares with the folder; run
    // earlier, it would delete pictures of newly read ads.
    removeUnnamedPictures(dir);
}

void ZorbAdManager::downloadPicture(const std::string& url, const std::string& path) {
    // A failed insert means the same path is already being fetched, so this request is dropped.
    if (!downloading_.insert(path).second) return;
    std::weak_ptr<char> alive = alive_;
    engine::HttpRequest request{url, {kRequestHeader}, "zorbad picture", pictureRefusal};
    engine::Director::getInstance()->getHttpClient().send(
        std::move(request), [this, alive, path](const engine::HttpResponse& response) {
            if (alive.lock()) onPicture(response, path);
        });
}

void ZorbAdManager::onPicture(const engine::HttpResponse& response, const std::string& path) {
    // Done first, whatever the outcome, so that a picture that failed can be requested again by a
    // later cachingZorbAdImg.
    downloading_.erase(path);
    if (!response.succeeded) {
        engine::log("zorbad: picture %s not downloaded: %s", response.url.c_str(), response.error.c_str());
        return;
    }
    // Asked again although cachingZorbAdImg did so, because the answer arrives later and things
    // may have changed.
    if (!engine::Director::getInstance()->getFileUtils().mayWriteAt(path)) return;
    const std::string dir = path.substr(0, path.rfind('/') + 1);
    // Made with the first picture, so a feed that keeps none leaves the data folder as it was.
    if (!isOwnFolder(dir)) return;
    // EEXIST is the usual case from the second picture on.
    if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
        engine::log("zorbad: cannot make the pictures' folder %s: %s", dir.c_str(), std::strerror(errno));
        return;
    }
    // The limit is 16777216 bytes, itself included: with 16000000 stored, a picture of 777216
    // bytes is kept and one of 777217 is not. Measured on disk each time, so earlier pictures
    // count too.
    if (folderBytes(dir) + response.body.size() > kPictureBudgetBytes) {
        engine::log("zorbad: picture %s not kept: the pictures would pass their %llu bytes", path.c_str(),
                    static_cast<unsigned long long>(kPictureBudgetBytes));
        return;
    }
    if (!engine::FileUtils::writeFileAtomically(path, response.body))
        engine::log("zorbad: cannot store the picture %s", path.c_str());
}

// Chooses an ad at random and answers whether it can be shown. The choice is left at the front of
// ads_, where getZorbAd reads it, so a new call between the two may change the ad.
bool ZorbAdManager::checkZorbAd() {
    if (inReview()) {
        engine::log("review");
        return false;
    }
    engine::log("=========zorbad size %lu, version %s", static_cast<unsigned long>(ads_.size()),
                NativeCodeLauncher::getVersionNo().c_str());
    // Also protects the loop below, where size() - 1 would wrap on an empty list.
    if (ads_.empty()) return false;

    auto& random = engine::Director::getInstance()->getRandom();
    // A Fisher-Yates shuffle: with three ads, i = 2 draws with bound 3, then i = 1 with bound 2.
    // The bound i + 1 lets an ad stay in its place; a single ad skips the loop.
    for (size_t i = ads_.size() - 1; i > 0; --i)
        std::swap(ads_[i], ads_[static_cast<size_t>(random.below(static_cast<int>(i + 1)))]);

    // Only the front ad is examined. One missing picture refuses it without trying another; the
    // next call shuffles again.
    for (const std::string& path : ads_.front().cachedPictures) {
        if (!fileExists(path)) {
            engine::log("fileなし!!!!!!!!!!!!!!!!!!");
            return false;
        }
    }
    return true;
}

// Returns a copy, with all fields empty when no ad is held.
ZorbAd ZorbAdManager::getZorbAd() const { return ads_.empty() ? ZorbAd{} : ads_.front(); }

bool ZorbAdManager::checkZorbPopup() {
    if (!popup_.valid) return false;
    DataManager* data = DataManager::getInstance();
    // With version 2 stored and 3 in the feed, the first call stores 3 and answers true; the next
    // finds 3 >= 3 and answers false.
    if (data->getPopupVersion() >= popup_.version) return false;
    data->setPopupVersion(popup_.version);
    // Saved before the caller shows anything, so a true answer must be acted on: this version is
    // not offered again.
    data->save();
    return true;
}
