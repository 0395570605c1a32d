// The girl screen's building, frame loop, labels, reward corner and lifecycle.
#include "Girl.h"

#include <cstdio>

#include "AudioManager.h"
#include "DataManager.h"
#include "LabelFit.h"
#include "ScreenRouter.h"
#include "Kivmanager.h"
#include "NativeCodeLauncher.h"
#include "Texts.h"
#include "UI.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

namespace {
constexpr const char* kButtonSound = "bgm_se/btn.mp3";
// The deposit panel's own caption (存款) takes its left end; the figure stays right of it.
constexpr float kDepositCaptionRoom = 76;
// The centre of the waiting picture's slot for the countdown, from the picture's centre.
const engine::Vec2 kCountdownSlot(13, 21);
}  // namespace

// Builds the screen in dependent order: data_ and the girl's configuration come before the show
// methods that read them, and showBg before showDeposit and showIntimacy, which use its panel and
// bar. Returns false only when the base layer fails.
bool Girl::init() {
    if (!GameScreen::init()) return false;

    engine::log("Girl");
    NativeCodeLauncher::sendView("vesko_girl");
    AudioManager::getInstance()->playBGM("bgm_se/girl.mp3");

    data_ = DataManager::getInstance();
    data_->loadGirlConfig();

    auto* director = engine::Director::getInstance();
    engine::log("visible %.0f x %.0f, window %.0f x %.0f, origin %.0f, %.0f", visibleSize_.width, visibleSize_.height,
                winSize_.width, winSize_.height, visibleOrigin_.x, visibleOrigin_.y);

    listenForKeys();

    addFooter(UI::kSceneGirl);

    showBg();

    // One layer is passed to both calls: showScrollView takes it as the list's content and
    // showItem fills it.
    auto list = engine::Layer::create();
    list->setContentSize({visibleSize_.width, kListHeight});
    showScrollView(list.get());
    showItem(list.get());

    showDeposit();
    showGirlBookBtn();
    showGirl(1, false);
    showName();
    showIntimacy();
    RewardButton();

    NativeCodeLauncher::hideSubHeaderAd();
    NativeCodeLauncher::showGameIcon();

    // The first visit shows the help picture and leaves the voice flag as it is, so the greeting
    // it asks for can still come on a later visit. Otherwise the flag is used up by one talk.
    if (data_->getSpStartNum() == 0) {
        showHelp();
    } else if (data_->getVoiceFlg()) {
        showTalk(data_->getGirlDefaultTalk());
        data_->setVoiceFlg(false);
    }
    // Raised only after the test above, which needs to see 0 on the first visit.
    data_->incSpStartNum();

    scheduleUpdate();

    // Tied to the layer, so a screen that never reached the stage cannot be called.
    auto reward = engine::EventListenerCustom::create(kRewardEvent, [this](engine::EventCustom* e) { KivADOK(e); });
    director->getEventDispatcher().addEventListenerWithSceneGraphPriority(reward.get(), this);
    // Kept so that onExit can remove exactly this listener.
    rewardListener_ = reward;
    return true;
}

// Takes the screen off the reward event, then saves. The start count and voice flag changed in
// init are not saved there, so this save matters to them.
void Girl::onExit() {
    // Only this screen's own listener: the next girl screen may already have registered its.
    if (rewardListener_) engine::Director::getInstance()->getEventDispatcher().removeEventListener(rewardListener_.get());
    rewardListener_ = nullptr;
    data_->save();
    GameScreen::onExit();
}

void Girl::onBackKey() { go(ScreenName::Game); }

// Runs every frame: starts the level-up when it is due, then lets her talk at intervals, then
// moves the reward countdown on.
void Girl::update(float dt) {
    // Intimacy can stay full for many frames; lvUpFlg_ makes sure that the effect is started once,
    // not in each of them. Clearing the timer puts off the next talk.
    if (data_->getGirlIntimacy() >= kFullIntimacy && !lvUpFlg_) {
        lvUpFlg_ = true;
        talkTimer_ = 0;
        showLvUpEffect();
    }

    talkTimer_ += dt;
    if (talkTimer_ > kTalkInterval) {
        // The help picture and the level-up keep her quiet, and hold the frame here.
        if (getChildByTag(kTagOverlay)) return;
        // The timer goes on growing while the overlay is up, so an overdue talk comes in the first
        // frame after it is gone.
        showTalk(data_->getGirlDefaultTalk());
    }

    // Counts on from the value RewardButton read; dt is in seconds, like the cooldown it is
    // compared with.
    countdownElapsed_ += dt;
    applyCountdownRule();
}

