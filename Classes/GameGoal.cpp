// The customer goal: its radial progress and label, the cut-in of a reached goal, the salary
// button and the window that moves the waiting salaries into the deposit.
#include <string>

#include "AudioManager.h"
#include "DataManager.h"
#include "Game.h"
#include "LabelFit.h"
#include "Modal.h"
#include "Texts.h"
#include "Utils.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

namespace {

// Both pictures of the goal cut-in share these seconds, so they meet in the middle and leave
// together: 0.5 in, 1.0 held, 0.5 out, two seconds in all.
constexpr float kCutInSlide = 0.5f;
constexpr float kCutInHold = 1.0f;
constexpr float kSalaryPanelWidth = 450, kSalaryPanelMargin = 20;

// Squashes the window flat, shrinks what is left and then removes it, 0.2 seconds in all. A new
// action is built for each call, because a running action keeps its own progress and target.
engine::RefPtr<engine::FiniteTimeAction> closeWindowAction() {
    return engine::Sequence::create(engine::ScaleTo::create(0.1f, 1, 0.1f), engine::ScaleTo::create(0.1f, 0.1f, 0.1f),
                                    engine::RemoveSelf::create());
}

}  // namespace

// The top left corner of the goal frame, which is anchored at {0, 1}. The title, the radial bar,
// the label and the tutorial's goal pointer are all placed relative to it, so a change here moves
// the whole board.
engine::Vec2 Game::goalFramePosition() const { return {centreX() + 124, top() - 561}; }

// Adds the fixed parts of the board. Nothing already on stage is looked for or replaced, so this
// belongs to the building of the screen; later changes of the goal go through showGoalLabel.
void Game::showGoal() {
    const engine::Vec2 framePosition = goalFramePosition();
    if (auto title = engine::Sprite::create("main/main_norma_title.png")) {
        title->setPosition(framePosition + engine::Vec2(38, -17));
        addChild(title.get(), kTagGoalTitle, kTagGoalTitle);
    }
    if (auto frame = engine::Sprite::create("main/main_norma_bar_0.png")) {
        frame->setAnchorPoint({0, 1});
        frame->setPosition(framePosition);
        addChild(frame.get(), kTagGoalFrame, kTagGoalFrame);
    }
    if (auto bar = engine::Sprite::create("main/main_norma_bar_1.png")) {
        // The timer draws the sprite as its own picture, so only the timer is added to the layer.
        auto progress = engine::ProgressTimer::create(bar.get());
        progress->setType(engine::ProgressTimer::Type::Radial);
        progress->setAnchorPoint({0, 1});
        progress->setPosition(framePosition + engine::Vec2(77, -3));
        progress->setPercentage(data_->getGoalPer());
        addChild(progress.get(), kTagGoalProgress, kTagGoalProgress);
    }
}

// Builds the label anew on each call, so it can be called whenever the goal's numbers change.
void Game::showGoalLabel() {
    // A label already on stage means this is a refresh, and the radial bar is brought up to date
    // along with the text. On the first call the bar keeps the percentage showGoal gave it.
    if (getChildByTag(kTagGoalLabel)) {
        removeChildByTag(kTagGoalLabel);
        if (auto* progress = getChildByTag<engine::ProgressTimer>(kTagGoalProgress)) {
            progress->setPercentage(data_->getGoalPer());
        }
    }
    auto label = makeLabel(tr(texts::kGoal, {data_->getFormatGoalNum(), std::to_string(data_->getNorma())}), 14);
    label->setTextColor(engine::Color4B(engine::Color3B::black()));
    label->setAnchorPoint({1, 1});
    label->setPosition(goalFramePosition() + engine::Vec2(76, -46));
    addChild(label.get(), kTagGoalLabel, kTagGoalLabel);
}

// Shows how many salaries wait. The count label stands for the whole group: if it is there, only
// its number changes; if not, the count, the badge and the button are all built.
void Game::showSalary() {
    const int waiting = data_->getSalarySize();
    // With nothing waiting no button is made. A group already on stage is not taken down here;
    // showSalaryWindow does that when it pays out.
    if (waiting == 0) return;
    if (auto* count = getChildByTag<engine::Label>(kTagSalaryCount)) {
        count->setString(std::to_string(waiting));
        return;
    }
    const engine::Vec2 badgeAt(centreX() + 68, top() - 584);
    auto count = makeLabel(std::to_string(waiting), 24);
    count->enableOutline(engine::Color4B(engine::Color3B::white()), 1);
    count->setPosition(badgeAt);
    // The tag is also the z order, so the tag values decide whether the number is drawn over the
    // badge, not the order of these calls.
    addChild(count.get(), kTagSalaryCount, kTagSalaryCount);
    if (auto badge = engine::Sprite::create("main/main_iconbadge.png")) {
        badge->setPosition(badgeAt);
        addChild(badge.get(), kTagSalaryBadge, kTagSalaryBadge);
    }
    if (auto picture = engine::Sprite::create("main/main_norma_reward.png")) {
        auto item = engine::MenuItemSprite::create(picture.get(), nullptr, [this](engine::Ref*) { showSalaryWindow(); });
        item->setPosition(centreX() + 20, top() - 601);
        auto menu = engine::Menu::create(item.get());
        menu->setPosition(0, 0);
        addChild(menu.get(), kTagSalaryButton, kTagSalaryButton);
    }
}

