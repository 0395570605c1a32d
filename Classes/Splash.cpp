#include "Splash.h"

#include "DataManager.h"
#include "Loading.h"
#include "engine/Director.h"
#include "engine/Sprite.h"

engine::RefPtr<engine::Scene> Splash::scene() {
    auto scene = engine::Scene::create();
    auto layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer.get());
    return scene;
}

bool Splash::init() {
    if (!engine::Layer::init()) return false;
    auto* director = engine::Director::getInstance();
    engine::Size visible = director->getVisibleSize();
    engine::Vec2 origin = director->getVisibleOrigin();

    if (auto picture = engine::Sprite::create("splash.png")) {
        picture->setPosition(visible.width / 2 + origin.x, visible.height / 2 + origin.y);
        addChild(picture.get(), 0);
    }

    scheduleOnce(
        [](float) {
            DataManager::getInstance()->load();
            auto next = Loading::createScene();
            if (!next) return;
            engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(kFadeSeconds, next.get()).get());
        },
        kShowSeconds, "toLoading");
    return true;
}
