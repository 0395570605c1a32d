/*
 * Builds the waiting picture and runs it on two timers started in init: showDish swaps the bowl
 * for the dish after 3 seconds, and leave picks the next screen after 5. The start count kept by
 * DataManager decides that choice. The sprites need no member pointers, as each is found again by
 * its tag.
 */
#include "Loading.h"

#include <cstdio>
#include <string>
#include <vector>
#include "AudioManager.h"
#include "DataManager.h"
#include "ScreenRouter.h"
#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/Sprite.h"

bool Loading::init() {
    if (!GameScreen::init()) return false;
    const engine::Vec2 c = centre();

    // The tag doubles as the z-order, so a larger tag is drawn in front. A picture that failed to
    // load passes through as null and is skipped.
    auto place = [this](engine::RefPtr<engine::Sprite> sprite, engine::Vec2 at, int tag) {
        if (!sprite) return sprite;
        sprite->setPosition(at);
        addChild(sprite.get(), tag, tag);
        return sprite;
    };
    place(engine::Sprite::createWithSpriteFrameName("main_shutter_0.png"), c, kTagShutter);
    place(engine::Sprite::create("loading/main_loading_don.png"), c, kTagBowl);
    scheduleOnce([this](float) { showDish(); }, kBowlSeconds, "showDish");
    place(engine::Sprite::create("loading/fiction_txt.png"), {c.x, c.y - 200}, kTagNotice);

    if (auto ring = place(engine::Sprite::create("loading/main_loading_ring.png"), c, kTagRing)) {
        ring->setAnchorPoint({0.5f, 0.5f});
        // 2200 degrees in 10 seconds is 220 a second, so about 1100 are turned before leave runs.
        ring->runAction(engine::RotateBy::create(kRingSeconds, kRingDegrees).get());
    }

    if (auto text = place(engine::Sprite::createWithSpriteFrameName("main_loading_txt_0.png"), {c.x, c.y + 200},
                          kTagLoadingText)) {
        std::vector<std::string> names;
        for (int i = 0; i < 4; ++i) names.push_back("main_loading_txt_" + std::to_string(i) + ".png");
        auto animation = engine::Animation::createWithSpriteFrameNames(names, kTextFrameSeconds);
        text->runAction(engine::RepeatForever::create(engine::Animate::create(animation.get()).get()).get());
    }

    scheduleOnce([this](float) { leave(); }, kWaitSeconds, "leave");
    return true;
}

void Loading::showDish() {
    // The dish takes over the bowl's tag and so its depth.
    removeChildByTag(kTagBowl);
    if (auto dish = engine::Sprite::create("area/main_area_menu_l_00.png")) {
        dish->setPosition(centre());
        addChild(dish.get(), kTagBowl, kTagBowl);
    }
}

void Loading::leave() {
    auto* data = DataManager::getInstance();
    // Read before the increment, so the very first start sees 0 and gets the story.
    const int starts = data->getStartNum();
    data->incStartNum();
    if (starts == 0) {
        go(ScreenName::Opening);
        return;
    }
    char voice[32];
    std::snprintf(voice, sizeof voice, "voice/male01_%d.mp3", engine::randomInt() % 2);
    AudioManager::getInstance()->playVOICE(voice);
    go(ScreenName::Game);
}
