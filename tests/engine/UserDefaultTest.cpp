#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/UserDefault.h"

namespace fs = std::filesystem;
using engine::UserDefault;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "userdefault-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = (dir_ / "UserDefault.plist").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    std::string file_;
};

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
        UserDefault store(file_);
        store.setIntegerForKey("key_sound", 0);
        store.setIntegerForKey("daily", 20260101);
        store.setBoolForKey("anniu", true);
        store.setStringForKey("name", "牛肉饭");
        ASSERT_TRUE(store.flush());
    }
    UserDefault reopened(file_);
    EXPECT_EQ(reopened.getIntegerForKey("key_sound", 1), 0);
    EXPECT_EQ(reopened.getIntegerForKey("daily"), 20260101);
    EXPECT_TRUE(reopened.getBoolForKey("anniu"));
    EXPECT_EQ(reopened.getStringForKey("name"), "牛肉饭");
}

TEST_F(UserDefaultTest, UnflushedValuesAreNotWritten) {
    {
        UserDefault store(file_);
        store.setIntegerForKey("CD", 5);
    }
    EXPECT_FALSE(fs::exists(file_));
}

TEST_F(UserDefaultTest, CorruptStoreStartsEmpty) {
    std::ofstream(file_) << "<plist><dict><key>CD</key><integer>x</integer></dict></plist>";
    UserDefault store(file_);
    EXPECT_FALSE(store.hasKey("CD"));
    store.setIntegerForKey("CD", 3);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(UserDefault(file_).getIntegerForKey("CD"), 3);
}

TEST_F(UserDefaultTest, FlushReportsAFailedWrite) {
    UserDefault store((dir_ / "missing-dir" / "UserDefault.plist").string());
    store.setIntegerForKey("CD", 1);
    EXPECT_FALSE(store.flush());
}