// Opening the window is what pays: the salaries are moved and saved here, not when the cross is
// tapped. If the window cannot be made, the early return leaves the salaries and their button as
// they were.
void Game::showSalaryWindow() {
    auto window = Modal::create();
    if (!window) return;
    const float cx = centreX();
    const float cy = centreY();
    const engine::Color4B grey(engine::Color3B::gray());

    // Centred 25 below the middle and 300 high, the panel reaches from cy - 175 to cy + 125, and
    // 225 to either side of cx.
    auto panel = engine::Sprite::createRect({kSalaryPanelWidth, 300}, engine::Color3B::black(), 200);
    panel->setPosition(cx, cy - 25);
    window->addChild(panel.get());

    if (auto cross = engine::Sprite::create("common/window_x.png")) {
        // A plain pointer is enough, since the button lives inside the window. A counted reference
        // held by the window's own descendant would keep the window alive for good.
        engine::Node* windowNode = window.get();
        auto close = engine::MenuItemSprite::create(cross.get(), nullptr, [windowNode](engine::Ref*) {
            windowNode->runAction(closeWindowAction().get());
        });
        close->setAnchorPoint({1, 1});
        // The cross is placed by its top right corner, 20 beyond the panel's right edge and 15
        // above its top edge (cy + 140 against cy + 125).
        close->setPosition(cx + 225 + 20, cy + 150 - 10);
        auto menu = engine::Menu::create(close.get());
        menu->setPosition(0, 0);
        window->addChild(menu.get());
    }

    // Adds one line of text to the window; a null outline means none. The returned pointer is
    // borrowed: the window owns the label.
    auto addText = [&](const std::string& text, float size, engine::Color3B colour, const engine::Color4B* outline,
                       engine::Vec2 at) {
        auto label = makeLabel(text, size);
        label->setTextColor(engine::Color4B(colour));
        if (outline) label->enableOutline(*outline, 1);
        label->setPosition(at);
        window->addChild(label.get());
        return label.get();
    };
    // The count here and the total below must be read before addDeposit moves the salaries.
    const int waiting = data_->getSalarySize();
    const engine::Color4B red(engine::Color3B::red());
    addText(tr(texts::kSalaryTitle), 34, engine::Color3B::white(), &grey, {cx, cy + 65});
    addText(tr(texts::kSalaryTimes, {std::to_string(waiting)}), 34, engine::Color3B::red(), &red, {cx + 35, cy + 65});
    auto* total = addText(tr(texts::kYen, {Utils::formatNumber(data_->getTotalSalary())}), 34, engine::Color3B::white(), &grey, {cx, cy + 15});
    // Leaves 450 - 2 * 20 = 410 for the sum, so that a long figure stays inside the panel.
    fitLabelWidth(*total, kSalaryPanelWidth - 2 * kSalaryPanelMargin);
    addText(tr(texts::kSalaryGot), 34, engine::Color3B::white(), &grey, {cx, cy - 35});
    addText(tr(texts::kSalaryLimit), 28, engine::Color3B::red(), nullptr, {cx, cy - 110});
    addChild(window.get(), kTagWindow, kTagWindow);

    // With the count gone, the next showSalary builds the group afresh. It would not clear the
    // group itself, since it returns early when nothing waits.
    removeChildByTag(kTagSalaryCount);
    removeChildByTag(kTagSalaryButton);
    removeChildByTag(kTagSalaryBadge);
    AudioManager::getInstance()->playSE("bgm_se/clearing1.mp3");
    data_->addDeposit();
    data_->save();
}

// Plays the cut-in once for each time the flag is set: the flag is cleared before the pictures
// start, so a call in a later frame does nothing.
void Game::showNormaCutIn() {
    if (!data_->getNormaCutInFlg()) return;
    AudioManager::getInstance()->playSE("bgm_se/microwave-tin1.mp3");
    data_->setNormaCutInFlg(false);

    const float halfWidth = visibleSize_.width / 2;
    if (auto bg = engine::Sprite::create("main/main_norma_in_bg.png")) {
        const float width = bg->getContentSize().width;
        bg->setPosition(-width, centreY());
        // Takes the picture from outside the left edge to the middle. With a visible width of 640
        // from x 0 and a picture 400 wide, it starts at -400, moves 720 and stops at 320; the
        // negated slide takes it back out.
        const engine::Vec2 slide(halfWidth + width, 0);
        bg->runAction(engine::Sequence::create(engine::MoveBy::create(kCutInSlide, slide),
                                               engine::DelayTime::create(kCutInHold),
                                               engine::MoveBy::create(kCutInSlide, -slide), engine::RemoveSelf::create())
                          .get());
        addChild(bg.get(), kCutInZ, kTagCutInBg);
    }
    if (auto text = engine::Sprite::create("main/main_norma_in_txt.png")) {
        const float width = text->getContentSize().width;
        text->setPosition(right() + width, centreY());
        // The mirror of the background's slide: with the same widths the text starts at 640 + 400
        // = 1040 and moves 720 left, also to 320.
        const engine::Vec2 slide(-(halfWidth + width), 0);
        text->runAction(engine::Sequence::create(engine::MoveBy::create(kCutInSlide, slide),
                                                 engine::DelayTime::create(kCutInHold),
                                                 engine::MoveBy::create(kCutInSlide, -slide), engine::RemoveSelf::create())
                            .get());
        addChild(text.get(), kCutInZ, kTagCutInText);
    }
}
