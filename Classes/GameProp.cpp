// The daily prop button and its coupon reward.
#include "DataManager.h"
#include "Game.h"
#include "Kivmanager.h"
#include "engine/Button.h"
#include "engine/Log.h"

namespace {
constexpr const char* kPropAvailable = "common/daily_prop_0.png";
constexpr const char* kPropUsedUp = "common/daily_prop_1.png";
}  // namespace

void Game::PropButton() {
    auto* relay = Kivmanager::getInstance();
    // Available again on a later local date, or if it was never pressed.
    const bool laterDate = data_->ReFresh();
    // A press stamped after today (the clock has been set back since) counts as today's, so
    // the prop comes back tomorrow rather than on that date.
    const int date = data_->today();
    if (data_->getDailyStamp() > date) {
        engine::log("daily stamp %d is later than today %d; taken as today", data_->getDailyStamp(), date);
        data_->setDailyStamp(date);
        relay->setDailyStamp(date);
    }
    const bool available = laterDate || !relay->isPressed();

    auto button = engine::Button::create(available ? kPropAvailable : kPropUsedUp);
    if (!button) return;
    if (available) {
        button->addTouchEventListener([this](engine::Button* sender, engine::Button::TouchEventType type) {
            if (type != engine::Button::TouchEventType::Ended) return;
            if (auto* picture = sender->getShownPicture()) picture->setTexture(kPropUsedUp);
            sender->setEnabled(false);
            auto* kiv = Kivmanager::getInstance();
            kiv->KivManagerCallJni("coinmovie");
            // The day's prop is used up by the press, whether or not the video is watched.
            const int today = data_->today();
            data_->setDailyStamp(today);
            kiv->setDailyStamp(today);
            kiv->setPressed(true);
        });
    } else {
        button->setEnabled(false);
    }
    button->setPosition(80, top() - 75);
    addChild(button.get(), kTagPropButton, kTagPropButton);
}

void Game::KivADOK(engine::EventCustom* /*event*/) {
    data_->addCouponNum(1);
    data_->save();
    showItemNum();
}
