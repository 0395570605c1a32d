// The log's levels as the sink sees them, and the bounded log file.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/LogFile.h"

using namespace engine;

namespace {

class LogLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::resetInstance();
        // The sink writes into this fixture, so it must not outlive it; TearDown drops the
        // Director that holds it.
        Director::getInstance()->setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override { Director::resetInstance(); }
    std::vector<std::string> lines;
};

TEST_F(LogLevelTest, TheSinkGetsTheLinesAtOrAboveTheLevelAndEveryLineByDefault) {
    struct Case {
        std::optional<LogLevel> level;  // nullopt: never set
        std::vector<std::string> heard;
    };
    // The unset case has to come first: the Director is shared by the whole loop, and a level set
    // by one case stays for the next.
    const Case cases[] = {
        {std::nullopt, {"debug 1", "warning 2", "error 3"}},
        {LogLevel::Debug, {"debug 1", "warning 2", "error 3"}},
        {LogLevel::Warning, {"warning 2", "error 3"}},
        {LogLevel::Error, {"error 3"}},
    };
    for (const Case& c : cases) {
        lines.clear();
        if (c.level) Director::getInstance()->setLogLevel(*c.level);
        log("debug %d", 1);
        logWarning("warning %d", 2);
        logError("error %s", "3");
        EXPECT_EQ(lines, c.heard);
    }
}

TEST(LogLevelNames, AreTheLowerCaseWordsOnly) {
    EXPECT_EQ(parseLogLevel("debug"), LogLevel::Debug);
    EXPECT_EQ(parseLogLevel("warning"), LogLevel::Warning);
    EXPECT_EQ(parseLogLevel("error"), LogLevel::Error);
    // Matching is exact, with no folding of case and no trimming, as "DEBUG" and "debug " show.
    for (const char* bad : {"", "DEBUG", "info", "warn", "debug "}) EXPECT_EQ(parseLogLevel(bad), std::nullopt) << bad;
}

class RotatingLogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder, so tests running side by side don't touch each
        // other's files.
        dir = std::filesystem::temp_directory_path() /
              ("beefbowl-log-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that broke off may have left its files here, and their bytes would count towards
        // the size limit.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = (dir / "beefbowl.log").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // A file that cannot be opened reads as an empty string.
    static std::string read(const std::string& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir;
    std::string path;
};

TEST_F(RotatingLogFileTest, PastItsSizeTheFileBecomesTheOlderOneAndANewOneStarts) {
    RotatingLogFile file(path, 100);
    ASSERT_TRUE(file.isOpen());
    const std::string line(29, 'a');  // 30 bytes with its newline
    for (int i = 0; i < 3; ++i) file.write(line);
    EXPECT_FALSE(std::filesystem::exists(path + ".1"));
    file.write("fourth");  // 90 + 7 still fits
    file.write("fifth");   // would pass 100: rotates first
    EXPECT_EQ(read(path + ".1"), line + "\n" + line + "\n" + line + "\nfourth\n");
    EXPECT_EQ(read(path), "fifth\n");
    // Another round replaces the older file: never more than two are kept.
    for (int i = 0; i < 4; ++i) file.write(line);
    // "fifth" takes 6 bytes and three lines bring it to 96. The fourth would make 126, so it goes
    // alone into a fresh file and the 96 bytes become the older one.
    EXPECT_EQ(read(path), line + "\n");
    EXPECT_LE(std::filesystem::file_size(path + ".1"), 100u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 2);
}

TEST_F(RotatingLogFileTest, AFileLeftByTheLastRunCountsTowardsTheSize) {
    // The temporary stream closes at the end of the statement, so all 96 bytes are on disk before
    // the log opens the file. Adding the 9 bytes of "next run" would make 105, hence the rotation.
    std::ofstream(path) << std::string(95, 'x') << '\n';
    RotatingLogFile file(path, 100);
    file.write("next run");
    EXPECT_EQ(read(path), "next run\n");
    EXPECT_EQ(std::filesystem::file_size(path + ".1"), 96u);
}

TEST_F(RotatingLogFileTest, AFolderThatCannotBeWrittenLosesTheLinesQuietly) {
    // The parent folder does not exist and opening must not create it; write is then still allowed
    // and does nothing visible.
    RotatingLogFile file((dir / "missing" / "beefbowl.log").string(), 100);
    EXPECT_FALSE(file.isOpen());
    file.write("nowhere");
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

}  // namespace
