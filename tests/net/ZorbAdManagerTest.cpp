/*
 * Drives ZorbAdManager against a local HTTP server and a temporary data folder. A test writes a
 * save with startWithSave, sets the server's replies and calls run, which asks for the feed and
 * pumps frames until no request is pending. Only then are the ads, the popup, the stored pictures,
 * the saved versions and the log compared. The save comes first because it loads the DataManager
 * that holds the review and popup versions. A table of extreme feeds takes the same path, and the
 * last tests check file names without a server.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include "DataManager.h"
#include "GameSingletons.h"
#include "NetFixture.h"
#include "PictureBytes.h"
#include "TutorialStep.h"
#include "ZorbAdManager.h"
#include "engine/HttpClient.h"
#include "engine/Plist.h"
#include "engine/Utf8.h"

namespace fs = std::filesystem;
using Reply = LocalHttpServer::Reply;

namespace {

// Reads in binary so that picture bytes compare exactly. A file that cannot be opened gives an
// empty string, not an error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file under a directory with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    // Folders are recorded as "<dir>", so a comparison also notices an empty folder that was made
    // or removed. Keys are relative to root, for example "data/data.plist".
    for (const auto& entry : fs::recursive_directory_iterator(root))
        files[fs::relative(entry.path(), root).string()] = entry.is_regular_file() ? readFile(entry.path()) : "<dir>";
    return files;
}

// Gives each test a temporary root of its own with the data folder inside it. Files put beside the
// data folder then show whether anything was written outside it.
class ZorbAdTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        resetGameSingletons();
        std::string tmpl = (fs::temp_directory_path() / "beefbowl-zorbad-XXXXXX").string();
        // mkdtemp replaces the six X in place, so it needs a writable buffer that ends in NUL.
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        ASSERT_NE(mkdtemp(buf.data()), nullptr);
        root = buf.data();
        // Ends in a slash because file names are appended to it directly.
        dataDir = (root / "data").string() + "/";
        fs::create_directories(dataDir);
        director->getFileUtils().setSearchPaths({BEEFBOWL_GENERATED_RESOURCES, BEEFBOWL_SOURCE_RESOURCES});
        director->getFileUtils().setWritablePath(dataDir);
        director->setLogSink([this](const std::string& line) { logs.push_back(line); });
        png = picturebytes::realPng(2, 2);
    }

    void TearDown() override {
        // The singletons go before the engine is taken down, and the folder goes last. With the
        // error code, a failed removal does not throw out of the teardown.
        resetGameSingletons();
        NetFixture::TearDown();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // A save whose tutorial is over (so save() writes), with the two house-ad versions.
    void startWithSave(int reviewVersion, int popupVersion) {
        engine::ValueMap save;
        save["_tutorialState"] = tutorial_steps::endState();
        save["_coinNum"] = std::string("100");
        save["_reviewVersion"] = reviewVersion;
        save["_popupVersion"] = popupVersion;
        ASSERT_TRUE(engine::FileUtils::writeFileAtomically(dataDir + "data.plist",
                                                           engine::plist::toXml(engine::Value(save))));
        // Dropping the old instance makes the next one load the file just written. Tests that loop
        // over a table rely on this to start each row from its own versions.
        DataManager::destroyInstance();
        DataManager::getInstance()->load();
    }

    // Points the manager at the local server and answers the installed check from a fixed set of
    // schemes. The lambda holds its own copy of the set, as it is called long after this function
    // has returned.
    std::unique_ptr<ZorbAdManager> makeManager(std::set<std::string> installed = {}) {
        auto manager = std::make_unique<ZorbAdManager>();
        manager->setServerAddress(server.url(""));
        manager->setInstalledCheck([installed](const std::string& scheme) { return installed.count(scheme) > 0; });
        return manager;
    }

    // The values after the body are: no extra headers, the length sent, no delay, no stall.
    void serveFeed(const std::string& json) { server.setReply(ZorbAdManager::kFeedPath, Reply{200, json, {}, true, {}, false}); }
    void servePicture(const std::string& path) { server.setReply(path, Reply{200, png, {}, true, {}, false}); }

    // One feed request and every download it starts, answered and handled.
    void run(ZorbAdManager& manager) {
        // Requests from earlier runs stay counted, so the wait needs a starting point. On a second
        // run before is 1, and only a count of 2 shows that the new request arrived.
        int before = server.requestCount(ZorbAdManager::kFeedPath);
        manager.requestInfo();
        ASSERT_TRUE(pumpUntil([&] {
            // The count alone would end the wait as soon as the server saw the request, before the
            // answer was handled. An empty queue alone says nothing about whether the feed was
            // asked for.
            return server.requestCount(ZorbAdManager::kFeedPath) > before &&
                   director->getHttpClient().pendingCount() == 0;
        }));
    }

    // Compares whole lines, so the expected text has to match the log message exactly.
    bool logged(const std::string& line) const { return std::find(logs.begin(), logs.end(), line) != logs.end(); }
    std::string pictures() const { return dataDir + ZorbAdManager::kPictureFolder + "/"; }

    fs::path root;
    std::string dataDir;
    // A real 2 by 2 picture, the body that servePicture answers with.
    std::string png;
    // Filled by the log sink; it grows through the test unless the test clears it.
    std::vector<std::string> logs;
};

TEST_F(ZorbAdTest, InstalledAppIsDroppedAndPicturesAreFetchedOnceAcrossRuns) {
    startWithSave(0, 0);
    servePicture("/img/have1.png");
    servePicture("/img/new1.png");
    servePicture("/img/new2.png");
    serveFeed(R"({"zorbad": [
        {"iosurlschemes": "jp.example.have", "iosurl": "https://store/have", "imageurl1": ")" +
              server.url("/img/have1.png") + R"("},
        {"iosurlschemes": "jp.example.new", "iosurl": "https://store/new", "imageurl1": ")" +
              server.url("/img/new1.png") + R"(", "imageurl3": ")" + server.url("/img/new2.png") + R"("}]})");

    auto first = makeManager({"jp.example.have"});
    run(*first);
    // The feed lists two ads, but the first one's scheme is in the installed set.
    ASSERT_EQ(first->getZorbAds().size(), 1u);
    ZorbAd ad = first->getZorbAds().front();
    EXPECT_EQ(ad.scheme, "jp.example.new");
    EXPECT_EQ(ad.link, "https://store/new");
    // The ad gives imageurl1 and imageurl3 but no imageurl2; the list closes the gap and holds two
    // entries, and the cached paths follow the same order.
    EXPECT_EQ(ad.pictureUrls, (std::vector<std::string>{server.url("/img/new1.png"), server.url("/img/new2.png")}));
    EXPECT_EQ(ad.cachedPictures, (std::vector<std::string>{pictures() + "new1.png", pictures() + "new2.png"}));
    EXPECT_EQ(readFile(pictures() + "new1.png"), png);
    EXPECT_EQ(readFile(pictures() + "new2.png"), png);
    EXPECT_EQ(server.requestCount("/img/new1.png"), 1);
    EXPECT_EQ(server.requestCount("/img/new2.png"), 1);
    // The installed ad is dropped before its picture is asked for.
    EXPECT_EQ(server.requestCount("/img/have1.png"), 0);
    EXPECT_TRUE(first->checkZorbAd());
    EXPECT_EQ(first->getZorbAd().scheme, "jp.example.new");

    // Next start of the game: the pictures are there already.
    first.reset();
    // A new manager has no memory of the first one's downloads, so request counts that stay at 1
    // show that it found the files on disk.
    auto second = makeManager({"jp.example.have"});
    run(*second);
    EXPECT_EQ(server.requestCount("/img/new1.png"), 1);
    EXPECT_EQ(server.requestCount("/img/new2.png"), 1);
    EXPECT_EQ(readFile(ad.cachedPictures.front()), png) << "the kept picture is still there";
    EXPECT_TRUE(second->checkZorbAd());
}

TEST_F(ZorbAdTest, FeedRequestCarriesTheJsonHeader) {
    startWithSave(0, 0);
    serveFeed("{}");
    auto manager = makeManager();
    run(*manager);
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/kobaru/info.php");
    // The list holds full header lines, so name and value both have to match.
    EXPECT_NE(std::find(seen[0].headers.begin(), seen[0].headers.end(), ZorbAdManager::kRequestHeader),
              seen[0].headers.end());
}

TEST_F(ZorbAdTest, WithoutAServerAddressNothingIsRequested) {
    startWithSave(0, 0);
    auto manager = makeManager();
    manager->setServerAddress("");
    manager->requestInfo();
    // The frames give a request that was wrongly started the chance to reach the server before the
    // checks.
    frames(30);
    EXPECT_EQ(director->getHttpClient().pendingCount(), 0u);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(manager->getZorbAds().empty());
}

// A later feed appends its ads; pictures already cached or on their way are not fetched again.
TEST_F(ZorbAdTest, SecondFeedAppendsAndSharedPictureNamesShareOneFile) {
    startWithSave(0, 0);
    servePicture("/a/same.png");
    servePicture("/b/same.png");
    // Two different addresses end in the same file name, and the name alone decides where a
    // picture is kept.
    serveFeed(R"({"zorbad": [{"iosurlschemes": "one", "imageurl1": ")" + server.url("/a/same.png") +
              R"("}, {"iosurlschemes": "two", "imageurl1": ")" + server.url("/b/same.png") + R"("}]})");
    auto manager = makeManager();
    run(*manager);
    run(*manager);
    // Both runs read the same feed of two ads, and ads are appended without a check for repeats: 2
    // + 2 = 4.
    ASSERT_EQ(manager->getZorbAds().size(), 4u);
    for (const ZorbAd& ad : manager->getZorbAds())
        EXPECT_EQ(ad.cachedPictures, std::vector<std::string>{pictures() + "same.png"}) << ad.scheme;
    // Either address may be the one fetched, so only the sum is fixed: one download serves four
    // ads.
    EXPECT_EQ(server.requestCount("/a/same.png") + server.requestCount("/b/same.png"), 1);
    EXPECT_TRUE(manager->checkZorbAd());
}

TEST_F(ZorbAdTest, PictureThatDidNotArriveLeavesTheAdNotReady) {
    startWithSave(0, 0);
    servePicture("/ok.png");
    // Answers 200 with a body that is no picture, while /gone.png has no reply set and gets a 404.
    // Neither may leave a file.
    server.setReply("/page.png", Reply{200, "<html>not a picture</html>", {}, true, {}, false});
    serveFeed(R"({"zorbad": [{"iosurlschemes": "x", "imageurl1": ")" + server.url("/ok.png") + R"(",
                              "imageurl2": ")" + server.url("/gone.png") + R"(",
                              "imageurl3": ")" + server.url("/page.png") + R"("}]})");
    auto manager = makeManager();
    run(*manager);
    EXPECT_TRUE(fs::exists(pictures() + "ok.png"));
    EXPECT_FALSE(fs::exists(pictures() + "gone.png"));
    EXPECT_FALSE(fs::exists(pictures() + "page.png"));
    // One of three pictures arrived, and an ad is ready only when it has them all.
    EXPECT_FALSE(manager->checkZorbAd());
    // Only the files the game keeps and the one real picture: no temporaries left behind.
    EXPECT_EQ(engine::FileUtils::listFiles(dataDir), (std::vector<std::string>{"data.plist"}));
    EXPECT_EQ(engine::FileUtils::listFiles(pictures()), (std::vector<std::string>{"ok.png"}));
}

TEST_F(ZorbAdTest, AdWithoutPicturesIsReadyAndEmptyListIsNot) {
    startWithSave(0, 0);
    auto manager = makeManager();
    // Before a feed is read there is no ad to be ready.
    EXPECT_FALSE(manager->checkZorbAd());
    serveFeed(R"({"zorbad": [{"iosurlschemes": "bare", "iosurl": "https://store/bare"}]})");
    run(*manager);
    // An ad that names no picture has nothing to wait for, so it is ready at once.
    EXPECT_TRUE(manager->checkZorbAd());
    EXPECT_EQ(manager->getZorbAd().link, "https://store/bare");
}

// The feed value is raw JSON text, so a row can hold a number, a fraction or a quoted string;
// saved is the version before the feed and expected the one after it.
struct ReviewCase {
    const char* feedValue;
    int saved;
    int expected;
};

// The larger of the saved and the fed version wins. 3 over a saved 5 leaves 5, 3.9 over 2 is cut
// to 3, and 1e12 stops at INT_MAX rather than overflowing.
TEST_F(ZorbAdTest, ReviewVersionOnlyGrows) {
    const ReviewCase cases[] = {
        {"3", 5, 5}, {"3", 2, 3}, {"3", 3, 3}, {"3.9", 2, 3}, {"-4", 0, 0},
        {"\"9\"", 2, 2},  // a string is not a number
        {"1e12", 7, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.feedValue) + " over " + std::to_string(c.saved));
        startWithSave(c.saved, 0);
        serveFeed(std::string(R"({"review_version": )") + c.feedValue + "}");
        auto manager = makeManager();
        run(*manager);
        EXPECT_EQ(DataManager::getInstance()->getReviewVersion(), c.expected);
    }
}

TEST_F(ZorbAdTest, EachPopupVersionIsOfferedOnce) {
    startWithSave(0, 4);
    auto manager = makeManager();
    EXPECT_FALSE(manager->checkZorbPopup());  // no feed read yet

    serveFeed(R"({"popup": {"urlschemes": "s4", "iosurl": "l4", "text": "t4", "yes": "y4", "no": "n4", "version": 4}})");
    run(*manager);
    // The popup was read and is valid, but its version 4 is no higher than the saved 4, so the
    // next check does not offer it.
    EXPECT_TRUE(manager->getZorbPopup().valid);
    EXPECT_FALSE(manager->checkZorbPopup());

    // Members of the wrong type keep what the earlier feed gave.
    serveFeed(R"({"popup": {"text": 7, "yes": null, "no": "n5", "version": 5}})");
    run(*manager);
    ZorbPopup popup = manager->getZorbPopup();
    // The second feed has no scheme or link, and its text and yes are of the wrong type, so these
    // four keep their earlier values. Only no and version were usable and changed.
    EXPECT_EQ(popup.scheme, "s4");
    EXPECT_EQ(popup.link, "l4");
    EXPECT_EQ(popup.text, "t4");
    EXPECT_EQ(popup.yes, "y4");
    EXPECT_EQ(popup.no, "n5");
    EXPECT_EQ(popup.version, 5);

    // Checking has a side effect: the first call offers version 5 and records it, so the second
    // call finds nothing new.
    EXPECT_TRUE(manager->checkZorbPopup());
    EXPECT_FALSE(manager->checkZorbPopup());
    EXPECT_EQ(DataManager::getInstance()->getPopupVersion(), 5);
    // Recorded in the save file, so the next start does not offer it again.
    auto saved = engine::plist::parse(readFile(dataDir + "data.plist"));
    // Stops here if the file did not parse, since the next line reads through the result.
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->asValueMap().at("_popupVersion").asInt(), 5);
}

TEST_F(ZorbAdTest, FeedWithoutPopupLeavesItAsItWas) {
    startWithSave(0, 0);
    auto manager = makeManager();
    serveFeed(R"({"popup": {"text": "hello", "version": 2}})");
    run(*manager);
    // A list where an object belongs is passed over like a missing popup, so version 2 is still
    // waiting to be offered.
    serveFeed(R"({"popup": ["not", "an", "object"]})");
    run(*manager);
    EXPECT_EQ(manager->getZorbPopup().text, "hello");
    EXPECT_TRUE(manager->checkZorbPopup());
}

// A name for the failure trace and the full reply the feed path gives.
struct BrokenFeed {
    const char* name;
    Reply reply;
};

// An answer is taken whole or not at all. The body that is cut short holds a readable
// review_version of 9, and the server error carries one too, yet the saved 1 has to stay.
TEST_F(ZorbAdTest, UnusableAnswersChangeNothing) {
    const BrokenFeed cases[] = {
        {"server error", Reply{500, R"({"review_version": 9})", {}, true, {}, false}},
        {"not JSON", Reply{200, "<html>maintenance</html>", {}, true, {}, false}},
        {"cut short", Reply{200, R"({"review_version": 9, "zorbad": [)", {}, true, {}, false}},
        {"array root", Reply{200, R"([{"review_version": 9}])", {}, true, {}, false}},
        {"string root", Reply{200, R"("review_version")", {}, true, {}, false}},
        {"number too large", Reply{200, R"({"review_version": 1e999})", {}, true, {}, false}},
        {"empty body", Reply{200, "", {}, true, {}, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startWithSave(1, 1);
        // Cleared in each row after the save is loaded, so that lines from loading or from an
        // earlier row cannot pass for this row's message.
        logs.clear();
        server.setReply(ZorbAdManager::kFeedPath, c.reply);
        auto manager = makeManager();
        run(*manager);
        EXPECT_TRUE(manager->getZorbAds().empty());
        EXPECT_FALSE(manager->getZorbPopup().valid);
        EXPECT_EQ(DataManager::getInstance()->getReviewVersion(), 1);
        EXPECT_FALSE(logs.empty()) << "the failure is told in the log";
    }
}

TEST_F(ZorbAdTest, UnexpectedTypesAreSkippedAndTheRestIsUsed) {
    startWithSave(2, 0);
    servePicture("/good.png");
    serveFeed(R"({"review_version": "9", "popup": "soon",
                  "zorbad": [1, "two", null, [], {"iosurl": 5, "iosurlschemes": "ok.app", "imageurl1": 3,
                             "imageurl2": ")" + server.url("/good.png") + R"(", "imageurl6": "ignored"},
                             {"iosurl": "https://store/plain"}]})");
    auto manager = makeManager();
    run(*manager);
    EXPECT_EQ(DataManager::getInstance()->getReviewVersion(), 2);
    EXPECT_FALSE(manager->getZorbPopup().valid);
    // Of the six list entries only the two objects become ads; the number, the string, the null
    // and the empty list are skipped without ending the loop.
    ASSERT_EQ(manager->getZorbAds().size(), 2u);
    const ZorbAd& first = manager->getZorbAds()[0];
    EXPECT_EQ(first.scheme, "ok.app");
    // The number given as iosurl leaves the link empty, but the ad itself is kept.
    EXPECT_EQ(first.link, "");
    // imageurl1 is a number and imageurl6 is not a key that is read, which leaves the one from
    // imageurl2.
    EXPECT_EQ(first.pictureUrls, std::vector<std::string>{server.url("/good.png")});
    EXPECT_TRUE(fs::exists(pictures() + "good.png"));
    const ZorbAd& second = manager->getZorbAds()[1];
    EXPECT_EQ(second.link, "https://store/plain");
    EXPECT_TRUE(second.pictureUrls.empty());

    serveFeed(R"({"zorbad": {"iosurl": "not in a list"}})");
    run(*manager);
    // An object in place of the list adds nothing and does not clear the two ads already held.
    EXPECT_EQ(manager->getZorbAds().size(), 2u);
}

// Picture names come from the feed; none of these may touch a file.
TEST_F(ZorbAdTest, DangerousPictureNamesWriteNothing) {
    startWithSave(0, 0);
    // These files have known contents, one of them outside the data folder, so that an overwrite
    // would show in the snapshot.
    ASSERT_TRUE(engine::FileUtils::writeFileAtomically(dataDir + "UserDefault.plist", "settings"));
    ASSERT_TRUE(engine::FileUtils::writeFileAtomically(dataDir + "data.plist.bak", "backup"));
    ASSERT_TRUE(engine::FileUtils::writeFileAtomically((root / "outside.txt").string(), "outside"));
    // The names cover the game's own files in either case, dot names, encoded slashes and dots, a
    // space, an empty name and the form of temporary files.
    const std::vector<std::string> paths = {"/p/data.plist", "/p/..", "/p/.hidden", "/p/a%2Fb", "/p/",
                                            "/p/UserDefault.plist", "/p/DATA.PLIST.bak", "/p/data.plist.corrupt-1",
                                            "/p/x.png.tmp-abcdef", "/p/a b.png", "/p/%2e%2e"};
    std::string feed = R"({"zorbad": [)";
    for (size_t i = 0; i < paths.size(); ++i) {
        // The server would answer each of these with a real picture, so a missing file comes from
        // the name being refused and not from a failed download.
        servePicture(paths[i]);
        feed += std::string(i ? "," : "") + R"({"iosurlschemes": "app)" + std::to_string(i) + R"(", "imageurl1": ")" +
                server.url(paths[i]) + R"("})";
    }
    serveFeed(feed + "]}");
    servePicture("/");
    // Taken after the files are in place and before the manager runs, so any difference is the
    // manager's doing.
    auto before = snapshot(root);

    auto manager = makeManager();
    run(*manager);
    frames(30);

    EXPECT_EQ(snapshot(root), before);
    ASSERT_EQ(server.requests().size(), 1u);  // the feed only
    // A refused name costs the ad its picture but not its place in the list.
    ASSERT_EQ(manager->getZorbAds().size(), paths.size());
    // The refused picture keeps an empty entry beside its address. It counts as not there, which
    // is why no ad is ready below.
    for (const ZorbAd& ad : manager->getZorbAds())
        EXPECT_EQ(ad.cachedPictures, std::vector<std::string>{""}) << ad.pictureUrls.front();
    EXPECT_FALSE(manager->checkZorbAd());
}

// A real picture made big by a text chunk of padding: it decodes, and weighs `bytes`.
std::string paddedPng(const std::string& png, size_t bytes) {
    // The closing chunk has no data, so it is 12 bytes: 4 of length, 4 of type and 4 of checksum.
    const std::string end = png.substr(png.size() - 12);  // IEND
    std::string pad = "pad";
    pad.push_back('\0');
    // The 16 bytes taken off are the new chunk's 12 of framing and the 4 of "pad" with its NUL, so
    // the result weighs exactly `bytes`. If `bytes` is too small for that, no padding is added and
    // the picture comes out larger than asked.
    pad += std::string(bytes > png.size() + 16 ? bytes - png.size() - 16 : 0, 'x');
    // The padding goes in before IEND because that chunk has to be the last one in a PNG.
    return png.substr(0, png.size() - 12) + picturebytes::pngChunk("tEXt", pad) + end;
}

// The pictures have a folder of their own: a feed naming the game's files or anything but a
// picture writes nothing, the pictures together stay within their budget, and what no feed
// names any more goes, while the game's files and everything outside stay as they were.
TEST_F(ZorbAdTest, PicturesKeepToTheirFolderAndBudget) {
    startWithSave(0, 0);
    // The game's files in the data folder, each with its name in its text. banner.png is among
    // them because the feed offers a picture of the same name.
    for (const char* own : {"UserDefault.plist", "beefbowl.log", "beefbowl.log.1", "window.txt",
                            "screenshot-20270102-140623.png", "banner.png"})
        ASSERT_TRUE(engine::FileUtils::writeFileAtomically(dataDir + own, std::string("the game's own ") + own));
    ASSERT_TRUE(engine::FileUtils::writeFileAtomically((root / "outside.png").string(), "outside"));
    fs::create_directories(pictures());
    ASSERT_TRUE(engine::FileUtils::writeFileAtomically(pictures() + "old.png", png));
    // Looks like a write that was interrupted earlier; the run has to clear it away together with
    // old.png, which no feed names.
    ASSERT_TRUE(engine::FileUtils::writeFileAtomically(pictures() + "big1.png.tmp-Ab12Cd", "a write cut off"));
    // Each weighs 6 MiB: two make 12 MiB and are kept, while the third would bring the total to 18
    // MiB and pass the budget.
    const std::string large = paddedPng(png, 6 * 1024 * 1024);

    // Refused by name, or taken; of the three big ones, whichever arrives last passes the budget.
    struct Case {
        const char* name;
        std::string body;
        bool taken;
    } cases[] = {
        {"beefbowl.log", png, false},
        {"beefbowl.log.1", png, false},
        {"window.txt", png, false},
        {"screenshot-20270102-140623.png", png, false},
        {"data.plist", png, false},
        {"notes.txt", png, false},
        {"banner.png", png, true},  // into the pictures' folder: the data folder's own stays
        {"big1.png", large, true},
        {"big2.png", large, true},
        {"big3.png", large, true},
    };
    std::string feed = R"({"zorbad": [)";
    for (size_t i = 0; i < std::size(cases); ++i) {
        server.setReply(std::string("/p/") + cases[i].name, Reply{200, cases[i].body, {}, true, {}, false});
        feed += std::string(i ? "," : "") + R"({"iosurlschemes": "app)" + std::to_string(i) + R"(", "imageurl1": ")" +
                server.url(std::string("/p/") + cases[i].name) + R"("})";
    }
    serveFeed(feed + "]}");
    // Everything but the pictures' folder.
    auto outsidePictures = [this] {
        auto files = snapshot(root);
        // rfind with position 0 tests for a prefix, so the pictures' folder and whatever is in it
        // are left out. The keys are relative to root, hence the "data/" in front.
        std::erase_if(files, [](const auto& entry) { return entry.first.rfind("data/house-ads", 0) == 0; });
        return files;
    };
    const auto outside = outsidePictures();

    auto manager = makeManager();
    run(*manager);

    const std::vector<std::string> stored = engine::FileUtils::listFiles(pictures());
    // Downloads may finish in any order, so the test counts how many large pictures were kept and
    // does not say which.
    int largeKept = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool kept = std::find(stored.begin(), stored.end(), c.name) != stored.end();
        if (!c.taken) {
            // The name is judged before the download, so a refused picture never costs a request.
            EXPECT_EQ(server.requestCount(std::string("/p/") + c.name), 0) << "refused by its name";
        } else if (c.body == png) {
            EXPECT_TRUE(kept);
        } else {
            largeKept += kept;
        }
        if (kept) {
            // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of picture
            // bytes.
            EXPECT_TRUE(readFile(pictures() + c.name) == c.body);
        } else if (c.taken) {
            EXPECT_TRUE(logged("zorbad: picture " + pictures() + c.name + " not kept: the pictures would pass their " +
                               std::to_string(ZorbAdManager::kPictureBudgetBytes) + " bytes"));
        }
    }
    EXPECT_EQ(largeKept, 2) << "three would pass the budget";
    // The three are banner.png and two of the large pictures.
    EXPECT_EQ(stored.size(), 3u) << "the old picture and the cut-off write are gone";
    EXPECT_TRUE(outsidePictures() == outside) << "nothing outside the pictures' folder changed";

    // The next feed names one picture: the others go.
    serveFeed(R"({"zorbad": [{"iosurlschemes": "app", "imageurl1": ")" + server.url("/p/banner.png") + R"("}]})");
    // A fresh manager reads a feed that names only banner.png, so the two large pictures are
    // removed while banner.png stays.
    auto next = makeManager();
    run(*next);
    EXPECT_EQ(engine::FileUtils::listFiles(pictures()), std::vector<std::string>{"banner.png"});
    EXPECT_TRUE(next->checkZorbAd());
}

// A link in the pictures' folder's place leads elsewhere: nothing is written or removed there.
TEST_F(ZorbAdTest, APicturesFolderThatIsALinkIsLeftAlone) {
    startWithSave(0, 0);
    fs::create_directories(root / "elsewhere");
    ASSERT_TRUE(engine::FileUtils::writeFileAtomically((root / "elsewhere" / "keep.png").string(), png));
    // The link stands where the pictures' folder would be, and is there before the manager first
    // looks.
    fs::create_directory_symlink(root / "elsewhere", dataDir + ZorbAdManager::kPictureFolder);
    servePicture("/new.png");
    serveFeed(R"({"zorbad": [{"iosurlschemes": "app", "imageurl1": ")" + server.url("/new.png") + R"("}]})");
    const auto before = snapshot(root / "elsewhere");
    auto manager = makeManager();
    run(*manager);
    // No feed names keep.png, so in a real pictures' folder it would be removed; behind the link
    // it has to stay.
    EXPECT_EQ(snapshot(root / "elsewhere"), before);
    // The picture is not even asked for, as there is no folder to keep it in.
    EXPECT_EQ(server.requestCount("/new.png"), 0);
}

// --- hostile feeds ---------------------------------------------------------------------
// Each row sets a fault up on the server, the service runs, and the outcome is bounded.

class HostileFeedTest;

// One row of the table: serve sets the replies before the run, and expect checks the outcome after
// it. Both take the test itself, which is why that class is declared ahead.
struct HostileFeedCase {
    const char* name;
    std::function<void(HostileFeedTest&)> serve;
    std::function<void(HostileFeedTest&, const ZorbAdManager&)> expect;
};

// GoogleTest finds this by its argument type and prints the row's name instead of its raw bytes.
void PrintTo(const HostileFeedCase& c, std::ostream* os) { *os << c.name; }

// The members it needs are protected in ZorbAdTest; the using lines make them public so that the
// lambdas in the table, which belong to no class, can reach them.
class HostileFeedTest : public ZorbAdTest, public ::testing::WithParamInterface<HostileFeedCase> {
public:
    using ZorbAdTest::dataDir;
    using ZorbAdTest::logged;
    using ZorbAdTest::logs;
    using ZorbAdTest::pictures;
    using ZorbAdTest::server;
    using ZorbAdTest::serveFeed;
    // Every scheme the host was asked about.
    std::vector<std::string> asked;
};

// Writes one ad as JSON, numbering the picture keys from 1: two addresses become imageurl1 and
// imageurl2. The strings go in unescaped, so they must hold no quotes or backslashes.
std::string adWithPictures(const std::string& scheme, const std::vector<std::string>& urls) {
    std::string ad = R"({"iosurlschemes": ")" + scheme + "\"";
    for (size_t i = 0; i < urls.size(); ++i)
        ad += R"(, "imageurl)" + std::to_string(i + 1) + R"(": ")" + urls[i] + "\"";
    return ad + "}";
}

const std::vector<HostileFeedCase>& hostileFeeds() {
    // Built on the first call, so the table is ready whenever the suite is instantiated during
    // start-up, and the reference stays valid for the whole run.
    static const std::vector<HostileFeedCase> cases = {
        {"TwentyFiveThousandAdsOfFivePictures",
         [](HostileFeedTest& t) {
             std::string feed = R"({"zorbad": [)";
             // That is 125000 picture addresses in one feed, of which only those of the first 50
             // ads may be asked for.
             for (int i = 0; i < 25000; ++i) {
                 std::vector<std::string> urls;
                 for (int k = 1; k <= 5; ++k)
                     urls.push_back(t.server.url("/p/" + std::to_string(i) + "-" + std::to_string(k) + ".png"));
                 feed += (i ? "," : "") + adWithPictures("app" + std::to_string(i), urls);
             }
             t.serveFeed(feed + "]}");
         },
         [](HostileFeedTest& t, const ZorbAdManager& manager) {
             EXPECT_EQ(manager.getZorbAds().size(), 50u);
             // 1 + 50 * 5 = 251 requests. The pictures have no reply set and answer 404, so each
             // is asked for once and not tried again.
             EXPECT_EQ(t.server.requests().size(), 1u + 50 * 5) << "the feed and the pictures of the ads kept";
             EXPECT_TRUE(t.logged("zorbad: the feed lists more than 50 ads; the rest are dropped"));
         }},
        {"SevenAndAHalfMegabyteFeed",
         [](HostileFeedTest& t) {
             std::string feed = R"({"popup": {"text": "hi", "version": 3}, "zorbad": [)";
             // Runs until the text reaches 7.5 million bytes, whatever number of ads that takes;
             // the padding of 400 letters in each address makes it grow quickly.
             for (int i = 0; feed.size() < 7'500'000; ++i)
                 feed += (i ? "," : "") + adWithPictures("app" + std::to_string(i), {"http://x/" + std::string(400, 'p')});
             t.serveFeed(feed + "]}");
         },
         [](HostileFeedTest& t, const ZorbAdManager& manager) {
             EXPECT_EQ(manager.getZorbAds().size(), 50u) << "read whole (off the main thread), 50 ads kept";
             // The popup is still read when the list of ads is cut short.
             EXPECT_EQ(manager.getZorbPopup().version, 3);
             EXPECT_TRUE(t.logged("zorbad: the feed lists more than 50 ads; the rest are dropped"));
         }},
        {"PictureDeclaringTwentyThousandPixelsSquare",
         [](HostileFeedTest& t) {
             t.server.setReply("/huge.png", Reply{200, picturebytes::pngDeclaring(20000, 20000), {}, true, {}, false});
             t.serveFeed("{\"zorbad\": [" + adWithPictures("huge", {t.server.url("/huge.png")}) + "]}");
         },
         [](HostileFeedTest& t, const ZorbAdManager& manager) {
             // The size is known only from the picture's own header, so it has to be downloaded
             // once before it can be turned down.
             EXPECT_EQ(t.server.requestCount("/huge.png"), 1);
             EXPECT_FALSE(fs::exists(t.pictures() + "huge.png"));
             bool refused = false;
             for (const auto& line : t.logs) refused |= line.find("is beyond 4096") != std::string::npos;
             EXPECT_TRUE(refused) << "refused from its header";
             // Losing its picture does not remove the ad.
             ASSERT_EQ(manager.getZorbAds().size(), 1u);
         }},
        {"StringsWithNulAndBytesThatAreNotUtf8",
         [](HostileFeedTest& t) {
             // The NUL is written as a JSON escape, so the feed still parses. The other bytes are
             // raw: a lone ff, a surrogate coded as ed a0 80 and the overlong form c0 af, none of
             // them valid UTF-8.
             t.serveFeed("{\"zorbad\": [{\"iosurlschemes\": \"nul\\u0000tail\", \"iosurl\": \"bad\xff\"},"
                         "{\"iosurlschemes\": \"\xed\xa0\x80\", \"iosurl\": \"https://store/ok\","
                         " \"imageurl1\": \"http://x/a\\u0000.png\"}],"
                         " \"popup\": {\"text\": \"\xc0\xaf\", \"yes\": \"好\", \"no\": \"a\\u0000\", \"version\": 2}}");
         },
         [](HostileFeedTest& t, const ZorbAdManager& manager) {
             ASSERT_EQ(manager.getZorbAds().size(), 2u);
             for (const ZorbAd& ad : manager.getZorbAds()) {
                 // A bad string is emptied whole and not cut at the bad byte: the first scheme
                 // becomes "" and not "nul".
                 EXPECT_EQ(ad.scheme, "");
                 EXPECT_TRUE(ad.pictureUrls.empty());
             }
             EXPECT_EQ(manager.getZorbAds()[0].link, "");
             EXPECT_EQ(manager.getZorbAds()[1].link, "https://store/ok");
             for (const std::string& scheme : t.asked) EXPECT_TRUE(engine::isHostSafeText(scheme));
             ZorbPopup popup = manager.getZorbPopup();
             EXPECT_TRUE(popup.valid);
             EXPECT_EQ(popup.text, "");
             // Valid text beside the bad members is kept, Chinese included, and the version still
             // counts.
             EXPECT_EQ(popup.yes, "好");
             EXPECT_EQ(popup.no, "");
             EXPECT_EQ(popup.version, 2);
         }},
    };
    return cases;
}

TEST_P(HostileFeedTest, StaysBoundedAndHandsTheHostOnlyCleanText) {
    const HostileFeedCase& c = GetParam();
    startWithSave(0, 0);
    c.serve(*this);
    auto manager = std::make_unique<ZorbAdManager>();
    manager->setServerAddress(server.url(""));
    // Used in place of makeManager so that each scheme the manager asks about is recorded.
    // Answering false keeps ads from being dropped as installed.
    manager->setInstalledCheck([this](const std::string& scheme) {
        asked.push_back(scheme);
        return false;
    });
    run(*manager);
    c.expect(*this, *manager);
}

// GoogleTest builds each test's name from the row's name, so row names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Feeds, HostileFeedTest, ::testing::ValuesIn(hostileFeeds()),
                         [](const auto& test) { return std::string(test.param.name); });

// The name is what follows the last slash: text without a slash comes back whole, and an address
// that ends in a slash gives an empty name.
TEST(ZorbAdNames, FileNameIsTheLastPathElement) {
    const std::pair<const char*, const char*> cases[] = {
        {"banner.png", "banner.png"},
        {"http://ads.example/a/b/banner.png", "banner.png"},
        {"http://ads.example/a/", ""},
        {"", ""},
        {"/lead", "lead"},
    };
    for (const auto& [url, name] : cases) EXPECT_EQ(ZorbAdManager::getFileName(url), name) << url;
}

// Letter case does not help a game file's name, and neither does a picture ending: "Data.Plist"
// and "Window.txt.png" are both refused. A query such as "q.png?v=2" is refused as well, while
// "banner.PNG" passes.
TEST(ZorbAdNames, OnlyPlainPictureNamesOfNoGameFileAreSafe) {
    const std::pair<const char*, bool> cases[] = {
        {"banner.png", true},        {"ad_01-b.JPG", true},  {"data.plist.png", false},
        {"data.plist", false},       {"Data.Plist", false},  {"data.plist.bak", false},
        {"data.plist.corrupt-17", false}, {"UserDefault.plist", false}, {"a.png.tmp-x1y2z3", false},
        {"", false},                 {".", false},           {"..", false},
        {".hidden", false},          {"a%2Fb", false},       {"a b", false},
        {"a\\b", false},             {"caf\xc3\xa9.png", false}, {"q.png?v=2", false},
        // Only picture names, and none of the game's own files however dressed up.
        {"banner.PNG", true},        {"b.jpeg", true},       {"banner", false},
        {"banner.txt", false},       {"beefbowl.log", false}, {"beefbowl.log.1", false},
        {"beefbowl.log.png", false}, {"window.txt", false},  {"Window.txt.png", false},
        {"screenshot-20270102-140623.png", false}, {".png", false},
    };
    for (const auto& [name, safe] : cases) EXPECT_EQ(ZorbAdManager::isSafePictureName(name), safe) << name;
    EXPECT_FALSE(ZorbAdManager::isSafePictureName(std::string(201, 'a')));
}

TEST(ZorbAdNames, NeverInReview) { EXPECT_FALSE(ZorbAdManager().inReview()); }

}  // namespace