// Hangs the pictures from the top of the visible area, with the lower ones placed by the height of
// the background. Later methods find the money panel and the bar by the tags given here.
void Girl::showBg() {
    const float cx = centreX();
    // Places one picture, using its tag as z order too. A picture that cannot be loaded gives null
    // and leaves the others unaffected.
    auto addPicture = [this](const char* file, engine::Vec2 anchor, engine::Vec2 at, int tag) -> engine::Sprite* {
        auto sprite = engine::Sprite::create(file);
        if (!sprite) return nullptr;
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(at);
        addChild(sprite.get(), tag, tag);
        return sprite.get();
    };

    addPicture("stripe.png", {0.5f, 1}, {cx, top()}, kTagStripe);
    auto* bg = addPicture("girl/sp_girl_bg.png", {0.5f, 1}, {cx, top()}, kTagGirlBg);
    // A missing background counts as height 0, so the list's background then starts at the top.
    const float bgH = bg ? bg->getContentSize().height : 0;
    addPicture("girl/sp_girl_header.png", {0.5f, 1}, {cx, top()}, kTagHeader);
    // Anchored by its top right corner, the panel overlaps the background's lower edge by 22: with
    // a background 500 high, its top lies 478 below the top of the screen.
    addPicture("girl/sp_girl_money.png", {1, 1}, {right() - 9, top() - bgH + 22},
               kTagMoneyPanel);
    addPicture("girl/sp_girl_item_bg.png", {0.5f, 1}, {cx, top() - bgH}, kTagListBg);

    // Fills the space between footer and header, whatever the screen's height. It starts 163 above
    // the bottom and is 720 shorter than the visible area, so its upper edge lies 557 below the
    // top: at a height of 1136 it is 416 high, from 163 to 579.
    auto area = engine::Sprite::createRect({visibleSize_.width, visibleSize_.height - 720}, engine::Color3B{107, 75, 75});
    area->setAnchorPoint({0, 0});
    area->setPosition(0, visibleOrigin_.y + 163);
    addChild(area.get(), kTagListArea, kTagListArea);

    addPicture("girl/sp_girl_bar_0.png", {0.5f, 0.5f}, {cx + 202, top() - 150}, kTagBarFrame);
    if (auto fill = engine::Sprite::create("girl/sp_girl_bar_1.png")) {
        auto bar = engine::ProgressTimer::create(fill.get());
        bar->setType(engine::ProgressTimer::Type::Bar);
        // The midpoint at the bottom and a change rate of {0, 1} make the bar fill upwards at its
        // full width.
        bar->setMidpoint({0, 0});
        bar->setBarChangeRate({0, 1});
        bar->setPercentage(static_cast<float>(data_->getGirlIntimacy()));
        bar->setPosition(cx + 202, top() - 122);
        addChild(bar.get(), kTagBar, kTagBar);
    }

    auto caption = makeLabel(tr(texts::kAffection), 18);
    caption->setAnchorPoint({1, 1});
    caption->setPosition(cx + 180, top() - 160);
    addChild(caption.get(), kTagIntimacyCaption, kTagIntimacyCaption);
}

// Makes the label on the first call and afterwards only changes its text, so it can be called
// after every change of the deposit.
void Girl::showDeposit() {
    const std::string text = tr(texts::kYen, {data_->getFormatDeposit()});
    if (auto* label = getChildByTag<engine::Label>(kTagDeposit)) {
        label->setString(text);
        return;
    }
    auto label = makeLabel(text, 24);
    label->enableOutline(engine::Color4B(engine::Color3B::white()), 1);
    label->setAnchorPoint({1, 1});
    label->setPosition(centreX() + 290, top() - 440);
    // The label is anchored on its right, so its room runs from its x back to the end of the
    // caption. With x at 610 and the panel's left edge at 400, that is 610 - (400 + 76) = 134. The
    // panel must therefore be on stage already.
    if (const engine::Node* panel = getChildByTag(kTagMoneyPanel))
        fitLabelWidth(*label, label->getPositionX() - (panel->getBoundingBox().getMinX() + kDepositCaptionRoom));
    addChild(label.get(), kTagDeposit, kTagDeposit);
}

// Creates the label once; a later call only replaces the name in it.
void Girl::showName() {
    const std::string name = data_->getGirlName();
    if (auto* label = getChildByTag<engine::Label>(kTagName)) {
        label->setString(name);
        return;
    }
    auto label = makeLabel(name, 24);
    label->enableOutline(engine::Color4B(engine::Color3B::gray()), 1);
    label->setAnchorPoint({1, 1});
    label->setPosition(centreX() + 280, top() - 210);
    addChild(label.get(), kTagName, kTagName);
}

