// A save that cannot be written is told to the player through the data manager's failure
// handler: when saving starts to fail, and again at most once a minute while it goes on.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>

#include "engine/DirectoryLock.h"
#include "engine/UserDefault.h"

#include "DataManagerFixture.h"

namespace {
engine::FileCalls fullDisk() {
    engine::FileCalls full = engine::FileCalls::system();
    full.write = [](int, const char*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    return full;
}
}  // namespace

TEST_F(DataManagerFixture, AFailedSaveIsToldUntilThePlayerHeardOfIt) {
    finishTutorial();
    std::vector<bool> answers = {false, true};  // no screen to tell it on yet, then told
    int asked = 0;
    dm->setSaveFailureHandler([&] { return answers[static_cast<size_t>(asked++)]; });
    dm->save();
    EXPECT_EQ(asked, 0) << "a save that works tells nothing";

    files().setFileCalls(fullDisk());
    for (int save = 0; save < 4; ++save) {
        dm->addCoinNum(Money(1));  // something to write each time
        dm->save();
    }
    EXPECT_EQ(asked, 2) << "asked again until the player was told, then not within the minute";
    EXPECT_TRUE(logged("write plist file failed"));
}

// Each row is a run: saves that work ('+') or fail ('-'), seconds passing between them
// (a number), and how often the player is told by the end.
TEST_F(DataManagerFixture, ASaveFailingAgainIsToldAgain) {
    struct Case {
        const char* run;
        std::vector<const char*> steps;
        int told;
    } cases[] = {
        {"fails once", {"-"}, 1},
        {"keeps failing within a minute", {"-", "20", "-", "39", "-"}, 1},
        {"keeps failing a minute on", {"-", "30", "-", "30", "-"}, 2},
        {"keeps failing ten minutes", {"-", "60", "-", "60", "-", "60", "-", "60", "-"}, 5},
        {"fails again after a save that worked", {"-", "+", "-"}, 2},
        {"fails, works, fails within the minute", {"-", "1", "+", "1", "-", "1", "-"}, 2},
        {"the clock set back", {"-", "-3600", "-"}, 2},
        {"never fails", {"+", "60", "+"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        TearDown();  // each run on a fresh engine and folder
        SetUp();
        finishTutorial();
        int told = 0;
        dm->setSaveFailureHandler([&] { return ++told > 0; });
        for (const char* step : c.steps) {
            if (std::string(step) == "+" || std::string(step) == "-") {
                files().setFileCalls(*step == '-' ? fullDisk() : engine::FileCalls::system());
                dm->addCoinNum(Money(1));  // something to write: a save with nothing new writes nothing
                dm->save();
                EXPECT_EQ(dm->getSaveFailedFlg(), *step == '-');
            } else {
                clock->setNow(clock->now() + std::stoll(step));
            }
        }
        EXPECT_EQ(told, c.told);
    }
}

TEST_F(DataManagerFixture, ADirectoryInPlaceOfTheSaveIsMovedAside) {
    finishTutorial();
    std::filesystem::create_directories(savePath() + "/inside");
    int asked = 0;
    dm->setSaveFailureHandler([&] { return ++asked > 0; });
    dm->save();
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(savePath()));
    const auto aside = savePath() + ".corrupt-" + std::to_string(clock->now());
    EXPECT_TRUE(std::filesystem::is_directory(aside + "/inside")) << "kept with what it held";
}

namespace {
// Every file under a folder with its bytes; empty when there is no such folder.
std::map<std::string, std::string> filesUnder(const std::filesystem::path& dir) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::ifstream in(it->path(), std::ios::binary);
        out[std::filesystem::relative(it->path(), dir).string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}
}  // namespace

// The locked data folder moved or deleted while the game runs: saving stops there, the player
// is told, and neither what stands at the path now nor the moved folder is touched.
TEST_F(DataManagerFixture, AFolderMovedFromUnderItsLockIsNoLongerSavedTo) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& folder, const std::filesystem::path& moved)> act;
        bool stillOurs;
    } cases[] = {
        {"left where it is", [](auto&, auto&) {}, true},
        {"moved", [](auto& folder, auto& moved) { std::filesystem::rename(folder, moved); }, false},
        {"deleted", [](auto& folder, auto&) { std::filesystem::remove_all(folder); }, false},
        {"moved, another game's folder in its place",
         [](auto& folder, auto& moved) {
             std::filesystem::rename(folder, moved);
             std::filesystem::create_directories(folder);
             std::ofstream(folder / "data.plist") << "another game's save, not a property list";
             std::ofstream(folder / "data.plist.tmp-Ab12Cd") << "another game's write under way";
             std::ofstream(folder / "UserDefault.plist") << "another game's settings";
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const std::filesystem::path folder = files().getWritablePath(), moved = dir / "moved";
        finishTutorial();
        dm->addCoinNum(Money(1234));
        dm->save();
        director->getUserDefault().setIntegerForKey("volume", 3);
        ASSERT_TRUE(director->getUserDefault().flush());
        engine::DirectoryLock lock(folder.string());
        ASSERT_TRUE(lock.locked());
        files().setWritableFolderCheck([&] { return lock.stillAtPath(); });
        int told = 0;
        dm->setSaveFailureHandler([&] { return ++told > 0; });

        c.act(folder, moved);
        const auto atPath = filesUnder(folder), inMoved = filesUnder(moved);
        EXPECT_EQ(lock.stillAtPath(), c.stillOurs);
        dm->addCoinNum(Money(1));
        dm->save();
        director->getUserDefault().setIntegerForKey("volume", 4);
        EXPECT_EQ(director->getUserDefault().flush(), c.stillOurs);
        dm->load();  // a return from the background reads the save again
        EXPECT_EQ(dm->getSaveFailedFlg(), !c.stillOurs);
        EXPECT_EQ(told, c.stillOurs ? 0 : 1);
        EXPECT_EQ(logged("was moved or deleted while the game ran; nothing more is saved there"), !c.stillOurs);
        if (!c.stillOurs) {
            EXPECT_EQ(filesUnder(folder), atPath) << "what stands at the path is not the game's";
            EXPECT_EQ(filesUnder(moved), inMoved) << "nor is the moved folder written behind the player's back";
            EXPECT_EQ(std::filesystem::exists(folder), !atPath.empty()) << "the folder is not made again";
            EXPECT_EQ(dm->getCoinNum(), Money(50000 + 1234 + 1)) << "what was earned stays in play";
        }
        files().setWritableFolderCheck(nullptr);
    }
}
