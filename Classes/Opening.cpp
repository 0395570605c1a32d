/*
 * Plays the story as a small state machine around page_ and touchEnabled_. showNextPage shows the
 * page numbered page_, advances the counter and closes touches; a delayed action then either opens
 * them with the hint or calls showNextPage again. Pages 0 to 8 are single pictures, 9 is the
 * scroll, and reaching 10 starts the game. The skip button jumps to startGame from anywhere.
 */
#include "Opening.h"

#include <cstdio>
#include "AudioManager.h"
#include "ScreenRouter.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace {
constexpr int kHintBlinkTag = 1;
}  // namespace

bool Opening::init() {
    if (!GameScreen::init()) return false;

    AudioManager::getInstance()->playBGM("bgm_se/op.mp3");

    auto listener = engine::EventListenerTouchOneByOne::create();
    // A touch refused here gets no onTouchEnded, so taps made while a page is settling are
    // dropped, not queued.
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) { return touchEnabled_; };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        engine::log("load2");
        showNextPage();
    };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener.get(), this);

    addSkipButton();
    // Must come before showNextPage, which hides the hint; added later, it would show over the
    // first page before taps are taken.
    addHint();
    showNextPage();
    return true;
}

void Opening::addSkipButton() {
    auto label = engine::Label::createWithTTF("SKIP  ", kFont, 32);
    if (!label) return;
    label->setTextColor(engine::Color4B(255, 255, 255, 255));
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 1);
    auto item = engine::MenuItemLabel::create(label.get(), [this](engine::Ref*) { startGame(); });
    // Anchored at its lower right corner, so the text grows leftwards from the screen edge and the
    // trailing spaces act as a margin.
    item->setAnchorPoint({1, 0});
    auto menu = engine::Menu::create(item.get());
    menu->setPosition(right(), visibleOrigin_.y + 130);
    addChild(menu.get(), kTagSkip, kTagSkip);
}

void Opening::addHint() {
    auto hint = engine::Sprite::create("opening/op_touch.png");
    if (!hint) return;
    hint->setPosition(centre());
    addChild(hint.get(), kTagHint, kTagHint);
}

// Shown for half a second, hidden for half a second, for ever; hiding stops the blink so the
// hint stays hidden while taps are not taken.
void Opening::showHint() {
    auto* hint = getChildByTag(kTagHint);
    if (!hint) return;
    // Stops a blink that may still be running, so two never work against each other.
    hint->stopActionByTag(kHintBlinkTag);
    hint->setVisible(true);
    auto blink = engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(kBlinkHalf), engine::Hide::create(),
                                 engine::DelayTime::create(kBlinkHalf), engine::Show::create())
            .get());
    blink->setTag(kHintBlinkTag);
    hint->runAction(blink.get());
}

void Opening::hideHint() {
    auto* hint = getChildByTag(kTagHint);
    if (!hint) return;
    hint->stopActionByTag(kHintBlinkTag);
    hint->setVisible(false);
}

void Opening::showNextPage() {
    // The page being shown; page_ itself moves on further down.
    const unsigned n = page_;
    hideHint();
    touchEnabled_ = false;
    // Pages 0, 2, 4, 6, 7 and 8 wait for a tap, which is taken only after the half-second delay.
    if (n <= kLastSinglePage && !leavesByItself(n)) {
        runAction(engine::Sequence::create(engine::DelayTime::create(kPageDelay), engine::CallFunc::create([this] {
                                               touchEnabled_ = true;
                                               showHint();
                                           }))
                      .get());
    }
    // Removed before the next picture is added, as both use the same tag. It also clears page 8
    // away before the scroll.
    removeChildByTag(kTagPage);

    if (n <= kLastSinglePage) {
        char name[32];
        std::snprintf(name, sizeof name, "opening/op_%02u.png", n);
        if (auto picture = engine::Sprite::create(name)) {
            picture->setPosition(centre());
            addChild(picture.get(), kTagPage, kTagPage);
        }
        // Touches stay closed on these pages, so a tap cannot turn them a second time. A tap on
        // page 0 shows page 1, and half a second later page 2 follows.
        if (leavesByItself(n)) {
            runAction(engine::Sequence::create(engine::DelayTime::create(kPageDelay),
                                               engine::CallFunc::create([this] { showNextPage(); }))
                          .get());
        }
        ++page_;
    } else if (n == kScrollPage) {
        showScroll();
        // The counter is now 10, so the tap after the scroll lands in the last branch and starts
        // the game.
        ++page_;
    } else if (n == kFinished) {
        startGame();
    }
}

// Pages 9 and 10 one above the other; the layer rises until page 10 fills the screen.
void Opening::showScroll() {
    auto scroll = engine::Layer::create();
    const engine::Vec2 c = centre();
    if (auto top = engine::Sprite::create("opening/op_09.png")) {
        top->setPosition(c);
        scroll->addChild(top.get());
    }
    if (auto bottom = engine::Sprite::create("opening/op_10.png")) {
        // Starts below the screen: with a visible height of 960 and an origin of 0, its centre is
        // at -480.
        bottom->setPosition(c.x, -visibleSize_.height / 2 - visibleOrigin_.y);
        scroll->addChild(bottom.get());
    }
    addChild(scroll.get(), kTagScroll, kTagScroll);
    // Touches were closed by showNextPage and open again only when the two-second rise is over.
    scroll->runAction(engine::Sequence::create(
                          engine::MoveBy::create(kScrollSeconds, {0, top()}),
                          engine::CallFunc::create([this] {
                              touchEnabled_ = true;
                              showHint();
                          }))
                          .get());
}

void Opening::startGame() {
    engine::log("start !!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
    go(ScreenName::Game);
}
