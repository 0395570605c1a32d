/*
 * Opens UserDefault stores on a real file in a temporary directory made for each test, and checks
 * what they read, write and rescue. A test plants bytes with put or fills a store and flushes it,
 * then opens a second store on the same path to see what reached the disk. Set values live in
 * memory until flush; the exception is a damaged file, whose good entries are written back as soon
 * as it is opened. What stood in the way is kept under a ".corrupt-" name, which asideCopies
 * counts.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

namespace fs = std::filesystem;
using engine::UserDefault;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place with a unique ending, so it needs the string's
        // writable buffer, and pattern holds the real directory name only after the call.
        std::string pattern = (fs::temp_directory_path() / "userdefault-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = (dir_ / "UserDefault.plist").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before a store is opened. Binary mode keeps them unchanged.
    void put(const std::string& bytes) const { std::ofstream(file_, std::ios::binary | std::ios::trunc) << bytes; }
    std::vector<std::string> asideCopies() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            std::string name = entry.path().filename().string();
            // rfind with position 0 can match only at the start, which makes this a prefix test;
            // the rest of the name is free.
            if (name.rfind("UserDefault.plist.corrupt-", 0) == 0) names.push_back(name);
        }
        return names;
    }

    fs::path dir_;
    std::string file_;
};

// The entries go in unescaped, so a caller writes &lt; where the value holds a "<". This also lets
// the cases plant faulty entries inside a sound frame.
std::string storeOf(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + entries +
           "</dict>\n</plist>\n";
}

}  // namespace

TEST_F(UserDefaultTest, AbsentKeysGiveTheCallersDefault) {
    UserDefault store(file_);
    EXPECT_FALSE(store.hasKey("key_sound"));
    EXPECT_EQ(store.getIntegerForKey("key_sound", 1), 1);
    EXPECT_TRUE(store.getBoolForKey("key_se", true));
    EXPECT_EQ(store.getStringForKey("daily", "none"), "none");
}

TEST_F(UserDefaultTest, FlushedValuesSurviveAReopen) {
    {
        // The inner scope ends the first store before the second one opens, so the values checked
        // below can only come from the file.
        UserDefault store(file_);
        store.setIntegerForKey("key_sound", 0);
        store.setIntegerForKey("daily", 20260101);
        store.setBoolForKey("anniu", true);
        store.setStringForKey("name", "牛肉饭");
        ASSERT_TRUE(store.flush());
    }
    UserDefault reopened(file_);
    // The default of 1 differs from the stored 0, so a lost entry would show.
    EXPECT_EQ(reopened.getIntegerForKey("key_sound", 1), 0);
    EXPECT_EQ(reopened.getIntegerForKey("daily"), 20260101);
    EXPECT_TRUE(reopened.getBoolForKey("anniu"));
    EXPECT_EQ(reopened.getStringForKey("name"), "牛肉饭");
}

TEST_F(UserDefaultTest, UnflushedValuesAreNotWritten) {
    {
        UserDefault store(file_);
        // The store goes out of scope without a flush; its destructor must not write, and the file
        // is never created.
        store.setIntegerForKey("CD", 5);
    }
    EXPECT_FALSE(fs::exists(file_));
}

TEST_F(UserDefaultTest, CorruptStoreStartsEmpty) {
    // "x" is no integer, so the only entry is lost. The store must still accept new values and be
    // able to replace the file.
    std::ofstream(file_) << "<plist><dict><key>CD</key><integer>x</integer></dict></plist>";
    UserDefault store(file_);
    EXPECT_FALSE(store.hasKey("CD"));
    store.setIntegerForKey("CD", 3);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(UserDefault(file_).getIntegerForKey("CD"), 3);
}

TEST_F(UserDefaultTest, FlushReportsAFailedWrite) {
    // The parent directory does not exist and flush does not create it, so the write has nowhere
    // to go.
    UserDefault store((dir_ / "missing-dir" / "UserDefault.plist").string());
    store.setIntegerForKey("CD", 1);
    EXPECT_FALSE(store.flush());
}

// What a store holds after a fault, and whether the file was kept aside: the good entries
// survive, only the spoilt one is lost.
TEST_F(UserDefaultTest, OneSpoiltEntryCostsOnlyItself) {
    // The integers are 0 so that a later read with default 1 tells a kept entry from a lost one.
    // The escaped name checks that text is decoded when read and stays intact through the rescue.
    const std::string good =
        "<key>key_sound</key><integer>0</integer>\n<key>key_se</key><integer>0</integer>\n"
        "<key>name</key><string>&lt;牛肉饭&gt;</string>\n";
    // kept names the keys that must survive; the other keys tried in the loop must be absent. The
    // last case has no fault and shows that a whole file is not moved aside.
    struct Case {
        const char* fault;
        std::string bytes;
        std::vector<std::string> kept;
        bool movedAside;
    } cases[] = {
        {"an integer beyond 64 bits", storeOf(good + "<key>CD</key><integer>1180591620717411303424</integer>\n"),
         {"key_sound", "key_se", "name"}, true},
        {"a spoilt integer before the good ones",
         storeOf("<key>daily</key><integer>2026O101</integer>\n" + good), {"key_sound", "key_se", "name"}, true},
        {"a spoilt entry inside a list", storeOf("<key>list</key><array><integer>1</integer><integer>x</integer>"
                                                 "</array>\n<!-- kept -->\n" + good),
         {"key_sound", "key_se", "name"}, true},
        {"cut off midway", storeOf(good).substr(0, storeOf(good).find("<key>name")) + "<key>name</key><str",
         {"key_sound", "key_se"}, true},
        {"garbage", "\x01\x02 not a property list", {}, true},
        {"not a dictionary", "<plist><array><integer>0</integer></array></plist>", {}, true},
        {"none: the file reads whole", storeOf(good), {"key_sound", "key_se", "name"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // Each case starts in an empty directory, or the aside copies of earlier cases would be
        // counted again.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        put(c.bytes);
        UserDefault store(file_);
        for (const char* key : {"key_sound", "key_se", "name", "CD", "daily", "list"}) {
            bool expected = std::find(c.kept.begin(), c.kept.end(), key) != c.kept.end();
            EXPECT_EQ(store.hasKey(key), expected) << key;
        }
        // Cases such as "garbage" keep nothing, so values are compared only where the key is
        // there.
        if (store.hasKey("key_sound")) {
            EXPECT_EQ(store.getIntegerForKey("key_sound", 1), 0);
        }
        if (store.hasKey("name")) {
            EXPECT_EQ(store.getStringForKey("name"), "<牛肉饭>");
        }
        EXPECT_EQ(asideCopies().size(), c.movedAside ? 1u : 0u);
        // The kept entries are on disk at once: a start that never flushes still has them.
        UserDefault reopened(file_);
        for (const auto& key : c.kept) EXPECT_TRUE(reopened.hasKey(key)) << key << " after a reopen";
    }
}

TEST_F(UserDefaultTest, ValuesNoIntegerSettingWritesGiveTheDefault) {
    // 2^40 fits in 64 bits, so the file itself reads whole, yet neither it nor an array can be
    // given as an int. The sound entry after them must still be read.
    put(storeOf("<key>CD</key><integer>1099511627776</integer><key>daily</key><array/>"
                "<key>key_se</key><integer>0</integer>"));
    UserDefault store(file_);
    EXPECT_EQ(store.getIntegerForKey("CD", 5), 5) << "2^40 does not fit an int";
    EXPECT_EQ(store.getIntegerForKey("daily", 6), 6);
    EXPECT_EQ(store.getIntegerForKey("key_se", 1), 0);
}

// Odd things in the store's place: nothing waits, nothing is read from them, and the first
// flush moves them aside and writes the store.
TEST_F(UserDefaultTest, OddFilesNeitherHangNorBlockTheWrite) {
    ::alarm(60);
    // Opening a FIFO for reading normally waits for a writer, and none comes here. The alarm set
    // above ends the process after 60 seconds if that happens, and the alarm(0) at the end calls
    // it off.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(file_.c_str(), 0644), 0); }},
        {"directory", [&] { fs::create_directory(file_); }},
    };
    for (const auto& [kind, make] : cases) {
        SCOPED_TRACE(kind);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        make();
        UserDefault store(file_);
        EXPECT_FALSE(store.hasKey("key_sound"));
        store.setIntegerForKey("key_sound", 0);
        EXPECT_TRUE(store.flush());
        EXPECT_TRUE(fs::is_regular_file(file_));
        // One copy aside means that the odd object was renamed, not deleted.
        EXPECT_EQ(asideCopies().size(), 1u);
        EXPECT_EQ(UserDefault(file_).getIntegerForKey("key_sound", 1), 0);
    }
    ::alarm(0);
}

TEST_F(UserDefaultTest, OpeningClearsWhatAnInterruptedWriteLeft) {
    put(storeOf("<key>key_voice</key><integer>0</integer>"));
    for (const char* stale : {"UserDefault.plist.tmp-a1B2c3", "UserDefault.plist.tmp-zzzzzz"})
        std::ofstream(dir_ / stale) << "<plist><dict><key>key_voice</key>";
    // Differs from the stale files only in the store's name: clearing must go by this store's own
    // prefix, since other files may share the directory.
    std::ofstream(dir_ / "other.plist.tmp-a1B2c3") << "not ours";
    UserDefault store(file_);
    EXPECT_EQ(store.getIntegerForKey("key_voice", 1), 0);
    EXPECT_EQ(engine::FileUtils::listFiles(dir_.string()),
              (std::vector<std::string>{"UserDefault.plist", "other.plist.tmp-a1B2c3"}));
}
