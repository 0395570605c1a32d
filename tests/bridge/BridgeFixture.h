#pragma once
// A fresh engine (virtual clock) and game singletons (the relay glue unregistered, no bridge
// installed) over a temporary writable directory, the debug log captured. JniFixture adds the
// two activity stand-ins in the test program's JVM, attached and installed as the host bridge.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "DataManager.h"
#include "EngineFixture.h"
#include "GameSingletons.h"
#include "JavaVm.h"
#include "JniHost.h"
#include "Kivmanager.h"
#include "engine/UserDefault.h"

inline constexpr const char* kHostStandIn = "jp/co/beefbowl/days/AppActivity";
inline constexpr const char* kRelayStandIn = "jp/co/tamio/pelkor/VantoMainActivity";
inline constexpr const char* kBareStandIn = "jp/co/beefbowl/days/BareActivity";

class BridgeFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        resetGameSingletons();
        std::string pattern = (std::filesystem::temp_directory_path() / "beefbowl-bridge-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dataDir = pattern + "/";
        director->getFileUtils().setWritablePath(dataDir);
        director->getFileUtils().addSearchPath(BEEFBOWL_GENERATED_RESOURCES);
        director->getFileUtils().addSearchPath(BEEFBOWL_SOURCE_RESOURCES);
        director->setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }

    void TearDown() override {
        resetGameSingletons();
        EngineFixture::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // The data manager of a player past the tutorial: the only one that saves.
    DataManager* playerPastTutorial() {
        auto* data = DataManager::getInstance();
        while (!data->getTutorialEndFlg()) data->incTutorialState();
        return data;
    }
    bool saveFileWritten() const { return std::filesystem::exists(dataDir + DataManager::kSaveFile); }
    // The coupons a fresh data manager reads back from the save file.
    int savedCoupons() {
        DataManager::destroyInstance();
        DataManager::getInstance()->load();
        return DataManager::getInstance()->getCouponNum();
    }
    bool logged(const std::string& line) const {
        return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
    }
    engine::UserDefault& stored() { return director->getUserDefault(); }

    // Counts the relay's two reward events.
    struct RewardEvents {
        int adok = 0, bdok = 0;
    };
    RewardEvents& listenForRewards() {
        auto& events = director->getEventDispatcher();
        events.addCustomEventListener("ADOK", [this](engine::EventCustom*) { ++rewards.adok; });
        events.addCustomEventListener("BDOK", [this](engine::EventCustom*) { ++rewards.bdok; });
        return rewards;
    }

    std::string dataDir;
    std::vector<std::string> logLines;
    RewardEvents rewards;
};

class JniFixture : public BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        ASSERT_NE(javavm::vm(), nullptr);
        // The names the game uses must be the stand-ins' own.
        JniHost::getInstance()->attach(javavm::vm());
        HostBridge::install(JniHost::getInstance());
        takeHostCalls();
        takeRelayCommands();
    }

    std::string takeHostCalls() { return javavm::callString(kHostStandIn, "takeCalls"); }
    std::string takeRelayCommands() { return javavm::callString(kRelayStandIn, "takeCommands"); }
    bool exceptionPending() { return javavm::env()->ExceptionCheck() == JNI_TRUE; }
};
