// The shop floor's creation, frame loop, header labels, icons and lifecycle.
#include "Game.h"

#include <cstdio>
#include <string>

#include "AndroidEnd.h"
#include "Area.h"
#include "AudioManager.h"
#include "Common.h"
#include "DataManager.h"
#include "LabelFit.h"
#include "Mob.h"
#include "ScreenRouter.h"
#include "Texts.h"
#include "TutorialStep.h"
#include "UI.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace {

constexpr const char* kAdokEvent = "ADOK";
constexpr const char* kRemoveMobEvent = "removeMob";
// Between a header label and what stands left of it.
constexpr float kHeaderGap = 10;

}  // namespace

bool Game::init() {
    if (!GameScreen::init()) return false;

    data_ = DataManager::getInstance();
    AudioManager::getInstance()->playBGM("bgm_se/main.mp3");

    listenForKeys();
    addFooter(UI::kSceneGame, [this] { startFever(); });

    Common::showSky(this);
    Common::showBg(this);

    showAreaLayer();

    // During the tutorial init adds neither mobs nor the prop button. This step comes before the
    // header labels because headerLeftBound measures from the prop button when there is one.
    if (data_->getTutorialEndFlg()) {
        showMob();
        PropButton();
    }

    showHeader();
    addEvents();
    showUnitPrice();
    showGoal();
    showGoalLabel();
    showSalary();
    showGirl();
    showItemNum();

    // Only the tutorial's start state covers the floor with the shutter and a dark veil; if the
    // shutter's frame is not found, the veil still goes up.
    if (data_->getTutorialState() == tutorial_steps::startState()) {
        if (auto shutter = engine::Sprite::createWithSpriteFrameName("main_shutter_0.png")) {
            shutter->setPosition(centreX(), top());
            addChild(shutter.get(), kTagShutter, kTagShutter);
        }
        auto veil = engine::Sprite::createRect(visibleSize_, engine::Color3B::black(), 200);
        veil->setPosition(centreX(), centreY());
        addChild(veil.get(), kTagVeil, kTagVeil);
    }

    scheduleUpdate();

    // A fever still running from an earlier shop floor is picked up here, and its music takes over
    // from the main track started above.
    if (data_->getFeverFlg()) {
        showParticle();
        openDoor(true);
        AudioManager::getInstance()->playBGM("bgm_se/fever.mp3");
    }

    // Tied to the layer, so a shop floor that never reached the stage cannot be called.
    adokListener_ = engine::EventListenerCustom::create(kAdokEvent, [this](engine::EventCustom* e) { KivADOK(e); });
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(adokListener_.get(), this);
    return true;
}

void Game::onEnter() {
    GameScreen::onEnter();
    // A fever started on an earlier shop floor ends on this one.
    data_->takeOverFeverEnd([this] { feverEnded(); });
}

// The callback set in onEnter captures this, so it has to be swapped for an empty one before the
// screen goes away; otherwise the fever's end could call into a destroyed object.
void Game::onExit() {
    // Off stage, the end of a fever has no shop floor to show it on.
    data_->takeOverFeverEnd([] {});
    // Only this screen's own listener: the next shop floor may already have registered its.
    if (adokListener_) engine::Director::getInstance()->getEventDispatcher().removeEventListener(adokListener_.get());
    adokListener_ = nullptr;
    data_->save();
    GameScreen::onExit();
}

// Runs the floor by polling DataManager: what happens elsewhere leaves a flag or a number there,
// and this method picks it up on the next frame and clears it.
void Game::update(float dt) {
    if (!data_->getTutorialEndFlg()) tutorial();

    if (yarukiActive_) {
        timeLeft_ -= dt;
        // yarukiFailed runs once per countdown, as clearing the flag afterwards stops the timer;
        // the flag is still true while it runs.
        if (timeLeft_ <= 0) {
            yarukiFailed();
            yarukiActive_ = false;
        }
    }

    showCoin();

    // The flag waits through the tutorial: it is cleared only once the tutorial has ended, and
    // initMob then runs a single time for it.
    if (data_->getForgroundFlg() && data_->getTutorialEndFlg()) {
        data_->setForgroundFlg(false);
        initMob();
    }

    // Asked every frame, also during the mini-game: it also ends a finished fever.
    if (data_->getSpawnFlg() && !yarukiActive_) spawn();

    showNumber();
    showNormaCutIn();

    // -1 means no claim. The number is reset right after it is handled, so the next frame does not
    // handle it again.
    if (data_->getClaim() != -1) {
        claim(data_->getClaim());
        data_->resetClaim();
    }

    if (data_->getShowItemNumFlg()) {
        data_->resetShowItemNumFlg();
        showItemNum();
    }
}

