/*
 * Gives each test a DataManager built from nothing. SetUp drops the old singletons, installs a
 * clock that the test moves by hand and points the file layer at a new directory, and only then
 * creates and loads the manager. Tests act on dm and clock directly, exchange save data with it
 * through loadSave and readSave, and search the captured output with logged.
 */
#pragma once
// A fresh engine and data manager per test: virtual clock on a fixed local date (UTC+9),
// seeded random numbers, the shipped master data and a temporary writable directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DataManager.h"
#include "GameSingletons.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Plist.h"

class DataManagerFixture : public ::testing::Test {
protected:
    // 2026-01-01 09:00 local time.
    static constexpr int64_t kStart = 1767225600;
    // kStart is midnight UTC, so these 32400 seconds make it 09:00 local.
    static constexpr int kUtcOffset = 9 * 3600;

    void SetUp() override {
        resetGameSingletons();
        engine::Director::resetInstance();
        director = engine::Director::getInstance();
        auto c = std::make_unique<engine::VirtualClock>(kStart);
        c->setUtcOffset(kUtcOffset);
        // Taken before the move below, which leaves c empty. The director's side owns the clock
        // from then on.
        clock = c.get();
        director->setClock(std::move(c));
        director->getRandom().seed(7);
        // Set before the manager is created, so lines logged by its constructor are captured too.
        director->setLogSink([this](const std::string& line) { logLines.push_back(line); });
        // mkdtemp overwrites the six X in place, so the string must be writable and holds the real
        // name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "beefbowl-unit-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        files().setSearchPaths(searchPaths());
        files().setWritablePath((dir / "data").string());
        dm = DataManager::getInstance();
        dm->load();
    }

    void TearDown() override {
        resetGameSingletons();
        engine::Director::resetInstance();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    virtual std::vector<std::string> searchPaths() const { return {BEEFBOWL_SOURCE_RESOURCES}; }

    engine::FileUtils& files() { return director->getFileUtils(); }
    std::string savePath() { return files().getWritablePath() + "data.plist"; }

    // Ends only once incTutorialState has raised the end flag.
    void finishTutorial() {
        while (!dm->getTutorialEndFlg()) dm->incTutorialState();
    }

    // Writes a save file holding just these keys and loads it.
    void loadSave(const engine::ValueMap& keys) {
        ASSERT_TRUE(files().writeValueMapToFile(keys, savePath()));
        dm->load();
    }

    engine::ValueMap readSave() { return files().getValueMapFromFile(savePath()); }

    bool logged(const std::string& text) const {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    engine::Director* director = nullptr;
    engine::VirtualClock* clock = nullptr;
    DataManager* dm = nullptr;
    std::filesystem::path dir;
    std::vector<std::string> logLines;
};
