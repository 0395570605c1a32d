#pragma once
// Headless end-to-end fixture for the game's screens: a fresh engine and game singletons, a
// temporary writable directory, a save written before launch, and the headless host on a
// virtual clock (60 frames a second, fixed seed, local time UTC+9) with the desktop
// stand-in as its host bridge.
#include <gtest/gtest.h>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>
#include "AudioManager.h"
#include "DataManager.h"
#include "DesktopHost.h"
#include "GameApplication.h"
#include "GameSingletons.h"
#include "HeadlessHost.h"
#include "HostBridge.h"
#include "ScreenRouter.h"
#include "engine/Director.h"
#include "engine/Plist.h"
#include "engine/RecordingAudio.h"
#include "engine/UserDefault.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "sdl/SdlBackend.h"

class SceneFixture : public ::testing::Test {
public:
    using SceneFactory = std::function<engine::RefPtr<engine::Scene>()>;

protected:

    // 2026-01-05 10:00 local time (UTC+9): a Monday morning, day sky.
    static constexpr int64_t kMorning = 1767574800;

    void SetUp() override {
        engine::Director::resetInstance();
        engine::installSdlBackend(*engine::Director::getInstance());
        resetGameSingletons();
        HostBridge::install(DesktopHost::getInstance());
        std::string tmpl = (std::filesystem::temp_directory_path() / "beefbowl-scene-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        ASSERT_NE(mkdtemp(buf.data()), nullptr);
        dataDir = std::string(buf.data()) + "/";
    }

    void TearDown() override {
        host.reset();
        app.reset();
        engine::Director::resetInstance();
        resetGameSingletons();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // The smallest save of a game whose tutorial has ended.
    static engine::ValueMap finishedTutorialSave() {
        engine::ValueMap m;
        m["_tutorialState"] = 48;
        m["_startNum"] = 1;
        m["_coinNum"] = std::string("50000");
        m["_deposit"] = std::string("500");
        return m;
    }

    void writeSave(const engine::ValueMap& save) {
        std::string xml = engine::plist::toXml(engine::Value(save));
        ASSERT_TRUE(engine::FileUtils::writeFileAtomically(dataDir + "data.plist", xml));
    }

    std::vector<std::string> searchPaths() const {
        return {BEEFBOWL_GENERATED_RESOURCES, BEEFBOWL_SOURCE_RESOURCES};
    }

    // Launches with an application object of the test's choosing.
    void launchApp(std::unique_ptr<engine::Application> application, int64_t startTime = kMorning) {
        app = std::move(application);
        engine::HeadlessHost::Options o;
        o.startTime = startTime;
        o.seed = 11;
        o.dataDir = dataDir;
        o.searchPaths = searchPaths();
        o.utcOffset = 9 * 3600;
        host = std::make_unique<engine::HeadlessHost>(*app, o);
        ASSERT_TRUE(host->launch());
    }

    // Stored settings ("key_sound", ...) as the player left them, before launch.
    void writeSettings(const engine::ValueMap& settings) {
        std::string xml = engine::plist::toXml(engine::Value(settings));
        ASSERT_TRUE(engine::FileUtils::writeFileAtomically(dataDir + "UserDefault.plist", xml));
    }

    // Launches the whole game the way the player starts it: the application object, the
    // splash first. Sound goes to a recording engine (audio()); log lines to logLines.
    void launchGame(int64_t startTime = kMorning) {
        director()->setAudio(std::make_unique<engine::RecordingAudio>());
        captureLog();
        launchApp(std::make_unique<GameApplication>(), startTime);
    }

    // The process ends and the game starts again on the same writable directory: only what
    // was written to disk survives.
    void restartGame(int64_t startTime = kMorning) {
        host.reset();
        app.reset();
        engine::Director::resetInstance();
        resetGameSingletons();
        logLines.clear();
        launchGame(startTime);
    }

    // What the game has played so far (the Director's sound is a recording one unless a test
    // installs another).
    engine::RecordingAudio& audio() const {
        auto* recording = dynamic_cast<engine::RecordingAudio*>(&director()->getAudio());
        if (recording) return *recording;
        ADD_FAILURE() << "the Director's sound is not the recording one";
        static engine::RecordingAudio unused;
        return unused;
    }

    // Collects the debug log in logLines from now on.
    void captureLog() {
        director()->setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    bool logged(const std::string& line) const {
        for (const auto& l : logLines)
            if (l == line) return true;
        return false;
    }

    // Launches straight into one scene, after the data manager has read the save.
    void launchScene(SceneFactory factory, int64_t startTime = kMorning);

    // The screens' router, wired as the game wires it; screens a test makes through it change
    // to one another as in the game.
    const ScreenRouter& router() const { return router_; }

    engine::Director* director() const { return engine::Director::getInstance(); }
    DataManager* data() const { return DataManager::getInstance(); }
    engine::Scene* scene() const { return director()->getRunningScene(); }
    // The screen's layer: the running scene's first child.
    engine::Node* layer() const {
        auto* s = scene();
        return s && s->getChildrenCount() ? s->getChildren().front().get() : nullptr;
    }
    // Follows a path of tags from the screen's layer; null when a step is missing.
    engine::Node* find(std::initializer_list<int> tags) const {
        engine::Node* n = layer();
        for (int t : tags) {
            if (!n) return nullptr;
            n = n->getChildByTag(t);
        }
        return n;
    }
    // Centre of a node in world (design) coordinates, for taps.
    static engine::Vec2 centreOf(const engine::Node* n) {
        const auto& s = n->getContentSize();
        return n->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    // Every resource the game asked for and did not find.
    std::vector<std::string> missedLookups() const {
        const auto& m = director()->getFileUtils().getMissedLookups();
        return {m.begin(), m.end()};
    }

    std::string dataDir;
    std::vector<std::string> logLines;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<engine::HeadlessHost> host;

private:
    static ScreenRouter wiredRouter() {
        ScreenRouter router;
        GameApplication::wireScreens(router);
        return router;
    }
    const ScreenRouter router_ = wiredRouter();
};

namespace scene_fixture_detail {
// Launches like the game does (load the save, then the first scene) without the intro
// scenes, so a test starts on the screen it is about.
class SceneApplication : public engine::Application {
public:
    explicit SceneApplication(SceneFixture::SceneFactory f) : factory_(std::move(f)) {}
    bool applicationDidFinishLaunching() override {
        auto* d = engine::Director::getInstance();
        DataManager::getInstance()->load();
        d->setAnimationInterval(1.0 / 60);
        d->getDisplayView()->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::ShowAll);
        // The shared sheet, as the application object loads it before the first scene.
        d->getSpriteFrameCache().addSpriteFramesWithFile("base0.plist");
        d->runWithScene(factory_().get());
        return true;
    }
    void applicationDidEnterBackground() override {
        engine::Director::getInstance()->stopAnimation();
        DataManager::getInstance()->setGoodADTime();
        DataManager::getInstance()->save();
    }
    void applicationWillEnterForeground() override {
        engine::Director::getInstance()->startAnimation();
        if (DataManager::getInstance()->getTutorialEndFlg()) {
            DataManager::getInstance()->setForgroundFlg(true);
            DataManager::getInstance()->load();
        }
    }

private:
    SceneFixture::SceneFactory factory_;
};
}  // namespace scene_fixture_detail

inline void SceneFixture::launchScene(SceneFactory factory, int64_t startTime) {
    launchApp(std::make_unique<scene_fixture_detail::SceneApplication>(std::move(factory)), startTime);
}
