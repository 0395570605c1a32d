/*
 * Runs one customer from the door to its payment. create loads the picture, listens for
 * "removeMob" and raises the shared customer count; move or stay then makes the customer pickable
 * and starts the sway. The event reaches each listening customer, and each tests the touch point
 * against its own head. Serving pays, calls onServed_ and walks the customer off, and onExit takes
 * back both the listener and the count.
 */
#include "Mob.h"

#include <cstdio>
#include <string>
#include <vector>

#include "AudioManager.h"
#include "DataManager.h"
#include "engine/ActionInstant.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/TextureCache.h"

namespace {

constexpr const char* kRemoveMobEvent = "removeMob";
constexpr float kDoorX = 320;
constexpr float kDoorY = 780;
constexpr float kWalkSeconds = 1.0f;
constexpr float kFeverWalkSeconds = 0.1f;
constexpr float kLeaveDistance = 300;
constexpr float kLeaveSeconds = 0.5f;

void changeCustomerCount(int delta) {
    auto* data = DataManager::getInstance();
    data->setCurrentCustomerNum(data->getCurrentCustomerNum() + delta);
}

}  // namespace

engine::RefPtr<Mob> Mob::create(int id, std::function<void()> onServed) {
    // No kind to show (nothing could be chosen): no customer, and no lookup of a bogus file.
    if (id < 0) return nullptr;
    char image[32];
    std::snprintf(image, sizeof image, "mob/mob_%02d.png", id);
    auto* director = engine::Director::getInstance();
    engine::RefPtr<engine::Texture> picture = director->getTextureCache().addImage(image);
    if (!picture) return nullptr;
    engine::RefPtr<Mob> mob(new Mob());
    if (!mob->init(picture.get(), engine::Rect({0, 0}, picture->getContentSize()), false)) return nullptr;
    mob->customerId_ = id;
    mob->onServed_ = std::move(onServed);
    mob->addEvents();
    mob->setScale(0.5f);
    // The door height is lowered by the visible origin: with an origin of 50 the customer starts
    // at 730.
    mob->setPosition(kDoorX, kDoorY - director->getVisibleOrigin().y);
    changeCustomerCount(+1);
    // Remembers that this customer was added to the count, so that onExit subtracts it once at
    // most.
    mob->counted_ = true;
    return mob;
}

Mob::~Mob() {
    // Covers a customer released without ever leaving a stage. The listener's lambda holds a bare
    // this, so it must not outlive the object; after onExit listener_ is already null.
    if (listener_) engine::Director::getInstance()->getEventDispatcher().removeEventListener(listener_.get());
}

void Mob::addEvents() {
    auto& events = engine::Director::getInstance()->getEventDispatcher();
    listener_ = events.addCustomEventListener(kRemoveMobEvent, [this](engine::EventCustom* e) { onRemoveMob(e); });
}

// Neither the listener nor the count comes back on a later onEnter, so a customer taken off the
// stage is finished.
void Mob::onExit() {
    if (listener_) {
        engine::Director::getInstance()->getEventDispatcher().removeEventListener(listener_.get());
        listener_ = nullptr;
    }
    if (counted_) {
        changeCustomerCount(-1);
        counted_ = false;
    }
    engine::Sprite::onExit();
}

engine::Rect Mob::getBoundingBox() const {
    const engine::Size& size = getContentSize();
    // Measured in the unscaled picture: for a height of 300 the band runs from 180 to 280. The
    // transform below then applies scale and position.
    engine::Rect head(0, size.height * 2 / 3 - 20, size.width, size.height / 3);
    return getNodeToParentTransform().applyToRect(head);
}

engine::BezierConfig Mob::getBezierConfig() {
    engine::BezierConfig config;
    config.controlPoint1 = {0, 0};
    config.controlPoint2 = {5, -10};
    config.endPosition = {10, 0};
    return config;
}

