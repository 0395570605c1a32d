/*
 * Runs one launch of the game at a time, with its saved data in a temporary directory. Both launch
 * calls go through start(), which first has end() clear the launch before it, then makes the
 * directory, writes the save and builds the host on the application. Teardown follows dependency:
 * scene contents, host, application, singletons, directory. Lookups begin at the running scene's
 * first child, so they need a launch that has put a scene on stage.
 */
#include "Stage.h"

#include <filesystem>

#include "AudioManager.h"
#include "DataManager.h"
#include "Game.h"
#include "GameApplication.h"
#include "Nodes.h"
#include "DesktopHost.h"
#include "HostBridge.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "sdl/OffscreenShot.h"
#include "engine/Plist.h"
#include "sdl/SdlBackend.h"

namespace {

// The backend goes onto the director that getInstance() returns after the reset, so the reset has
// to come first.
void resetSingletons() {
    engine::Director::resetInstance();
    engine::installSdlBackend(*engine::Director::getInstance());
    // The desktop's stand-ins for the phone's activities, as the program itself installs them.
    HostBridge::install(DesktopHost::getInstance());
    DataManager::destroyInstance();
    AudioManager::destroyInstance();
}

// The game's own launch, then the screen asked for instead of the splash.
class SceneApplication : public engine::Application {
public:
    SceneApplication(Stage::SceneFactory factory, Language language) : game_(language), factory_(std::move(factory)) {}
    bool applicationDidFinishLaunching() override {
        if (!game_.applicationDidFinishLaunching()) return false;
        // The game's own launch has finished by now, so the factory can build on what it set up.
        // The reference the factory returns lives to the end of this statement and keeps the scene
        // alive during the call.
        engine::Director::getInstance()->replaceScene(factory_().get());
        return true;
    }
    void applicationDidEnterBackground() override { game_.applicationDidEnterBackground(); }
    void applicationWillEnterForeground() override { game_.applicationWillEnterForeground(); }

private:
    GameApplication game_;
    Stage::SceneFactory factory_;
};

}  // namespace

Stage::Stage(std::vector<std::string> searchPaths, Language language)
    : searchPaths_(std::move(searchPaths)), language_(language) {}

Stage::~Stage() { end(); }

void Stage::end() {
    // The screen leaves the stage (and saves) while its engine and directory still exist.
    if (host_)
        if (auto* scene = engine::Director::getInstance()->getRunningScene()) scene->removeAllChildren();
    // The host was built on *app_, so it goes before the application.
    host_.reset();
    app_.reset();
    resetSingletons();
    // The error code keeps a failed removal from throwing, which matters because the destructor
    // runs this too.
    std::error_code ec;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
    dataDir_.clear();
}

engine::ValueMap Stage::shopSave() {
    engine::ValueMap m;
    m["_tutorialState"] = 48;
    m["_startNum"] = 1;
    m["_spStartNum"] = 1;
    // A string, because 100000000000 is beyond the 2147483647 a 32-bit int can hold.
    m["_coinNum"] = std::string("100000000000");
    m["_deposit"] = std::string("50000");
    m["_lastSpawnTime"] = kMorning;
    m["_lastClaimTime"] = kMorning;
    m["_startDate"] = kMorning - 3 * 86400;
    return m;
}

bool Stage::start(std::unique_ptr<engine::Application> app, const std::optional<engine::ValueMap>& save) {
    end();
    std::string tmpl = (std::filesystem::temp_directory_path() / "beefbowl-gallery-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so tmpl holds the real path afterwards.
    if (!mkdtemp(tmpl.data())) return false;
    dataDir_ = tmpl + "/";
    // Without a save no file is written. If the write fails, dataDir_ is already set, so the next
    // end() removes the directory.
    if (save && !engine::FileUtils::writeFileAtomically(dataDir_ + "data.plist",
                                                        engine::plist::toXml(engine::Value(*save))))
        return false;
    // The game's debug log would bury the gallery's own lines.
    engine::Director::getInstance()->setLogSink([](const std::string&) {});
    app_ = std::move(app);
    engine::HeadlessHost::Options o;
    o.startTime = kMorning;
    o.seed = 11;
    o.dataDir = dataDir_;
    o.searchPaths = searchPaths_;
    // In seconds: 9 * 3600 = 32400.
    o.utcOffset = 9 * 3600;
    host_ = std::make_unique<engine::HeadlessHost>(*app_, o);
    host_->setShotHandler(engine::makeOffscreenShotHandler());
    return host_->launch();
}

bool Stage::launchGame(const std::optional<engine::ValueMap>& save) {
    return start(std::make_unique<GameApplication>(language_), save);
}

bool Stage::launchScene(const engine::ValueMap& save, SceneFactory factory) {
    if (!start(std::make_unique<SceneApplication>(std::move(factory), language_), save)) return false;
    host_->frames(1);
    return true;
}

void Stage::tap(const engine::Node* node) {
    // A null node is passed over, so the result of find() can be handed in directly.
    if (node) host_->tap(support::centreOf(node));
}

engine::Node* Stage::layer() const {
    auto* scene = engine::Director::getInstance()->getRunningScene();
    return scene && scene->getChildrenCount() ? scene->getChildren().front().get() : nullptr;
}

Game* Stage::game() const { return dynamic_cast<Game*>(layer()); }

// An empty list of tags gives the layer itself.
engine::Node* Stage::find(std::initializer_list<int> tags) const {
    engine::Node* n = layer();
    for (int t : tags) {
        if (!n) return nullptr;
        n = n->getChildByTag(t);
    }
    return n;
}
