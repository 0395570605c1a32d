#include "AppFactory.h"

#include "engine/Director.h"
#include "engine/Scene.h"

namespace {
// Until the game's own application object exists the host runs an empty scene.
class EmptyApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        engine::Director::getInstance()->runWithScene(engine::Scene::create().get());
        return true;
    }
    void applicationDidEnterBackground() override { engine::Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { engine::Director::getInstance()->startAnimation(); }
};
}  // namespace

std::unique_ptr<engine::Application> createApplication() { return std::make_unique<EmptyApplication>(); }