// Keeps the percentage and the bar in step.
void Girl::showIntimacy() {
    const int percent = data_->getGirlIntimacy();
    // The longest int, -2147483648, with the percent sign and the closing zero takes 13
    // characters, so 16 are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", percent);
    if (auto* label = getChildByTag<engine::Label>(kTagIntimacy)) {
        label->setString(text);
        // Needed only on a refresh: at the first call the bar already has the value showBg gave
        // it.
        if (auto* bar = getChildByTag<engine::ProgressTimer>(kTagBar)) bar->setPercentage(static_cast<float>(percent));
        return;
    }
    auto label = makeLabel(text, 18);
    label->setAnchorPoint({1, 1});
    label->setPosition(centreX() + 280, top() - 160);
    addChild(label.get(), kTagIntimacy, kTagIntimacy);
}

void Girl::showGirlBookBtn() {
    auto item = engine::MenuItemImage::create("girl/sp_girl_collection.png", "girl/sp_girl_collection.png",
                                              [this](engine::Ref*) {
                                                  AudioManager::getInstance()->playSE(kButtonSound);
                                                  go(ScreenName::GirlBook);
                                              });
    if (!item) return;
    item->setAnchorPoint({0.5f, 1});
    item->setPosition(centreX() - 250, top() - 160);
    auto menu = engine::Menu::create(item.get());
    menu->setPosition(0, 0);
    addChild(menu.get(), kTagBookButton, kTagBookButton);
}

// Puts the button and the waiting picture in the same corner, with the countdown over the picture;
// applyCountdownRule then shows either the button or the other two.
void Girl::RewardButton() {
    const engine::Vec2 corner(120, top() - 113);
    // The figures stand in the dark slot the waiting picture leaves for them, where they hide
    // none of its words.
    auto label = engine::Label::createWithSystemFont("", "Arial", 36);
    label->setTextColor(engine::Color4B(255, 255, 255, 255));
    label->setPosition(corner + kCountdownSlot);
    addChild(label.get(), kTagCountdown, kTagCountdown);
    // This pointer and the two below are borrowed: the layer owns the nodes as its children, so
    // removing one must also clear its pointer.
    countdownLabel_ = label.get();

    if (auto waiting = engine::Sprite::create("common/salary_sp_1.png")) {
        waiting->setPosition(corner);
        addChild(waiting.get(), kTagWaitingImage, kTagWaitingImage);
        waitingImage_ = waiting.get();
    }

    // Starts from the time the relay reports, so that opening this screen again does not restart
    // the wait.
    countdownElapsed_ = static_cast<float>(Kivmanager::getInstance()->getcd());

    if (auto button = engine::Button::create("common/salary_sp_0.png")) {
        button->setPosition(corner);
        button->addTouchEventListener([this](engine::Button*, engine::Button::TouchEventType type) {
            onRewardTouch(static_cast<int>(type));
        });
        addChild(button.get(), kTagRewardButton, kTagRewardButton);
        rewardButton_ = button.get();
    }

    // Sets the visibility now, so the button and the waiting picture are not both seen before the
    // first update.
    applyCountdownRule();
}

// Acts only when the touch ends on the button, so a press that slides off starts nothing.
void Girl::onRewardTouch(int type) {
    if (static_cast<engine::Button::TouchEventType>(type) != engine::Button::TouchEventType::Ended) return;
    auto* relay = Kivmanager::getInstance();
    // The start time kept by the relay serves the next screen that asks, and the zeroed counter
    // serves this one. Both are set before the video is requested, so the wait begins with the
    // press, whether or not a reward follows.
    relay->setCooldownStart(relay->getNowTime());
    countdownElapsed_ = 0;
    relay->KivManagerCallJni("girlmovie");
}

// The single place that decides what the corner shows. It runs every frame and does nothing unless
// all three nodes exist.
void Girl::applyCountdownRule() {
    if (!rewardButton_ || !countdownLabel_ || !waitingImage_) return;
    const bool ready = countdownElapsed_ >= kRewardCooldown;
    countdownLabel_->setVisible(!ready);
    waitingImage_->setVisible(!ready);
    rewardButton_->setVisible(ready);
    // The remaining time is cut to whole seconds: with a cooldown of 60 and 12.4 elapsed, 47.6 is
    // shown as 47.
    if (!ready)
        countdownLabel_->setString(
            Kivmanager::getInstance()->formatTime(static_cast<int>(kRewardCooldown - countdownElapsed_)));
}

// Runs on the reward event. The reward is booked and saved before the label is redrawn, so the
// figure shown is the new deposit.
void Girl::KivADOK(engine::EventCustom* /*event*/) {
    data_->Reward();
    data_->save();
    showDeposit();
}