void Game::showHeader() {
    auto bar = engine::Sprite::createRect({visibleSize_.width, 100}, engine::Color3B::black(), 150);
    bar->setAnchorPoint({0.5f, 1});
    bar->setPosition(centreX(), top() - 5);
    addChild(bar.get(), kTagHeader, kTagHeader);
}

void Game::showCoin() {
    // Asked every frame: the text is only made again when the amount has changed.
    auto* shown = getChildByTag<engine::Label>(kTagMoney);
    if (shown && shownCoins_ == data_->getCoinNum()) return;
    shownCoins_ = data_->getCoinNum();
    const std::string text = tr(texts::kYen, {data_->getFormatCoinNum()});
    if (shown) {
        shown->setString(text);
        return;
    }
    auto label = makeLabel(text, 28);
    label->enableOutline(engine::Color4B(engine::Color3B::white()), 1);
    label->setAnchorPoint({1, 1});
    label->setPosition(right() - 20, top() - 20);
    fitLabelWidth(*label, right() - 20 - headerLeftBound());
    addChild(label.get(), kTagMoney, kTagMoney);
}

// Called every frame, so the full sign doubles as the memory of the last state: at 5 of 5 seats it
// goes up and the dish menu turns grey and stops answering; at 4 of 5 the sign is taken down again
// and the menu may come back.
void Game::showNumber() {
    const int current = data_->getCurrentCustomerNum();
    const int maximum = data_->getMaxCustomerNum();
    const std::string text = tr(texts::kSeats, {std::to_string(current), std::to_string(maximum)});
    if (auto* label = getChildByTag<engine::Label>(kTagCustomerCount)) {
        label->setString(text);
    } else {
        auto made = makeLabel(text, 20);
        made->enableOutline(engine::Color4B(engine::Color3B::gray()), 1);
        made->setAnchorPoint({1, 1});
        made->setPosition(right() - 20, top() - 60);
        addChild(made.get(), kTagCustomerCount, kTagCustomerCount);
    }

    engine::Node* footer = getChildByTag(kTagFooter);
    auto* dishMenu = footer ? footer->getChildByTag<engine::Menu>(UI::kTagDish) : nullptr;
    if (maximum == current && !getChildByTag(kTagFullSign)) {
        if (auto sign = engine::Sprite::create("main_bg/main_time_bg.png")) {
            sign->setAnchorPoint({1, 1});
            sign->setPosition(right() - 27, top() - 85);
            if (auto text0 = engine::Sprite::create("main_bg/main_time_0.png")) {
                text0->setAnchorPoint({0, 0});
                text0->setPosition(0, 0);
                sign->addChild(text0.get());
            }
            addChild(sign.get(), kTagFullSign, kTagFullSign);
        }
        if (dishMenu) {
            dishMenu->setColor(engine::Color3B::gray());
            dishMenu->setEnabled(false);
        }
        gaya();
    } else if (maximum != current && getChildByTag(kTagFullSign)) {
        removeChildByTag(kTagFullSign);
        // Until the tutorial has ended, free seats alone do not switch the dish menu back on.
        if (dishMenu && data_->getTutorialEndFlg()) {
            dishMenu->setColor(engine::Color3B::white());
            dishMenu->setEnabled(true);
        }
    }
}

// Makes the label on the first call and afterwards only swaps its text, so init, changeStore and
// the area panel's callback can all use it.
void Game::showUnitPrice() {
    const std::string text = tr(texts::kUnitPrice, {money::toText(data_->getTotalUnitPrice())});
    if (auto* label = getChildByTag<engine::Label>(kTagUnitPrice)) {
        label->setString(text);
        return;
    }
    auto label = makeLabel(text, 20);
    label->enableOutline(engine::Color4B(engine::Color3B::gray()), 1);
    label->setAnchorPoint({1, 1});
    label->setPosition(right() - 220, top() - 60);
    fitLabelWidth(*label, right() - 220 - headerLeftBound());
    addChild(label.get(), kTagUnitPrice, kTagUnitPrice);
}

