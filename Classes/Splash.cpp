/*
 * Shows the splash picture in the centre and schedules one callback that loads the data, makes the
 * loading screen and fades to it. If that screen cannot be made, the splash stays up.
 */
#include "Splash.h"

#include "DataManager.h"
#include "ScreenRouter.h"
#include "engine/Director.h"
#include "engine/Sprite.h"

bool Splash::init() {
    if (!GameScreen::init()) return false;

    if (auto picture = engine::Sprite::create("splash.png")) {
        picture->setPosition(centre());
        addChild(picture.get(), 0);
    }

    scheduleOnce(
        [this](float) {
            DataManager::getInstance()->load();
            auto next = makeScreen(ScreenName::Loading);
            if (!next) return;
            engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(kFadeSeconds, next.get()).get());
        },
        kShowSeconds, "toLoading");
    return true;
}