engine::RefPtr<engine::Action> Mob::getStayAction() {
    // The curve is relative and ends 10 units to the right; its reverse leads back, so the endless
    // loop does not drift from the seat.
    auto sway = engine::BezierBy::create(1.0f, getBezierConfig());
    auto back = sway->reverse();
    return engine::RepeatForever::create(engine::Sequence::create(sway, back).get());
}

void Mob::move(const engine::Vec2& target, float scale, int tag) {
    // Also sets the wait before walking: 0.5 + 1 seconds normally, 0.05 + 0.1 during fever.
    const float d = DataManager::getInstance()->getFeverFlg() ? kFeverWalkSeconds : kWalkSeconds;
    const int r = engine::randomInt() % 10;
    // The z-order changes after the first wait, just before the walk begins. Only the last step
    // makes the customer pickable, so touches on the way in are ignored. The random pause of up to
    // 0.9 seconds keeps neighbours from swaying in step.
    auto sequence = engine::Sequence::create(std::vector<engine::RefPtr<engine::FiniteTimeAction>>{
        engine::DelayTime::create(d / 2),
        engine::CallFunc::create([this, tag] { setLocalZOrder(tag); }),
        engine::Spawn::create(engine::MoveTo::create(d, target), engine::ScaleTo::create(d, scale)),
        engine::DelayTime::create(r / 10.0f),
        engine::CallFunc::create([this] {
            pickable_ = true;
            runAction(getStayAction().get());
        }),
    });
    runAction(sequence.get());
}

void Mob::stay() {
    // Already seated, so it can be served at once, even before the sway begins.
    pickable_ = true;
    const int r = engine::randomInt() % 10;
    runAction(engine::Sequence::create(engine::DelayTime::create(r / 10.0f),
                                       engine::CallFunc::create([this] { runAction(getStayAction().get()); }))
                  .get());
}

void Mob::onRemoveMob(engine::EventCustom* event) {
    if (!pickable_ || !event) return;
    const auto* location = static_cast<const engine::Vec2*>(event->getUserData());
    // The box is in the parent's coordinates, so the sender must give the point in those too.
    if (!location || !getBoundingBox().containsPoint(*location)) return;

    // Cleared before paying, so a second touch during the half-second exit cannot pay again.
    pickable_ = false;
    auto* director = engine::Director::getInstance();
    // Leaves by the nearer side: with a visible width of 640, x = 200 goes left, and 320 or more
    // goes right.
    const float direction = director->getVisibleSize().width / 2 > getPositionX() ? -1.0f : 1.0f;

    auto* data = DataManager::getInstance();
    data->subCustomerNum(customerId_);
    data->addCoinNum(data->getTotalUnitPrice());
    // The customer still counts as present here; the count drops when RemoveSelf leads to onExit.
    if (onServed_) onServed_();
    showPickedCoin();
    runAction(engine::Sequence::create(engine::MoveBy::create(kLeaveSeconds, {kLeaveDistance * direction, 0}),
                                       engine::RemoveSelf::create())
                  .get());
    AudioManager::getInstance()->playSE("bgm_se/coin.mp3");
}

void Mob::showPickedCoin() {
    auto* parent = getParent();
    if (!parent) return;
    auto coin = engine::Sprite::createWithSpriteFrameName("coin_0.png");
    if (!coin) return;
    coin->setPosition(getPositionX(), getPositionY() + getContentSize().height * getScaleY());
    // Added to the parent, so the coin neither walks off nor vanishes with the customer.
    parent->addChild(coin.get(), kTagCoin, kTagCoin);

    // Four frames of 0.05 seconds played four times last 0.8 seconds, the same as the rise.
    auto animation = engine::Animation::createWithSpriteFrameNames({"coin_0.png", "coin_1.png", "coin_2.png", "coin_1.png"},
                                                                   0.05f, 4);
    coin->runAction(engine::Sequence::create(
                        engine::Spawn::create(engine::Animate::create(animation.get()), engine::MoveBy::create(0.8f, {0, 50})),
                        engine::RemoveSelf::create())
                        .get());
}
