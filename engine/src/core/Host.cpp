#include "engine/Host.h"

#include "engine/Director.h"
#include "engine/View.h"

namespace engine {

namespace {
constexpr int kFinger = 0;
EventDispatcher& events() { return Director::getInstance()->getEventDispatcher(); }
}  // namespace

void Host::background() {
    if (background_) return;
    background_ = true;
    app_.applicationDidEnterBackground();
}

void Host::foreground() {
    if (!background_) return;
    background_ = false;
    app_.applicationWillEnterForeground();
}

bool Host::touchDown(Vec2 p) { return events().touchBegan(kFinger, p); }
void Host::touchMove(Vec2 p) { events().touchMoved(kFinger, p); }
void Host::touchUp(Vec2 p) { events().touchEnded(kFinger, p); }
void Host::keyBack(bool pressed) { events().keyEvent(KeyCode::Back, pressed); }

View* Host::view() const { return Director::getInstance()->getDisplayView(); }

void Host::useFiles(const std::string& dataDir, const std::vector<std::string>& searchPaths) {
    auto& files = Director::getInstance()->getFileUtils();
    files.setWritablePath(dataDir);
    files.setSearchPaths(searchPaths);
}

void Host::useView(Size frame) {
    auto* director = Director::getInstance();
    if (!director->getDisplayView()) director->setDisplayView(new View(frame));
}

bool Host::launchApplication() {
    app_.initGLContextAttrs();
    return app_.applicationDidFinishLaunching();
}

void Host::stepFrame(float dt) {
    auto* director = Director::getInstance();
    if (!background_ && !director->isEnded()) director->mainLoop(dt);
}

}  // namespace engine
