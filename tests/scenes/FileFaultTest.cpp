// The game against faults of its own files, set up before it starts or while it runs: the
// whole game runs, goes to the background (which saves) and starts again. The outcome must be
// sound: progress kept, the player told when a save cannot be written, nothing waits for ever.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

#include "SaveNotice.h"
#include "SceneFixture.h"
#include "engine/FileUtils.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSavedCoins = "123456";
constexpr int kEarned = 1000;
constexpr const char* kEarnedCoins = "124456";

class FileFaultTest;

struct FileFault {
    const char* name;
    std::function<void(FileFaultTest&)> before;  // set up before the game starts
    std::function<engine::FileCalls()> calls;    // the file calls while it runs; empty: the real ones
    bool noticeShown;
    std::function<void(FileFaultTest&)> check;   // anything else the fault must leave sound
};

class FileFaultTest : public SceneFixture, public ::testing::WithParamInterface<FileFault> {
public:
    void SetUp() override {
        SceneFixture::SetUp();
        workingDir = fs::current_path();
        ::alarm(120);  // a start that waits on a file fails here instead of stalling the run
    }
    void TearDown() override {
        ::alarm(0);
        fs::current_path(workingDir);
        dataDir = absoluteDataDir.empty() ? dataDir : absoluteDataDir;
        SceneFixture::TearDown();
    }

    std::string at(const std::string& name) const { return (absoluteDataDir.empty() ? dataDir : absoluteDataDir) + name; }
    void put(const std::string& name, const std::string& bytes) const { std::ofstream(at(name)) << bytes; }
    std::vector<std::string> entriesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(at("")))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) names.push_back(entry.path().filename());
        return names;
    }
    // The save that the game must play, also as the backup a lost file falls back on.
    engine::ValueMap savedGame() const {
        engine::ValueMap save = finishedTutorialSave();
        save["_coinNum"] = std::string(kSavedCoins);
        return save;
    }
    // The game is given its folder by a relative name, from the folder above it.
    void useRelativeDataDir() {
        absoluteDataDir = dataDir;
        fs::path dir = fs::path(dataDir).parent_path();
        fs::current_path(dir.parent_path());
        dataDir = dir.filename().string();
    }
    bool noticeOnScreen() const { return scene() && scene()->getChildByTag(SaveNotice::kTag); }
    // Away and back: the game saves on the way out and reads the save on return.
    void tripToTheBackground() {
        host->background();
        host->foreground();
        if (noticeOnScreen()) ++noticesShownSoFar;
    }

    fs::path workingDir;
    std::string absoluteDataDir;
    int noticesShownSoFar = 0;
};

// A folder that takes no new file, as a read-only one refuses it to any user.
engine::FileCalls readOnlyFolder() {
    engine::FileCalls calls = engine::FileCalls::system();
    calls.createTemporary = [](std::string&) {
        errno = EROFS;
        return -1;
    };
    return calls;
}

