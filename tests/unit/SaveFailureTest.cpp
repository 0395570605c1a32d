// A save that cannot be written is told to the player once a run, through the data
// manager's failure handler.
#include <gtest/gtest.h>

#include <cerrno>

#include "DataManagerFixture.h"

TEST_F(DataManagerFixture, AFailedSaveIsToldOnceARun) {
    finishTutorial();
    std::vector<bool> answers = {false, true};  // no screen to tell it on yet, then told
    int asked = 0;
    dm->setSaveFailureHandler([&] { return answers[static_cast<size_t>(asked++)]; });
    dm->save();
    EXPECT_EQ(asked, 0) << "a save that works tells nothing";

    engine::FileCalls full = engine::FileCalls::system();
    full.write = [](int, const char*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    files().setFileCalls(full);
    for (int save = 0; save < 4; ++save) dm->save();
    EXPECT_EQ(asked, 2) << "asked again until the player was told, then never";
    EXPECT_TRUE(logged("write plist file failed"));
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