// Gives the x where the header's free width begins, for fitting the coin and unit price labels.
// With a prop button whose right edge is at 140 it is 150; without one it is 20 in from the
// visible area's left edge.
float Game::headerLeftBound() const {
    if (const engine::Node* prop = getChildByTag(kTagPropButton)) return prop->getBoundingBox().getMaxX() + kHeaderGap;
    return visibleOrigin_.x + 20;  // the margin the header keeps on its right
}

void Game::showItemNum() {
    const int coupons = data_->getCouponNum();
    // The label's presence tells that the nodes were already built. At zero coupons the text is
    // emptied and the badge hidden, not removed, so the next coupon only has to fill and show them
    // again.
    if (auto* label = getChildByTag<engine::Label>(kTagCouponCount)) {
        auto* badge = getChildByTag(kTagCouponBadge);
        if (coupons > 0) {
            label->setString(std::to_string(coupons));
            if (badge) badge->setVisible(true);
        } else {
            label->setString("");
            if (badge) badge->setVisible(false);
        }
        return;
    }
    const engine::Vec2 at(centreX() - 200, visibleOrigin_.y + 170);
    auto label = makeLabel(coupons > 0 ? std::to_string(coupons) : std::string(), 24);
    label->enableOutline(engine::Color4B(engine::Color3B::white()), 1);
    label->setPosition(at);
    addChild(label.get(), kTagCouponCount, kTagCouponCount);
    if (auto badge = engine::Sprite::create("main/main_iconbadge.png")) {
        badge->setPosition(at);
        badge->setVisible(coupons >= 1);
        addChild(badge.get(), kTagCouponBadge, kTagCouponBadge);
    }
}

void Game::showGirl() {
    if (!data_->getTutorialEndFlg()) return;
    char image[48];
    // Girl 3 gives "main/main_girl_icon_03.png". A girl whose image is not found gets no icon, and
    // so no button to her screen here.
    std::snprintf(image, sizeof image, "main/main_girl_icon_%02d.png", data_->getCurrentGirlId());
    auto icon = engine::Sprite::create(image);
    if (!icon) return;
    auto item = engine::MenuItemSprite::create(icon.get(), nullptr, [this](engine::Ref*) { openGirlScreen(); });
    item->setPosition(centreX() - 90, top() - 601);
    auto menu = engine::Menu::create(item.get());
    menu->setPosition(0, 0);
    menu->setOpacity(0);
    menu->runAction(engine::FadeIn::create(1.0f).get());
    addChild(menu.get(), kTagGirlIcon, kTagGirlIcon);
}

void Game::openGirlScreen() {
    data_->setVoiceFlg(true);
    AudioManager::getInstance()->playSE("bgm_se/btn.mp3");
    go(ScreenName::Girl);
}

void Game::showAreaLayer() {
    // The panel gets three callbacks in place of a pointer to Game: for the unit price, the goal
    // label and a changed store. Each captures this, and the panel is added below as a child of
    // the same screen.
    auto panel = Area::create({[this] { showUnitPrice(); }, [this] { showGoalLabel(); }, [this] { changeStore(); }});
    if (!panel) return;
    panel->setPosition(0, top() - 1800);
    addChild(panel.get(), kTagAreaPanel, kTagAreaPanel);
}

// Draws the backdrop again and brings the header up to date; showCoin returns at once when the
// amount is the one already shown.
void Game::changeStore() {
    Common::showBg(this);
    Common::showSky(this);
    showUnitPrice();
    showNumber();
    showCoin();
}

void Game::addEvents() {
    auto touches = engine::EventListenerTouchOneByOne::create();
    // Returning true claims the touch, without which the listener would not receive its later
    // moves and its end.
    touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    auto sendRemoveMob = [](engine::Touch* touch, engine::Event*) {
        engine::Vec2 location = touch->getLocation();
        // The event carries a pointer to a local variable that is gone once this lambda returns,
        // so a listener must read the position during the dispatch and copy what it wants to keep.
        engine::Director::getInstance()->getEventDispatcher().dispatchCustomEvent(kRemoveMobEvent, &location);
    };
    // Moves send the event as well as the lift, so a finger drawn across the floor reports
    // positions along its way, not just where it ends.
    touches->onTouchMoved = sendRemoveMob;
    touches->onTouchEnded = sendRemoveMob;
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(touches.get(), this);
}

void Game::onBackKey() { AndroidEnd::onBackKey(this); }