engine::FileCalls fullDisk() {
    engine::FileCalls calls = engine::FileCalls::system();
    calls.write = [](int, const char*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    return calls;
}

void saveAsBackupOnly(FileFaultTest& t, const std::function<void(const std::string&)>& obstacle) {
    t.put("data.plist.bak", engine::plist::toXml(engine::Value(t.savedGame())));
    fs::remove(t.at("data.plist"));
    obstacle(t.at("data.plist"));
}

const FileFault kFaults[] = {
    {"SaveFileIsADirectory",
     [](FileFaultTest& t) { saveAsBackupOnly(t, [](const std::string& p) { fs::create_directory(p); }); },
     {}, false,
     [](FileFaultTest& t) {
         EXPECT_EQ(t.entriesStartingWith("data.plist.corrupt-").size(), 1u) << "the directory is kept aside";
     }},
    {"SaveFileIsAFifo",
     [](FileFaultTest& t) { saveAsBackupOnly(t, [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }); },
     {}, false, {}},
    {"StoredSettingsAreAFifo",
     [](FileFaultTest& t) { ASSERT_EQ(::mkfifo(t.at("UserDefault.plist").c_str(), 0644), 0); },
     {}, false,
     [](FileFaultTest&) { EXPECT_EQ(engine::Director::getInstance()->getUserDefault().getIntegerForKey("key_sound", 1), 1); }},
    {"StoredSettingsHoldOneValueOutOfRange",
     [](FileFaultTest& t) {
         t.put("UserDefault.plist", "<plist version=\"1.0\"><dict><key>key_sound</key><integer>0</integer>"
                                    "<key>CD</key><integer>99999999999999999999999</integer>"
                                    "<key>key_voice</key><integer>0</integer></dict></plist>");
     },
     {}, false,
     [](FileFaultTest& t) {
         auto& settings = engine::Director::getInstance()->getUserDefault();
         EXPECT_EQ(settings.getIntegerForKey("key_sound", 1), 0) << "music stays off";
         EXPECT_EQ(settings.getIntegerForKey("key_voice", 1), 0) << "voices stay off";
         EXPECT_FALSE(settings.hasKey("CD"));
         EXPECT_EQ(t.entriesStartingWith("UserDefault.plist.corrupt-").size(), 1u);
     }},
    {"StoredSettingsWriteWasInterrupted",
     [](FileFaultTest& t) {
         t.put("UserDefault.plist", engine::plist::toXml(engine::Value(engine::ValueMap{{"key_se", engine::Value(0)}})));
         t.put("UserDefault.plist.tmp-Ab12Cd", "<plist><dict><key>key_se</key>");
     },
     {}, false,
     [](FileFaultTest& t) {
         EXPECT_EQ(engine::Director::getInstance()->getUserDefault().getIntegerForKey("key_se", 1), 0);
         EXPECT_TRUE(t.entriesStartingWith("UserDefault.plist.tmp-").empty());
     }},
    {"DataFolderBecomesReadOnly", {}, readOnlyFolder, true, {}},
    {"DiskIsFull", {}, fullDisk, true, {}},
    {"DataFolderGivenByARelativeName", [](FileFaultTest& t) { t.useRelativeDataDir(); }, {}, false,
     [](FileFaultTest& t) {
         EXPECT_EQ(engine::Director::getInstance()->getFileUtils().getWritablePath(), t.at(""));
         auto backup = engine::Director::getInstance()->getFileUtils().getValueMapFromFile(t.at("data.plist.bak"));
         EXPECT_EQ(backup["_coinNum"].asString(), kSavedCoins) << "the save read there is the backup of the next";
     }},
};

void PrintTo(const FileFault& fault, std::ostream* out) { *out << fault.name; }

}  // namespace

TEST_P(FileFaultTest, GameKeepsProgressAndSaysWhenItCannotSave) {
    const FileFault& fault = GetParam();
    writeSave(savedGame());
    if (fault.before) fault.before(*this);

    launchGame();
    host->wait(7);  // splash and loading, on to the shop floor
    EXPECT_EQ(data()->getCoinNum().str(), kSavedCoins) << "the save is what the game plays";
    if (fault.calls) director()->getFileUtils().setFileCalls(fault.calls());
    data()->addCoinNum(Money(kEarned));

    tripToTheBackground();
    EXPECT_EQ(noticeOnScreen(), fault.noticeShown);
    EXPECT_EQ(data()->getCoinNum().str(), kEarnedCoins) << "what was earned is kept in play, saved or not";
    if (fault.noticeShown) {
        host->wait(SaveNotice::kShownSeconds + 1);
        EXPECT_FALSE(noticeOnScreen()) << "the notice goes by itself";
        tripToTheBackground();
        EXPECT_FALSE(noticeOnScreen()) << "once a run";
        auto onDisk = director()->getFileUtils().getValueMapFromFile(at("data.plist"));
        EXPECT_EQ(onDisk["_coinNum"].asString(), kSavedCoins) << "the failed saves leave the last good one";
    }
    EXPECT_EQ(noticesShownSoFar, fault.noticeShown ? 1 : 0);
    if (fault.check) fault.check(*this);

    // The fault clears; leaving the shop floor saves on the way out, so nothing is lost.
    director()->getFileUtils().setFileCalls(engine::FileCalls::system());
    restartGame();
    EXPECT_EQ(data()->getCoinNum().str(), kEarnedCoins);
    EXPECT_TRUE(entriesStartingWith("data.plist.tmp-").empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, FileFaultTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FileFault>& row) { return std::string(row.param.name); });
